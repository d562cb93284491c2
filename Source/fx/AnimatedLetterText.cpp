/*
 * Shows the round caption letter by letter: each letter waits, flies in, turns, then shrinks away
 * under a flickering glow, sometimes with a sparkle. Start splits the caption into letters and
 * gives each its own negative clocks; Update moves those clocks on, and Draw derives position,
 * scale, rotation and alpha from them. Draw also works out _finished anew, so the flag changes to
 * true only through drawing, not through Update.
 */
#include "fx/AnimatedLetterText.h"

#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "core/Interpolation.h"
#include "core/Random.h"
#include "render/ResourceManager.h"
#include "fx/ParticleEffect.h"
#include "render/CodePage1251.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/TextResources.h"

namespace {

constexpr float kPi = 3.14159f;
// Time units a letter takes to arrive, and to fade in within that.
constexpr float kArrival = 0.3f;
constexpr float kFadeIn = 0.23f;
// Time units the glow shows once it has started.
constexpr float kGlowShown = 0.55f;

// Rises from baseAlpha to 1 along a quarter cosine: with baseAlpha 0.2 and timer 0.115, half of
// kFadeIn, it gives about 0.43. A negative timer gives 1, which does not show because letterBody
// draws no waiting letter.
float Alpha(const AnimatedLetterText::Letter& l) {
    const float t = l.timer;
    if (t < 0.0f || t >= kFadeIn) return 1.0f;
    return l.baseAlpha + (1.0f - l.baseAlpha) * (1.0f - std::cos(t / kFadeIn * kPi / 2));
}

// Slow, steady growth that passes 1 just as the fade-in ends: about 0.98 at timer 0 and 1.15 at
// timer 2.23.
float Growth(const AnimatedLetterText::Letter& l) { return 1.0f + 0.075f * (l.timer - kFadeIn); }

bool Arriving(const AnimatedLetterText::Letter& l) { return l.timer > 0.0f && l.timer < kArrival; }

// Alpha a (0..1) as a byte of the given full value.
int AlphaByte(float a, int full) {
    // Written as a negation so that a NaN also ends up as 0.
    if (!(a > 0.0f)) return 0;
    if (a >= 1.0f) return full;
    return static_cast<int>(full * a);
}

}  // namespace

AnimatedLetterText::AnimatedLetterText() {
    // landing is the position on _rotation and glowPhase the one on _shrink; three equal keys
    // leave the change to the late part of each curve.
    for (float key : {0.0f, 0.0f, 0.0f, 150.0f}) _rotation.addKey(key);
    _rotation.CalculateGradient(false);
    for (float key : {1.0f, 1.0f, 1.0f, 0.0f}) _shrink.addKey(key);
    _shrink.CalculateGradient(false);
    _glow = Core::resourceManager.GetTexture("#Light");
    Start(1.0f, 2.0f);
}

