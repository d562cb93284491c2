/*
 * Draws the loading screen in two separate ways from the same picture files and the same list of
 * stones. While the game loads, the functions in Menus keep one static copy: it is loaded, drawn
 * once per loading step with stones filling up as progress, and then released. LoadScreenWidget
 * holds its own copy, shows all the stones, and fades from the loading label to a pulsing
 * invitation to click. Its "SetMode" message links the two, since it releases the static copy when
 * the widget takes over. A press on the widget queues "Start".
 */
#include "menus/LoadScreen.h"

#include <algorithm>
#include <cmath>

#include "core/LoadingProgress.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "fx/ParticleEffect.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "state/GameInfo.h"
#include "ui/TextResources.h"

namespace Menus {

const char* const kLoadingBackgroundPath = ".\\textures\\Local\\LoadingFon.png";
const char* const kLoadingLabelPath = ".\\textures\\Local\\Loading.png";
const char* const kLogoTextPath = ".\\textures\\Local\\LogoText.png";

namespace {

const char* const kLoadScreenFile = "LoadScreen.xml";
// Progress is always counted in eighths, even when the file lists fewer stones.
const int kBarStones = 8;

// The program's own copy, drawn by the loaders' steps.
struct StepScreen {
    OwnedPicture background;
    OwnedPicture label;
    OwnedPicture logoText;
    std::vector<std::unique_ptr<LoadingStone>> stones;
    bool released = false;
};
// Built at the first call and kept until the program ends, so the pictures have to be let go
// earlier through ReleaseLoadingScreenTextures.
StepScreen& Steps() {
    static StepScreen screen;
    return screen;
}

// An unreadable file gives an empty list, and the screen is then drawn without stones. The order
// in the file is the order in which they fill.
std::vector<std::unique_ptr<LoadingStone>> LoadStones() {
    std::vector<std::unique_ptr<LoadingStone>> stones;
    Xml::TiXmlDocument doc;
    if (!LoadXmlDocument(kLoadScreenFile, doc) || !doc.RootElement()) {
        Log::WriteErrorOnce("LoadScreen", kLoadScreenFile, kLoadScreenFile, "No stones: the file does not read");
        return stones;
    }
    for (const StonePlace& place : ReadStonePlaces(doc.RootElement())) {
        auto stone = std::make_unique<LoadingStone>();
        stone->picture = LoadOwnedPicture(place.picture);
        stone->x = place.x;
        stone->y = place.y;
        stones.push_back(std::move(stone));
    }
    return stones;
}

// A picture at its own size with its lower-left corner at (x, y).
void DrawAt(const RectangleTexture* picture, int x, int y) {
    // A picture that was released or has no texture is skipped, so callers can draw without
    // checking.
    if (!picture || !picture->_texture) return;
    Texture::Bind(picture);
    TheRenderDevice().DrawTexturedQuad(x, y, picture->_textureWidth, picture->_textureHeight);
}

void DrawCentredOn(const RectangleTexture* picture, int x, int y) {
    // Needed although DrawAt checks too, because the image size is read before that call.
    if (!picture) return;
    DrawAt(picture, x - picture->_imageWidth / 2, y - picture->_imageHeight / 2);
}

// Values outside 0 to 1 are held at the ends, which the label's fade relies on; 0.5 gives 127.
int AlphaOf(double fraction) {
    if (fraction <= 0.0) return 0;
    if (fraction >= 1.0) return 255;
    return TruncateToInt(255.0 * fraction);
}

}  // namespace

void PictureRelease::operator()(RectangleTexture* picture) const {
    if (!picture) return;
    // The texture is released while the object still exists; deleting comes second.
    picture->Release();
    delete picture;
}

OwnedPicture LoadOwnedPicture(const std::string& path) {
    OwnedPicture picture(new RectangleTexture(path, false));
    picture->Upload();
    // The pixels are freed only after Upload has had them; from then on drawing relies on the
    // texture alone.
    picture->_image.FreePixels();
    picture->_filter = 1;
    return picture;
}

// Keeps the order of the file. A faulty stone is left out and the ones after it move up, so it
// leaves no gap in the progress.
std::vector<StonePlace> ReadStonePlaces(const TiXmlElement* root) {
    std::vector<StonePlace> stones;
    if (!root) return stones;
    for (const TiXmlElement* e = root->FirstChildElement("Stone"); e; e = e->NextSiblingElement("Stone")) {
        StonePlace place;
        const TiXmlElement* pos = e->FirstChildElement("stonePos");
        if (!ReadXmlStringAttribute(e, place.picture, "stoneTex") || !pos) {
            Log::WriteErrorOnce("LoadScreen stone", kLoadScreenFile, kLoadScreenFile,
                                "A stone without \"stoneTex\" or \"stonePos\" is left out");
            continue;
        }
        ReadXmlCoordinateAttribute(pos, place.x, "x");
        int y = 0;
        ReadXmlCoordinateAttribute(pos, y, "y");
        // Counted from the top of the picture; its lowest row is 599.
        place.y = 599 - y;
        stones.push_back(place);
    }
    return stones;
}

// The list is emptied first, so a failed parse leaves no old stones in it. True means only that
// the text was read; the list may still be empty.
bool ReadStonePlacesFromText(const std::string& text, std::vector<StonePlace>& stones) {
    stones.clear();
    Xml::TiXmlDocument doc;
    doc.Parse(text.c_str());
    if (doc.Error() || !doc.RootElement()) return false;
    stones = ReadStonePlaces(doc.RootElement());
    return true;
}

// Splits progress into stones shown in full and the alpha of the next one. With 8 stones, 5 steps
// of 16 make 2.5 eighths: two full stones and a third at alpha 127. With only 4 stones, all are
// full at half the steps and stay so.
StoneFill LoadingStoneFill(int stepsDrawn, int stepsExpected, int stones) {
    StoneFill fill;
    const int shown = std::clamp(stones, 0, kBarStones);
    // At least 1, so an expected count of zero can't divide by zero; more steps than expected
    // simply count as complete.
    const float expected = float(std::max(1, stepsExpected));
    const float f = std::clamp(float(std::max(0, stepsDrawn)) / expected, 0.0f, 1.0f);
    const float eighths = float(kBarStones) * f;
    const int n = TruncateToInt(eighths);
    fill.full = std::min(n, shown);
    if (n < kBarStones && n < shown) fill.partialAlpha = TruncateToInt(255.0f * (eighths - float(n)));
    return fill;
}

void LoadLoadingScreenTextures() {
    if (gameInfo.isScreensaver()) return;
    StepScreen& screen = Steps();
    screen.background = LoadOwnedPicture(kLoadingBackgroundPath);
    screen.label = LoadOwnedPicture(kLoadingLabelPath);
    screen.logoText = LoadOwnedPicture(kLogoTextPath);
    screen.stones = LoadStones();
    // Allows a new start after an earlier release; assigning the pictures above has already let go
    // of any old ones.
    screen.released = false;
    // Each start has its own loading screen and counts its own steps.
    gameInfo.SetLoadingScreenActive(true);
    ResetLoadingProgressSteps();
}

// Works once per load: the flag turns later calls into no-ops, and it also makes
// LoadingScreenDrawable refuse further steps.
void ReleaseLoadingScreenTextures() {
    StepScreen& screen = Steps();
    if (gameInfo.isScreensaver() || screen.released) return;
    screen.released = true;
    screen.background.reset();
    screen.label.reset();
    screen.logoText.reset();
    screen.stones.clear();
    gameInfo.SetLoadingScreenActive(false);
    // What loads from here on is no longer the start's loading.
    SetLoadingProgressEnabled(false);
}

bool LoadingScreenDrawable() {
    const StepScreen& screen = Steps();
    // The background is null until the first load, so a step drawn before that is refused too.
    return !gameInfo.isScreensaver() && !screen.released && screen.background && gameInfo.IsLoadingScreenActive();
}

void DrawLoadingStep(int stepsDrawn, int stepsExpected) {
    if (!LoadingScreenDrawable()) return;
    StepScreen& screen = Steps();
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    DrawAt(screen.background.get(), 0, 0);
    DrawCentredOn(screen.label.get(), 410, 40);
    const StoneFill fill = LoadingStoneFill(stepsDrawn, stepsExpected, static_cast<int>(screen.stones.size()));
    for (int i = 0; i < fill.full; ++i) DrawAt(screen.stones[size_t(i)]->picture.get(), screen.stones[size_t(i)]->x,
                                               screen.stones[size_t(i)]->y);
    // The partly filled stone is the one right after the full ones, so its index must be checked
    // against the list before it is used.
    if (fill.full < static_cast<int>(screen.stones.size()) && fill.full < kBarStones && fill.partialAlpha > 0) {
        const LoadingStone& stone = *screen.stones[size_t(fill.full)];
        device.SetAlpha(fill.partialAlpha);
        DrawAt(stone.picture.get(), stone.x, stone.y);
        // Puts the colour back so that the stone's alpha doesn't carry over to what is drawn next.
        device.ResetColor();
    }
}

}  // namespace Menus

