/*
 * Animates and paints a paper scroll that unrolls from one picture and caption to a second pair.
 * SetCountry picks the pictures and texts and rolls the scroll up; StartMoving then lets Update
 * advance the clock, or SetOpened jumps to the end. Both lead to one value, _progress, from 0 to
 * 1, from which Draw derives every shift. SetCountry has to come before each StartMoving, whose
 * assertions expect a scroll at rest with its clock at zero.
 */
#include "hidden_object/BonusScript.h"

#include <cmath>

#include "core/Color.h"
#include "core/Interpolation.h"
#include "core/Log.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace {

struct Country {
    const char* god;
    const char* crystal;
    const char* godText;
    const char* crystalText;
};

// Rows are in stage order: SetCountry reads row stage - 1, so stage 3 takes the #god-aphrodite
// row. Its range check of 1 to 7 must match the number of rows.
const Country kCountries[] = {
    {"#god-mars", "#god-mars-crystal", "BonusGodRome", "BonusCrystalRome"},
    {"#god-apollo", "#god-apollo-crystal", "BonusGodGreece", "BonusCrystalGreece"},
    {"#god-aphrodite", "#god-aphrodite-crystal", "BonusGodTroy", "BonusCrystalTroy"},
    {"#god-el", "#god-el-crystal", "BonusGodPhoenicia", "BonusCrystalPhoenicia"},
    {"#god-semiramis", "#god-semiramis-crystal", "BonusGodBabylon", "BonusCrystalBabylon"},
    {"#god-amun", "#god-amun-crystal", "BonusGodEgypt", "BonusCrystalEgypt"},
    {"#god-elissa", "#god-elissa-crystal", "BonusGodCarthage", "BonusCrystalCarthage"},
};

// The share of the texture that the image covers, used as the far texture coordinate: an image 200
// wide in a texture 256 wide gives 0.78125. A zero size gives 1 instead of a division by zero.
float U(const RectangleTexture* t) { return t->_textureWidth > 0 ? float(t->_imageWidth) / t->_textureWidth : 1.0f; }
float V(const RectangleTexture* t) { return t->_textureHeight > 0 ? float(t->_imageHeight) / t->_textureHeight : 1.0f; }

}  // namespace

BonusScript::BonusScript()
    : _paper(FindTexture("#MapPapper")),
      _paperStrip(FindTexture("#MapPapperSmall")),
      _topRoller(FindTexture("#MapTopPapper")),
      _topRollerShade(FindTexture("#RollShadeTop")),
      _bottomRoller(FindTexture("#MapBottomPapper")),
      _bottomRollerShade(FindTexture("#RollShadeBottom")) {}

void BonusScript::SetCountry(int stage) {
    _progress = 0.0f;
    _moveTime = 0.0f;
    _isMoving = false;
    const bool known = 1 <= stage && stage <= 7;
    AssertAbout(known, "bonus scroll of stage " + std::to_string(stage));
    if (!known) {
        // No country: an empty scroll rather than pictures looked up under empty ids.
        _god = _crystal = nullptr;
        _godText = _crystalText = nullptr;
        _godTextId.clear();
        _crystalTextId.clear();
        return;
    }
    const Country& c = kCountries[stage - 1];
    _god = FindTexture(c.god);
    _crystal = FindTexture(c.crystal);
    _godTextId = c.godText;
    _crystalTextId = c.crystalText;
    _godText = GetTextResource(_godTextId);
    _crystalText = GetTextResource(_crystalTextId);
}

void BonusScript::StartMoving() {
    Assert(_isMoving == false);
    Assert(_moveTime == 0);
    _isMoving = true;
}

void BonusScript::SetOpened() {
    Assert(_isMoving == false);
    Assert(_moveTime == 0);
    _progress = 1.0f;
    _moveTime = MOVE_DURATION;
    _isMoving = false;
}

void BonusScript::Update(float dt) {
    if (!_isMoving) return;
    _moveTime += dt;
    // Clamped so that the eased ratio never exceeds 1: a step from 1.99 by 0.05 gives 2.0, not
    // 2.04, and the motion ends on that same step.
    if (_moveTime > MOVE_DURATION) _moveTime = MOVE_DURATION;
    _progress = ease(_moveTime / MOVE_DURATION, 0.5f, 0.5f);
    if (_moveTime >= MOVE_DURATION) _isMoving = false;
}