// The round number is read here, so a later change shows only after another Start. _time is not
// reset; it drives nothing but the flicker of the glow.
void AnimatedLetterText::Start(float speed, float delay) {
    _speed = speed;
    _finished = false;
    _letters.clear();
    RenderDevice& device = TheRenderDevice();
    device.BindFont("Round");
    _caption = GetStringResource("Round") + " " + std::to_string(gameInfo.GetRound());

    // Characters, not bytes: the texts are UTF-8.
    std::vector<std::string> characters;
    for (size_t pos = 0; pos < _caption.size();) {
        const size_t start = pos;
        CodePage1251::NextCode(_caption, pos);
        characters.push_back(_caption.substr(start, pos - start));
    }
    const int n = static_cast<int>(characters.size());
    const int fontHeight = device.GetFontHeight("Round");
    const float halfWidth = device.GetStringWidth(_caption, "Round") / 2.0f;
    // The text before the letter, spaces included, gives its place: in a caption 200 wide, a
    // letter after 60 units of text gets cellX -40, measured from the caption's middle.
    std::string before;
    for (int i = 0; i < n; ++i) {
        const std::string& c = characters[static_cast<size_t>(i)];
        if (c == " ") {
            before += c;
            continue;
        }
        Letter l;
        l.flyX = -55 + 5 * i + RandomInt(0, 10);
        l.flyY = RandomInt(-30, 30);
        l.cellX = device.GetStringWidth(before, "Round") - halfWidth;
        l.cellY = 16.0f;
        // The outer letters have the shortest wait before turning: among 7 characters the first
        // and last start at -1, the middle one at -1.24.
        l.landing = -1.0f - 0.08f * std::min(i, n - 1 - i);
        l.glowProgress = l.landing - RandomFloat(0.5f, 0.8f);
        l.letter = c;
        // Letters set off from left to right: with a delay of 2, character 3 starts at -2.15.
        l.timer = -(delay + 0.05f * i);
        l.noSparkle = RandomInt(0, 5) < 3;
        // Must be taken before the push_back; Draw binds the font only at this letter and the
        // others rely on it.
        l.first = _letters.empty();
        l.baseAlpha = RandomFloat(0.0f, 0.5f);
        l.width = device.GetStringWidth(c, "Round");
        l.fontHeight = fontHeight;
        _letters.push_back(l);
        before += c;
    }
}

void AnimatedLetterText::Update(float dt) {
    const float t = _speed * dt;
    _time += t;
    for (Letter& l : _letters) {
        const bool waiting = l.timer < 0.0f;
        l.timer += t;
        // The step that takes the timer past zero is spent on the timer alone; the other clocks
        // start with the next one.
        if (waiting) continue;
        // Counts up to 0 at full rate, then runs from 0 to 1 at 0.7 of it, so the turn lasts about
        // 1.43 time units.
        l.landing += l.landing < 0.0f ? t : 0.7f * t;
        l.landing = std::min(l.landing, 1.0f);
        l.glowProgress += t;
        if (l.glowProgress >= 0.0f) {
            l.glowStarted = true;
            if (l.glowPhase > 0.5f && !l.noSparkle) {
                // The flag also records that the sparkle has been fired, so a letter makes at most
                // one.
                l.noSparkle = true;
                const float s = Growth(l);
                ParticleEffect* sparkle = _sparkles.AddEffect("OneWildDot");
                sparkle->posX = _x + l.width / 2.0f + s * l.cellX;
                sparkle->posY = _y + l.fontHeight / 2.0f + s * 16.0f - 10.0f;
                sparkle->Reset();
            }
        }
        // At double rate the phase gains 1 in 0.5 time units, so the shrinking is over shortly
        // before the glow goes at kGlowShown.
        if (l.glowStarted) l.glowPhase += 2 * t;
    }
}

// The turn takes over once landing reaches 0; before that there is only the tilt during arrival.
// fromZero matters solely at timer exactly 0, where the shadow pass is tilted and the letter pass
// is not.
float AnimatedLetterText::Rotation(const Letter& l, bool fromZero) const {
    if (l.landing >= 0.0f) return _rotation.getGlobalFrame(l.landing);
    const bool inWindow = (fromZero ? l.timer >= 0.0f : l.timer > 0.0f) && l.timer < kArrival;
    if (!inWindow) return 0.0f;
    return 30.0f * (1.0f - ease(l.timer / kArrival, 0.3f, 0.3f));
}

