#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Spline.h"
#include "core/Xml.h"
#include "fx/EffectsContainer.h"
#include "levels/CreditsScroll.h"
#include "map/FonLight.h"
#include "map/FonShore.h"
#include "map/FonSky.h"
#include "map/FonStone.h"
#include "map/FonToolTip.h"
#include "ui/HandButtonContainer.h"
#include "ui/Scroll.h"
#include "ui/Widget.h"

class ParticleEffect;
class RectangleTexture;
class Text;

namespace HiddenObject {

// How many stones of the Pantheon stand open on entering the altar screen. newArtefact: the screen is about to
// open the next stone itself, so that one is still closed (the stage after the seventh reads 1: the seventh
// stone is the one that opens then; in the second journey the first round replays it once more).
int AltarOpenStones(int cycle, int stage, int round, bool newArtefact);

// Where the falling element's picture comes from: a "#" identifier names a picture of the resource table; any
// other text is a file of the game folder, refused (empty) when it leads outside it. True when usable.
bool AltarFallPicturePath(const std::string& texFall, std::string& path);

// The element that falls from the sky into a stone's niche: it falls, hovers, flies into the niche and fades
// out there as the stone breaks open. Update answers what just happened (see Event).
class NewArtefactAnim {
public:
    enum State { Idle = 0, Falling = 1, Hovering = 2, Flying = 3, Fading = 4, Done = 5 };
    // None; the fall is over (the stone breaks); the flight starts; the element is in the niche (the splash);
    // the fade is over (the sequence ends); the picture was let go.
    enum Event { None = 0, Fell = 1, FlightStarted = 2, Arrived = 3, Faded = 4, Released = 5 };
    static constexpr float kDurations[4] = {1.5f, 2.5f, 1.5f, 1.5f};

    NewArtefactAnim() = default;
    ~NewArtefactAnim();
    NewArtefactAnim(const NewArtefactAnim&) = delete;
    NewArtefactAnim& operator=(const NewArtefactAnim&) = delete;

    // The stone's "texFall" picture (a picture that cannot be had leaves the element unseen: the sequence
    // still runs, so the stone still opens), its "ElementFullParam" place, size and turn, and its "Number".
    void Start(const FonStone& stone);
    int Update(float dt);
    void Draw();
    void Release();

    int GetState() const { return _state; }
    float Timer() const { return _timer; }
    int Number() const { return _number; }
    bool HasPicture() const { return _picture != nullptr; }
    bool HasSplash() const { return _splash != nullptr; }

private:
    RectangleTexture* _picture = nullptr;
    std::unique_ptr<RectangleTexture> _ownPicture;
    int _targetX = 0;
    int _targetY = 0;
    int _number = 0;
    EffectsContainer _effects;
    ParticleEffect* _splash = nullptr;
    float _startX = 0.0f;
    float _y = 600.0f;
    float _scale = 1.0f;
    float _rotation = 0.0f;
    SplinePath<float> _yPath;
    int _state = Idle;
    float _timer = 0.0f;
};

// The altar screen: the Pantheon with the stones of the stages won so far. "Init" opens as many stones as the
// player has won stages; "NewArtefact" plays the next stone's arrival (its element falls in, the stone breaks
// with a shake, a star lights and an energy flash runs to its symbol); after the seventh stone seven flashes
// race over the altar, the rays shine and the final credits roll until skipped. The altar level holds one by
// value as its background and lights the symbols one after the other when it is won (StartFinishing).
//
// It reads the main menu's scene section ("MainMenuFon") of "MenuEffect.xml": seven stones and seven rays are
// needed; with others the screen reports it and draws what it has.
class PrepareAltarEffects : public Widget {
public:
    static constexpr int kStones = 7;

    // menuEffectFile: the file of the scene's section (the game's "MenuEffect.xml" unless given).
    explicit PrepareAltarEffects(const std::string& name, const std::string& menuEffectFile = "");
    PrepareAltarEffects(const std::string& name, const Xml::TiXmlElement* element);
    ~PrepareAltarEffects() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // For the altar level.
    void DrawPantheonBack();
    void DrawStones();
    void DrawClosedStone(int i);
    void ResetRaySpeed();
    void StartFinishing();
    void ShowStoneDust(const std::string& name);

