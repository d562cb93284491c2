/*
 * Reads the entries of the cross-promotion XML into cells, groups the cells into pages of six and
 * shows one page at a time. The constructor builds buttons and pages; from then on mouse events,
 * Update and Draw are handed to the cells of all pages, and the cells' own shown flag decides who
 * draws or takes a click. Turning a page sends the old cells to the middle while the new ones fly
 * to their home places, so cells of two pages can be visible together. A cell keeps its own clock,
 * which must run even while it is hidden, because flight lengths are worked out from it. Mouse
 * presses rely on the hover state left by the last MouseMove, not on the point passed in.
 */
#include "menus/MoreGames.h"

#include <cmath>

#include "core/CursorSet.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "levels/MenuEffectFile.h"
#include "menus/CrossPromotion.h"
#include "menus/WebLink.h"
#include "platform/paths/DataFile.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/HandButtonSimple.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"

namespace {

constexpr float kPi = 3.1415925f;
// Tied to LayOut, which places three cells to a row and knows the heights of two rows. A larger
// number would put a third row on top of the second.
constexpr int kCellsPerPage = 6;
// Seconds a full flight takes in either direction.
constexpr float kFlight = 0.3f;
const char* const kResourcesFile = "promo_resources.xml";
const char* const kLinksFile = "promo_links.xml";

// Gives "" both for a null element and for a missing attribute, so callers can pass the result of
// FirstChildElement straight in without a test.
std::string Attribute(const TiXmlElement* element, const char* name) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? text : "";
}

// A file of the advertisement folder parsed, or null when it is absent (no advertisement ships) or no XML.
std::unique_ptr<TiXmlDocument> ReadAdvertisement(const char* file) {
    std::string text;
    if (!platform::ReadDataFile(std::string(Menus::kAdvertisementFolder) + "\\" + file, text)) return nullptr;
    auto doc = std::make_unique<TiXmlDocument>();
    doc->Parse(text.c_str());
    if (doc->Error() || !doc->RootElement()) return nullptr;
    return doc;
}

// A picture the advertisement files name, inside their folder; "" (logged once) for one that would leave it.
std::string AdvertisementPicture(const std::string& relative) {
    // Splits at the last slash of either kind: "a/b.png" gives folder "a" and file "b.png", while
    // "b.png" gives an empty folder. The folder part is passed on as it stands to
    // BannerPicturePath, whose result is the path used.
    const size_t cut = relative.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? "" : relative.substr(0, cut);
    const std::string file = cut == std::string::npos ? relative : relative.substr(cut + 1);
    if (file.empty() || file == "." || file == "..") {
        Log::WriteErrorOnce("more-games picture", relative, "Cross-promotion",
                            "a picture of the more-games page names no file, not read: \"" + relative + "\"");
        return "";
    }
    return Menus::BannerPicturePath(folder, file);
}

// An empty path, as AdvertisementPicture returns for a refused name, or a failed load gives null,
// which the drawing code accepts. The pixels in main memory are freed after Upload, so the order
// of these two calls matters.
std::unique_ptr<RectangleTexture> LoadPicture(const std::string& path, bool clamped) {
    if (path.empty()) return nullptr;
    auto picture = std::make_unique<RectangleTexture>();
    if (!picture->Load(path)) return nullptr;
    picture->Upload();
    picture->_image.FreePixels();
    picture->_filter = 1;
    if (clamped) picture->_addressMode = 1;
    return picture;
}

// Draws around the current origin, so the caller sets the place with a matrix first. The texture
// can be larger than the picture in it: a picture 200 wide in a texture 256 wide is drawn with u
// up to 0.78, which leaves the padding out. The size test also keeps the divisions from meeting
// zero.
void DrawCentred(RectangleTexture* texture) {
    if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    Texture::Bind(texture);
    const int w = texture->_imageWidth, h = texture->_imageHeight;
    TheRenderDevice().DrawTexturedQuadUV(Rect(-w / 2, -h / 2, w, h), 0.0f, float(w) / texture->_textureWidth, 0.0f,
                                         float(h) / texture->_textureHeight);
}

}  // namespace

