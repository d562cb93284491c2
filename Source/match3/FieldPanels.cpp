/*
 * Animates and draws the displays around the match-3 field: the time bar with its rising drops,
 * the bonus slots, the sun meter, the score, the hint box and the dragged bonus. Values such as
 * the remaining time and the meter are read from the field on each pass, while the clocks, drops
 * and fades are kept here. Update should run before the drawing, since it moves the drops and
 * notes where they break the surface. Those notes wait in a list until StartSplashes turns them
 * into particle effects. Slides and fades of the panels are plain members that controllers write
 * from outside.
 */
#include "match3/FieldPanels.h"

#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "core/Lerp.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "match3/EffectCurves.h"
#include "match3/Match3.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Text.h"
#include "ui/ToolTip.h"

namespace {

constexpr float kPi = 3.1415925f;
constexpr float kCell = 0.15625f;
// The bar's left edge and bottom in game space, and its height in pixels.
constexpr float kBarX = 775.0f;
constexpr float kBarY = 73.0f;
constexpr int kDrops = 14;
// The bar's height in pixels when its picture is missing.
constexpr float kBarHeight = 460.0f;

RectangleTexture* Picture(const std::string& id) { return Core::resourceManager.GetTexture(id); }

// Cell 19 is column 1 of row 3: u from 0.15625 to 0.3125, v from 0.375 to 0.53125.
void SquaresCell(int cell, float x, float y, float w, float h) {
    const float u1 = float(cell % 6) * kCell;
    const float vTop = 1.0f - float(cell / 6) * kCell;
    TheRenderDevice().DrawTexturedQuadUVF(x, y, w, h, u1, u1 + kCell, vTop - kCell, vTop);
}

}  // namespace

// --- Time bar.

TimeBar::TimeBar() {
    // Keys are heights in pixels above the bar's bottom, values are ARGB. Colours blend between
    // keys; from 160 upwards the bar keeps one colour.
    colors = {{0, 0xFFEE2500u}, {80, 0xFFCD4103u}, {160, 0xFF94FF6Cu}, {480, 0xFF94FF6Cu}};
}

void TimeBar::LoadPictures() {
    _bubble = Picture("#Bubble");
    _bar = Picture("#Time");
    _cap = Picture("#TimeSrez");
    _capShine = Picture("#TimeSrezBlick");
}

// Blends the two table entries around the height: 40 lies halfway between keys 0 and 80, so f is
// 0.5. Below the first key the first colour is returned, at or past the last key the last one,
// after an assert.
std::uint32_t TimeBar::ColorAt(float height) const {
    const int key = std::isfinite(height) ? TruncateToInt(height) : 0;
    auto upper = colors.upper_bound(key);
    AssertOnce(upper != colors.end(), "TimeBarColour", "upper");
    if (upper == colors.end()) return colors.empty() ? 0xFFFFFFFFu : colors.rbegin()->second;
    auto lower = upper == colors.begin() ? upper : std::prev(upper);
    if (lower == upper) return upper->second;
    // The key was truncated but the height was not: -0.5 is looked up as 0 and would give a
    // negative share without the clamp.
    const float f = std::clamp((height - float(lower->first)) / float(upper->first - lower->first), 0.0f, 1.0f);
    return lerp(EffectCurves::ArgbColor(lower->second), EffectCurves::ArgbColor(upper->second), f).ToArgb();
}

std::uint32_t TimeBar::ColorBelowTop(float height) const {
    // Stopping one below the last key, at 479 with the table above, leaves ColorAt an upper entry
    // to find, so heights past the table do not trip its assert.
    return ColorAt(std::min(height, float(colors.empty() ? 0 : colors.rbegin()->first - 1)));
}

float TimeBar::BarHeight() const { return _bar ? float(_bar->_imageHeight) : kBarHeight; }

void TimeBar::ResetDrop(Match3Parts::TimeDrop& drop, bool anywhere) {
    const float height = BarHeight();
    drop.x = kBarX + RandomFloat(4.0f, 14.0f);
    // The first set of drops is spread over the whole bar, so it does not start as one row; reborn
    // drops enter at the bottom.
    drop.y = kBarY + (anywhere ? RandomFloat(0.0f, height) : 0.0f);
    drop.age = 0.0f;
    drop.life = RandomFloat(1.5f, 3.5f);
    drop.size = RandomFloat(0.4f, 0.9f);
    // The inner maximum keeps the range from turning round when the limit is below 0.1.
    drop.speed = RandomFloat(0.1f, std::max(speedLimit, 0.1f));
    drop.hidden = false;
}

