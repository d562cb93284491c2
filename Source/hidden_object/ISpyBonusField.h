#pragma once

#include <memory>
#include <string>
#include <vector>

#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/Geometry.h"
#include "core/Spline.h"
#include "hidden_object/BonusScript.h"
#include "hidden_object/ISpyFader.h"
#include "hidden_object/ISpyFieldControl.h"
#include "levels/ISpyEffects.h"
#include "levels/ISpyPanel.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/ISpyScoreCounter.h"
#include "state/ISpyConstants.h"
#include "ui/Widget.h"

class ISpyEffect;
class ISpyHintButton;
class ISpyItemCommon;
class ISpyItems;
class ISpyLayers;
class ISpyMenuButton;
class ISpyPictures;
class ISpyRegion;
class ISpyRegions;
class ISpyResourceManager;
class ISpyStat;
class TiXmlElement;

// The bonus level of a stage: the widget of the layer type "ISpyBonusField", named "GameField" in the layer
// "ISpyBonusField". First the player drags (or clicks, then clicks) each artefact of the stage's panel onto
// its place in the scene, a region whose reaction then plays; when all are placed the stage's crystal rises
// over the darkened scene and breaks, the god scroll unrolls, and the crystal's pieces appear in the scene
// to be found as on a hidden-object level. "ReleaseResources" frees the level: from then on until the next
// load the widget draws nothing and ignores the mouse (reported once per kind of event).
//
// Artefacts placed in an earlier visit show at once in the scene and ticked in the panel; a level entered with
// every artefact placed starts in the crystal phase. An artefact that no region of the level takes is
// reported once and skipped wherever the field would use its region.
class ISpyBonusField : public Widget {
public:
    enum GameState {
        STATE_INIT = 0,
        STATE_INTRO = 1,
        STATE_WELCOME = 2,
        STATE_PLAY = 3,
        STATE_SHOW_CRYSTAL = 4,
        STATE_ASSEMBLE_CRYSTAL = 5,
        STATE_LEVEL_COMPLETE = 6,
        STATE_STATISTICS = 7,
        STATE_DIE = 8,
    };
    enum TrainState {
        TRAIN_NO_MESSAGES_SHOWN = 0,
        TRAIN_HELLO = 1,
        TRAIN_ITEMS = 2,
        TRAIN_DRAG = 3,
        TRAIN_USE = 4,
        TRAIN_GOODLUCK = 5,
        TRAIN_ALL_MESSAGES_SHOWN = 6,
        TRAIN_HINT_EXISTS = 7,
    };
    enum HintState { HINT_NOSHOW = 0, HINT_FLIGHT = 1, HINT_REGION = 2, HINT_LANDING = 3 };
    // The hint's phases end this long after it started (the flight takes _hintFlightTime).
    static constexpr float HINT_LANDING_TIME = 4.5f;
    static constexpr float HINT_END_TIME = 5.0f;

    ISpyBonusField(const std::string& name, const TiXmlElement* elem);
    ~ISpyBonusField() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    void LoadLevel();
    void ReleaseResources();
    void AddScore(int points);
    void OnArtefactPlaced();
    void ShowCrystalPieces();
    bool CanPressMenu() const;
    void ResetHover();
    bool IsOnTopLayer() const;
    void StartPlay();
    void FinishTraining();
    bool StartHint();
    void ShowStatistics();