    // What tests and the shots look at.
    int OpenStones() const { return _openStones; }
    bool IsInitialized() const { return !_notInitialized; }
    bool IsNewArtefactRunning() const { return _newArtefactRunning; }
    bool IsCreditsActive() const { return _creditsActive; }
    bool IsSkipRequested() const { return _skipRequested; }
    float CreditsFade() const { return _creditsFade; }
    float FlashVolume() const { return _flashVolume; }
    float TrembleProgress() const { return _trembleProgress; }
    int KeyFlashIndex() const { return _keyFlashIndex; }
    float HintDelay() const { return _hintDelay; }
    bool ArrowShown() const { return _arrowShown; }
    bool IsFinishing() const { return _startFinishingFlag; }
    const NewArtefactAnim& Animation() const { return _newArtefact; }
    const std::vector<FonStone>& Stones() const { return _stone; }
    const std::vector<FonRay>& Rays() const { return _raysAltar; }
    const std::vector<FonLightMask>& LightMasks() const { return _lightMasks; }
    size_t EnergyFlashCount() const { return _energyFlashes.size(); }
    size_t EffectCount() const { return _effects.Count(); }
    const CreditsScroll& Credits() const { return _credits; }
    const Scroll& ParchmentScroll() const { return _scroll; }
    HandButtonContainer& Buttons() { return _buttons; }
    HandButtonContainer& SkipButtons() { return _skipButtons; }

private:
    // One stone's symbol lighting up in the finishing effect of the altar level, with its ray.
    struct StoneSymbol {
        FonStone* stone = nullptr;
        FonRay* ray = nullptr;
        float timer = 0.0f;
        bool _isFinishEffectStarted = false;
        int _number = -1;
        bool rayStarted = false;
        bool rayHidden = false;
        void StartFinishEffect();
        void Draw();
    };

    void LoadMenuEffect();
    void CreateStoneSymbols();
    void Init();
    void StartNewArtefact();
    void HoldScrollOn(const FonStone& stone);
    void DeveloperKey(int code);
    void SortOpenStones();
    void AddStar(int stoneIndex, ParticleEffect* effect);
    void AddEnergyFlash(int keyIndex, int number, float x, float y);
    void UpdateCredits(float dt);
    void UpdateFinishing(float dt);
    void UpdateEnergyTimers(float dt);
    void UpdateNewArtefact(float dt);
    void UpdateHint(float dt);
    void UpdateShakeAndFlashes(float dt);
    void DrawFrame();
    void DrawArrow();
    static float NewEnergyTimer();

    std::string _menuEffectFile;
    CreditsScroll _credits;
    bool _creditsActive = false;
    bool _skipRequested = false;
    float _flashVolume = 1.0f;
    float _creditsFade = 0.0f;
    RectangleTexture* _background = nullptr;
    RectangleTexture* _column = nullptr;
    RectangleTexture* _pedestal1 = nullptr;
    RectangleTexture* _cloudPedestal = nullptr;
    RectangleTexture* _pedestal2 = nullptr;
    RectangleTexture* _plants = nullptr;
    RectangleTexture* _rayTex = nullptr;
    RectangleTexture* _shade = nullptr;
    RectangleTexture* _menuLeft = nullptr;
    RectangleTexture* _menuRight = nullptr;
    RectangleTexture* _menuTop = nullptr;
    RectangleTexture* _menuBottom = nullptr;
    RectangleTexture* _caption = nullptr;
    float _hintDelay = 0.0f;
    float _clock = 0.0f;
    EffectsContainer _effects;
    ParticleEffect* _underMouseEffect = nullptr;
    std::vector<FonStone> _stone;
    std::vector<FonBlind> _blinds;
    std::vector<FonLightMask> _lightMasks;
    std::vector<FonCloud> _clouds;
    std::vector<FonKeyStone> _keyStones;
    std::vector<float> _energyTimers;
    Scroll _scroll;
    Text* _altarText = nullptr;
    RectangleTexture* _amuletTex = nullptr;
    int _openStones = 0;
    int _keyFlashIndex = kStones;
    bool _notInitialized = true;
    bool _newArtefactRunning = false;
    bool _scrollKept = false;
    SplinePath<float> _trembleX;
    SplinePath<float> _trembleY;
    float _trembleProgress = 0.0f;
    float _keyFlashStart = 0.0f;
    HandButtonContainer _buttons;
    HandButtonContainer _skipButtons;
    std::vector<std::unique_ptr<FonToolTip>> _toolTips;
    NewArtefactAnim _newArtefact;
    std::vector<FonRay> _raysAltar;
    std::list<std::unique_ptr<FonEnergyFlash>> _energyFlashes;
    std::map<int, int> _numberByIndex;
    std::map<int, int> _indexByNumber;
    std::list<std::shared_ptr<StoneSymbol>> _symbols;
    bool _startFinishingFlag = false;
    RectangleTexture* _arrowTex = nullptr;
    float _arrowAngle = 0.0f;
    Point _arrowPos;
    bool _arrowShown = false;
};

}  // namespace HiddenObject