// ---- A cell

MoreGamesCell::MoreGamesCell(const TiXmlElement* link) : Widget("Button") {
    _frame = FindLinearTexture("#MoreGamesFrame");
    _entryName = Attribute(link, "name");
    // The links file is read for each cell, as the entries are.
    if (const std::unique_ptr<TiXmlDocument> links = ReadAdvertisement(kLinksFile)) {
        for (const TiXmlElement* e = links->RootElement()->FirstChildElement("link"); e; e = e->NextSiblingElement("link")) {
            // The two files are joined by the entry's name, and the first match wins. With no
            // match the link stays empty while the cell is still made.
            if (Attribute(e, "name") != _entryName) continue;
            _link = Attribute(e->FirstChildElement("trackingLink"), "value");
            break;
        }
    }
    _picture = LoadPicture(AdvertisementPicture(Attribute(link, "mainTexture")), false);
    // The first child element is taken as the holder of the lines, whatever its tag is called.
    if (const TiXmlElement* lines = link ? link->FirstChildElement() : nullptr) {
        for (const TiXmlElement* line = lines->FirstChildElement("line"); line; line = line->NextSiblingElement("line")) {
            // The break goes before a line, not after it, so the text has no trailing one: "A" and
            // "B" give "A\n B". Empty lines at the very start add no break, since the text is
            // still empty then.
            if (!_description.empty()) _description += "\n ";
            _description += line->GetText() ? line->GetText() : "";
        }
    }
    _tip = std::make_unique<ToolTip>(_description, "#HintWindow", Point(0, 0), Point(0, 0), Point(0, 0), 350, true);
    _tip->_showDelay = 0.0f;
    // Centred below the cell, its top edge 70 units under the centre.
    const Point size = _tip->WindowSize();
    // Relative to the cell's centre, with y growing upwards. A window of 200 by 40 gets (-100,
    // -110), so it spans from 110 to 70 units under the centre.
    _tip->_anchor = Point(-size.x / 2, -70 - size.y);
    UpdateHitRect();
}

MoreGamesCell::~MoreGamesCell() {
    // Release has to come while the picture object still exists; the unique_ptr destroys it right
    // after this body.
    if (_picture) _picture->Release();
}

// Works out the rectangle from centre, frame size and hover scale, so it must be called again
// after a change of any of them. A frame of 200 by 100 at (400, 300) and scale 1 gives x 300, y
// 250. Without a frame the size is zero.
void MoreGamesCell::UpdateHitRect() {
    const int w = _frame ? _frame->_imageWidth : 0, h = _frame ? _frame->_imageHeight : 0;
    _hit = Rect(static_cast<int>(_cx - w * _scale / 2), static_cast<int>(_cy - h * _scale / 2),
                static_cast<int>(w * _scale), static_cast<int>(h * _scale));
}

// Counts all four edges as inside.
bool MoreGamesCell::Inside(const Point& p) const {
    return p.x >= _hit.x && p.x <= _hit.x + _hit.width && p.y >= _hit.y && p.y <= _hit.y + _hit.height;
}

// Moves the cell there at once as well as storing the place that FlyIn aims for. LayOut must
// therefore run before the first FlyIn, or the cell would fly to (0, 0).
void MoreGamesCell::SetHome(int x, int y) {
    _cx = _homeX = x;
    _cy = _homeY = y;
    UpdateHitRect();
}

// Two keys on each path make parameter 0 the start and 1 the end. Without Clear the keys of the
// previous flight would stay in the path.
void MoreGamesCell::SetPaths(float fromX, float fromY, float toX, float toY) {
    _pathX.Clear();
    _pathX.addKey(fromX);
    _pathX.addKey(toX);
    _pathX.CalculateGradient(false);
    _pathY.Clear();
    _pathY.addKey(fromY);
    _pathY.addKey(toY);
    _pathY.CalculateGradient(false);
}

