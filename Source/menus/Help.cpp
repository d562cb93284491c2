/*
 * Loads the manual's pages, buttons and caption from an XML file, turns the pages in answer to
 * messages and draws them with a short cross-fade. A page turn changes _current, sends the screen
 * a "Set" message if the new page is one of the first three, and starts the fade. That message
 * resets the shared example state, which Update then advances and Draw shows for the current page.
 * "Init" has to come before the examples are seen, since it uploads their textures, and "Release"
 * gives them back.
 */
#include "menus/Help.h"

#include <algorithm>

#include "artefacts/Artefacts.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "render/Texture.h"
#include "levels/ISpyEffects.h"
#include "levels/ISpyHintButton.h"
#include "map/PieceFrame.h"
#include "state/GameInfo.h"
#include "state/ISpyConstants.h"
#include "ui/HandButtonSimple.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace {

const char* const kHelpData = "HelpData.xml";

// A position child read as the layout's points are; a missing one reads as (0, 0).
Point ChildPoint(const TiXmlElement* element, const char* name) {
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    Point p;
    if (child) {
        ReadXmlCoordinateAttribute(child, p.x, "x");
        ReadXmlCoordinateAttribute(child, p.y, "y");
    }
    return p;
}

}  // namespace

Help::Help(const std::string& name, const TiXmlElement* element) : Widget(name) {
    // The crystal is given pointers to both of these objects and the hint button is given the
    // constants, so they are built first; being declared earlier in the class, they are also
    // destroyed later.
    _constants = std::make_unique<ISpyConstants>(element ? element->FirstChildElement("Constants") : nullptr);
    _effectMap = std::make_unique<ISpyEffects>();
    // A negative index means that the catalogue lacks the crystal; _crystal then stays null and
    // page 3 draws the rest of its example without it.
    const int crystal = artefacts.GetIndexById("RomeCrystal");
    _crystalArtefact = crystal >= 0 ? &artefacts.GetArtefact(crystal) : nullptr;
    if (_crystalArtefact)
        _crystal = std::make_unique<ISpyArtefactAssembling>(_constants.get(), _effectMap.get(), _crystalArtefact,
                                                            ShowType::FOUND_ELEMENTS_SHOW, false, true,
                                                            ISpyArtefactAssembling::KIND_HELP_CRYSTAL, true, false,
                                                            587, 339);
    _background = FindLinearTexture("#HelpBackGround");
    if (_background) {
        _width = _background->_imageWidth;
        _height = _background->_imageHeight;
    }
    LoadHelpData();
    BuildExamples();
    _hintButton = std::make_unique<ISpyHintButton>(this, *_constants);
    // The example's cursor is not the player's: the button tells it nothing.
    _hintButton->_toolTipsOn = false;
    _effectMap->Add("AssembledDust");
}

Help::~Help() {
    // A screen let go while shown gives back what its showing loaded.
    ReleaseExampleTextures();
    // The textures have to be released before this point: the crystal's go back through _crystal,
    // and once that pointer is reset ReleaseExampleTextures would pass over them.
    _flight.reset();
    _crystal.reset();
}

