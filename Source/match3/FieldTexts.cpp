/*
 * Animates the short-lived pictures and texts shown over the field: combo image, score, level
 * title, "Go" and the hint frame round a possible move. Constructors set up curves, and Draw
 * samples them at _time, whose visible run is 0 to 1; a negative time is a wait in the title and
 * "Go". The picture effects first draw a dark or faint copy whose scale changes faster than the
 * picture's, which gives depth. The hint frame instead builds its border from small quads and
 * keeps two chips blinking.
 */
#include "match3/FieldTexts.h"

#include <algorithm>
#include <cmath>

#include "core/Interpolation.h"
#include "core/Math.h"
#include "core/Random.h"
#include "levels/GameScreens.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/EffectCurves.h"
#include "render/QuadBuffer.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"

using EffectCurves::ClampAlpha;
using EffectCurves::Curve;

namespace {

constexpr float kPi = 3.1415925f;
// A frame longer than this many pieces is no hint frame: it closes at once.
constexpr int kMaxFramePieces = 500;

// Clamping comes before the cast, because an alpha of 256 would otherwise wrap round to 0.
Color Black(int alpha) { return Color(0, 0, 0, static_cast<unsigned char>(std::clamp(alpha, 0, 255))); }
Color White(int alpha) { return Color(255, 255, 255, static_cast<unsigned char>(std::clamp(alpha, 0, 255))); }

}  // namespace

// --- Combo image.

ComboTextNew::ComboTextNew(const Point& position, RectangleTexture* image, int imageWidth, int imageHeight)
    : GameEffectNew("ComboText", 0.45f), _position(position), _image(EffectCurves::Clamped(image)),
      _quad(-(imageWidth / 2), -(imageHeight / 2), imageWidth, imageHeight) {
    // The picture may fill only part of its texture: 100 pixels of a 128 wide texture give a _uMax
    // of 0.78125. The lower bound of 1 keeps a texture without size from dividing by zero.
    if (image) {
        _uMax = float(imageWidth) / float(std::max(image->_textureWidth, 1));
        _vMax = float(imageHeight) / float(std::max(image->_textureHeight, 1));
    }
    _s = Curve({0, 1, 1, 1, 0});
    _a = Curve({0, 1, 1, 1, 0.5f, 0});
    _r = Curve({180, 0, 0, 0}, false);
}

int ComboTextNew::AlphaAt(float t) const { return ClampAlpha(255.0f * _a.getGlobalFrame(t)); }

void ComboTextNew::Draw() {
    if (_time > 1.0f) return;
    RenderDevice& device = TheRenderDevice();
    const int a = AlphaAt(_time);
    device.SetAlpha(a);
    device.PushMatrix();
    const float s = ScaleAt(_time);
    const float r = AngleAt(_time);
    // The shadow appears only once the scale passes 0.3, then grows twice as fast as the image,
    // moves away from it and thins out. At s = 1 and full alpha it has scale 1.4, an offset of
    // 14.7 and an alpha of about 112.
    if (s > 0.3f) {
        device.PushMatrix();
        device.Translate(float(_position.x), float(_position.y) - 30.0f * (s - 0.3f) * (s - 0.3f), 0.0f);
        device.Rotate(Vector3(0, 0, 1), r);
        device.ScaleUniform(2.0f * (s - 0.3f));
        Texture::Bind(_image);
        device.SetColor(Black(ClampAlpha(0.77f * float(a) / (1.5f * (s - 0.3f) + 0.7f))));
        device.DrawTexturedQuadUV(_quad, 0.0f, _uMax, 0.0f, _vMax);
        device.PopMatrix();
    }
    // These transforms belong to the outer PushMatrix; the shadow's own were already popped, so
    // the image starts from the unshifted matrix.
    device.Translate(float(_position.x), float(_position.y), 0.0f);
    device.Rotate(Vector3(0, 0, 1), r);
    device.SetColor(White(a));
    device.ScaleUniform(s);
    Texture::Bind(_image);
    device.DrawTexturedQuadUV(_quad, 0.0f, _uMax, 0.0f, _vMax);
    device.PopMatrix();
    device.ResetColor();
}

