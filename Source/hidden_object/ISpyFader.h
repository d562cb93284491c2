#pragma once

#include <memory>
#include <string>

class EffectsContainer;
class ISpyArtefactAssembling;
class ISpyConstants;
class ISpyEffects;
class ParticleEffect;

// The moment between the two phases of a bonus level: the screen darkens while the stage's crystal rises in
// the middle with rays, stars and a swelling glow; the crystal breaks apart and the screen lightens again. The
// level's "GameField" hears "Fader faded everything" once the break has played out and its dust settled (the
// pieces go into the scene), then "Fader finished" (the search begins). In a new player's first bonus level a
// tip opens before the end, and "Fader finished" waits until it is closed.
//
// A crystal the catalogue lacks is reported; the sequence then runs without a crystal, so the level never
// stalls waiting for a break that cannot come.
class ISpyFader {
public:
    enum State {
        STATE_HIDDEN = 0,
        STATE_APPEARING = 1,
        STATE_BREAKING = 2,
        STATE_LIGHTENING = 3,
        STATE_WAITING_TIP = 4,
    };
    static constexpr float APPEAR_TIME = 2.0f;
    static constexpr float BREAK_DARKENING_TIME = 3.0f;
    static constexpr float LIGHTENING_TIME = 0.5f;
    // Where the crystal's centre stands on the screen.
    static constexpr int CENTER_X = 520;
    static constexpr int CENTER_Y = 350;

    ISpyFader(ISpyEffects* effects, const ISpyConstants* constants);
    ISpyFader(const ISpyFader&) = delete;
    ISpyFader& operator=(const ISpyFader&) = delete;
    ~ISpyFader();

    // A new level with the stage's crystal; tutorial: show the tip before finishing.
    void Init(const std::string& artefactId, bool tutorial);
    // The crystal starts to rise after delay seconds.
    void Start(float delay);
    void Update(float dt);
    void Draw();
    // The tip window closed: true when the fader was waiting for it.
    bool OnTrainWindowKilled();
    void ReleaseResources();

    int GetState() const { return _state; }
    float GetClock() const { return _clock; }
    // How dark the screen is (0..1) at the present clock.
    float GetDarkness() const;
    // The glow's alpha over the rising crystal.
    float GetGlowAlpha() const;
    bool AreRaysStarted() const { return _raysStarted; }
    ISpyArtefactAssembling* GetCrystal() const { return _theCrystal.get(); }
    EffectsContainer& Rays() const { return *_rays; }
    EffectsContainer& Stars() const { return *_stars; }

private:
    void StartBreaking();
    bool IsDustSettled() const;
    // The crystal's centre in the effects' coordinates (the crystal stands at (0, 0)).
    void PlaceAtCrystalCentre(ParticleEffect* effect) const;

    float _appearTime = APPEAR_TIME;
    float _clock = 0.0f;
    const ISpyConstants* _constants;
    ISpyEffects* _effects;
    std::shared_ptr<ISpyArtefactAssembling> _theCrystal;
    int _state = STATE_HIDDEN;
    float _appearStart = 0.0f;
    float _breakStart = 0.0f;
    float _fadeStart = 0.0f;
    float _breakDarkeningTime = BREAK_DARKENING_TIME;
    float _lighteningTime = LIGHTENING_TIME;
    std::unique_ptr<EffectsContainer> _rays;
    std::unique_ptr<EffectsContainer> _stars;
    ParticleEffect* _raysEffect = nullptr;
    ParticleEffect* _starsEffect = nullptr;
    bool _tutorial = true;
    bool _raysStarted = false;
};