using namespace Menus;

// The widget loads its own pictures, so releasing the static copy doesn't touch them. The stones
// come from the load screen file, not from the element passed in.
LoadScreenWidget::LoadScreenWidget(const std::string& name, const TiXmlElement*) : Widget(name) {
    _background = LoadOwnedPicture(kLoadingBackgroundPath);
    _logoText = LoadOwnedPicture(kLogoTextPath);
    _loadingLabel = LoadOwnedPicture(kLoadingLabelPath);
    _stones = LoadStones();
}

LoadScreenWidget::~LoadScreenWidget() = default;

// Drawing after this is still possible: null pictures are skipped and the stone list is empty.
void LoadScreenWidget::Release() {
    _background.reset();
    _logoText.reset();
    _loadingLabel.reset();
    _stones.clear();
    _effects.Clear();
}

// Queues the message for a press anywhere, without looking at the position or the mode.
bool LoadScreenWidget::MouseDown(const Point&) {
    Core::messageManager.putMessage(Message("Start"));
    return false;
}

void LoadScreenWidget::Update(float dt) {
    Widget::Update(dt);
    _time += dt;
    // The fade moves only in mode 1, one unit a second, and stops at 1.
    if (_mode == 1) _modeFade = std::min(1.0f, _modeFade + dt);
}