// --- Rising score.

ScoreLevitationNew::ScoreLevitationNew(const Record& record, const Point& position)
    : GameEffectNew("ScoreLevitation", record.rise ? 0.9f : 0.9f * 1.2f), _position(position), _text(record.text),
      _rise(record.rise), _sizeFactor(0.025f * float(record.size) + 0.35f) {
    // A score that does not rise swells to 1.2 before it shrinks away, and its speed is 1.08
    // instead of 0.9.
    _s = Curve({0, 1, 1, record.rise ? 1.0f : 1.2f, 0});
    _a = Curve({0, 0.5f, 1, 1, 0.5f, 0});
    // The letters start once, here, and only for a score that stays in place and has a field to
    // hold them. If AddEffect returns null, the score is shown without them.
    if (!record.rise && record.field) {
        if (ParticleEffect* letters = record.field->FieldParticles().AddEffect("ChainLetter")) {
            letters->posX = float(position.x);
            letters->posY = float(position.y);
            letters->Reset();
        }
    }
}

float ScoreLevitationNew::YAt(float t) const {
    // The clamp holds the rise between 0 and 20 units; halfway through, the score stands 10 above
    // its start.
    return float(_position.y) + (_rise ? 20.0f * std::clamp(t, 0.0f, 1.0f) : 0.0f);
}

void ScoreLevitationNew::Draw() {
    if (_time > 1.0f) return;
    RenderDevice& device = TheRenderDevice();
    device.BindFont("scores");
    device.SetColor(White(ClampAlpha(255.0f * _a.getGlobalFrame(_time))));
    device.DrawString(_position.x, TruncateToInt(YAt(_time)), _text, ScaleAt(_time), true, 1);
    device.ResetColor();
}

// --- Level title.

LevelStartTextNew::LevelStartTextNew(const Point& position, float speed, RectangleTexture* title)
    : GameEffectNew("LevelStartText", speed), _position(position), _title(EffectCurves::Clamped(title)),
      _ownSpeed(speed) {
    Sound::soundSystem.PlaySample("StartLevel");
    // The sample plays at construction while Draw shows nothing below time 0, so the sound leads
    // the picture.
    _time = -0.1f;
    // The two axes move against each other: the title starts wide and flat, 3 by 0.1, overshoots
    // the other way and settles at 1 by 1.
    _sx = Curve({3, 0.9f, 1.03f, 1, 1});
    _sy = Curve({0.1f, 1.1f, 0.97f, 1, 1});
    _a = Curve({0, 1, 1, 1, 0, 0});
}

float LevelStartTextNew::AlphaAt(float t) const { return std::clamp(_a.getGlobalFrame(t), 0.0f, 1.0f); }

FPoint LevelStartTextNew::ScaleAt(float t) const {
    const float g = 0.2f * std::clamp(ease(t, 0.3f, 0.0f), 0.0f, 1.0f);
    // The squash uses up its whole curve in the first half, hence 2t. Both curves end at 1, so the
    // change to the fixed scale at 0.5 makes no jump; g adds at most 0.2 to both axes.
    if (t < 0.5f) return FPoint(_sx.getGlobalFrame(2.0f * t) + g, _sy.getGlobalFrame(2.0f * t) + g);
    return FPoint(1.0f + g, 1.0f + g);
}

void LevelStartTextNew::Draw() {
    if (_time < 0.0f || _time > 1.0f || !_title) return;
    RenderDevice& device = TheRenderDevice();
    const float a = AlphaAt(_time);
    const FPoint scale = ScaleAt(_time);
    const float w = float(_title->_imageWidth), h = float(_title->_imageHeight);
    device.PushMatrix();
    if (scale._x > 0.0f) {
        device.PushMatrix();
        device.Translate(float(_position.x), float(_position.y), 0.0f);
        device.Scale(1.7f * (scale._x - 0.3f), 1.7f * (scale._y - 0.3f), 1.0f);
        // Moving back by half the size after scaling makes the title grow about its middle instead
        // of its corner.
        device.Translate(-w / 2, -h / 2, 0.0f);
        device.PushColor(Black(TruncateToInt(77.0f * a)));
        EffectCurves::DrawTexture(_title, 0.0f, 0.0f);
        device.PopColor();
        device.PopMatrix();
    }
    device.Translate(float(_position.x), float(_position.y), 0.0f);
    device.PushAlpha(a);
    device.Scale(scale._x, scale._y, 1.0f);
    device.Translate(-w / 2, -h / 2, 0.0f);
    EffectCurves::DrawTexture(_title, 0.0f, 0.0f);
    device.PopMatrix();
    device.PopAlpha();
}