    int GetGameState() const { return _gameState; }
    int GetTrainState() const { return _trainState; }
    int GetHintState() const { return _hintState; }
    bool IsPaused() const { return _isPaused; }
    bool IsISpy() const { return _isISpy; }
    ISpyRegions* Regions() const { return _regions.get(); }
    ISpyItems* Items() const { return _items.get(); }
    ISpyLayers* Layers() const { return _layers.get(); }
    ISpyPictures* Pictures() const { return _pictures.get(); }
    ISpyArtefactsAssembled& Assembled() { return _assembledArtefacts; }
    ISpyArtefactsAssembling& Assembling() { return _assemblingArtefacts; }
    ISpyProcessesLayers& Processes() { return _processes; }
    ISpyEffects& Effects() { return _effects; }
    ISpyFader& Fader() { return _fader; }
    BonusScript& Scroll() { return *_scroll; }
    const ISpyHintButton& HintButton() const { return *_hintButton; }
    ISpyRegion* HintRegion() const { return _hintRegion; }
    const ISpyArtefactsAssembled::Slot& HintSlot() const { return _hintSlot; }
    bool HintExistsTimerOn() const { return _hintExistsTimerOn; }
    bool TutorialTimerOn() const { return _tutorialTimerOn; }
    float InactionTimeTutorial() const { return _inactionTimeTutorial; }

private:
    bool IsLoaded() const { return _items && _layers && _regions; }
    // The mouse on a released level: reported once per kind of event, then nothing.
    bool RefuseDead(const char* what);
    void BuildDrawOrder();
    void RestoreUsedArtefacts();
    void Resume();
    void PlacedByDrop();
    void PlayStateWork(float dt);
    void UpdateHint();
    void BlinkRandomArtefact(float dt);
    void UpdateDragTip(float dt);
    void OnTrainWindowKilled();
    void SkipTraining();
    void HandleKey(int key);
    void DevShortcut();
    void ReloadRegions();
    void ReloadLevel();
    void HandOffStatistics();
    void HideTrainWindow();
    std::shared_ptr<ISpyProcessesLayer> ProcessLayer(const std::string& name) const;
    void DrawProcesses(const std::string& layer);
    void DrawEffects(const std::string& name);

    ISpyConstants _constants;
    std::unique_ptr<ISpyResourceManager> _resourceManager;
    std::unique_ptr<ISpyPictures> _pictures;
    std::unique_ptr<ISpyItems> _items;
    std::unique_ptr<ISpyRegions> _regions;
    std::unique_ptr<ISpyLayers> _layers;
    std::vector<std::unique_ptr<ISpyEffect>> _effectObjects;
    ISpyPanel _panel;
    ISpyArtefactsAssembled _assembledArtefacts;
    ISpyEffects _effects;
    SplinePath<float> _hintPathX;
    SplinePath<float> _hintPathY;
    float _hintFlightTime = 2.0f;
    ISpyScoreCounter _scoreCounter;
    ISpyProcessesLayers _processes;
    std::unique_ptr<ISpyMenuButton> _menuButton;
    std::unique_ptr<ISpyHintButton> _hintButton;
    bool _isPaused = false;
    int _trainState = TRAIN_NO_MESSAGES_SHOWN;
    int _gameState = STATE_INIT;
    ISpyArtefactsAssembling _assemblingArtefacts;
    std::unique_ptr<ISpyItemCommon> _itemCommon;
    ISpyFader _fader;
    ISpyDebugText _debugText;
    FPoint _debugOffset;
    bool _isISpy = false;
    std::unique_ptr<BonusScript> _scroll;
    ISpyStat* _stat = nullptr;
    int _hintState = HINT_NOSHOW;
    ISpyArtefactsAssembled::Slot _hintSlot;
    ISpyRegion* _hintRegion = nullptr;
    float _hintStartTime = 0.0f;
    // The level's time as the statistics count it (also without a statistics record).
    float _levelTime = 0.0f;
    bool _hintExistsTimerOn = false;
    float _hintExistsTime = 0.0f;
    float _inactionTimeHint = 0.0f;
    float _blinkTime = 0.0f;
    float _blinkDelay = 0.0f;
    float _tutorialTime = 0.0f;
    bool _tutorialTimerOn = false;
    float _inactionTimeTutorial = 0.0f;
    float _delayAfterLastUse = 0.0f;
    std::string _levelFile;
    std::string _regionFile;
};