// Drops already rising get a new speed at once and do not wait for their rebirth.
void TimeBar::SetDropSpeedLimit(float limit) {
    speedLimit = limit;
    for (Match3Parts::TimeDrop& drop : drops) drop.speed = RandomFloat(0.1f, std::max(limit, 0.1f));
}

void TimeBar::UpdateDrops(float dt, float fill) {
    // An empty list means a fresh start, as after Reset, so the drops are made on the first
    // update.
    if (drops.empty()) {
        drops.resize(kDrops);
        for (Match3Parts::TimeDrop& drop : drops) ResetDrop(drop, true);
    }
    for (float& timer : timers) timer = std::max(timer - dt, 0.0f);
    // The surface is rounded down to a whole pixel as in Draw: a 460 pixel bar at half fill puts
    // it at 230 + 73 = 303. A fill that is not finite counts as empty.
    const float surface = float(FloorToInt(BarHeight() * std::clamp(std::isfinite(fill) ? fill : 0.0f, 0.0f, 1.0f))) + kBarY;
    for (Match3Parts::TimeDrop& drop : drops) {
        drop.age += dt;
        // A speed of 1 is 40 pixels a second, three times that in the bonus state.
        drop.y += 40.0f * drop.speed * dt * (bonusState ? 3.0f : 1.0f);
        // The hidden flag limits a drop to one splash per life; it goes on ageing unseen until it
        // is reborn. DrawDrops hides drops by a similar test but records no splash, so this check
        // has to come first.
        if (!hidden && !drop.hidden && drop.y > surface) {
            drop.hidden = true;
            splashes.push_back(Match3Parts::TimeSplash{FPoint(drop.x, surface), true, false});
        }
        // A drop that has lived its life is born again at the bottom.
        if (drop.age >= drop.life) ResetDrop(drop, false);
    }
}

void TimeBar::StartSplashes(EffectsContainer& container) {
    // Entries served by the previous call go first. An entry is a request and not the effect
    // itself, which lives in the container.
    splashes.erase(std::remove_if(splashes.begin(), splashes.end(), [](const Match3Parts::TimeSplash& s) { return s.finished; }),
                   splashes.end());
    for (Match3Parts::TimeSplash& splash : splashes) {
        if (!splash.triggered) continue;
        splash.triggered = false;
        // Marked before the effect is asked for, so a request the container cannot meet is dropped
        // and not tried again.
        splash.finished = true;
        ParticleEffect* effect = container.AddEffect("TimeSplash");
        if (!effect) continue;
        effect->posX = splash.at._x;
        effect->posY = splash.at._y;
        effect->Reset();
        const std::uint32_t colour = ColorBelowTop(splash.at._y - 42.0f);
        for (ParticleSystem& emitter : effect->_emitters) {
            // Colour bytes become factors from 0 to 1: a red of 0xCD gives 205 / 255, about 0.8.
            // The alpha byte is not used.
            emitter._redFactor = float((colour >> 16) & 0xFFu) / 255.0f;
            emitter._greenFactor = float((colour >> 8) & 0xFFu) / 255.0f;
            emitter._blueFactor = float(colour & 0xFFu) / 255.0f;
        }
    }
}

void TimeBar::Draw(float fill, bool hurryUp, float clock) {
    if (!hidden) {
        const float l = (_bar ? float(_bar->_imageHeight) : kBarHeight) * std::clamp(fill, 0.0f, 1.0f);
        const int n = FloorToInt(l);
        if (_bar) DrawFill(l, n, hurryUp, clock);
        DrawDrops(n);
    }
    // Outside the test above, so splashes already started play on while the bar is hidden.
    particles.Draw();
}