// A flight broken off is turned back in the time it had run.
void MoreGamesCell::FlyOut() {
    _motion = FLYING_OUT;
    // A start time other than zero means the flight in had not finished, since Update clears it on
    // arrival. Begun at clock 5.0 and turned back at 5.1, the flight out gets 0.1 seconds instead
    // of 0.3.
    _flyOutDuration = _flyInStart != 0.0f ? _clock - _flyInStart : kFlight;
    _flyOutStart = _clock;
    SetPaths(float(_cx), float(_cy), 400.0f, 300.0f);
}

// Mirror of FlyOut, except that the path starts at the middle of the page wherever the cell is.
// The cell must be marked shown here, because Update leaves early for hidden cells and the flight
// would not move.
void MoreGamesCell::FlyIn() {
    _shown = true;
    _motion = FLYING_IN;
    _flyInDuration = _flyOutStart != 0.0f ? _clock - _flyOutStart : kFlight;
    _flyInStart = _clock;
    SetPaths(400.0f, 300.0f, float(_homeX), float(_homeY));
}

void MoreGamesCell::Update(float dt) {
    // Comes before the early return, so hidden cells keep the same time as shown ones.
    _clock += dt;
    if (!_shown) return;
    _tip->Update(dt);
    // The hover value takes half a second from 0 to 1 and back. The two curves agree at the ends:
    // 1 gives scale 1.05 and glow 1, 0 gives scale 1 and glow 0. Each branch stops at its end
    // value, so a resting cell does no work here.
    if (_mouseOver && _hover < 1.0f) {
        _hover = std::fmin(1.0f, _hover + 2.0f * dt);
        const float s = std::sin(_hover * kPi / 2.0f);
        _scale = 1.0f + 0.05f * s;
        _glow = s;
    } else if (!_mouseOver && _hover > 0.0f) {
        _hover = std::fmax(0.0f, _hover - 2.0f * dt);
        const float c = std::cos(_hover * kPi / 2.0f);
        _scale = 1.05f - 0.05f * c;
        _glow = 1.0f - c;
    }
    if (_motion == FLYING_IN || _motion == FLYING_OUT) {
        const bool in = _motion == FLYING_IN;
        const float elapsed = _clock - (in ? _flyInStart : _flyOutStart);
        const float duration = in ? _flyInDuration : _flyOutDuration;
        // On arrival this stays exactly 1, which puts the cell on its target and sets alpha to
        // exactly 1 or 0. MouseDown compares alpha with 1.0f and depends on that. A duration of
        // zero also ends up here and so is never divided by.
        float u = 1.0f;
        if (duration > elapsed) {
            u = elapsed / duration;
        } else {
            _motion = AT_REST;
            if (in) {
                _flyInStart = 0.0f;
            } else {
                _shown = false;
                _flyOutStart = 0.0f;
            }
        }
        _cx = static_cast<int>(_pathX.getGlobalFrame(u));
        _cy = static_cast<int>(_pathY.getGlobalFrame(u));
        _alpha = in ? u : 1.0f - u;
    }
    UpdateHitRect();
}

void MoreGamesCell::MouseMove(const Point& p) {
    if (Inside(p)) {
        if (gameInfo.promo.promoLinks && Core::cursorSet) Core::cursorSet->ShowActive();
        _mouseOver = true;
        // The tool-tip's state doubles as the memory of the last move, so the sound plays once on
        // entering and not with each movement inside.
        if (!_tip->IsShown()) {
            _tip->Show();
            Sound::soundSystem.PlaySample("MouseOverButton");
        }
    } else {
        _mouseOver = false;
        if (_tip->IsShown()) _tip->Hide();
    }
}

bool MoreGamesCell::MouseDown(const Point&) {
    // A cell still in flight has an alpha below 1 and refuses the press, as do hidden cells and
    // those the mouse is not over. Any refused press also clears an older one.
    if (_mouseOver && _alpha == 1.0f && _shown && gameInfo.promo.promoLinks) {
        _pressed = true;
        Sound::soundSystem.PlaySample("ButtonClick");
        if (Core::cursorSet) Core::cursorSet->ShowPress();
        return true;
    }
    _pressed = false;
    return false;
}