// --- "Go".

GoTextNew::GoTextNew(float startTime, RectangleTexture* texture, float x, float y)
    : GameEffectNew("GoText", 0.75f), _position(TruncateToInt(x), TruncateToInt(y)),
      _texture(EffectCurves::Clamped(texture)) {
    // A negative start time delays the picture and the sample by that much.
    _time = startTime;
    // This curve holds alphas of 0 to 255, unlike those of the other effects, so Draw divides by
    // 255.
    _a = Curve({0, 255, 255, 255, 255, 0});
    _s = Curve({0.7f, 1.05f, 1, 1, 1.05f, 0.7f});
}

GoTextNew::~GoTextNew() {
    // Music starts only when the effect has run its full time; one destroyed earlier leaves the
    // tracks alone.
    if (_time < 1.0f) return;
    Levels::GameScreens::FadeInGameTrack(gameInfo);
    if (!_track.empty() && !_trackStarted) {
        _trackStarted = true;
        Sound::soundSystem.FadeInTrack(_track, 2.0f, true);
    }
}

void GoTextNew::Update(float dt) {
    // The wait counts plain dt, without the speed factors. The run after it advances by 0.8 times
    // _speed, which is 0.6 per unit of dt at the constructor's 0.75.
    if (_time < 0.0f) {
        _time += dt;
        return;
    }
    _time += 0.8f * _speed * dt;
    // The flag makes the sample play once, in the first update that begins with the wait already
    // over.
    if (_goPending) {
        _goPending = false;
        Sound::soundSystem.PlaySample("Go");
    }
}

void GoTextNew::Draw() {
    if (_time < 0.0f || _time > 1.0f || !_texture) return;
    RenderDevice& device = TheRenderDevice();
    const float a = std::clamp(_a.getGlobalFrame(_time) / 255.0f, 0.0f, 1.0f);
    const float s = _s.getGlobalFrame(_time);
    device.PushMatrix();
    device.Translate(float(_position.x), float(_position.y), 0.0f);
    device.PushMatrix();
    // The faint copy zooms harder than the picture: 0.68 when s is 0.7, but 1.275 when s is 1.05.
    device.ScaleUniform((s - 0.3f) * 1.7f);
    device.PushAlpha(0.25f * a);
    EffectCurves::DrawImageCentred(_texture);
    device.PopAlpha();
    device.PopMatrix();
    device.ScaleUniform(s);
    device.PushAlpha(a);
    EffectCurves::DrawImageCentred(_texture);
    // The origin moves from the picture's middle to its corner for the strips. Their last argument
    // runs from -1 to 2, passing 0 to 1 in the middle third of the time.
    device.Translate(-float(_texture->_imageWidth / 2), -float(_texture->_imageHeight / 2), 0.0f);
    device.DrawShineStrips(float(_texture->_imageWidth), float(_texture->_imageHeight), float(_texture->_textureWidth),
                           float(_texture->_textureHeight), 30, 3.0f * _time - 1.0f);
    device.PopAlpha();
    device.PopMatrix();
}

// --- Hint frame.