void Help::LoadHelpData() {
    Xml::TiXmlDocument doc;
    const bool isLoaded = LoadXmlDocument(kHelpData, doc) && doc.RootElement() != nullptr;
    AssertOnce(isLoaded, "help data", kHelpData);
    // The old pages and buttons go before the result is checked, so a failed load leaves an empty
    // manual without buttons; Draw and the page turns cope with that by testing the number of
    // pages.
    _pages.clear();
    _buttons.Clear();
    if (!isLoaded) return;
    const TiXmlElement* root = doc.RootElement();
    if (const TiXmlElement* lists = root->FirstChildElement("Lists")) {
        for (const TiXmlElement* list = lists->FirstChildElement("List"); list; list = list->NextSiblingElement("List")) {
            HelpPage page;
            std::string texture;
            ReadXmlStringAttribute(list, texture, "texture");
            page.picture = texture.empty() ? nullptr : FindLinearTexture(texture);
            page.position = ChildPoint(list, "Position");
            if (const TiXmlElement* texts = list->FirstChildElement("Texts")) {
                for (const TiXmlElement* t = texts->FirstChildElement("Text"); t; t = t->NextSiblingElement("Text")) {
                    std::string id;
                    ReadXmlStringAttribute(t, id, "textID");
                    Text* text = GetTextResource(id);
                    // A text that isn't found is skipped before either list grows, so texts[i] and
                    // textPositions[i] stay a pair.
                    if (!text) continue;
                    page.texts.push_back(text);
                    page.textPositions.push_back(ChildPoint(t, "Position"));
                }
            }
            _pages.push_back(page);
        }
    }
    const TiXmlElement* buttons = root->FirstChildElement("Buttons");
    const struct {
        const char* name;
        const char* look;
    } kButtons[] = {{"Back", "#HelpBack"}, {"Right", "#HelpRight"}, {"Left", "#HelpLeft"}};
    for (const auto& b : kButtons) {
        const Point centre = ChildPoint(buttons ? buttons->FirstChildElement(b.name) : nullptr, "Position");
        const std::string look = b.look;
        _buttons.Add(new HandButtonSimple(b.name, this, FindTexture(look + "Normal"), FindTexture(look + "Active"),
                                          FindTexture(look + "Pressed"), centre.x, centre.y));
    }
    if (const TiXmlElement* caption = root->FirstChildElement("Caption")) {
        _captionPos = ChildPoint(caption, "Position");
        ReadXmlStringAttribute(caption, _captionFont, "font");
        std::string text;
        ReadXmlStringAttribute(caption, text, "text");
        // A leading '#' marks a string resource: "#Title" is looked up as "Title", while "Title"
        // is shown as written.
        _caption = !text.empty() && text[0] == '#' ? GetStringResource(text.substr(1)) : text;
    }
    if (const TiXmlElement* init = root->FirstChildElement("InitPos")) {
        ReadXmlCoordinateAttribute(init, _x, "x");
        ReadXmlCoordinateAttribute(init, _y, "y");
    }
}

// Page 0 sends "Set1" and page 2 sends "Set3"; a later page has no example and is passed over
// here, so callers can hand in an index unchecked. The message is handled before this returns, so
// the example is already reset when the fade starts.
void Help::SendSet(int page) {
    if (page < 0 || page > 2) return;
    AcceptMessage(Message("Set" + std::to_string(page + 1)));
}

void Help::StartCrossFade() {
    _fading = true;
    _fadeTime = 0.0f;
}

void Help::ShowNextPage() {
    // Without pages there is nothing to turn to.
    if (_pages.empty()) return;
    const int n = static_cast<int>(_pages.size());
    _previous = _current;
    ++_current;
    if (_current < n) {
        // With five pages, turning from 1 to 2 sends "Set3", from 2 to 3 sends nothing, and from 4
        // the index runs to 5 and comes back to 0 with "Set1".
        if (_previous == 0 || _previous == 1) SendSet(_current);
    } else {
        _current = 0;
        SendSet(0);
    }
    StartCrossFade();
}

void Help::ShowPreviousPage() {
    if (_pages.empty()) return;
    const int n = static_cast<int>(_pages.size());
    _previous = _current;
    --_current;
    if (_current < 0) _current = n - 1;
    SendSet(_current);
    StartCrossFade();
}

void Help::AcceptMessage(const Message& message) {
    if (message.is("Right", "press")) {
        ShowNextPage();
    } else if (message.is("Left", "press")) {
        ShowPreviousPage();
    } else if (message.is("Set1") || message.is("Set2") || message.is("Set3")) {
        _started.push_back(message.publisher);
        if (message.is("Set1")) StartSet1();
        if (message.is("Set2")) StartSet2();
        if (message.is("Set3")) StartSet3();
    } else if (message.is("Init")) {
        UploadExampleTextures();
        if (_crystal) _crystal->Reset();
        _fadeTime = 1.0f;
        _fading = false;
        _previous = 0;
        // For this long Update holds back both the example and _clock, so the parts that swing or
        // blink by the clock stand still too.
        _startDelay = 0.7f;
        // The page shown last time is shown again, its example from the start.
        SendSet(_current);
    } else if (message.is("Release")) {
        ReleaseExampleTextures();
        _bursts.clear();
        if (_crystal) _crystal->Reset();
        // The flight was given _flames when it was built, so it is told to finish before that
        // container is emptied.
        if (_flight) _flight->FinishFlame();
        _effects.Clear();
        _flames.Clear();
    } else if (message.is("KeyPress")) {
        if (!gameInfo.getDevOption()) return;
        if (message.data == "117") LoadHelpData();
        // The next crystal element counts as arrived without its flight.
        if (message.data == "43" && _crystal && _example.crystalElement < _crystal->GetNumOfElements()) {
            _crystal->OnElementArrived(_example.crystalElement, false);
            ++_example.crystalElement;
        }
    }
}

