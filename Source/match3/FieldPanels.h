#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "fx/EffectsContainer.h"
#include "match3/BonusSlot.h"

class Match3;
class RectangleTexture;
class Text;
class ToolTip;

namespace Match3Parts {

// One of the seven symbols round the sun meter.
struct SunSymbol {
    RectangleTexture* texture = nullptr;
    int x = 0, y = 0;
    int alpha = 0;  // 0..255
    bool announced = false;  // its filling was shown by sparkles
};

// A drop rising inside the time bar.
struct TimeDrop {
    float x = 0.0f, y = 0.0f;
    float age = 0.0f, size = 1.0f, life = 1.0f;
    float speed = 0.5f;
    bool hidden = false;
};

// A drop that rose out of the fill splashes at the surface; the field starts the splash's sparks.
struct TimeSplash {
    FPoint at;
    bool triggered = false;
    bool finished = false;
};

}  // namespace Match3Parts

// The time bar of the right panel: its fill, its cap coloured by the height, and the drops that rise in it.
class TimeBar {
public:
    TimeBar();
    void LoadPictures();
    // fill 0..1; hurryUp pulses the bar; clock drives the pulse.
    void Draw(float fill, bool hurryUp, float clock);
    // The drops rise and are born again at the bottom; the bonus state makes them run faster. A drop that
    // rises out of the fill (0..1) is gone for good and splashes at the surface.
    void UpdateDrops(float dt, float fill);
    // The splashes waiting start "TimeSplash" in the container, in the bar's colour under each; the ones
    // started before are let go.
    void StartSplashes(EffectsContainer& container);
    // Every drop gets a new speed up to the limit.
    void SetDropSpeedLimit(float limit);
    // The cap's colour at a height in bar pixels, between the two entries around it.
    std::uint32_t ColorAt(float height) const;

    bool hidden = false;
    bool bonusState = false;
    float timers[2] = {0.0f, 0.0f};
    float speedLimit = 1.5f;
    std::vector<Match3Parts::TimeDrop> drops;
    std::vector<Match3Parts::TimeSplash> splashes;
    std::map<int, std::uint32_t> colors;
    EffectsContainer particles;

private:
    void ResetDrop(Match3Parts::TimeDrop& drop, bool anywhere);
    // The colour at a height, held below the table's last height where the bar's top stands above it.
    std::uint32_t ColorBelowTop(float height) const;
    float BarHeight() const;
    void DrawFill(float l, int n, bool hurryUp, float clock);
    void DrawDrops(int fillTop);
    RectangleTexture* _bubble = nullptr;
    RectangleTexture* _bar = nullptr;
    RectangleTexture* _cap = nullptr;
    RectangleTexture* _capShine = nullptr;
};

namespace Match3Parts {

// What the heads-up displays of a level show and what the game effects write to them: the bonus slots,
// the sun meter, the time bar, the hint box, the dragged icon, the artefact's collecting and the look at
// the background. The field owns one; the effects and the bonus rules reach it through Match3::Panels().
class FieldPanels {
public:
    FieldPanels();
    ~FieldPanels();
    void LoadPictures();
    void Reset();

    // Advanced by the field's frame update: pulse clocks, the sun's scale and glow, the symbols, the drops.
    void Update(Match3& field, float dt);

    // The drawing steps, in the places the field's drawing calls them. The slots, the bonus hint and the
    // dragged bonus are the field's own: the panels only show them.
    void DrawBonusSlots(const BonusSlot (&slots)[kBonusSlotCount], RectangleTexture* squares) const;
    void DrawSunMeter(Match3& field);
    void DrawScore(float shown) const;
    void DrawTimeBar(Match3& field);
    // The bonus hint in its window by the pointer; alpha 0..255.
    static void DrawHintBox(ToolTip& window, float alpha, const Point& mouse, bool customCursor, float globalAlpha);
    static void DrawDragIcon(RectangleTexture* squares, int kind, float opacity, const FPoint& at, float scale);

    // The symbol alphas of a meter showing v (0..1), as the sun meter writes them.
    static void SymbolAlphas(float v, int alphas[7]);
    void WriteSymbolAlphas(float v);
    // The part of a screen of w x h that opaque bands leave open: the top and bottom bands where they reach
    // across the screen from its edge, then the column on the right where it reaches down the screen's edge
    // over all the height between them. A band that does not close the screen off hides nothing.
    static Rect OpenBetweenBands(const Rect& top, const Rect& right, const Rect& bottom, int w, int h);
    // Where the hint box's corner goes for a mouse point (game space) and a text size.
    static Point HintBoxCorner(const Point& mouse, bool customCursor, int width, int height);

    // Bonus slots.
    float bonusPulseClock = 0.0f;  // the pressed slot's glow pulses with it

    // Sun. The meter's picture (64 by 64) stands with its lower-left corner at the meter's point; the sun is
    // pressed, and its tool-tip shown, on a disc of radius 40 round the picture's middle.
    static constexpr int kSunMeterX = 473, kSunMeterY = 9;
    static constexpr int kSunCentreX = kSunMeterX + 32, kSunCentreY = kSunMeterY + 32;
    static constexpr int kSunRadius = 40;
    float sunScale = 1.0f;
    float sunPulseClock = 0.0f;
    int sunRingStage = 0;
    SunSymbol symbols[7];
    RectangleTexture* sunBack = nullptr;
    RectangleTexture* sunFull = nullptr;

    // Time.
    TimeBar timeBar;
    RectangleTexture* timeFix = nullptr;
    RectangleTexture* timeFixTop = nullptr;
    RectangleTexture* timeRelaxed = nullptr;
    bool timeBonusDone = false;

    // The artefact completed on the field.
    bool collecting = false;
    float collectingProgress = 0.0f;
    float collectingGlow = 0.0f;

    // The look at the background: the panels slide away and come back.
    bool lookMode = false;
    bool inputLock = false;
    float firstFade = 1.0f;
    float horizontalSlide = 0.0f;
    float verticalSlide = 0.0f;
    float lookFieldFade = 1.0f;
    float slideBackTimers[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace Match3Parts
