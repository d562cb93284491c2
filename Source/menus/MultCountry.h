#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fx/EffectsContainer.h"
#include "fx/MoviePlayerControl.h"
#include "menus/MultCountryData.h"
#include "ui/HandButtonContainer.h"
#include "ui/Widget.h"

class ISpyArtefactAssembling;
class ISpyConstants;
class ISpyEffects;
class Layer;
class ParticleEffect;
class RectangleTexture;
class TiXmlElement;

// The cut-scene screen: plays a country's cut-scene when its stage opens (scenes with captions and music, or
// one video, then the country's roll unrolls and its crystal lights up), plays the game's intro (the camera
// over the menu's sea, the map and the altar) and shows the history screen, where the player replays the
// cut-scenes of the countries already reached. The scripts drive it with "InitMult" and "InitHistory" and
// follow what it queues ("EndMult", "EndIntroMult", "GoToPoseidon", ...). It reads section "MultCountry" of
// "MenuEffect.xml" at construction and on the developer key, and "Mult" when the intro starts.
//
// What the file lacks is told at load and left out: a stage without its laying ends its cut-scene at once, a
// laying with fewer scenes ends after the last it has, an intro without its seven time keys, or whose layers are
// not loaded, ends early.
class MultCountry : public Widget {
public:
    MultCountry(const std::string& name, const TiXmlElement* element);
    ~MultCountry() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    // Outside the frame's window, the panel hides whatever the intro flies over (not while it zooms away).
    bool HidesOutside(Rect& window) const override;
    // The window cut in the panel picture: its only pixels that are not opaque (game units, y up).
    static const Rect kPanelWindow;
    // What shows of the layers under the screen while the frame is drawn over the panel's window: the frame's
    // moulding is opaque 15 texels in from its edges, 8 further than the window's edge (a pixel kept aside).
    static const Rect kSceneWindow;
    void Reset() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    void LoadScenes();
    void InitIntro();

    // What tests, the shots and the benchmark read.
    const std::vector<Menus::Laying>& Layings() const { return _layings; }
    std::vector<Menus::Laying>& Layings() { return _layings; }
    int CurrentLay() const { return _currentLay; }
    int ShownLay() const { return _shownLay; }
    int Phase() const { return _phase; }
    int PictureMode() const { return _pictureMode; }
    int SceneNumber() const { return _sceneNumber; }
    float Fade() const { return _fade; }
    float RollTime() const { return _rollTime; }
    float MoveTime() const { return _moveTime; }
    float MoveInTime() const { return _moveInTime; }
    float LayTime() const { return _layTime; }
    float IntroAlpha() const { return _introAlpha; }
    bool IsHistory() const { return _isHistory; }
    bool IsIntro() const { return _isIntro; }
    bool IntroDone() const { return _introDone; }
    bool IsVideo() const { return _isVideo; }
    int IntroStep() const { return _introStep; }
    float IntroClock() const { return _introClock; }
    int IntroKey() const { return _introKey; }
    float TimerIntro() const { return _timerIntro; }
    const Menus::MultIntroData& Intro() const { return _intro; }
    const Layer* CurrentLayer() const { return _currentLayer; }
    const ISpyArtefactAssembling* Crystal() const { return _crystal.get(); }
    MoviePlayerControl& Player() { return _moviePlayer; }

private:
    // Common steps of the phases.
    Menus::Laying* Lay(int index);
    void StartScene(int lay);
    void StopSceneSounds(int lay);
    void StopMovie();
    void DropCrystal();
    void MakeCrystal(int lay);
    void PlayLaying(int lay);
    void StartRoll();
    // The laying has no scene of that number: the cut-scene goes on to its roll.
    bool HasScene(int lay, int sceneIndex);
    void LoadSceneMovie(int lay);

    void InitHistory();
    void InitMult();
    void ReleaseResources();
    void EndIntro();
    void SkipScene();
    void KeyPress(const std::string& code);
    void StepPhase(float dt);
    void EndPictureFade(float dt);
    void UpdateIntro(float dt);
    void IntroStepAction(float dt);
    void IntroTimeline(float dt);
    void SendTo(Layer* layer, const std::string& widget, const std::string& word);
    Layer* FindLayer(const std::string& name);
    // The intro cannot go on (too few keys, a layer missing): told once, and it ends.
    void AbandonIntro(const std::string& why, bool report);
    float IntroKeyAt(int n) const;
    void MouseUpHistory(const Point& p);

    // Drawing (MultCountryDraw.cpp).
    void DrawBlackQuad(float alpha) const;
    void DrawRoll(int yOff);
    void DrawCrystal(int yOff);
    void DrawHistory();
    void DrawFrame();
    void DrawDeveloperOverlay() const;
    void DrawTileWithShade(Menus::Laying& laying, float glow);

    std::vector<Menus::Laying> _layings;
    int _currentLay = -1;
    int _shownLay = 0;
    bool _isHistory = false;
    bool _isIntro = false;
    bool _introDone = false;
    bool _isVideo = false;
    int _phase = 0;
    int _pictureMode = 0;
    int _sceneNumber = 1;
    float _fade = 0.0f;
    float _moveInTime = 0.0f;
    bool _halfDone = false;
    bool _blackRect = false;
    float _rollTime = 0.0f;
    float _moveTime = 0.0f;
    float _crystalTime = 0.0f;
    float _layTime = 0.0f;
    float _introAlpha = 1.0f;
    bool _blink = false;
    float _blinkTime = 0.0f;
    int _introStep = 0;
    float _introClock = 0.0f;
    int _introKey = 1;
    float _timerIntro = 0.0f;
    bool _stepStarted = false;
    Layer* _currentLayer = nullptr;
    Menus::MultIntroData _intro;

    HandButtonContainer _buttons;
    HandButtonContainer _skipButtons;
    MoviePlayerControl _moviePlayer;
    std::unique_ptr<ISpyConstants> _constants;
    std::unique_ptr<ISpyEffects> _effects;
    std::unique_ptr<ISpyArtefactAssembling> _crystal;
    EffectsContainer _raysEffects;
    EffectsContainer _starsEffects;
    ParticleEffect* _rays = nullptr;
    ParticleEffect* _stars = nullptr;
    std::vector<RectangleTexture*> _rollTextures;

    RectangleTexture* _historyBackground = nullptr;
    RectangleTexture* _background = nullptr;
    RectangleTexture* _marker = nullptr;
    RectangleTexture* _centerShade = nullptr;
    RectangleTexture* _noMultMap = nullptr;
    RectangleTexture* _frame = nullptr;
    RectangleTexture* _rod = nullptr;
    RectangleTexture* _titleMask = nullptr;
};