void MoreGamesCell::MouseUp(const Point&) {
    // The address is opened only when the press was taken by this cell and the mouse is over it at
    // release, so dragging off cancels the click.
    if (!_mouseOver || !_pressed) return;
    _pressed = false;
    if (Core::cursorSet) Core::cursorSet->Reset();
    Menus::OpenWebLink(_link, "MoreGames:" + _entryName);
}

void MoreGamesCell::Draw() {
    if (!_shown) return;
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    device.Translate(float(_cx), float(_cy), 0.0f);
    device.PushMatrix();
    device.PushAlpha(_alpha);
    device.Scale(_scale, _scale, 1.0f);
    DrawCentred(_picture.get());
    DrawCentred(_frame);
    // The frame is drawn a second time with additive blending to make the glow. It needs its own
    // alpha, glow times flight alpha, so that it fades along with a flying cell; the blend mode
    // must be set back for whatever is drawn next.
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    device.PushAlpha(_glow * _alpha);
    DrawCentred(_frame);
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopMatrix();
    device.PopMatrix();
}

// ---- The page

MoreGames::MoreGames(const std::string& name, const TiXmlElement*) : Widget(name) {
    _background = FindLinearTexture("#MoreGamesBack");
    const bool bigButton = gameInfo.promo.promoBigButtonIsDraw;
    for (const Levels::MenuButtonLayout& b : Levels::MenuEffectFile().Buttons("MoreGames", "Button")) {
        RectangleTexture* normal = FindTexture(b.normal);
        int x = b.position.x, y = b.position.y;
        // The file gives the button's bottom; the button stands on its centre.
        if (normal) y += normal->_imageHeight / 2;
        // Makes room for the big button, which is placed at x 600 further down.
        if (bigButton && b.name == "Menu") x = 200;
        _buttons.Add(new HandButtonSimple(b.name, this, normal, FindTexture(b.active), FindTexture(b.pressed), x, y));
    }
    // LoadLinks is virtual, but a call from the constructor reaches this class's own function even
    // in a derived object.
    if (const std::unique_ptr<TiXmlDocument> resources = ReadAdvertisement(kResourcesFile))
        LoadLinks(resources->RootElement());
    if (bigButton) {
        const std::string path = gameInfo.GetBannerButtonPath();
        _bigNormal = LoadPicture(Menus::BannerPicturePath(path, "PromoButtonNormal.png"), true);
        _bigActive = LoadPicture(Menus::BannerPicturePath(path, "PromoButtonActive.png"), true);
        _bigPressed = LoadPicture(Menus::BannerPicturePath(path, "PromoButtonPressed.png"), true);
        if (_bigNormal) {
            // Puts the button's lower edge 34 units above the bottom: a picture 100 high gets its
            // centre at 84. The button is given plain pointers, and the pictures stay owned by
            // this page; only the normal one is required.
            const int y = _bigNormal->_imageHeight / 2 + 34;
            _buttons.Add(
                new HandButtonSimple("TryPromo", this, _bigNormal.get(), _bigActive.get(), _bigPressed.get(), 600, y));
        } else {
            // A button without its picture could be neither seen nor aimed at.
            Log::WriteErrorOnce("more-games big button", path, "Cross-promotion",
                                "the big button's picture \"PromoButtonNormal.png\" is missing in \"" + path +
                                    "\": the button is left out");
        }
    }
}

MoreGames::~MoreGames() {
    for (auto* picture : {&_bigNormal, &_bigActive, &_bigPressed})
        if (*picture) (*picture)->Release();
}

// Centres a row by how many cells it really has. Five cells give three at x 180, 400 and 620 on
// height 400, then two at 280 and 520 on height 221. A single row stands at 300, so page.rows must
// be set before the call.
void MoreGames::LayOut(MoreGamesPage& page) {
    const int count = static_cast<int>(page.cells.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / 3, inRow = std::min(3, count - row * 3), column = i % 3;
        const int y = page.rows == 1 ? 300 : (row == 0 ? 400 : 221);
        static const int kXs[3][3] = {{400, 0, 0}, {280, 520, 0}, {180, 400, 620}};
        page.cells[static_cast<size_t>(i)]->SetHome(kXs[inRow - 1][column], y);
    }
}

