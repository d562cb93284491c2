/*
 * Runs the main menu screen: it builds the buttons from the menu file, picks one tip per visit,
 * passes the mouse on to whatever is live and draws the picture in pieces that slide apart. The
 * "InitMainMenu" message chooses the tip, Update times its appearance, and MouseDown closes it and
 * records in the player's data that it was seen. The slide offsets and the fade come in by
 * message, and the more-games button and the banners respond to the mouse only while _alpha is
 * exactly 1. The promo flags in gameInfo decide whether the more-games button and the banners take
 * part at all.
 */
#include "menus/MyMainMenu.h"

#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "fx/ParticleEffect.h"
#include "levels/MenuEffectFile.h"
#include "map/CountryXml.h"
#include "menus/CrossPromotion.h"
#include "map/FonPicture.h"
#include "menus/MainMenuRules.h"
#include "menus/WebLink.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"

namespace {

const float kPi = 3.14159265f;
// Names both the layer and the widget inside it; Background() looks up one and then the other.
const char kBackgroundLayer[] = "MainMenuFon";

// The tip's own delay is set to zero because the menu decides when it appears: Update by
// _tipTimer, or MouseMove by hovering.
std::unique_ptr<ToolTip> MakeTip(const Point& anchor, int width) {
    auto tip = std::make_unique<ToolTip>("", "#HintWindow", anchor, Point(0, 0), Point(0, 0), width, true);
    tip->_showDelay = 0.0f;
    return tip;
}

// If the id has no text, the tip keeps the empty string it was made with; the font is set either
// way.
void SetFormattedText(ToolTip& tip, const std::string& id) {
    if (const Text* text = GetTextResource(id)) tip.SetFormattedText(*text);
    tip.SetFont("Tutorial");
}

void SetStringText(ToolTip& tip, const std::string& id) {
    tip.SetText(GetStringResource(id));
    tip.SetFont("Tutorial");
}

// Half-open on both axes: with x = 10 and width = 5 the points 10 to 14 are inside and 15 is not,
// so two adjoining rectangles never both claim a point.
bool Inside(const Rect& r, const Point& p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool Showing(const std::unique_ptr<ToolTip>& tip) { return tip && tip->IsShown(); }

void HideIfShowing(const std::unique_ptr<ToolTip>& tip) {
    if (Showing(tip)) tip->Hide();
}

}  // namespace

MyMainMenu::MyMainMenu(const std::string& name, const TiXmlElement* element) : Widget(name) {
    _x = 0;
    _y = 0;
    _width = 800;
    _height = 600;
    _shineTimer = RandomFloat(5.0f, 10.0f);
    _shade = Country::CountryTexture("#MainMenuShade", true);
    _frameLeft = Country::CountryTexture("#MainMenuLeft", true);
    _frameRight = Country::CountryTexture("#MainMenuRight", true);
    _frameTop = Country::CountryTexture("#MainMenuTop", true);
    _frameBottom = Country::CountryTexture("#MainMenuBottom", true);
    _promoSub = Country::CountryTexture("#MainMenuPromoSub", true);
    _logo = Country::CountryTexture("#LogoTextInMenu", true);
    _arrowTexture = Country::CountryTexture("#ARROW", true);
    (void)Country::CountryTexture("#DotJpg");
    // This list has to be filled before ReadSection runs, because MakeButton looks each button up
    // in it. A null element gives an empty list.
    for (const TiXmlElement* e = element ? element->FirstChildElement("Unavailable") : nullptr; e;
         e = e->NextSiblingElement("Unavailable")) {
        std::string button, picture;
        ReadXmlStringAttribute(e, picture, "picture");
        // An entry without a picture is still stored, with an empty string: that is what makes
        // Draw dim the button instead of showing a greyed picture. An entry without a name is
        // dropped.
        if (ReadXmlStringAttribute(e, button, "name")) _unavailable[button] = picture;
    }
    ReadCrossPromotion();
    ReadSection();
    _welcomeText = GetStringResource("WelcomePlayer");
    _welcomeBackText = GetStringResource("WelcomeBackPlayer");
    TheRenderDevice().BindFont("Welcome");
    // Placed in screen units over the resting position; Draw paints it inside the buttons'
    // sideways translation, so it slides along with them.
    if (ParticleEffect* effect = _effects.AddEffect("StartButton")) {
        effect->posX = 674.0f;
        effect->posY = 469.0f;
        effect->Reset();
    }
}

MyMainMenu::~MyMainMenu() = default;

void MyMainMenu::ReadCrossPromotion() {
    const Menus::CrossPromotion promotion = Menus::ReadCrossPromotionFiles();
    Menus::ApplyCrossPromotion(promotion, gameInfo);
    if (promotion.bannersRead) _banners.Build(promotion.banners, this);
}

// Also serves as a reload, through Reset and the developer key. The named buttons are deleted and
// made anew, so a pointer got from FindButton must not be kept across this call.
void MyMainMenu::ReadSection() {
    _buttons = std::make_unique<HandButtonContainer>();
    const Levels::MenuEffectFile file;
    const TiXmlElement* section = file.Section(_name);
    for (const TiXmlElement* e : Levels::MenuEffectFile::List(section, "Button", "ButtonRight")) {
        const Levels::MenuButtonLayout layout = Levels::MenuEffectFile::ReadButton(e);
        // The altar entry among the ordinary buttons exists only with the developer option on.
        if (layout.name == "Menu_altar" && !gameInfo.getDevOption()) continue;
        // These two are kept out of the container because they follow rules of their own: the
        // screensavers button is tied to its tip, and the more-games button lives only while a
        // promo exists.
        if (layout.name == "screensavers") {
            _screensaversButton.reset(MakeButton(layout));
        } else if (layout.name == "moreGames") {
            _moreGamesButton.reset(MakeButton(layout));
        } else {
            _buttons->Add(MakeButton(layout));
        }
    }
    const std::vector<const TiXmlElement*> altar = Levels::MenuEffectFile::List(section, "Button", "ButtonAltar");
    // Just the first entry of the list is used; the same goes for the profile button below.
    if (!altar.empty()) _altarButton.reset(MakeButton(Levels::MenuEffectFile::ReadButton(altar.front())));
    const std::vector<const TiXmlElement*> profile = Levels::MenuEffectFile::List(section, "Button", "ButtonProfile");
    if (!profile.empty()) _profileButton.reset(MakeButton(Levels::MenuEffectFile::ReadButton(profile.front())));
    // The resting state: nothing displaced and full strength. Setting exactly 1 matters, since the
    // mouse handlers compare _alpha with 1.0f for equality.
    _stepX = 0.0f;
    _stepY = 0.0f;
    _alpha = 1.0f;
}

void MyMainMenu::Reset() { ReadSection(); }

// Searches the container first, then the four buttons held apart, any of which may be null. The
// cast holds because ReadSection adds only what MakeButton returns. The menu keeps ownership of
// the result.
HandButtonSimple* MyMainMenu::FindButton(const std::string& name) {
    for (HandButton* button : _buttons->Buttons()) {
        if (button->GetName() == name) return static_cast<HandButtonSimple*>(button);
    }
    for (HandButtonSimple* named :
         {_screensaversButton.get(), _moreGamesButton.get(), _altarButton.get(), _profileButton.get()}) {
        if (named && named->GetName() == name) return named;
    }
    return nullptr;
}

bool MyMainMenu::IsUnavailable(const HandButton* button) const {
    return button && _unavailable.count(button->GetName());
}

// Returns a new button that the caller must take over, as ReadSection does with reset or Add.
HandButtonSimple* MyMainMenu::MakeButton(const Levels::MenuButtonLayout& layout) {
    RectangleTexture* normal = FindTexture(layout.normal);
    auto unavailable = _unavailable.find(layout.name);
    // Stays null for a button that is not listed or is listed without a picture; the normal
    // picture then takes the place of the greyed one.
    RectangleTexture* greyed = unavailable == _unavailable.end() || unavailable->second.empty()
                                   ? nullptr
                                   : Country::CountryTexture(unavailable->second, true);
    auto* button = new HandButtonSimple(layout.name, this, normal, FindTexture(layout.active),
                                        FindTexture(layout.pressed), layout.position.x, layout.position.y,
                                        greyed ? greyed : normal);
    if (unavailable != _unavailable.end()) button->SetInactive(false);
    return button;
}

// Null when the layer is missing, so callers test the result before sending it a message.
Widget* MyMainMenu::Background() {
    Layer* layer = Core::guiManager.getLayer(kBackgroundLayer);
    return layer ? layer->getWidget(kBackgroundLayer) : nullptr;
}

void MyMainMenu::PointArrow(int x, int y, float angle) {
    _arrowX = x;
    _arrowY = y;
    _arrowAngle = angle;
}

// Called on each entry to the menu. Of the altar, screensaver and promo tips it makes the chosen
// one and clears the other two, so at most one of them exists and a tip left from an earlier visit
// cannot come up again.
void MyMainMenu::InitMainMenu() {
    const int stored = gameInfo.ActivePlayer().stage;
    const int stage = gameInfo.getStage();
    const Menus::MenuPlaceNames names = Menus::PlaceNames(stored, gameInfo.GetRound());
    Core::guiManager.SetProperty("CountryName", names.country);
    Core::guiManager.SetProperty("LevelName", names.level);

    PlayerInfo& player = gameInfo.ActivePlayer();
    // Counted before the choice, so ChooseMenuTip sees the number of this visit. Update shows the
    // promo tip only while this count is exactly 3.
    player.numPromoTip += 1;
    switch (Menus::ChooseMenuTip(player.numPromoTip, player.needShowAltarTip, stage, player.numShowSS)) {
    case Menus::MenuTip::Promo:
        _altarTip.reset();
        _ssTip.reset();
        _promoTip = MakeTip(Point(130, 420), 180);
        SetFormattedText(*_promoTip, "PromoButtonToolTip");
        PointArrow(90, 545, 240.0f);
        // Arms the countdown in Update: the tip comes up about half a second after the menu does,
        // not together with it.
        _tipTimer = 0.5f;
        break;
    case Menus::MenuTip::Altar:
        _altarTip = MakeTip(Point(0, 95), 180);
        SetFormattedText(*_altarTip, "AltarButtonToolTip");
        _ssTip.reset();
        _promoTip.reset();
        PointArrow(240, 50, 45.0f);
        _tipTimer = 0.5f;
        break;
    case Menus::MenuTip::ScreenSaver:
        _promoTip.reset();
        _altarTip.reset();
        PointArrow(620, 25, 90.0f);
        _ssTip = MakeTip(Point(240, 45), 350);
        SetStringText(*_ssTip, "SSOptionsButtonToolTip");
        _tipTimer = 0.5f;
        break;
    case Menus::MenuTip::None:
        // The timer needs no disarming here: with all three tips null, its running out does
        // nothing.
        _promoTip.reset();
        _altarTip.reset();
        _ssTip.reset();
        break;
    }
    // Made anew whichever tip was chosen; it follows the pointer in MouseMove and has no part in
    // _tipTimer.
    _moreGamesTip = MakeTip(Point(0, 435), 250);
    SetStringText(*_moreGamesTip, "MoreGamesToolTip");
    if (Widget* background = Background()) background->AcceptMessage(Message("Init"));
}

void MyMainMenu::AcceptMessage(const Message& message) {
    if (message.is("InitMainMenu")) {
        InitMainMenu();
    } else if (message.is("SetStepX")) {
        _stepX = StringToFloat(message.data);
    } else if (message.is("SetStepY")) {
        _stepY = StringToFloat(message.data);
    } else if (message.is("SetStepAlpha")) {
        _alpha = StringToFloat(message.data);
    } else if (message.is("KeyPress")) {
        // With the developer option on, key code 117 reads the section again, so that layout
        // changes show without a restart; the background gets the same message.
        if (gameInfo.getDevOption() && StringToInt(message.data) == 117) {
            ReadSection();
            if (Widget* background = Background()) background->AcceptMessage(message);
        }
    } else if (message.is("BanerMainMenu")) {
        Menus::OpenWebLink(_banners.GetLink(), "BanerMainMenu");
    } else {
        AssertOnceAbout(false, "MyMainMenu message", message.publisher, "MyMainMenu");
    }
}

// Restarts _tipTimer with the display time, so the same countdown that brought the tip up later
// takes it down. Meanwhile the buttons ignore presses for timeButtonBlock, so that a click already
// under way does not leave the menu just as the hint appears.
void MyMainMenu::ShowTip(ToolTip& tip) {
    tip.Show();
    _buttonsBlocked = true;
    _blockTimer = gameInfo.Constants().timeButtonBlock;
    _tipTimer = gameInfo.Constants().timeShowHint;
}

void MyMainMenu::Update(float dt) {
    Widget::Update(dt);
    if (_buttonsBlocked) {
        _blockTimer -= dt;
        if (_blockTimer < 0.0f) _buttonsBlocked = false;
    }
    // A negative timer is disarmed. It runs only while this menu is the main layer, so time spent
    // on another screen does not use up a tip.
    if (_tipTimer >= 0.0f && Core::mainScreen.getMainLayerName() == "MyMainMenu") {
        _tipTimer -= dt;
        // Reached once per arming, since the timer is then negative and the outer test fails until
        // ShowTip sets it again. From 0.5 with steps of 0.2 it goes 0.3, 0.1, -0.1, and the third
        // update acts.
        if (_tipTimer < 0.0f) {
            PlayerInfo& player = gameInfo.ActivePlayer();
            const int stage = gameInfo.getStage();
            if (_ssTip && stage > player.numShowSS) {
                if (_ssTip->IsShown()) {
                    // Storing the stage makes the test above fail from now on, so this tip returns
                    // only once the player has reached a higher stage.
                    player.numShowSS = stage;
                    _ssTip->Hide();
                } else {
                    ShowTip(*_ssTip);
                }
            } else if (_altarTip && player.needShowAltarTip) {
                if (_altarTip->IsShown()) {
                    player.needShowAltarTip = false;
                    _altarTip->Hide();
                } else {
                    ShowTip(*_altarTip);
                }
            } else if (gameInfo.promo.promoExists && _promoTip && player.numPromoTip == 3 && !_promoTip->IsShown()) {
                // The two tips must not be up together; MouseMove keeps the other side by not
                // showing the more-games tip while the promo tip is up. Unlike the tips above, the
                // promo tip has no timed end and waits for a press.
                HideIfShowing(_moreGamesTip);
                ShowTip(*_promoTip);
            }
        }
    }
    _shineTimer -= dt;
    // Moves on at 0.7 a second without limit; Draw sets it back to -1 when _shineTimer has run
    // out.
    _shinePos += 0.7f * dt;
    for (HandButton* button : _buttons->Buttons()) button->Update(dt);
    for (HandButtonSimple* named : {_altarButton.get(), _profileButton.get(), _screensaversButton.get()}) {
        if (named) named->Update(dt);
    }
    if (_moreGamesButton && gameInfo.promo.promoExists) _moreGamesButton->Update(dt);
    if (gameInfo.promo.mbExists) _banners.Update(dt);
    _time += dt;
    for (const std::unique_ptr<ToolTip>* tip : {&_altarTip, &_promoTip, &_ssTip, &_moreGamesTip}) {
        if (*tip) (*tip)->Update(dt);
    }
}

void MyMainMenu::MouseMove(const Point& p) {
    const bool promo = gameInfo.promo.promoExists;
    if (promo && _moreGamesButton && _moreGamesTip) {
        // Leaving the button hides its tip even during a fade, while showing it needs full alpha
        // and no promo tip.
        if (!Inside(_moreGamesButton->HitRect(), p)) {
            HideIfShowing(_moreGamesTip);
        } else if (!Showing(_promoTip) && !_moreGamesTip->IsShown() && _alpha == 1.0f) {
            _moreGamesTip->Show();
        }
    }
    _buttons->MouseMove(p);
    // The altar button is live from stage 1 on; the same test stands in MouseUp, MouseDown and
    // Draw, and the four must agree or an invisible button would react.
    if (_altarButton && gameInfo.ActivePlayer().stage > 0) _altarButton->MouseMove(p);
    if (_profileButton) _profileButton->MouseMove(p);
    if (_screensaversButton) _screensaversButton->MouseMove(p);
    if (_alpha == 1.0f && gameInfo.promo.mbExists) _banners.MouseMove(p);
    if (_alpha == 1.0f && promo && _moreGamesButton) _moreGamesButton->MouseMove(p);
}

// Releases are passed on even while _buttonsBlocked holds, so a button pressed before the block
// still gets its release.
void MyMainMenu::MouseUp(const Point& p) {
    HideIfShowing(_moreGamesTip);
    _buttons->MouseUp(p);
    if (_altarButton && gameInfo.ActivePlayer().stage > 0) _altarButton->MouseUp(p);
    if (_profileButton) _profileButton->MouseUp(p);
    if (_screensaversButton) _screensaversButton->MouseUp(p);
    if (_alpha == 1.0f && gameInfo.promo.mbExists) _banners.MouseUp(p);
    if (_alpha == 1.0f && gameInfo.promo.promoExists && _moreGamesButton) _moreGamesButton->MouseUp(p);
}

bool MyMainMenu::MouseDown(const Point& p) {
    // The spot covers x from 80 to 125 and y from 375 to 435. It works during fades and blocks
    // too, and does not by itself count the press as handled.
    if (p.x > 79 && p.x <= 125 && p.y > 374 && p.y <= 435) {
        if (Widget* background = Background()) background->AcceptMessage(Message("ShowHead"));
    }
    if (_alpha == 1.0f) {
        if (gameInfo.promo.mbExists) _banners.MouseDown(p);
        if (gameInfo.promo.promoExists && _moreGamesButton) _moreGamesButton->MouseDown(p);
    }
    PlayerInfo& player = gameInfo.ActivePlayer();
    bool counted = false;
    if (!_buttonsBlocked) {
        counted = _buttons->MouseDown(p);
        // The first button to take the press ends the search, so one click does not set off two of
        // these.
        if (!counted && _profileButton) counted = _profileButton->MouseDown(p);
        if (!counted && _screensaversButton) counted = _screensaversButton->MouseDown(p);
        if ((_ssTip && _ssTip->IsInTargetRect(p)) || (_altarTip && _altarTip->IsInTargetRect(p))) counted = true;
        // While a promo tip exists, every unblocked press counts, which carries it past the early
        // return below to the step that closes the tip.
        if (_promoTip) counted = true;
    }
    // Stands outside the _buttonsBlocked test, so the altar opens even while its own tip has the
    // other buttons blocked. Using it settles the tip: the need is cleared and the timer disarmed.
    if (player.stage > 0 && _alpha == 1.0f && _altarButton && _altarButton->MouseDown(p)) {
        gameInfo.IncButtonClickStat("AMenu");
        player.needShowAltarTip = false;
        _tipTimer = -1.0f;
        counted = true;
    }
    // With a screensaver tip pending there is no early return, so a press anywhere closes it if
    // shown; otherwise an unhandled press leaves here with the tips untouched.
    if (_ssTip) {
        if (_screensaversButton && _screensaversButton->MouseDown(p)) {
            player.numShowSS = gameInfo.getStage();
            _tipTimer = -1.0f;
            counted = true;
        }
    } else if (!counted) {
        return false;
    }
    if (Showing(_ssTip)) {
        _ssTip->Hide();
        player.numShowSS = gameInfo.getStage();
        _tipTimer = -1.0f;
    }
    if (Showing(_altarTip)) {
        _altarTip->Hide();
        player.needShowAltarTip = false;
        _tipTimer = -1.0f;
    }
    if (Showing(_promoTip)) {
        _promoTip->Hide();
        // Past the 3 that Update looks for, and InitMainMenu only counts upwards from here, so a
        // closed promo tip does not come back on the next visit.
        player.numPromoTip = 4;
        _tipTimer = -1.0f;
    }
    return counted;
}

void MyMainMenu::DrawArrow() {
    if (!_arrowTexture) return;
    RenderDevice& device = TheRenderDevice();
    const float k = _time * 5.5f;
    // The stretch runs an eighth of a turn ahead of the bounce: a lies between 0 and 0.1, which
    // scales the width from 1.1 to 1.2 and the height from 1 down to 0.91. The bounce b lies
    // between 0 and 8 units and repeats about every 0.57 seconds.
    const float a = std::fabs(0.1f * std::sin(k + kPi / 4.0f));
    const float b = std::fabs(8.0f * std::sin(k));
    Texture::Bind(_arrowTexture);
    struct Pass {
        int x, y;
        float uLeft, uRight;
    };
    // The texture holds two pictures side by side. Its right half goes first, 4 units right and 4
    // down, so that the left half lies over it.
    const Pass passes[] = {{_arrowX + 4, _arrowY - 4, 0.5f, 1.0f}, {_arrowX, _arrowY, 0.0f, 0.5f}};
    for (const Pass& pass : passes) {
        device.PushMatrix();
        device.Translate(static_cast<float>(pass.x), static_cast<float>(pass.y), 0.0f);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), _arrowAngle);
        // Applied after the rotation, so the arrow bounces along its own axis whichever way it
        // points.
        device.Translate(0.0f, b, 0.0f);
        device.Scale(1.1f + a, 1.0f - 0.9f * a, 1.0f);
        device.DrawTexturedQuadUVF(-32.0f, -4.0f, 64.0f, 54.0f, pass.uLeft, pass.uRight, 0.065625f, 1.0f);
        device.PopMatrix();
    }
}