void AnimatedLetterText::Draw() {
    RenderDevice& device = TheRenderDevice();
    const Vector3 z(0.0f, 0.0f, 1.0f);
    // Assumed true until a pass meets a letter whose glow has not started or is still showing.
    _finished = true;
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);

    // The letter's place, its growth and its arrival: what every pass starts from.
    auto place = [&](const Letter& l, float scale, float cellY) {
        // The scale comes before the cell offset, so growth also spreads the letters away from the
        // caption's middle. Update repeats this sum for the sparkle's position.
        device.Translate(_x + l.width / 2.0f, _y + l.fontHeight / 2.0f, 0.0f);
        device.Scale(scale, scale, 1.0f);
        device.Translate(l.cellX, cellY, 0.0f);
        if (Arriving(l)) {
            const float f = l.timer / kArrival;
            device.Translate(l.flyX * (1.0f - f), l.flyY * (1.0f - f), 0.0f);
        }
    };
    auto shrink = [&](const Letter& l) {
        return l.glowStarted ? std::max(0.0f, _shrink.getGlobalFrame(std::min(l.glowPhase, 1.0f))) : 1.0f;
    };
    auto letterBody = [&](const Letter& l, bool fromZero) {
        device.Rotate(z, Rotation(l, fromZero));
        const float k = shrink(l);
        device.Scale(k, k, 1.0f);
        // Moves the letter's centre onto the origin, so that the rotation and shrinking above act
        // about its middle.
        device.Translate(-l.width / 2.0f, -l.fontHeight / 2.0f, 0.0f);
        if (l.timer >= 0.0f) device.DrawString(0, 0, l.letter, 1.0f, true, 0);
    };

    device.ResetColor();
    for (const Letter& l : _letters) {
        if (l.first) device.BindFontAlpha(l.font);
        if (!l.glowStarted) _finished = false;
        device.SetColor(Color(0, 0, 0, static_cast<unsigned char>(AlphaByte(Alpha(l), 50))));
        // The shadow grows faster than its letter and drifts upwards from it: at Growth 1, s is
        // 0.7, the scale 1.19 and the cell height 13.55 instead of 16.
        const float s = Growth(l) - 0.3f;
        device.PushMatrix();
        place(l, 1.7f * s, 16.0f - 5.0f * s * s);
        letterBody(l, true);
        device.PopMatrix();
    }

    device.ResetColor();
    for (const Letter& l : _letters) {
        if (l.first) device.BindFont(l.font);
        if (!l.glowStarted) _finished = false;
        device.SetAlpha(AlphaByte(Alpha(l), 255));
        device.PushMatrix();
        place(l, Growth(l), 16.0f);
        letterBody(l, false);
        device.PopMatrix();
    }

    device.SetBlendMode(RenderDevice::BLEND_ADD);
    Texture::Bind(_glow);
    for (size_t n = 0; n < _letters.size(); ++n) {
        const Letter& l = _letters[n];
        if (!l.glowStarted || l.glowProgress >= kGlowShown) continue;
        _finished = false;
        const int i = static_cast<int>(n);
        const float g = std::clamp(_shrink.getGlobalFrame(l.glowPhase), 0.0f, 1.0f);
        // The index gives each letter its own speeds and offsets, so neighbours do not flicker in
        // step. The product of the sines lies within -1 to 1, which keeps p between 0.1 and 0.9.
        const float w1 = std::sin((2.0f * (3 * i % 17) + 3.0f) * _time + 50.0f * i);
        const float w2 = std::sin((3.0f * (20 * i % 13) + 2.0f) * _time - 30.0f * i);
        const float p = std::clamp(0.4f * w1 * w2 + 0.5f, 0.0f, 1.0f);
        device.PushMatrix();
        place(l, Growth(l), 16.0f);
        device.ScaleUniform(0.6f * g + 0.3f * p + 0.15f);
        // The glow brightens as its letter shrinks: nothing at g 1, the full flicker value at g 0.
        device.SetAlpha(AlphaByte(p * (1.0f - g), 255));
        device.Translate(-l.width / 2.0f, -l.fontHeight / 2.0f, 0.0f);
        if (_glow)
            device.DrawTexturedQuad(-_glow->_imageWidth / 2, -_glow->_imageHeight / 2, _glow->_textureWidth,
                                    _glow->_textureHeight);
        device.PopMatrix();
    }
    // Additive blending ends here so that the sparkles start from the normal mode.
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
    _sparkles.Draw();
}