void MoreGames::LoadLinks(const TiXmlElement* root) {
    std::unique_ptr<MoreGamesPage> open;
    for (const TiXmlElement* link = root ? root->FirstChildElement("link") : nullptr; link;
         link = link->NextSiblingElement("link")) {
        if (!open) open = std::make_unique<MoreGamesPage>();
        open->cells.push_back(std::make_unique<MoreGamesCell>(link));
        // Rounds up to whole rows: three cells give 1, four give 2.
        open->rows = (static_cast<int>(open->cells.size()) + 2) / 3;
        if (open->cells.size() == kCellsPerPage) {
            LayOut(*open);
            // The move leaves the pointer null, so the next entry starts a new page. Eight entries
            // become a page of six and one of two, the latter stored after the loop.
            _pages.push_back(std::move(open));
        }
    }
    if (open) {
        LayOut(*open);
        for (auto& cell : open->cells) cell->SetShown(false);
        _pages.push_back(std::move(open));
    }
    if (_pages.empty()) return;
    if (_current >= _pages.size()) _current = 0;
    for (auto& cell : _pages[_current]->cells) cell->FlyIn();
}

void MoreGames::Turn(int step) {
    if (_pages.empty()) return;
    for (auto& cell : _pages[_current]->cells) cell->FlyOut();
    const size_t n = _pages.size();
    // Adding the page count keeps the sum from going below zero before it turns unsigned. With
    // three pages, step -1 from page 0 gives (0 + 3 + 2) % 3 = 2. With one page the same cells get
    // both calls and the flight in wins.
    _current = (_current + n + static_cast<size_t>(step + static_cast<int>(n))) % n;
    for (auto& cell : _pages[_current]->cells) cell->FlyIn();
}

void MoreGames::AcceptMessage(const Message& message) {
    if (message.is("ReleaseResources")) {
        // The main menu no longer teaches the way here.
        gameInfo.SetNumPromoTip(4);
    } else if (message.is("LeftButtonPressed")) {
        Turn(-1);
    } else if (message.is("RightButtonPressed")) {
        Turn(1);
    } else if (message.is("TryPromoButtonPressed")) {
        Menus::OpenWebLink(gameInfo.GetBannerTrackingLink(), "TryPromo");
    }
}

bool MoreGames::MouseDown(const Point& p) {
    // A press taken by a button does not reach the cells. The result is false in either case.
    if (!_buttons.MouseDown(p)) {
        for (auto& page : _pages)
            for (auto& cell : page->cells) cell->MouseDown(p);
    }
    return false;
}

void MoreGames::MouseUp(const Point& p) {
    _buttons.MouseUp(p);
    for (auto& page : _pages)
        for (auto& cell : page->cells) cell->MouseUp(p);
}

void MoreGames::MouseMove(const Point& p) {
    _buttons.MouseMove(p);
    for (auto& page : _pages)
        for (auto& cell : page->cells) cell->MouseMove(p);
}

void MoreGames::Update(float dt) {
    Widget::Update(dt);
    for (HandButton* button : _buttons.Buttons()) button->Update(dt);
    // Pages other than the current one are updated too, since their cells may still be flying out.
    for (auto& page : _pages)
        for (auto& cell : page->cells) cell->Update(dt);
}

void MoreGames::Draw() {
    RenderDevice& device = TheRenderDevice();
    if (_background) {
        Texture::Bind(_background);
        device.DrawTexturedQuad(0, 0, _background->_textureWidth, _background->_textureHeight);
    }
    _buttons.Draw(Point(0, 0), 1.0f);
    device.BindFont("HiScore");
    device.DrawString(397, 504, std::to_string(_current + 1), 1.0f, false, 2);
    for (auto& page : _pages) {
        for (auto& cell : page->cells) {
            cell->Draw();
            if (!cell->IsShown()) continue;
            device.PushMatrix();
            // The tip's anchor is relative to the cell's centre, so the origin is moved there. The
            // cell's hover scale is not applied, which keeps the text at its own size.
            device.Translate(float(cell->Centre().x), float(cell->Centre().y), 0.0f);
            cell->Tip()->Draw();
            device.PopMatrix();
        }
    }
}