SimpleFrameNew::SimpleFrameNew(Match3& field, float duration, bool persistent, const Rect& rect, const Point& first,
                               const Point& second)
    : GameEffectNew("SimpleFrame", duration > 0.0f ? 1.0f / duration : 1.0f), _field(field), _rect(rect),
      _persistent(persistent), _first(first), _second(second), _texture(EffectCurves::ClampedPicture("#FramePiece")),
      _wave(RandomFloat(0.0f, 100.0f)) {
    // One piece covers a 4 by 4 cell, and the four corners are counted once: 40 by 24 gives 2 *
    // (10 + 6) - 4 = 28. The 64-bit sum keeps huge sizes from overflowing before the limit is
    // checked.
    const long long pieces = 2LL * (std::max(rect.width, 0) / 4 + std::max(rect.height, 0) / 4) - 4;
    if (pieces > kMaxFramePieces || pieces < 1 || rect.width < 4 || rect.height < 4) {
        _rect = Rect(0, 0, 0, 0);
        _pieces = 0;
        // With _closing set, IsFinished is true at once, even for a persistent frame.
        _closing = true;
        _alpha = 0.0f;
    } else {
        _pieces = int(pieces);
    }
}

void SimpleFrameNew::Update(float dt) {
    _wave += dt;
    _time += _speed * dt;
    if (_closing) _alpha -= 3.0f * dt;
}

bool SimpleFrameNew::IsFinished() {
    // A persistent frame ignores its elapsed time and ends only by closing.
    if (_persistent) return _closing;
    return _closing || _time >= 1.0f;
}

void SimpleFrameNew::Draw() {
    if (_pieces <= 0 || _alpha <= 0.0f) return;
    RenderDevice& device = TheRenderDevice();
    const int alpha = ClampAlpha(255.0f * _alpha);
    // Only a fully opaque frame sets its two chips blinking, so a fading one lets them come to
    // rest.
    if (alpha == 255) {
        if (Match3* field = _field.Get()) {
            for (const Point& cell : {_first, _second}) {
                // A blink runs its pulse out before the next one starts.
                Square* sq = field->Grid().GetSquare(cell.x, cell.y);
                if (sq && sq->chip && sq->chip->blinkTimer <= 0.0f) sq->chip->Blink(0.0f);
            }
        }
    }
    QuadBuffer& quads = device.EffectsBuffer();
    // Creating the buffer at the largest allowed size means a later, longer frame need not create
    // it again.
    if (quads.QuadCount() < _pieces) quads.Create(kMaxFramePieces);
    const Color colour(255, 255, 0, static_cast<unsigned char>(alpha));
    const int wide = _rect.width / 4, high = _rect.height / 4;
    const int start = TruncateToInt(50.0f * _wave);
    int k = 0;
    auto piece = [&](float a, float b) {
        // A frame one cell high yields one piece more from the loops than _pieces counts, for
        // example 19 against 18 at ten cells wide; this drops the extra.
        if (k >= _pieces) return;
        // The growing start shifts the pattern round the border, and the second modulo keeps the
        // index from being negative.
        const int f = ((start + k) % _pieces + _pieces) % _pieces;
        const float q = float(f) / float(_pieces);
        // Half the quad's side swells from 0 at the pattern's start to 3.5 in its middle. With 28
        // pieces, index 14 gives q = 0.5 and a quad 7 wide, centred on its cell apart from a
        // wobble of up to 1.5.
        const float g = std::max(0.0f, 3.5f * std::sin(kPi * q));
        const float ox = 1.5f * std::sin(4.0f * q - 3.0f * _wave + 3.0f);
        const float oy = 1.5f * std::sin(3.0f * q - 4.0f * _wave);
        quads.SetQuad(k++, colour, a + 2.0f - g + ox, b + 2.0f - g + oy, 2.0f * g, 2.0f * g);
    };
    const float x = float(_rect.x), y = float(_rect.y), w = float(_rect.width), h = float(_rect.height);
    // The sides are walked in one continuous round, each skipping corners already placed; another
    // order would break the swelling pattern at the corners.
    for (int i = 0; i < wide; ++i) piece(x + 4.0f * i, y);
    for (int i = 1; i < high; ++i) piece(x + w - 4.0f, y + 4.0f * i);
    for (int i = wide - 2; i >= 0; --i) piece(x + 4.0f * i, y + h - 4.0f);
    for (int i = high - 2; i >= 1; --i) piece(x, y + 4.0f * i);
    Texture::Bind(_texture);
    // Only the k quads just set are drawn, as the buffer can hold more than this frame uses.
    quads.Draw(k);
}
