/*
 * Draws a level's side panel from back to front: background, title, round line, then the count
 * overlay. The constructor looks up positions and textures, and SetInfo has to supply the title
 * and lives before the first Draw, or their initial values are reported. StartShowCount zeroes a
 * clock, Update advances it while the overlay is on, and OverlayAlpha turns it into the opacity
 * Draw uses.
 */
#include "levels/ISpyPanel.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Math.h"
#include "state/ISpyConstants.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/ControlSupport.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace {

const Point kOverlayCorner(172, 28);
// Subtracted from the title's y, since y grows upwards: a title at y 500 puts the round line at
// 487.
const int kRoundLineDrop = 13;

}  // namespace

ISpyPanel::ISpyPanel(const ISpyConstants& constants)
    : _titlePos(constants.GetPoint("PanelTitlePos")),
      _livesPos(constants.GetPoint("PanelLivesPos")),
      _background8Shift(constants.GetPoint("Background8Shift")),
      _background(FindTexture(constants.GetString("PanelBackground"))),
      _background8(FindTexture("#LeftPanel8")),
      _countOverlay(FindTexture("#ISpyBonusBackgroundWithCount")) {}

void ISpyPanel::SetInfo(const std::string& title, int lives, int round) {
    _title = title;
    _lives = lives;
    _roundNumber = round;
    // Must be off again before the next StartShowCount, which asserts it.
    _doShowCount = false;
}

void ISpyPanel::StartShowCount() {
    Assert(_doShowCount == false);
    _doShowCount = true;
    _showClock = 0.0f;
}

void ISpyPanel::Update(float dt) {
    if (_doShowCount) _showClock += dt;
}

float ISpyPanel::OverlayAlpha() const {
    // The clock runs on after the fade, so the ratio is held at 1: 0.25 s gives 0.25, 3 s gives 1.
    return _doShowCount ? std::min(1.0f, std::max(0.0f, _showClock / _overlayFadeTime)) : 0.0f;
}

void ISpyPanel::Draw() {
    RenderDevice& render = TheRenderDevice();
    AssertOnce(_background != NULL, "ISpyPanel", "background");
    if (_background) DrawTextureAt(_background, 0, 0);

    AssertOnce(!_title.empty(), "ISpyPanel", "title");
    if (!_title.empty()) {
        render.BindFont("CountryName");
        render.DrawString(_titlePos.x, _titlePos.y, _title, 1.0f, false, 2);
    }
    render.BindFont("TextInPanel17");
    render.DrawString(_titlePos.x, _titlePos.y - kRoundLineDrop,
                      GetStringResource("Round") + " " + ToString(_roundNumber), 1.0f, false, 2);
    AssertOnce(_lives >= 0, "ISpyPanel", "lives");

    const float alpha = OverlayAlpha();
    if (_countOverlay && alpha > 0.0f) {
        render.PushAlpha(alpha);
        DrawTextureAt(_countOverlay, kOverlayCorner.x, kOverlayCorner.y);
        render.PopAlpha();
    }
}