void TimeBar::DrawFill(float l, int n, bool hurryUp, float clock) {
    RenderDevice& device = TheRenderDevice();
    const float w = float(_bar->_imageWidth);
    // At least 1, because both are divisors below.
    const float tw = float(std::max(_bar->_textureWidth, 1)), th = float(std::max(_bar->_textureHeight, 1));
    if (hurryUp) {
        device.SetBlendMode(RenderDevice::BLEND_ADD);
        // The absolute sine pulses from 0 to 0.3 and back about once every 0.9 clock units, over
        // the full bar and not just its filled part.
        device.PushAlpha(std::fabs(std::sin(3.5f * clock)) * 0.3f);
        EffectCurves::DrawTexture(_bar, kBarX, kBarY);
        device.PopAlpha();
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    Texture::Bind(_bar);
    device.DrawTexturedQuadUVF(kBarX, kBarY, w, float(n), 0.0f, w / tw, 0.0f, float(n) / th);
    // The part of a pixel left over becomes the opacity of one more row. At l = 230.4 there are
    // 230 solid rows and a row at 0.4 on top, so the level sinks smoothly and not in steps.
    device.PushAlpha(std::clamp(l - float(n), 0.0f, 1.0f));
    device.DrawTexturedQuadUVF(kBarX, kBarY + float(n), w, 1.0f, 0.0f, w / tw, float(n) / th, float(n + 1) / th);
    device.PopAlpha();
    const std::uint32_t cap = ColorAt(l);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PushMatrix();
    // The cap and its shine use the unrounded level and so glide with the fading row.
    device.Translate(772.0f, l + 55.0f, 0.0f);
    device.PushColor(EffectCurves::ArgbColor(cap));
    EffectCurves::DrawTexture(_cap, 0.0f, 0.0f);
    device.PopColor();
    device.PopMatrix();
    device.PushMatrix();
    device.Translate(773.0f, l + 36.0f, 0.0f);
    EffectCurves::DrawTexture(_capShine, 0.0f, 0.0f);
    device.PopMatrix();
}

void TimeBar::DrawDrops(int fillTop) {
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    for (Match3Parts::TimeDrop& drop : drops) {
        // A drop that rose out of the fill is gone for good; a new one is born when its life ends.
        if (drop.y > float(fillTop) + kBarY) drop.hidden = true;
        if (drop.hidden || !_bubble) continue;
        device.PushMatrix();
        // The drop sways up to 2.5 pixels to each side of its path as it ages.
        device.Translate(drop.x + 2.5f * std::sin(17.5f * drop.age), drop.y, 0.0f);
        const float r = drop.life > 0.0f ? drop.age / drop.life : 1.0f;
        // Grows with age from 0.1 to its full size plus 0.1.
        device.ScaleUniform(drop.size * r + 0.1f);
        // Opaque for nine tenths of its life, then fading: at 0.95 the alpha is about 127. An age
        // past the life would go negative, hence the lower bound.
        const int a = r <= 0.9f ? 255 : std::max(TruncateToInt((1.0f - r) * 255.0f / 0.1f), 0);
        // A drop near the top of a full bar stands past the table's last height: it takes the last colour.
        const std::uint32_t colour = (ColorBelowTop(drop.y - 40.0f) & 0x00FFFFFFu) | (std::uint32_t(std::min(a, 255)) << 24);
        device.SetColor(EffectCurves::ArgbColor(colour));
        EffectCurves::DrawTexture(_bubble, -float(_bubble->_imageWidth / 2), -float(_bubble->_imageHeight / 2));
        device.ResetColor();
        device.PopMatrix();
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

namespace Match3Parts {

// --- Panels.

FieldPanels::FieldPanels() { Reset(); }

FieldPanels::~FieldPanels() = default;

// Puts the panels into the state a level starts with. Pictures are left alone, so it can be called
// again without loading them anew.
void FieldPanels::Reset() {
    static const int kPoints[7][2] = {{40, 32}, {41, 25}, {33, 9}, {22, 2}, {6, 11}, {3, 34}, {15, 39}};
    for (int k = 0; k < 7; ++k) {
        symbols[k].x = kPoints[k][0];
        symbols[k].y = kPoints[k][1];
        symbols[k].alpha = 0;
        symbols[k].announced = false;
    }
    sunScale = 1.0f;
    sunPulseClock = 0.0f;
    sunRingStage = 0;
    bonusPulseClock = 0.0f;
    // Emptying the list makes the next UpdateDrops fill the bar with new drops.
    timeBar.drops.clear();
    timeBar.splashes.clear();
    timeBar.bonusState = false;
    // Can be set directly and not through SetDropSpeedLimit, as no drops are left whose speed
    // would need drawing again.
    timeBar.speedLimit = 1.5f;
    timeBonusDone = false;
    collecting = false;
    lookMode = inputLock = false;
    // Fades of 1 and slides of 0 are the panels at rest, fully shown and in place.
    firstFade = lookFieldFade = 1.0f;
    horizontalSlide = verticalSlide = 0.0f;
    for (float& timer : slideBackTimers) timer = 0.0f;
}

void FieldPanels::LoadPictures() {
    // The group is uploaded before its pictures are fetched by name.
    Core::resourceManager.UploadGroup("Match3Effects");
    timeBar.LoadPictures();
    sunBack = Picture("#SunSimvolBack");
    sunFull = Picture("#SunSimvol");
    for (int k = 0; k < 7; ++k) symbols[k].texture = Picture("#SunSimvol" + std::to_string(k + 1));
    timeFix = Picture("#TimeFix");
    timeFixTop = Picture("#TimeFixTop");
    timeRelaxed = Picture("#TimeRelaxedMode");
}

void FieldPanels::Update(Match3& field, float dt) {
    // One period of the pulse is enough to keep: the clock never grows out of float precision.
    bonusPulseClock = std::fmod(bonusPulseClock + dt, 2.0f * kPi / 5.0f);
    // The pulse clock moves only while the meter is full, and holds its value otherwise.
    if (field.SunMeter().Current() >= 1.0f) sunPulseClock += 0.7f * dt;
    // Closes a share of the gap to 1 at each step: from 1.3 a dt of 0.1 leads to 1.21. The cap on
    // the share stops a long frame from overshooting.
    sunScale += (1.0f - sunScale) * std::min(3.0f * dt, 1.0f);
    // The frame decides which sectors are lit from these, so they follow the meter even with no drawing.
    if (!field.SunBurning()) WriteSymbolAlphas(field.SunMeter().Current());
    // A level without a time limit divides by 1 and not by zero.
    const float full = field.LevelTime() > 0.0f ? field.LevelTime() : 1.0f;
    timeBar.UpdateDrops(dt, field.TimeDisplay().Current() / full);
}

void FieldPanels::WriteSymbolAlphas(float v) {
    int alphas[7];
    SymbolAlphas(v, alphas);
    for (int i = 0; i < 7; ++i) symbols[i].alpha = alphas[i];
}

// Works in two passes, pictures first and counts second, because binding the font between slots
// would displace the squares texture.
void FieldPanels::DrawBonusSlots(const BonusSlot (&slots)[kBonusSlotCount], RectangleTexture* squares) const {
    if (!squares) return;
    RenderDevice& device = TheRenderDevice();
    Texture::Bind(squares);
    for (int i = 0; i < 4; ++i) {
        const BonusSlot& slot = slots[i];
        if (slot.count < 1) continue;
        const int x = TruncateToInt(slot.x), y = TruncateToInt(slot.y);
        // State 1 has a steady glow and state 2 a pulsing one; the last slot gets none. The glows
        // come from the top quarter of the same texture, so no other bind is needed.
        if ((slot.state == 1 || slot.state == 2) && i != 3) {
            device.SetBlendMode(RenderDevice::BLEND_ADD);
            const float u1 = float(slot.kind) * 0.25f;
            if (slot.state == 1) {
                // The 64 pixel glow reaches 12 pixels past the 40 pixel picture on each side.
                device.DrawTexturedQuadUVF(float(x - 12), float(y - 12), 64.0f, 64.0f, u1, u1 + 0.25f, 0.75f, 1.0f);
            } else {
                // The cosine swings between 1 and 255, which makes the scale run from about 0.6 to
                // 0.85 and the glow from about 77 to 109 pixels. It starts at its smallest.
                const float s = float(TruncateToInt(std::cos(5.0f * bonusPulseClock + kPi) * 127.0f + 128.0f)) / 256.0f * 0.25f + 0.6f;
                device.PushMatrix();
                device.Translate(slot.x + 20.0f, slot.y + 20.0f, 0.0f);
                device.ScaleUniform(s);
                device.DrawTexturedQuadUVF(-64.0f, -64.0f, 128.0f, 128.0f, u1, u1 + 0.25f, 0.75f, 1.0f);
                device.PopMatrix();
            }
            device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        }
        // Adding 18 in place of 12 takes the cell one row further down, six cells on: kind 2 shows
        // cell 20 and not 14.
        SquaresCell(slot.kind + (slot.state == 1 ? 18 : 12), float(x), float(y), 40.0f, 40.0f);
    }
    static const int kOffsets[4][2] = {{-18, -27}, {-22, -28}, {-21, -27}, {-20, -27}};
    device.BindFont("bonus");
    for (int i = 0; i < 4; ++i) {
        const BonusSlot& slot = slots[i];
        if (slot.count < 1) continue;
        device.DrawString(TruncateToInt(slot.x) + 40 + kOffsets[i][0], TruncateToInt(slot.y) + 20 + kOffsets[i][1],
                          std::to_string(slot.count) + "x", 1.0f, true, 2);
    }
}

// Lights the symbols one after another as the meter fills. At v = 0.5 w is 3.5: symbols 0 to 2 are
// full, symbol 3 is at 127 and the rest are dark.
void FieldPanels::SymbolAlphas(float v, int alphas[7]) {
    const float w = 7.0f * std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    const int k = TruncateToInt(w);
    for (int i = 0; i < 7; ++i) alphas[i] = i < k ? 255 : 0;
    // The last symbol climbs only to 100 while the meter fills and jumps to 255 at exactly full,
    // which sets a complete meter apart from a nearly complete one.
    if (k < 6) alphas[k] = TruncateToInt((w - float(k)) * 255.0f);
    else if (k == 6) alphas[6] = TruncateToInt((w - 6.0f) * 100.0f);
}

void FieldPanels::DrawSunMeter(Match3& field) {
    RenderDevice& device = TheRenderDevice();
    const float hw = sunBack ? float(sunBack->_imageWidth) / 2 : 0.0f;
    const float hh = sunBack ? float(sunBack->_imageHeight) / 2 : 0.0f;
    device.PushMatrix();
    // Moves to the picture's centre so that both scales work about it; the later shift by minus
    // half the size returns to its corner.
    device.Translate(float(kSunMeterX) + hw, float(kSunMeterY) + hh, 0.0f);
    device.ScaleUniform(sunScale);
    if (field.SunReady()) {
        const float b = sunPulseClock;
        // A swing of 0.077 on a base that rises from 1 to 1.1 within the first two units of the
        // clock.
        const float p = 0.077f * std::sin(kPi * b) + 1.0f + std::min(0.05f * b, 0.1f);
        // Falling to 1.035 arms the ring again, and the next rise above it starts stage 1. Even on
        // the full base the low point is 1.023, so this happens once in each swing.
        if (p <= 1.035f) sunRingStage = 0;
        else if (sunRingStage == 0) sunRingStage = 1;
        device.ScaleUniform(p);
    }
    device.Translate(-hw, -hh, 0.0f);
    EffectCurves::DrawImage(sunBack, 0.0f, 0.0f);
    if (field.SunReady()) EffectCurves::DrawImage(sunFull, 0.0f, 0.0f);
    // While the sun burns, the alphas are left as they were set elsewhere.
    if (!field.SunBurning()) WriteSymbolAlphas(field.SunMeter().Current());
    for (int i = 0; i < 7; ++i) {
        AssertOnce(symbols[i].alpha >= 0, "SunSymbol", "low");
        AssertOnce(symbols[i].alpha <= 255, "SunSymbol", "high");
        device.SetAlpha(std::clamp(symbols[i].alpha, 0, 255));
        EffectCurves::DrawImage(symbols[i].texture, float(symbols[i].x), float(symbols[i].y));
    }
    device.ResetColor();
    device.PopMatrix();
}

void FieldPanels::DrawScore(float shown) const {
    RenderDevice& device = TheRenderDevice();
    device.BindFont("ScoreBig");
    // The fraction is cut off, so a shown value of 1999.9 still reads 1999.
    device.DrawString(130, 300, std::to_string(TruncateToInt(shown)), 1.0f, true, 2);
}

void FieldPanels::DrawTimeBar(Match3& field) {
    RenderDevice& device = TheRenderDevice();
    const float full = field.LevelTime() > 0.0f ? field.LevelTime() : 1.0f;
    const float f = std::clamp(field.TimeDisplay().Current() / full, 0.0f, 1.0f);
    // The clamp lets a NaN through, so the value is tested once more before it reaches the bar.
    timeBar.Draw(std::isfinite(f) ? f : 0.0f, field.HurryUpShown(), field.AnimationClock());
    // Drawn after the fill, so the frame pieces lie over its ends.
    EffectCurves::DrawTexture(timeFix, 768.0f, 17.0f);
    EffectCurves::DrawTexture(timeFixTop, 768.0f, 514.0f);
    device.ResetColor();
    device.PushAlpha(std::clamp(field.RelaxedLabelAlpha(), 0.0f, 1.0f));
    EffectCurves::DrawTexture(timeRelaxed, 734.0f, 18.0f);
    device.PopAlpha();
}

// Finds the area the bands leave open, with y upwards. In a 1024 by 768 screen a top band from y =
// 700, a bottom band 50 high and a right band from x = 800 leave (0, 50) with size 800 by 650. A
// band that does not reach across or touch its edge is ignored.
Rect FieldPanels::OpenBetweenBands(const Rect& top, const Rect& right, const Rect& bottom, int w, int h) {
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    auto across = [w](const Rect& band) { return band.width > 0 && band.x <= 0 && band.x + band.width >= w; };
    if (across(top) && top.height > 0 && top.y + top.height >= h) y1 = std::max(y0, top.y);
    if (across(bottom) && bottom.height > 0 && bottom.y <= 0) y0 = std::min(y1, bottom.y + bottom.height);
    // Tested last because the right band only has to cover the height the other two have left.
    if (right.width > 0 && right.x + right.width >= w && right.y <= y0 && right.y + right.height >= y1)
        x1 = std::max(x0, right.x);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Point FieldPanels::HintBoxCorner(const Point& mouse, bool customCursor, int width, int height) {
    // The mouse point is already in game space with y upwards: the box sits below and right of the pointer.
    int x = mouse.x + (customCursor ? 25 : 15);
    int y = mouse.y - (customCursor ? 20 : 21);
    // The right edge stays at 795 or less: a box 120 wide at mouse x 700 would end at 835 and is
    // moved to x = 675.
    if (x + width >= 796) x = 795 - width;
    // y is the top of the box, so a value equal to the height puts its bottom on the screen's
    // lower edge.
    if (y < height) y = height;
    return Point(x, y);
}

void FieldPanels::DrawHintBox(ToolTip& window, float hintAlpha, const Point& mouse, bool customCursor,
                              float globalAlpha) {
    // The whole window keeps inside the screen, as the text alone did: its top-left corner goes where the
    // text's went, and the window is drawn up from its lower-left corner.
    const Ui::Borders& indent = window._indent;
    const Ui::Borders& fixed = window.Fixed();
    // The borders set a lower limit, so the height stays sensible for very short or empty text.
    const int height = std::max(window._text.height + indent.bottom + indent.top, fixed.bottom + fixed.top);
    const Point corner = HintBoxCorner(mouse, customCursor, window._width, height);
    // The product is expected in 0..255 and is divided down to the window's 0..1 below.
    const float alpha = globalAlpha * hintAlpha;
    AssertOnce(alpha >= 0, "HintBox", "low");
    AssertOnce(alpha <= 255, "HintBox", "high");
    window._anchor = Point(corner.x, corner.y - height);
    window._alpha = std::clamp(alpha / 255.0f, 0.0f, 1.0f);
    window.Draw();
    TheRenderDevice().ResetColor();
}

void FieldPanels::DrawDragIcon(RectangleTexture* squares, int kind, float opacity, const FPoint& at, float scale) {
    // Written as a negated comparison so that a NaN opacity draws nothing either.
    if (!(opacity > 0.0f) || kind < 0 || kind >= TIME_BONUS_KIND || !squares) return;
    RenderDevice& device = TheRenderDevice();
    Texture::Bind(squares);
    device.PushMatrix();
    // The point is the icon's lower-left corner, and scaling leaves that corner in place.
    device.Translate(at._x, at._y, 0.0f);
    device.ScaleUniform(scale);
    SquaresCell(kind + 12, 0.0f, 0.0f, 40.0f, 40.0f);
    device.PopMatrix();
}

}  // namespace Match3Parts