// A fast sine times a slow one gives an uneven but repeatable wobble, as it depends on p alone. At
// p = 0 the fast sines are 0 and so are the shifts; at p = 1 topShift is about 0.51 and lift half
// of that.
BonusScript::Wobble BonusScript::WobbleAt(float p) {
    const float s1 = std::sin(15.0f * p);
    const float s2 = std::sin(2.2f * p + 0.3f);
    const float s3 = std::sin(12.0f * p);
    const float s4 = std::sin(2.7f * p + 3.3f);
    Wobble w;
    w.topShift = 1.3f * s1 * s2;
    w.bottomShift = 1.3f * s3 * s4;
    w.lift = 0.65f * s1 * s2;
    return w;
}

void BonusScript::DrawRoller(RectangleTexture* texture, float bottomY, const Wobble& w) {
    if (!texture) return;
    Texture::Bind(texture);
    const float width = static_cast<float>(texture->_imageWidth);
    const float height = static_cast<float>(texture->_imageHeight);
    const Color white(255, 255, 255, 255);
    TheRenderDevice().DrawGradientQuad(Vector3(70.0f - w.bottomShift, bottomY, 0.0f),
                                       Vector3(70.0f + width - w.bottomShift, bottomY, 0.0f),
                                       Vector3(70.0f + w.topShift, bottomY + height, 0.0f),
                                       Vector3(70.0f + width + w.topShift, bottomY + height, 0.0f), white, white, white,
                                       white, 0.0f, U(texture), 0.0f, V(texture));
}

void BonusScript::Draw() {
    RenderDevice& render = TheRenderDevice();
    const float p = _progress;
    const int h = WINDOW_HEIGHT;
    render.PushMatrix();
    render.Translate(static_cast<float>(_position.x), static_cast<float>(_position.y), 0.0f);
    if (_paper) {
        Texture::Bind(_paper);
        // Lowering both v values by p slides the paper picture by one texture height over the
        // whole run while the quad stays put.
        render.DrawTexturedQuadUV(Rect(72, 21, 205, h + 5), 0.0f, U(_paper), -p, V(_paper) - p);
    }
    // The window clips to itself and has its own origin at its lower left corner.
    const int windowX = _position.x + 75;
    const int windowY = _position.y + 32;
    const int windowH = 170;
    // The flip turns a height measured from the bottom into one from the top: windowY is 353, so a
    // logical height of 768 gives 768 - 523 = 245.
    render.Begin2DViewport(windowX, render.LogicalHeight() - (windowY + windowH), 189, windowH);
    render.PushMatrix();
    // The crystal is laid out 180 below the god, so at p = 1 its -158 becomes 22 and its caption's
    // -173 becomes 7, just where the god's were at p = 0.
    render.Translate(0.0f, WINDOW_HEIGHT * p, 0.0f);
    if (_god) {
        Texture::Bind(_god);
        render.DrawTexturedQuad(5, 22, _god->_textureWidth, _god->_textureHeight);
    }
    if (_godText) render.DrawText(Point(93, 7), *_godText, 2, 2);
    if (_crystal) {
        Texture::Bind(_crystal);
        render.DrawTexturedQuad(5, -158, _crystal->_textureWidth, _crystal->_textureHeight);
    }
    if (_crystalText) render.DrawText(Point(93, -173), *_crystalText, 2, 2);
    render.PopMatrix();
    // Back to the full screen, since the strips and rollers reach outside the window and would be
    // cut off.
    render.SetViewport(0, 0, render.LogicalWidth(), render.LogicalHeight());
    render.End2D();
    if (_paperStrip) {
        Texture::Bind(_paperStrip);
        const float u = U(_paperStrip);
        const float v = V(_paperStrip);
        render.DrawTexturedQuadUV(Rect(76, h + 18, 200, 16), 0.0f, u, 16.0f * p, v + 16.0f * p);
        render.DrawTexturedQuadUV(Rect(76, 14, 200, 16), 0.0f, u, 16.0f * p, v + 16.0f * p);
    }
    const Wobble w = WobbleAt(p);
    if (_topRoller) DrawRoller(_topRoller, h - 1 + w.lift, w);
    if (_topRollerShade) DrawRoller(_topRollerShade, h + 5 + w.lift, w);
    if (_bottomRoller) DrawRoller(_bottomRoller, -4 - w.lift, w);
    if (_bottomRollerShade) DrawRoller(_bottomRollerShade, 4 - w.lift, w);
    render.PopMatrix();
}