// One fade value drives both texts in turn. From -1 to 0 the label goes from 255 to 0, with 128 at
// -0.5; from 0 to 1 the click text rises from 0 to 255. They are therefore never visible together.
int LoadScreenWidget::LoadingLabelAlpha() const { return 255 - AlphaOf(double(_modeFade) + 1.0); }

int LoadScreenWidget::ClickToStartAlpha() const { return AlphaOf(_modeFade); }

void LoadScreenWidget::Draw() {
    RenderDevice& device = TheRenderDevice();
    DrawAt(_background.get(), 0, 0);
    for (const auto& stone : _stones) DrawAt(stone->picture.get(), stone->x, stone->y);
    if (_mode == 1 && _modeFade >= 0.0f) {
        // The pulse repeats about every 1.57 s.
        const float s = std::fabs(std::sin(2.0f * _time));
        device.BindFont("ActiveFont");
        device.SetAlpha(ClickToStartAlpha());
        device.DrawString(400, 40, _clickToStart, 1.0f + 0.03f * s, true, 2);
        // A second, slightly larger copy is added over the first as a glow; its alpha follows the
        // pulse and the fade and stays at or below 128.
        device.SetBlendMode(RenderDevice::BLEND_ADD);
        device.SetAlpha(std::min(128, TruncateToInt(128.0 * s * _modeFade)));
        device.DrawString(400, 40, _clickToStart, 1.01f + 0.04f * s, true, 2);
        device.ResetColor();
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    } else {
        device.SetAlpha(LoadingLabelAlpha());
        DrawCentredOn(_loadingLabel.get(), 410, 40);
        device.ResetColor();
    }
    _effects.Draw();
}

void LoadScreenWidget::AcceptMessage(const Message& message) {
    if (message.is("Release")) {
        Release();
    } else if (message.is("Draw")) {
        Draw();
    } else if (message.is("SetMode")) {
        // The data reads the other way round from the field: "1" selects mode 0, the loading
        // label, and anything else selects mode 1.
        if (message.data == "1") {
            _mode = 0;
            return;
        }
        // From here the loaders' steps can no longer draw over this widget.
        ReleaseLoadingScreenTextures();
        // The screen is made before the texts are read; by the time the game has loaded they are.
        _clickToStart = GetStringResource("ClickToStart");
        _mode = 1;
        // The effect may be missing, in which case the screen goes on without a glow.
        if (ParticleEffect* glow = _effects.AddEffect("LoadScreenGlow")) {
            glow->posX = 404.0f;
            glow->posY = 245.0f;
            glow->Reset();
        }
    }
}
