/*
 * Plays a level's opening title as two parts with separate timing. Time starts below zero, so
 * Update holds both back until the wait is over, then advances the letters on their own clock.
 * Draw maps the time to 0..1 of the duration for the picture, painting a dark enlarged copy first
 * and the picture over it. The letters are drawn last and do not depend on the picture.
 */
#include "levels/LevelStartTextProcess.h"

#include <algorithm>
#include <initializer_list>

#include "core/Color.h"
#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Math.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/TextureLookup.h"

namespace {

const Point kLettersPlace(525, 200);

void SetKeys(SplinePath<float>& path, std::initializer_list<float> keys) {
    for (float key : keys) path.addKey(key);
    path.CalculateGradient(false);
}

}  // namespace

LevelStartTextProcess::LevelStartTextProcess(const Point& position, int stage, int round, const std::string& kind)
    : _position(position), _picture(FindTexture("#CountryName" + ToString(stage))) {
    if (kind != "ISpy" && kind != "Bonus") Assert(false);
    if (_picture) {
        _picture->_addressMode = 1;
        _picture->_colorMode = 1;
    }
    // Width starts at three times and height at a tenth of normal. They then swing past 1 in
    // opposite directions (0.9 against 1.1, 1.03 against 0.97) before both settle at 1.
    SetKeys(_scaleX, {3.0f, 0.9f, 1.03f, 1.0f, 1.0f});
    SetKeys(_scaleY, {0.1f, 1.1f, 0.97f, 1.0f, 1.0f});
    SetKeys(_alpha, {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f});
    _letters.Start(1.0f, 1.0f);
    _letters._x = kLettersPlace.x;
    _letters._y = kLettersPlace.y;
}

void LevelStartTextProcess::Update(float dt) {
    _time += dt;
    // The step that crosses zero is passed on whole, not just the part after zero.
    if (_time > 0.0f) _letters.Update(dt);
}

void LevelStartTextProcess::Draw() {
    const float t = _time / _duration;
    // During the initial wait t is negative, so no picture is drawn.
    if (_picture && 0.0f <= t && t <= 1.0f) {
        RenderDevice& render = TheRenderDevice();
        const float a = std::min(std::max(_alpha.getGlobalFrame(t), 0.0f), 1.0f);
        render.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        render.PushMatrix();
        // Extra growth, held between 0 and 0.2 and added to both axes.
        const float g = 0.2f * std::min(std::max(ease(t, 0.3f, 0.0f), 0.0f), 1.0f);
        float sx = 1.0f + g, sy = 1.0f + g;
        // The squeeze uses only the first half, 1.5 of the 3 seconds, so t is doubled to run
        // through the whole curve: t = 0.25 reads it at 0.5. Both curves end on the key 1, which
        // matches the plain 1 + g used afterwards.
        if (t < 0.5f) {
            sx = g + _scaleX.getGlobalFrame(2.0f * t);
            sy = g + _scaleY.getGlobalFrame(2.0f * t);
        }
        const float w = static_cast<float>(_picture->_imageWidth), h = static_cast<float>(_picture->_imageHeight);
        if (sx > 0.0f) {
            render.PushMatrix();
            render.Translate(static_cast<float>(_position.x), static_cast<float>(_position.y), 0.0f);
            // At a scale of 1 the halo is 1.19 times the picture, at 1.2 it is 1.53 times, so it
            // spreads faster than the picture grows.
            render.Scale(1.7f * (sx - 0.3f), 1.7f * (sy - 0.3f), 1.0f);
            // Moving back by half the image size makes the scaling act about the picture's centre,
            // which stays on _position.
            render.Translate(-w / 2, -h / 2, 0.0f);
            Texture::BindAlpha(_picture);
            // At full opacity the halo's alpha is 77 of 255, about 30 percent, and it fades along
            // with the picture.
            render.PushColor(Color(0, 0, 0, static_cast<unsigned char>(TruncateToInt(77.0f * a))));
            render.DrawTexturedQuad(0, 0, _picture->_textureWidth, _picture->_textureHeight);
            render.PopColor();
            render.PopMatrix();
        }
        render.Translate(static_cast<float>(_position.x), static_cast<float>(_position.y), 0.0f);
        const float al = a;
        Assert(0 <= al && al <= 1);
        render.PushAlpha(al);
        render.Scale(sx, sy, 1.0f);
        render.Translate(-w / 2, -h / 2, 0.0f);
        Texture::Bind(_picture);
        render.DrawTexturedQuad(0, 0, _picture->_textureWidth, _picture->_textureHeight);
        render.PopMatrix();
        render.PopAlpha();
    }
    if (!_letters.IsFinished()) _letters.Draw();
}
