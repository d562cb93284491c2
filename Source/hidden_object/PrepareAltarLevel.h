#pragma once

#include <memory>
#include <string>
#include <vector>

#include "artefacts/ISpyArtefactsAssembled.h"
#include "core/Geometry.h"
#include "core/Xml.h"
#include "fx/EffectsContainer.h"
#include "hidden_object/AltarCeremony.h"
#include "hidden_object/PrepareAltarLevelPanel.h"
#include "levels/ISpyEffects.h"
#include "levels/ISpyProcessesLayers.h"
#include "state/ISpyConstants.h"
#include "ui/Widget.h"

class ISpyItemCommon;
class ISpyItems;
class ISpyLayers;
class ISpyPictures;
class ISpyRegions;
class ISpyResourceManager;
class ISpyStat;
class TiXmlElement;

// The altar level: the widget of the layer type "PrepareAltarLevel", named "GameField". The player drags the
// stage's artefacts from the side panel onto their places on the altar scene ("Levels\PrepareAltar.xml" with
// its region file); each placement plays its place's reaction and shakes the scene. With every artefact
// placed the amulet flies in, eight flashes charge its sectors, and the closing tutorial window ends the level:
// the statistics line is written and "KillMe" queued, once.
//
// A first visit slides the frames in and walks the player through the tutorial windows; a returning player
// (artefacts already placed) plays at once. "ReleaseResources" frees the level: from then on nothing of it is
// updated or drawn and the mouse is ignored, and a level only released is never reported as finished.
// Amulet data short of eight sectors or flash paths is reported at load; the level then closes without the
// ceremony's flight. "StartMult", "StopBlick" and "EndMult" drive the seal presses of "MenuEffect.xml".
class PrepareAltarLevel : public Widget {
public:
    enum GameState { STATE_FIRST = 0, STATE_INTRO = 1, STATE_PLAY = 2, STATE_LEVEL_COMPLETE = 3, STATE_DIE = 5 };
    enum TrainState { TRAIN_NONE = 0, TRAIN_HELLO = 1, TRAIN_ITEMS = 2, TRAIN_SLOTS = 3, TRAIN_DRAG = 5,
                      TRAIN_USE = 6, TRAIN_DONE = 7 };
    static const char* const kLevelFile;
    static const char* const kActionsFile;

    PrepareAltarLevel(const std::string& name, const TiXmlElement* elem);
    ~PrepareAltarLevel() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    void LoadLevel();
    void ReleaseLevel();
    bool IsInputAllowed() const;

    int GetGameState() const { return _gameState; }
    int GetTrainState() const { return _trainState; }
    bool IsPaused() const { return _isPaused; }
    bool IsLoaded() const { return _regions && _layers && _items; }
    bool IsFinished() const { return _finished; }
    ISpyRegions* Regions() const { return _regions.get(); }
    ISpyArtefactsAssembled& Assembled() { return _assembled; }
    const HiddenObject::AltarFrameSlide& Slide() const { return _level.slide; }
    const HiddenObject::AltarShake& Shake() const { return _level.shake; }
    HiddenObject::AltarAmulet& Amulet() { return _amulet; }
    HiddenObject::AltarCharge& Charge() { return _charge; }
    HiddenObject::AltarSealSequence& Seal() { return _seal; }
    EffectsContainer& Fires() { return _fires; }
    EffectsContainer& Imprints() { return _imprints; }
    bool IsCeremonyAllowed() const { return _ceremonyAllowed; }
    bool IsTutorialTimerOn() const { return _level.tutorialTimerOn; }
    float InactionTimeTutorial() const { return _level.inactionTimeTutorial; }

private:
    // What one visit of the level changes; a load starts it afresh.
    struct LevelState {
        HiddenObject::AltarFrameSlide slide;
        HiddenObject::AltarShake shake;
        bool amuletStarted = false;
        float completionClock = 0.0f;
        float hintClock = 0.0f;
        float tutorialClock = 0.0f;
        bool tutorialTimerOn = false;
        float inactionTimeTutorial = 0.0f;
        float blinkClock = 0.0f;
        float blinkDelay = 0.0f;
        float shineClock = 0.0f;
        float shineDelay = 0.0f;
        bool musicStarted = false;
    };

    bool RefuseReleased(const char* what);
    void BuildDrawList();
    void RestoreUsedArtefacts();
    void PlaceCaptured();
    void CountHit();
    void StopHintTimers();
    void PlayUpdate(float dt);
    void TutorialHints(float dt);
    void OnTrainWindowKilled();
    void FinishLevel();
    void HandleKey(int key);
    void ReadPresses();
    void MakeFires();
    void StartFire(size_t index);
    void HideTrainWindow();
    void UpdateFlashes(float dt);
    void DrawScene();
    void DrawSeal();
    void DrawAmulet();
    void DrawFlashes();

    ISpyConstants _constants;
    Xml::TiXmlDocument _itemSettings;  // the default item settings, when the element has none
    std::unique_ptr<ISpyResourceManager> _resourceManager;
    std::unique_ptr<ISpyPictures> _pictures;
    std::unique_ptr<ISpyItems> _items;
    std::unique_ptr<ISpyRegions> _regions;
    std::unique_ptr<ISpyLayers> _layers;
    std::unique_ptr<ISpyItemCommon> _itemCommon;
    PrepareAltarLevelPanel _panel;
    ISpyArtefactsAssembled _assembled;
    ISpyProcessesLayers _processes;
    ISpyEffects _effects;
    bool _isPaused = false;
    int _trainState = TRAIN_NONE;
    int _gameState = STATE_DIE;
    LevelState _level;
    HiddenObject::AltarAmulet _amulet;
    HiddenObject::AltarCharge _charge;
    HiddenObject::AltarSealSequence _seal;
    EffectsContainer _imprints;
    EffectsContainer _fires;
    EffectsContainer _amuletGlow;
    bool _ceremonyAllowed = false;
    bool _finished = false;
    // Set only when the closing window ends the level: a release through the menu is no finish.
    bool _completed = false;
    ISpyStat* _stat = nullptr;
    float _inactionTimeHint = 0.0f;
    float _delayAfterLastUse = 0.0f;
};