// The player's mouse reaches the page buttons alone; the hint button of page 2 is driven by the
// scripted cursor in UpdateSet2.
bool Help::MouseDown(const Point& p) { return _buttons.MouseDown(p); }

void Help::MouseUp(const Point& p) { _buttons.MouseUp(p); }

void Help::MouseMove(const Point& p) { _buttons.MouseMove(p); }

void Help::Update(float dt) {
    Widget::Update(dt);
    if (_startDelay > 0.0f) {
        _startDelay -= dt;
    } else {
        if (_current == 0) UpdateSet1(dt);
        if (_current == 1) UpdateSet2(dt);
        if (_current == 2) UpdateSet3(dt);
        _clock += dt;
    }
    for (HandButton* button : _buttons.Buttons()) button->Update(dt);
    if (_fading) {
        // At this rate a fade takes 0.2 seconds: with dt = 0.05 it adds 0.25 a frame and ends
        // after four.
        _fadeTime += 5.0f * dt;
        if (_fadeTime >= 1.0f) {
            _fadeTime = 1.0f;
            _fading = false;
        }
    }
}

// The pushed alpha, 0..1, dims the picture; the texts get the same value, 0..255, in their own
// colour. That colour is written anew on each draw because a fade draws two pages with different
// alphas.
void Help::DrawPage(const HelpPage& page, int alpha) {
    AssertOnce(0 <= alpha && alpha <= 255, "help page alpha", _name);
    alpha = std::clamp(alpha, 0, 255);
    RenderDevice& device = TheRenderDevice();
    device.PushAlpha(alpha / 255.0f);
    device.PushMatrix();
    device.Translate(1.0f, 0.0f, 0.0f);
    if (page.picture) {
        Texture::Bind(page.picture);
        device.DrawTexturedQuad(page.position.x, page.position.y, page.picture->_textureWidth,
                                page.picture->_textureHeight);
    }
    for (size_t i = 0; i < page.texts.size(); ++i) {
        page.texts[i]->SetColor(Color(255, 255, 255, static_cast<unsigned char>(alpha)));
        device.DrawText(Point(page.position.x + page.textPositions[i].x, page.position.y + page.textPositions[i].y),
                        *page.texts[i], 1, 2);
    }
    device.PopMatrix();
    device.PopAlpha();
}

void Help::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.PushColor(_color);
    device.PushMatrix();
    device.Translate(float(_x), float(_y), 0.0f);
    if (_background) {
        Texture::Bind(_background);
        device.DrawTexturedQuad(0, 0, _background->_textureWidth, _background->_textureHeight);
    }
    if (!_captionFont.empty()) device.BindFont(_captionFont);
    device.DrawString(_captionPos.x, _captionPos.y, _caption, 1.0f, false, 2);
    // Halfway, 0.5 * 255 is cut to 127 and the page that leaves gets 255 - 127 = 128, so the two
    // alphas add up to 255 throughout.
    const int a = _fadeTime <= 0.0f ? 0 : _fadeTime >= 1.0f ? 255 : static_cast<int>(_fadeTime * 255.0f);
    const int n = static_cast<int>(_pages.size());
    if (_current >= 0 && _current < n) {
        if (_fading) {
            DrawPage(_pages[static_cast<size_t>(_current)], a);
            if (_previous >= 0 && _previous < n) DrawPage(_pages[static_cast<size_t>(_previous)], 255 - a);
        } else {
            DrawPage(_pages[static_cast<size_t>(_current)], 255);
        }
    }
    _buttons.Draw(Point(_x, _y), 1.0f);
    // The example fades in with its page. The one left behind isn't drawn during the fade, since
    // _current already names the new page.
    if (_fading) device.PushAlpha(a / 255.0f);
    if (_current == 0) DrawSet1();
    if (_current == 1) DrawSet2();
    if (_current == 2) DrawSet3();
    if (_fading) device.PopAlpha();
    _effects.Draw();
    device.PopMatrix();
    device.BindFont("ScoreBig");
    device.PopColor();
}
