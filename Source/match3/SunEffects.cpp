/*
 * Runs and draws the sun meter's effects: waves that raise the glow, flares of the full sun, a
 * flashing ring, and the rays that strike the field. The flares and the striking rays share
 * RibbonRay: the constructor lays out the curves through AddKeys, Update counts down each delay,
 * advances progress and erases the ray at 1, and Draw goes through DrawRibbons and DrawHead. An
 * effect that keeps the field asks its FieldRef for it at each use and carries on without it when
 * that gives null. The striking rays also change the field, and their burn is closed from
 * IsFinished, not from Update.
 */
#include "match3/SunEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/EffectCurves.h"
#include "match3/FieldPanels.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

using EffectCurves::Curve;

std::uint32_t SunSectorColour(int sector) {
    static const std::uint32_t kColours[7] = {0xFFFFDF00u, 0xFF3E80FFu, 0xFFFFD300u, 0xFFFF6B43u,
                                               0xFFFE5EEBu, 0xFF64FF8Cu, 0xFF00C2FFu};
    // The second modulo brings negative sectors into range, as % keeps the sign: -1 gives (-1 + 7)
    // % 7 = 6, and 8 gives 1.
    return kColours[((sector % 7) + 7) % 7];
}

namespace {

constexpr float kPi = 3.1415925f;
// A point of a ray's path.
struct P {
    P(float x_, float y_) : x(x_), y(y_) {}
    float x, y;
};
const P kSunCentre(512.0f, 46.0f);
const P kKillerSun(511.0f, 46.0f);

float R(float lo, float hi) { return RandomFloat(lo, hi); }
// Zero gives 0, so a ray with no distance along an axis gets no sideways push there.
float SignOf(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

// Gives the ray its path and its width along it. The gradients need the complete set of keys and
// come before Build, so add no keys afterwards. Each caller passes as many widths as points.
void AddKeys(RibbonRay& ray, const std::vector<P>& points, const std::vector<float>& widths) {
    for (const P& p : points) {
        ray.ribbon._x.addKey(p.x);
        ray.ribbon._y.addKey(p.y);
    }
    for (float w : widths) ray.ribbon._width.addKey(w);
    ray.ribbon._x.CalculateGradient(false);
    ray.ribbon._y.CalculateGradient(false);
    ray.ribbon._width.CalculateGradient(false);
    ray.ribbon.Build();
    ray.ribbon._bandWidth = 1.0f;
}

// The two passes every ray set draws: its own texture, then the shared shimmer added over it.
void DrawRibbons(std::vector<RibbonRay>& rays, RectangleTexture* first, RectangleTexture* shimmer, float restScale,
                 bool firstPassOwnScale) {
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    Texture::Bind(first);
    for (RibbonRay& ray : rays) {
        // Without its own scale a ribbon is drawn with the one it already holds, which from the
        // second frame on is the restScale left by the shimmer pass below.
        if (firstPassOwnScale) ray.ribbon._textureScale = ray.firstPassScale;
        ray.ribbon.Draw();
    }
    Texture::Bind(shimmer);
    // Additive blending is still on when this returns. The callers draw the glowing heads in it
    // and then restore the normal mode themselves.
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    for (RibbonRay& ray : rays) {
        // These two values serve the shimmer pass alone; restScale and 2.0 are put back for the
        // next frame's first pass.
        ray.ribbon._textureScale = 2.0f;
        ray.ribbon._scrollFactor = -1.5f;
        ray.ribbon.Draw();
        ray.ribbon._textureScale = restScale;
        ray.ribbon._scrollFactor = 2.0f;
    }
}

void DrawHead(RectangleTexture* ball, const RibbonRay& ray, int size) {
    // Callers may pass a size that has faded to zero or below, or belongs to a ray not yet
    // started; nothing is drawn then.
    if (size <= 0 || !ball) return;
    float x = 0.0f, y = 0.0f, end = 0.0f;
    ray.ribbon.GetHeadPoint(x, y, end);
    Texture::Bind(ball);
    TheRenderDevice().DrawTexturedQuadUV(Rect(TruncateToInt(x) - size / 2, TruncateToInt(y) - size / 2, size, size),
                                         0.0f, 1.0f, 0.0f, 1.0f);
}

}  // namespace

// --- Burner.

SunBurnerNew::SunBurnerNew(float speed, Match3& field)
    : GameEffectNew("SunBurner", speed), _field(field), _texture(Core::resourceManager.GetTexture("#SunBurner")) {
    // The waves start at times 0, -0.25, down to -2.25. Update adds 1.5 per unit of dt, so they
    // follow one another about 0.17 apart.
    for (int k = 0; k < 10; ++k) _waves.push_back(Wave{6.0f, 0.0f, -0.25f * float(k)});
}

void SunBurnerNew::Update(float dt) {
    for (size_t k = 0; k < _waves.size();) {
        _waves[k].time += 1.5f * dt;
        if (_waves[k].time > 1.0f) {
            // All ten waves together raise the scale by 0.9. If the field is gone the waves still
            // run out, so the effect ends either way.
            if (Match3* field = _field.Get()) field->Panels().sunScale += 0.09f;
            // The next wave slides into place k, so k must not advance after an erase.
            _waves.erase(_waves.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        ++k;
    }
    if (_waves.empty()) _killed = true;
}

void SunBurnerNew::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    for (const Wave& wave : _waves) {
        if (wave.time <= 0.0f) continue;
        device.PushMatrix();
        device.Translate(513.0f, 43.0f, 0.0f);
        // The image shrinks from 6 times its size to nothing: at time 0.5 the scale is 3.
        device.ScaleUniform(6.0f * (1.0f - std::clamp(wave.time, 0.0f, 1.0f)));
        // The time is taken as radians, so alpha climbs from 0 to about 0.84 while the wave
        // shrinks. The assertion holds because Update erases waves past 1 and waiting ones are
        // skipped above.
        const float alpha = std::sin(wave.time);
        Assert(0 <= alpha && alpha <= 1);
        device.PushAlpha(std::clamp(alpha, 0.0f, 1.0f));
        EffectCurves::DrawImageCentred(_texture);
        device.PopAlpha();
        device.PopMatrix();
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

// --- Active sun.

ActiveSunNew::ActiveSunNew(Match3&)
    : GameEffectNew("ActiveSun", 0.1f), _energy(EffectCurves::ClampedPicture("#Energy")),
      _energy2(EffectCurves::ClampedPicture("#Energy2")), _ball(EffectCurves::ClampedPicture("#flash_ball")) {
    BuildRays();
}

// Lays out 18 rays once, in four groups: 4 short flares, 5 rays with glowing heads, 5 pulses in
// the core and 4 rings. Nothing is added later, so the effect finishes when the last of them has
// run.
void ActiveSunNew::BuildRays() {
    const P c = kSunCentre;
    // The reference points into _rays and may dangle once another ray is added, so finish each ray
    // before asking for the next.
    auto ray = [this]() -> RibbonRay& {
        _rays.emplace_back();
        return _rays.back();
    };
    for (int g = 0; g < 2; ++g) {
        const float theta = R(-2 * kPi, 2 * kPi);
        // The group number delays the second pair of flares by about a second. The two flares of a
        // pair leave within 10 degrees of the same random direction.
        const float base = R(0.3f, 1.0f) + float(g);
        for (int n = 0; n < 2; ++n) {
            const float ax = theta + R(-kPi / 18, kPi / 18), ay = theta + R(-kPi / 18, kPi / 18);
            const P e(c.x + 27 * std::cos(ax), c.y + 27 * std::sin(ay));
            const P m(c.x + (e.x - c.x) / 2, c.y + (e.y - c.y) / 2);
            // The bend lies beyond the midpoint, away from the sun. With the end 20 to the right,
            // the midpoint is at 10 and the bend falls between 12 and 30.
            const P b(m.x + R(-5, 5) + SignOf(e.x - c.x) * R(7, 15), m.y + R(-5, 5) + SignOf(e.y - c.y) * R(7, 15));
            RibbonRay& r = ray();
            r.progressSpeed = R(1.3f, 1.4f);
            r.delay = R(0.4f, 0.5f) + base;
            AddKeys(r, {c, m, b, e}, {5, 5, 5, 0});
        }
    }
    for (int k = 0; k < 5; ++k) {
        RibbonRay& r = ray();
        r.headGlow = true;
        r.progressSpeed = R(2.5f, 3.1f);
        r.delay = R(0.0f, 0.3f) + float(k) / 3.0f;
        const float b = R(0, kPi / 2), e = R(0, kPi);
        // The random fraction times 3.999 truncates to 0, 1, 2 or 3, even at its largest value.
        const int route = std::clamp(TruncateToInt(float(std::rand() % 32768) / 32767.0f * 3.999f), 0, 3);
        // Routes 0 and 1 run towards larger x and the others towards smaller x; the quarter turn
        // makes each ray leave the sun on the side it is heading for.
        const float angle = route < 2 ? b : b + kPi / 2;
        const P start(c.x + 40 * std::cos(angle), c.y + 35 * std::sin(angle));
        auto end = [e](float x) { return P(x + 20 * std::cos(e), 27 + 25 * std::sin(e)); };
        switch (route) {
            case 0:
                AddKeys(r, {start, P(550 + R(-10, 10), 64 + R(-10, 10)), P(609 + R(-10, 10), 56 + R(-10, 10)), end(685)},
                        {5, 7, 5, 0});
                break;
            case 1: AddKeys(r, {start, P(551 + R(-10, 10), 78 + R(-10, 10)), end(615)}, {5, 5, 0}); break;
            case 2: AddKeys(r, {start, P(435 + R(-10, 10), 70 + R(-10, 10)), end(410)}, {5, 5, 0}); break;
            default:
                AddKeys(r, {start, P(450 + R(-15, 15), 65 + R(-15, 15)), P(390 + R(-15, 15), 75 + R(-15, 15)), end(340)},
                        {5, 7, 5, 0});
                break;
        }
    }
    for (int k = 0; k < 5; ++k) {
        RibbonRay& r = ray();
        r.progressSpeed = 0.7f;
        r.delay = R(0, 0.5f) + float(k);
        std::vector<P> keys;
        for (int n = 0; n < 3; ++n) keys.emplace_back(c.x + R(-3, 3), c.y + R(-3, 3));
        AddKeys(r, keys, {5, 10, 5});
    }
    float a = R(0, 5);
    for (int k = 0; k < 4; ++k) {
        // The step itself grows, so the four rings are turned by 0, 10, 30 and 60 degrees from the
        // first.
        a += float(k) * kPi / 18;
        RibbonRay& r = ray();
        r.progressSpeed = 0.7f;
        r.delay = R(0, 0.5f) + float(k);
        std::vector<P> keys;
        std::vector<float> widths;
        // Seven steps of three keys make 21 keys over slightly more than a full turn, at 24
        // degrees per unit. In each three the radius falls from 40 to 30 and the width peaks at
        // the middle key.
        for (float h = 0.0f; h < 15.0f; h += 2.3f) {
            const float rho[3] = {40, 35, 30};
            for (int q = 0; q < 3; ++q) {
                const float phi = a + (h + float(q)) * 2 * kPi / 15;
                keys.emplace_back(c.x + rho[q] * std::sin(phi), c.y + rho[q] * std::cos(phi));
                widths.push_back(q == 1 ? 10.0f : -1.0f);
            }
        }
        AddKeys(r, keys, widths);
    }
}

void ActiveSunNew::Update(float dt) {
    for (size_t k = 0; k < _rays.size();) {
        RibbonRay& ray = _rays[k];
        if (ray.delay > 0.0f) {
            // A ray whose delay runs out here starts moving at the next update.
            ray.delay -= dt;
            ++k;
            continue;
        }
        ray.progress += ray.progressSpeed * dt;
        ray.ribbon.SetProgress(ray.progress);
        if (ray.progress >= 1.0f) {
            _rays.erase(_rays.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        ++k;
    }
}

void ActiveSunNew::Draw() {
    RenderDevice& device = TheRenderDevice();
    DrawRibbons(_rays, _energy, _energy2, 1.0f, true);
    device.ResetColor();
    for (const RibbonRay& ray : _rays) {
        // The head grows with progress, from 18 pixels at 0.5 to 33 at 1. A waiting ray has
        // progress 0 and so no head.
        if (ray.headGlow) DrawHead(_ball, ray, TruncateToInt(std::sin(ray.progress) * 25 * kPi * 0.5f));
    }
    device.ResetColor();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

// --- Ring.

SunRingNew::SunRingNew(Match3& field, float speed, std::uint32_t colour)
    : GameEffectNew("SunRing", speed), _field(field), _colour(colour), _spread(R(0.5f, 0.7f)) {
    for (int k = 0; k < 8; ++k) _images[k] = Core::resourceManager.GetTexture("#Sun_" + std::to_string(k + 1));
    _a = Curve({0, 130, 0});
    _s = Curve({1, 1.2f, 1.3f, 1});
    // The tilt is drawn once, so all eight images swing by the same angle.
    _r = Curve({0, R(-10, 10), 0});
}

void SunRingNew::Draw() {
    RenderDevice& device = TheRenderDevice();
    Match3* field = _field.Get();
    device.PushMatrix();
    // The ring sits on the sun meter, which comes in with the bottom panel.
    device.Translate(511.0f, 46.0f - (field ? field->VerticalOffset() : 0.0f), 0.0f);
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    for (int k = 0; k < 8; ++k) {
        // Each image runs 0.125 * _spread behind the one before. Even at the widest spread, 0.7,
        // the last one reaches 1 when _time is about 0.51, and stays transparent from then on.
        const float v = std::clamp(3.0f * _time - 0.125f * _spread * float(k - 1), 0.0f, 1.0f);
        const int alpha = EffectCurves::ClampAlpha(_a.getGlobalFrame(v));
        device.SetColor(EffectCurves::RgbColor(_colour, alpha));
        device.PushMatrix();
        device.ScaleUniform(_s.getGlobalFrame(v));
        device.Rotate(Vector3(0, 0, 1), _r.getGlobalFrame(v));
        EffectCurves::DrawImageCentred(_images[k]);
        device.PopMatrix();
    }
    device.PopMatrix();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
}

// --- Killer sun.

KillerSunNew::KillerSunNew(const std::vector<Point>& targets, Match3& field)
    : GameEffectNew("KillerSun", 0.1f), _field(field), _energy3(EffectCurves::ClampedPicture("#Energy3")),
      _energy2(EffectCurves::ClampedPicture("#Energy2")), _ball(EffectCurves::ClampedPicture("#flash_ball")) {
    field.SunBurnStarted();
    const int n = static_cast<int>(targets.size());
    // Twelve targets give 0.1 each. With no targets the step stays 0 and there are no rays, so the
    // first IsFinished call closes the burn.
    if (n >= 1) _meterStep = 1.2f / float(n);
    const Point& origin = field.Grid().Origin();
    const P s = kKillerSun;
    for (int h = 0; h < n; ++h) {
        const Point& square = targets[h];
        // Squares are 40 pixels wide and 20 leads to the centre: with the origin at (100, 200),
        // square (3, 2) gives (240, 300).
        const P t(float(origin.x + 40 * square.x + 20), float(origin.y + 40 * square.y + 20));
        _rays.emplace_back();
        RibbonRay& ray = _rays.back();
        ray.progressSpeed = R(0.8f, 1.1f);
        ray.delay = R(0.0f, 3.0f);
        ray.target = square;
        ray.colourIndex = h % 7;
        ray.colour = SunSectorColour(ray.colourIndex);
        ray.sectorShare = 255 / (n / 7 + (n % 7 >= h % 7 ? 1 : 0));
        const float u = R(0, 100), w = R(0.5f, 3.0f);
        // The bend grows with the distance in y. A target to the right and 250 further in y, with
        // w = 2 and u = 50, has k = 1 and moves the middle key 50 to the right.
        const float k = SignOf(t.x - s.x) * w * (t.y - s.y) / 500.0f;
        // Seven starting points lie round the sun, so rays h and h + 7 share both their starting
        // point and their colour.
        const float angle = float(h) * 2 * kPi / 7 + kPi / 6;
        const P p(s.x + 23 * std::sin(angle), s.y + 23 * std::cos(angle));
        AddKeys(ray, {p, P((s.x + t.x) / 2 + k * u, (s.y + t.y) / 4 + 1.3f * u), t}, {5, 25, 5});
    }
}

void KillerSunNew::Update(float dt) {
    Match3* field = _field.Get();
    for (size_t index = 0; index < _rays.size();) {
        RibbonRay& ray = _rays[index];
        if (ray.delay > 0.0f) {
            ray.delay -= dt;
            ++index;
            continue;
        }
        if (ray.soundPending) {
            Sound::soundSystem.SetSampleVolume("SunRay", std::min(R(0.8f, 1.1f), 1.0f));
            Sound::soundSystem.PlaySample("SunRay");
            ray.soundPending = false;
        }
        // The glow starts at 80 and loses 150 per unit of time from the update after the hit, so
        // it is gone in a little over half a unit.
        if (3.0f * ray.progress >= 1.8f || ray.hit) ray.glow -= 150.0f * dt;
        ray.progress += ray.progressSpeed * dt;
        ray.ribbon.SetProgressColored(ray.progress, ray.colour & 0xFFFFFFu);
        // The strike comes once progress passes 0.5. The flag keeps later updates from hitting the
        // square and lowering the meter again.
        if (!ray.hit && 3.0f * ray.progress > 1.5f) {
            ray.hit = true;
            Sound::soundSystem.SetSampleVolume("SunChipDestroy", std::min(R(0.8f, 1.1f), 1.0f));
            Sound::soundSystem.PlaySample("SunChipDestroy");
            if (field) {
                field->SunHitSquare(ray.target.x, ray.target.y);
                if (ParticleEffect* explode = field->ScreenParticles().AddEffect("SunExplode")) {
                    const Point& origin = field->Grid().Origin();
                    explode->posX = float(origin.x + 40 * ray.target.x + 20);
                    explode->posY = float(origin.y + 40 * ray.target.y + 20);
                    explode->Reset();
                }
                AccelValue& meter = field->SunMeter();
                meter.SubtractFromTarget(_meterStep);
                // The steps add up to 1.2, so the target can go below zero before the last ray; it
                // is held at 0.
                if (meter.Target() < 0.0f) {
                    meter.SetTarget(0.0f);
                    field->SetSunToolTipText();
                }
            }
        }
        if (ray.progress >= 1.0f) {
            if (field) {
                int& alpha = field->Panels().symbols[ray.colourIndex].alpha;
                alpha = std::max(alpha - ray.sectorShare, 0);
            }
            _rays.erase(_rays.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        ++index;
    }
}

// Besides answering, the first call after the last ray closes the burn. SunBurnEnded is sent from
// here alone, so the effect must be asked after its rays are gone; _ended keeps it to a single
// time.
bool KillerSunNew::IsFinished() {
    if (!_rays.empty()) return false;
    if (!_ended) {
        _ended = true;
        if (Match3* field = _field.Get()) {
            // Whole-number shares can leave a trace of light, as two shares of 127 take off only
            // 254, so every sector is cleared.
            for (Match3Parts::SunSymbol& symbol : field->Panels().symbols) symbol.alpha = 0;
            field->SunBurnEnded();
        }
    }
    return true;
}

void KillerSunNew::Draw() {
    RenderDevice& device = TheRenderDevice();
    DrawRibbons(_rays, _energy3, _energy2, 1.5f, false);
    device.ResetColor();
    for (const RibbonRay& ray : _rays) {
        // The ball shows at the ray's starting point for the last 0.7 of its wait, flickering
        // between 25 and 48 pixels.
        if (ray.delay >= 0.7f) continue;
        int size = 0;
        if (3.0f * ray.progress <= 1.2f) {
            size = std::rand() % 24 + 25;
        } else {
            const int glow = TruncateToInt(ray.glow);
            // The flicker adds up to a third of the glow: 80 gives 80 to 106. The max keeps the
            // divisor at 1 or more once the glow is negative.
            size = glow + std::rand() % (1 + TruncateToInt(std::max(ray.glow, 0.0f) / 3.0f));
        }
        device.SetColor(EffectCurves::RgbColor(ray.colour, 255));
        DrawHead(_ball, ray, size);
        device.ResetColor();
    }
    device.ResetColor();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}
