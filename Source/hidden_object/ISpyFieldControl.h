#pragma once

#include <memory>
#include <string>
#include <vector>

#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/Geometry.h"
#include "hidden_object/ISpyLevelFile.h"
#include "levels/ISpyEffects.h"
#include "levels/ISpyPanel.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/ISpyScoreCounter.h"
#include "state/ISpyConstants.h"
#include "ui/Widget.h"

class ISpyHintButton;
class ISpyItemCommon;
class ISpyMenuButton;
class ISpyStat;
class TiXmlElement;

// The developer's read-out of the mouse position (option "dev").
struct ISpyDebugText {
    int x = 50;
    int y = 550;
    std::string font = "ScoreBig";
    bool enabled = false;

    void Draw() const;
};

// The developer's arrow keys shift the scene by a unit (Home puts it back); false for any other key.
bool MoveDebugOffset(int key, FPoint& offset);

// The hidden-object level: the widget of the layer type "ISpyFieldControl", named "GameField" in the layer
// "ISpyFieldControl" (the items, the tutorial windows and the statistics find it there). "InitLevel" loads
// the level the game state names: its pictures, items and scene effects, the four artefacts of the
// assembling row and the stage's panel. The player clicks pieces in the scene; each found piece scores (more
// for clicks in a row), flies into its artefact, and when all four artefacts have flown into the panel the
// level is complete and "ShowStatistics" is queued for the screen's script. The first level of a new player
// runs the tutorial windows. "ReleaseResources" frees the level: from then on until the next load, drawing,
// updates and the mouse do nothing (a mouse event is reported once). A level whose file, picture list or
// artefact ids are unusable is reported and refused: the widget stays released.
class ISpyFieldControl : public Widget {
public:
    enum GameState {
        STATE_INIT = 0,
        STATE_INTRO = 1,
        STATE_WELCOME = 2,
        STATE_PLAY = 3,
        STATE_LEVEL_COMPLETE = 4,
        STATE_STATISTICS = 5,
        STATE_DIE = 6,
    };
    struct TrainState {
        enum {
            TRAIN_NO_MESSAGES_SHOWN = 0,
            TRAIN_HELLO = 1,
            TRAIN_SHOW_ARTEFACTS = 2,
            TRAIN_FIND_PIECE = 3,
            TRAIN_ALL_MESSAGES_SHOWN = 5,
            TRAIN_HINT_EXISTS = 6,
            TRAIN_HINT_DELAY = 7,
        };
        int state = TRAIN_NO_MESSAGES_SHOWN;
    };
    ISpyFieldControl(const std::string& name, const TiXmlElement* elem);
    ~ISpyFieldControl() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    void LoadLevel();
    void ReleaseResources();
    void AddScore(int points);
    bool CanPressMenu() const;
    void ResetHover();
    void StartPlay();
    void FinishTraining();
    void ShowStatistics();

    int GetGameState() const { return _gameState; }
    int GetTrainState() const { return _trainState.state; }
    bool IsPaused() const { return _isPaused; }
    ISpyItems* Items() const { return _level.items.get(); }
    ISpyLayers* Layers() const { return _level.layers.get(); }
    ISpyPictures* Pictures() const { return _level.pictures.get(); }
    ISpyArtefactsAssembling& Assembling() { return _assemblingArtefacts; }
    ISpyArtefactsAssembled& Assembled() { return _assembledArtefacts; }
    ISpyProcessesLayers& Processes() { return _processes; }
    const ISpyScoreCounter& ScoreCounter() const { return _scoreCounter; }
    const ISpyHintButton& HintButton() const { return *_hintButton; }
    int InactiveHintPresses() const { return _inactiveHintPresses; }
    bool HintExistsTimerOn() const { return _hintExistsTimerOn; }
    bool TutorialTimerOn() const { return _tutorialTimerOn; }

private:
    // A found piece at p: score with its pop-up, the sample, the inaction clocks.
    void ScoreFoundPiece(const Point& p);
    // The mouse after release: reported once, then nothing.
    bool RefuseDead(const char* what);
    void HandleKey(int key);
    void DevReload(bool nextStage);
    void StartArtefactPresentation();
    void EndArtefactPresentation();
    void PlayStateWork(float dt);
    void UpdateTutorialClocks(float dt);
    // Steps 5 to 7 of the statistics hand-off: the panel told, the script asked.
    void HandOffStatistics();
    std::shared_ptr<ISpyProcessesLayer> ProcessLayer(const std::string& name) const;
    void DrawProcesses(const std::string& layer);
    void DrawEffects(const std::string& name);
    bool HintButtonLive() const;

    ISpyConstants _constants;
    ISpyEffects _effects;
    ISpyLevel _level;
    ISpyPanel _panel;
    ISpyArtefactsAssembling _assemblingArtefacts;
    ISpyArtefactsAssembled _assembledArtefacts;
    std::unique_ptr<ISpyItemCommon> _itemCommon;
    std::unique_ptr<ISpyMenuButton> _menuButton;
    std::unique_ptr<ISpyHintButton> _hintButton;
    bool _isPaused = false;
    ISpyProcessesLayers _processes;
    ISpyScoreCounter _scoreCounter;
    TrainState _trainState;
    int _gameState = STATE_INIT;
    ISpyDebugText _debugText;
    FPoint _debugOffset;
    bool _debugDraw = false;
    ISpyStat* _stat = nullptr;
    bool _hintExistsTimerOn = false;
    float _hintExistsTime = 0.0f;
    int _inactiveHintPresses = 0;
    float _inactionTimeHint = 0.0f;
    float _tutorialTime = 0.0f;
    bool _tutorialTimerOn = false;
    float _inactionTimeTutorial = 0.0f;
    float _randomEffectTime = 0.0f;
    float _randomEffectDelay = 0.0f;
    int _randomEffectIndex = 0;
};