void MyMainMenu::DrawTipWithArrow(ToolTip* tip) {
    if (!tip) return;
    tip->Draw();
    if (tip->IsShown()) DrawArrow();
}

void MyMainMenu::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    const bool promo = gameInfo.promo.promoExists;
    // The frame, the buttons and the logo slide in and out at whole units: placed by fractions, each of these
    // wide pictures would be filtered and blended whole in every frame of the slide instead of drawn texel for texel.
    const float stepX = std::round(_stepX), stepY = std::round(_stepY);

    device.PushAlpha(_alpha);
    Menus::DrawPictureAt(_shade, 0, 0);
    device.PopAlpha();

    device.PushMatrix();
    device.Translate(0.0f, stepY, 0.0f);
    Menus::DrawPictureAt(_frameTop, 0, 584);
    device.PopMatrix();

    device.PushMatrix();
    // Each side of the frame leaves by its own edge: with stepX = 100 the left picture is drawn at
    // -100 and the right one at 614. The top and bottom part in the same way by stepY.
    device.Translate(-stepX, 0.0f, 0.0f);
    Menus::DrawPictureAt(_frameLeft, 0, 18);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(stepX, 0.0f, 0.0f);
    Menus::DrawPictureAt(_frameRight, 514, 18);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(0.0f, -stepY, 0.0f);
    Menus::DrawPictureAt(_frameBottom, 0, 0);
    // The cast loses nothing, as stepY is already a whole number.
    const Point downward(0, static_cast<int>(-stepY));
    if (_altarButton && gameInfo.ActivePlayer().stage > 0) _altarButton->Draw(downward, 1.0f);
    if (_profileButton) _profileButton->Draw(downward, 1.0f);
    if (_screensaversButton) _screensaversButton->Draw(downward, 1.0f);
    // Without any player there is no name to greet, so both lines are left out.
    if (!gameInfo.NoPlayers()) {
        const Point at = gameInfo.Constants().posWelcomeInMainMenu;
        const bool back = gameInfo.ActivePlayer().loadedFromFile;
        device.BindFont("Welcome");
        device.DrawString(at.x, at.y, (back ? _welcomeBackText : _welcomeText) + ",", 1.0f, false, 2);
        device.DrawString(at.x, at.y - 16, gameInfo.getName(), 1.0f, false, 2);
    }
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(stepX, 0.0f, 0.0f);
    const Point sideways(static_cast<int>(stepX), 0);
    for (HandButton* button : _buttons->Buttons()) {
        // A screen the game does not have yet: without its greyed picture its button stands dimmed.
        const bool dim = IsUnavailable(button) && _unavailable.at(button->GetName()).empty();
        // Needed only for an unavailable button with no picture of its own; one with a greyed
        // picture is drawn at full strength.
        if (dim) device.PushAlpha(0.45f);
        button->Draw(sideways, 1.0f);
        if (dim) device.PopAlpha();
    }
    _effects.Draw();
    device.PopMatrix();

    // Set again so that the logo does not depend on the blend mode in force after the particles.
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PushMatrix();
    device.Translate(80.0f, 395.0f + stepY, 0.0f);
    Menus::DrawPictureAt(_logo, 0, 0);
    // A sweep from -1 to 2 at 0.7 a second takes about 4.3 seconds, less than the shortest wait of
    // 5, so each sweep is over before the next begins.
    if (_shineTimer < 0.0f) {
        _shineTimer = RandomFloat(5.0f, 10.0f);
        _shinePos = -1.0f;
    }
    if (_logo && _shinePos < 2.0f) {
        Texture::Bind(_logo);
        device.DrawShineStrips(static_cast<float>(_logo->_imageWidth), static_cast<float>(_logo->_imageHeight),
                               static_cast<float>(_logo->_textureWidth), static_cast<float>(_logo->_textureHeight), 24,
                               _shinePos);
    }
    device.PopMatrix();

    if (promo) {
        device.PushMatrix();
        device.Translate(-stepX, 0.0f, 0.0f);
        Menus::DrawPictureAt(_promoSub, -1, 531);
        if (_moreGamesButton) _moreGamesButton->Draw(Point(static_cast<int>(-stepX), 0), 1.0f);
        device.PopMatrix();
    }
    if (gameInfo.promo.mbExists) {
        // The banners do not slide with the frame; they fade with _alpha instead.
        device.PushAlpha(_alpha);
        _banners.Draw();
        device.PopAlpha();
    }

    // The tips come last so that they lie over the rest of the menu. The altar tip moves with the
    // bottom edge, where its button is drawn.
    device.PushMatrix();
    device.Translate(0.0f, -stepY, 0.0f);
    DrawTipWithArrow(_altarTip.get());
    DrawTipWithArrow(_promoTip.get());
    if (_moreGamesTip) _moreGamesTip->Draw();
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(stepX, 0.0f, 0.0f);
    DrawTipWithArrow(_ssTip.get());
    device.PopMatrix();
}
