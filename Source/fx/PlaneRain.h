#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "render/QuadBuffer.h"
#include "render/Texture.h"

class RectangleTexture;

// One falling drop. Its velocity is always (0, -speed) turned by its angle.
struct RainDrop {
    float angle = 0.0f;  // radians; 0 falls straight down
    float length = 0.0f;
    float speed = 0.0f;
    float speedFactor = 0.0f;
    float spin = 0.0f;  // radians per second
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
};

// What "RainSettings.xml" gives the drops.
struct RainSettings {
    int numOfDrops = 0;
    float dropLengthFrom = 0.0f, dropLengthTo = 0.0f;
    float dropSpeedFrom = 0.0f, dropSpeedTo = 0.0f;
    float dropAngleFrom = 0.0f, dropAngleTo = 0.0f;
    float dropSpinFrom = 0.0f, dropSpinTo = 0.0f;
};

// The game's one weather: dry and rainy periods of a few minutes in turn, a shower's intensity
// following a sine arc over its period; two scrolling layers of streaks, a field of drops and
// splashes at fixed points of the picture; in heavy rain lightning flashes over the whole screen
// with a thunder sample a moment later. The screens that show it update and draw it; the main loop
// turns its audible level into the volume of the "Rain" track.
class PlaneRain {
public:
    static constexpr int MAX_DROPS = 10000;  // a settings file asking for more is cut down to this
    static constexpr int STAGES = 7;

    PlaneRain();
    ~PlaneRain();
    PlaneRain(const PlaneRain&) = delete;
    PlaneRain& operator=(const PlaneRain&) = delete;

    // "InitPlaneRain": the settings, the drops, the pictures, the splash points; starts a dry spell.
    void Init();
    void Update(float dt);
    // The streaks, drops and splashes; keeps the rain audible while a screen shows it.
    void Draw();
    // The lightning over the whole screen, after Draw.
    void DrawFlash();
    // The bolt of the flash now, drawn into the scene by the screens that show one (shrunk to stay under the top).
    void DrawLightning();
    // The next update ends the (dry) period at once and starts a shower.
    void Reset();
    void StartDrySpell();
    // "EnablePlaneRain": lets the rain run (or no longer) where the screensaver shows it.
    void ToggleForced() { _forced = !_forced; }
    // The main loop's share of the rain sound, once a frame: the level falls by dt (not below 0)
    // and rises again only while a screen draws the rain. Returns the new level, 0..2.5.
    float LowerAudibleLevel(float dt);
    // Lets go of the pictures, the drop batch and the running effects, before the device goes.
    void Release();

    // How a thunder sample is played: identifier and volume factor. The sound system's own
    // environment samples unless a test listens in; null goes back to them.
    using ThunderPlayer = std::function<void(const std::string& id, float factor)>;
    void SetThunderPlayer(ThunderPlayer player);

    const RainSettings& Settings() const { return _settings; }
    const std::vector<RainDrop>& Drops() const { return _drops; }
    const std::vector<Point>& SplashPoints(int stage) const;
    EffectsContainer& Splashes() { return _splashes; }
    float Rate() const { return _rate; }
    float AudibleLevel() const { return _audibleLevel; }
    float ThunderDelay() const { return _thunderDelay; }
    bool ThunderPending() const { return _thunderPending; }
    float ThunderTimer() const { return _thunderTimer; }
    float ScrollPhase(int i) const { return _scroll[i]; }
    const SplinePath<float>& FlashCurve() const { return _flashCurve; }
    // The "Rain" and "RainNoise" effects Init starts; null before Init or after Release.
    ParticleEffect* RainEffect() const { return _rainEffect.Get(); }
    ParticleEffect* NoiseEffect() const { return _noiseEffect.Get(); }

    // What the screens that show the rain read and set (the menu's storm sets them directly).
    float _phase = 0.0f;
    float _intensity = 0.0f;
    bool _raining = false;
    bool _enabled = false;
    bool _paused = false;
    bool _forced = false;
    float _maxIntensity = 1.0f;
    // The lightning's clock, the wait for the next flash and the flash's length, in seconds.
    float _lightningTimer = 0.0f;
    float _nextLightning = 0.0f;
    float _flashDuration = 0.0f;
    bool _lightningActive = false;
    // The bolt a flash shows, with its lower-left corner at the bolt point (picked anew for each flash).
    RectangleTexture* _boltTexture = nullptr;
    FPoint _boltPoint;

private:
    void Cycle(float dt);
    void EndPeriod(float dt);
    void PickMaximum();
    void Splash(float dt);
    void Lightning(float dt);
    void ResetDrop(RainDrop& drop);
    void MoveDrop(RainDrop& drop, float dt);
    void DrawStreaks();
    // The streaks' texture remade finer from their picture and sampled texel by texel from then on.
    void MagnifyStreaks();
    void DrawDrops();
    void DrawRainEffects();
    // The stage whose splash points and thunder count: the preview's, the menu's or the player's.
    int SplashStage() const;
    int ThunderStage() const;

    std::vector<std::vector<Point>> _splashPoints;
    float _splashTimer = 0.0f;
    bool _drawnThisFrame = false;
    EffectsContainer _splashes;
    RainSettings _settings;
    RectangleTexture* _dropTexture = nullptr;
    std::vector<RainDrop> _drops;
    // Fast phases 0 and 1, then slow 0 and 1.
    float _scroll[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float _rate = 0.0f;
    float _thunderTimer = 0.0f;
    float _thunderDelay = 0.0f;
    bool _thunderPending = false;
    float _audibleLevel = 0.0f;
    bool _boltLookedUp = false;
    SplinePath<float> _flashCurve;
    Texture _streaks;
    // The streaks' picture as loaded (four bytes a texel) until MagnifyStreaks has made the finer texture.
    std::vector<std::uint8_t> _streakTexels;
    bool _streaksMagnified = false;
    QuadBuffer _dropBuffer;
    EffectsContainer _rainContainer;
    EffectsContainer _noiseContainer;
    EffectHandle _rainEffect;
    EffectHandle _noiseEffect;
    ThunderPlayer _playThunder;
};

// The one rain of the game. It is never destroyed: what it holds goes with Release.
PlaneRain& ThePlaneRain();

// The settings file's text read into settings (attributes it lacks keep their values); false when
// the text is no XML document with a root. The one entry point for a fuzz harness.
bool LoadRainSettingsFromText(const std::string& text, RainSettings& settings);
// "CountryRain.xml": the points of every "Point" of the first "Stage_" n element, for n 1..7;
// false when the text is no XML document with a root.
bool LoadSplashPointsFromText(const std::string& text, std::vector<std::vector<Point>>& stages);
