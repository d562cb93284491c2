#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EventScheduler.h"
#include "core/Geometry.h"
#include "fx/EffectsContainer.h"
#include "state/ISpyConstants.h"
#include "match3/BonusSlot.h"
#include "match3/FieldGrid.h"
#include "match3/FieldPanels.h"
#include "match3/GameEffect.h"
#include "match3/LevelData.h"
#include "render/QuadBuffer.h"
#include "ui/Widget.h"

class AnimatedLetterText;
class Artefact;
struct ArtefactPanelSections;
class HandButtonContainer;
class ISpyArtefactsAssembled;
class ISpyArtefactsAssembling;
class ISpyEffects;
struct LevelExp;
class RectangleTexture;
class ToolTip;
class Text;
class TutorialWindow;
class TiXmlElement;
class Widget;

// The match-3 level: the widget of the layer type "GameField". It owns the grid, loads a level of
// "levelnew.xml" (or the player's saved field), runs it frame by frame, takes the player's swaps, matches,
// scores, lets chips fall and refill, reshuffles a dead field, ends the level when the clock runs out, and
// draws it all. It reports to the scripts by queued messages and keeps the active player's record.
//
// Only one field runs a level at a time: the one that last started a level is the active field. Each level
// it starts (or releases) has a new generation; the delayed steps a level schedules carry the generation and
// do nothing once the level they belong to is gone, and so does anything an effect asks of a field that no
// longer runs its level (FieldRef).
class Match3 : public Widget {
public:
    // The floor's registration: the layer type "GameField". Scripts talk to the field through the
    // widget's messages, so the floor binds nothing to Lua.
    static void RegisterTypes();

    Match3(const std::string& name, const TiXmlElement* elem);
    ~Match3() override;

    bool MouseDown(const Point& p) override;
    void MouseDoubleClick(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Reset() override {}
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // "LoadFailure": the text id of why the last "LoadLevel" found no level to play, "" when it did.
    Message QueryState(const Message& message) override;

    // The field that runs the current level, or null.
    static Match3* Active() { return _active; }
    std::uint32_t Generation() const { return _generation; }
    bool HasLevel() const { return _levelLoaded; }
    const std::string& LoadFailure() const { return _loadFailure; }

    // --- Level flow.
    void StartLevel();
    void ShowLevelStart();
    void ReleaseResources();
    void LoadLevel();
    void SaveGame();
    // 0 won, 1 lost.
    void FinishLevel(int result);

    // --- Play.
    bool TrySwap(int x1, int y1, int x2, int y2);
    bool WouldMatch(int x1, int y1, int x2, int y2) const { return _grid.WouldMatch(x1, y1, x2, y2); }
    void Deselect();
    bool FindMatches();
    void AddScore(int points);
    // One hit on a chip (a match, a bonus, the sun): true when the chip leaves its square.
    bool HitLock(Chip* chip, bool toSun, float delay, bool delayedLock, float targetX, float targetY);
    void Collapse();
    void FindHint();
    void CheckNoMoves();
    void Reshuffle();
    void RefillEmptySquares();
    // The request joins the tutorial queue when its tutorial is not yet done for the player.
    void RequestTutorial(const std::string& name, const FPoint& point, int placement);

    // --- Bonuses (Match3Bonus.cpp). Kinds 0 Flash, 1 Bomb, 2 Swap, 3 TimeBonus.
    bool ApplyBonus(int kind, int x, int y);
    bool IsCurrentBonusApplicable(int x, int y) const;
    void BonusAim(const Point& p);
    void HighlightBonusArea(int x, int y);
    void ClearBonusHighlight();
    void CancelBonus();
    void ShowBonusHint(const std::string& text);
    void HideBonusHint();
    // Bonus chips and pieces at the bottom of the columns are collected, debris thrown off.
    bool CollectBottomChips();
    void CollectChip(Chip& chip);
    void LoosenAboveHoles();
    void RequestTakeTutorial(int chipType);
    // A collected bonus reached its slot (the bonus mover's end).
    void BonusArrived(int kind);
    // The time bonus's seconds reach the clock (up to the level's time) and the clock runs again.
    void TimeBonusArrived(float seconds);
    // The running lightnings of a Flash: the last one to end sends "FlashFinish".
    void FlashStarted() { ++_runningFlashes; }
    void FlashEnded();
    int RunningFlashes() const { return _runningFlashes; }
    // The player takes the bonus of a slot, or drops it.
    void TakeBonus(int kind);
    void DropBonus(bool withSound);
    BonusSlot& Slot(int kind) { return _slots[kind < 0 ? 0 : kind > 3 ? 3 : kind]; }
    int SelectedBonus() const { return _selectedBonus; }
    const Point& BonusTarget() const { return _bonusTarget; }
    const Point& SwapFirst() const { return _swapFirst; }
    bool IsBonusUsed() const { return _bonusUsed; }
    const BonusHint& CurrentBonusHint() const { return _bonusHint; }
    // The window the hint is drawn in (null until a hint was first drawn).
    const ToolTip* BonusHintWindow() const { return _bonusHintWindow.get(); }
    // The taken bonus's icon: it grows in from its slot towards the pointer and shrinks as it goes.
    float BonusDragAlpha() const { return _bonusDragAlpha; }
    const FPoint& BonusDragPoint() const { return _bonusDragPoint; }
    float BonusDragScale() const { return 1.0f - 0.4f * _bonusDragAlpha; }
    // The icon by the pointer: the kind of bonus it shows (-1 none), its opacity 0..255 and its point.
    int CursorIcon() const { return _cursorIcon; }
    float CursorIconAlpha() const { return _cursorIconAlpha; }
    const FPoint& CursorIconPoint() const { return _cursorIconPoint; }

    // --- The sun (Match3Sun.cpp).
    void SunStart();
    void SunHitSquare(int i, int j);
    bool IsSunReady() const { return _sunReady; }
    bool IsSunBurning() const { return _sunBurning; }
    bool IsSunPressed() const { return _sunPressed; }
    // The burner's start and end, as the killer sun reports them.
    void SunBurnStarted();
    void SunBurnEnded();
    AccelValue& SunMeter() { return _sunMeter; }
    const std::string& SunToolTipText() const { return _sunToolTipText; }
    const ToolTip* SunToolTip() const { return _sunToolTip.get(); }
    // The sun tool-tip's text follows the meter's target.
    void SetSunToolTipText();
    static bool IsOnSun(const Point& p);

    // --- Artefact pieces and the level's end (Match3LevelEnd.cpp).
    void PieceArrived();
    void CheckAllPieces();
    void FlashArtefactPieces();
    void ShowLevelCompleteText(const std::string& text);
    void ShowStatistics();
    const std::deque<int>& PiecesInFlight() const { return _piecesInFlight; }
    int PieceTotal() const { return _pieceCount; }
    bool ArePiecesHighlighted() const { return _piecesHighlighted; }

    // --- The level's artefact (Match3Artefact.cpp): its catalogue entry (null when the catalogue lacks it),
    // where its picture's origin stands (game space; the artefact's centre lies on "AssemblingCenterPos"),
    // the picture's size, the panel it is assembled in and the stage's panel it flies to.
    Artefact* LevelArtefact() const { return _artefact; }
    const std::string& ArtefactId() const { return _artefactId; }
    const Point& ArtefactOrigin() const { return _artefactOrigin; }
    Point ArtefactPictureSize() const;
    ISpyArtefactsAssembling* AssemblingPanel() const { return _assembling.get(); }
    ISpyArtefactsAssembled* AssembledPanel() const { return _assembled.get(); }
    // The named effect containers of the level's artefact ("FlyAssembled", "Assembled", ...).
    ISpyEffects& NamedEffects() { return *_namedEffects; }
    // The glow of piece n lying on the field (2 at rest; a flash pulses it); null outside the pieces.
    float* PieceLight(int piece) {
        return piece >= 0 && piece < Field::MAX_ARTEFACT_NUM ? &_pieceLight[piece] : nullptr;
    }
    // The artefact picture: the collected pieces in place, or the whole artefact shaking while it gathers.
    void DrawArtefactPicture(bool withBackground);
    // One tile of the developer editor's palette; the squares texture is bound by the caller.
    struct PaletteTile {
        int x = 0, y = 0;
        bool selected = false;
        float u = 0.0f, v = 0.0f;
        int brush = -1;
    };
    void DrawEditorPalette(const PaletteTile& tile);
    const std::vector<PaletteTile>& EditorPalette() const { return _editorPalette; }

    // --- Tutorials (Match3Tutorials.cpp).
    TutorialWindow* Tutorial() { return _tutorialWindow.get(); }
    float TutorialDelay() const { return _tutorialDelay; }
    float HintTime() const { return _hintTime; }

    // --- Drawing tables, built when a level is loaded.
    void BuildCellTextureTable(int columns, int rows);
    void BuildFieldFrame();
    void PrepareTitlePanel(const std::string& countryName);
    void StartLevelEffects();

    // --- What tests, tools and effects read.
    FieldGrid& Grid() { return _grid; }
    const FieldGrid& Grid() const { return _grid; }
    EffectList& FieldEffects() { return _fieldEffects; }
    EffectList& ScreenEffects() { return _screenEffects; }
    EffectsContainer& FieldParticles() { return _fieldParticles; }
    const std::string& LevelName() const { return _level.name; }
    float LevelTime() const { return _levelTime; }
    float RemainingTime() const { return _time.Target(); }
    AccelValue& TimeDisplay() { return _time; }
    AccelValue& ScoreDisplay(int k) { return _scoreShown[k == 0 ? 0 : 1]; }
    int Chain() const { return _chain; }
    int MovesMade() const { return _movesMade; }
    bool IsBusy() const { return _fieldBusy; }
    bool IsTimerRunning() const { return _timerRunning; }
    bool IsLevelOver() const { return _levelOver; }
    bool IsLevelEnded() const { return _levelEndSequence; }
    bool IsRefillPending() const { return _refillPending; }
    bool IsCollapsePending() const { return _collapsePending; }
    bool IsRestoredLevel() const { return _restoredLevel; }
    bool IsHintShown() const { return _hintShown; }
    const Point& HintFirst() const { return _hintFirst; }
    const Point& HintSecond() const { return _hintSecond; }
    float AppearOffset() const { return _appearOffset; }
    float VerticalOffset() const { return _verticalOffset; }
    // The level's "Round N" title; shown from a new level's start until its letters have glowed out.
    const AnimatedLetterText* LetterTitle() const { return _letterTitle.get(); }
    bool IsTitleRunning() const { return _titleRunning; }
    float GlobalAlpha() const { return _globalAlphaFactor; }
    float& FieldFade() { return _fieldFade; }
    int Stage() const { return _stage; }
    int AppearanceMode() const { return _appearanceMode; }
    float SunIncrement(int n) const { return _sunIncrements[n < 0 ? 0 : n > 15 ? 15 : n]; }
    float SunFill() const { return _sunMeter.Target(); }
    int CollectedPieces() const { return _collectedPieces; }
    const std::deque<std::pair<std::string, FPoint>>& TutorialQueue() const { return _tutorialQueue; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    // --- What the game effects and the bonus rules change.
    FieldPanels& Panels() { return _fieldPanels; }
    EffectsContainer& ScreenParticles() { return _widgetParticles; }
    const ChipPictures* Pictures() const { return _pictures.get(); }
    // Pictures other than the resource files' (a field that draws to a test's liking); before a level loads.
    void SetChipPictures(std::unique_ptr<ChipPictures> pictures) {
        _pictures = std::move(pictures);
        _grid.Context().pictures = _pictures.get();
    }
    // The next frame update looks for matches.
    void MarkFieldChanged() { _collapsePending = true; }
    void SetBusy(bool busy) { _fieldBusy = busy; }
    bool& SunReady() { return _sunReady; }
    bool& SunBurning() { return _sunBurning; }
    bool& HurryUpShown() { return _hurryUpShown; }
    float AnimationClock() const { return _animationClock; }
    float RelaxedLabelAlpha() const { return _relaxedLabelAlpha; }
    bool IsMouseDown() const { return _mouseDown; }
    bool LookingAtBackground() const { return _fieldPanels.lookMode; }
    // The press that ended a look at the background leaves the buttons as if the pointer had been lifted.
    void ReleaseButtons();
    // The field plays this level of "levelnew.xml" instead of the player's (the gallery's field screen).
    void SetLevelOverride(const std::string& levelName) { _levelOverride = levelName; }
    // The gallery's field screen shows the effects, not the lessons.
    void SetTutorialsOff(bool off) { _tutorialsOff = off; }
    // How many special and glow quads the last drawing batched.
    int SpecialQuadCount() const { return _specialCount; }
    int GlowQuadCount() const { return _glowCount; }

    // A square of the field drawn from a piece of the stage's background picture.
    struct CellUV {
        float u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    };
    // One piece of the frame around the field's squares, placed relative to the field origin.
    struct FramePiece {
        int alpha = 255;
        int x = 0, y = 0;
        int orientation = 0;
        int code = 0;
        int width = 0, height = 0;
        float u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    };
    const std::vector<FramePiece>& FramePieces() const { return _framePieces; }
    const CellUV& CellTexture(int i, int j) const { return _cellUV[i][j]; }

    // The artefact's piece count when no catalogue answers (every "A" square of a level is a piece).
    using PieceCounter = int (*)(const std::string& artefactId);
    static void SetPieceCounter(PieceCounter counter) { _pieceCounter = counter; }

private:
    template <void (Match3::*Step)()>
    static void RunDelayed(void* data);
    // The step runs on this field after the delay, while its current level still runs.
    template <void (Match3::*Step)()>
    void Schedule(int milliseconds);
    void NewGeneration();

    void LoadResources();
    void LoadConstants();
    void LoadScopeOffsets();
    void ClearLevelState();
    // The level's kinds the field cannot draw are left out; false when what is left can never offer a move.
    bool CheckPlayable(Match3LevelData& level) const;
    bool BuildNewLevel(const Match3LevelData& level);
    void RestoreSavedLevel(const Match3LevelData& level);
    float DifficultyCorrected(float levelTime, bool record);
    void SendToBackground(const Message& message);
    Widget* StageBackground();
    void ShowLevelTutorial();
    std::string Text(const std::string& id) const;
    // The hurry-up music fades out, where the music lists have it.
    void FadeOutTimeOutTrack(float seconds);
    // The active player's experience record of the level, named so that the log's save keeps it.
    LevelExp& LevelRecord();
    int PieceCount(const std::string& artefactId) const;
    // The level's artefact panels: made for the level when it starts, let go when it is released.
    void CreateArtefactPanels();
    void ReleaseArtefactPanels();
    // Every hover of the artefact panels ends (a move at (0, 0) to both and to each assembling artefact).
    void EndArtefactHovers();
    void ShowArtefactDescription();
    void BuildEditorPalette();
    bool PressOnPalette(const Point& p);

    // Bonus input, sun press and particle starts that wait.
    bool PressOnSlots(const Point& p);
    void ReleaseBonus(const Point& p);
    void HoverSlots(const Point& p);
    void UseBonus(int kind);
    void StartParticle(const std::string& name, float x, float y, float delay);
    void UpdatePendingParticles(float t);
    void UpdateBonusHint(float t);
    void UpdateBonusDrag(float t);
    void UpdateSunSectors();
    void UpdateLook(float t);
    void UpdateSunRing();
    void UpdateArtefactFlash(float t);

    // Tutorials.
    void UpdateTutorials();
    void ShowTutorial(const std::string& name, const FPoint& point, int placement);
    void ShowTutorialMatch3();
    void ShowTimerTutorial();
    void ShowPiecesTutorial();
    bool OpenTutorialWindow(const std::string& name);
    void ClearPiecesHighlight();

    // Delayed steps.
    void LevelStartEnded();
    void RefillAfterReshuffle();
    void ReshuffleEnded();
    void TakeSun();
    void ShowLoseLife();

    // Frame update parts.
    void UpdateIntro(float t);
    void UpdateClock(float t);
    void UpdateHover(float t);
    void UpdateChips(float t);
    void UpdateRemovedChips(float t);
    void UpdateMatchingAndCollapse(float t);
    void UpdateHint(float t);
    void UpdateHurryUp();
    void UpdateBlinkWave(float t);
    void HideHint();

    // Input parts.
    bool EffectBlocksInput() const;
    bool PressOnCell(int i, int j);
    void DragSwap(const Point& p);
    void EditorPress(const Point& p);
    void KeyPress(int code);
    void StoreEditedLevel();
    void OnEyeDown();

    // Level end.
    void RecordWonLevel();
    void WriteSavedField();

    // Drawing parts.
    void DrawFieldBackground();
    void DrawChips();
    void DrawSpecialChip(const Chip& chip, int i, int j);
    void DrawChip(const Chip& chip, float alphaFactor);
    void DrawArtefactPiece(const Chip& chip, float cornerX, float cornerY, bool lifted);
    void DrawPanelToolTips();
    void DrawPanel(int mode);
    void DrawDeveloperOverlay();
    void AddSpecialQuad(float cx, float cy, float w, float h, float angle, int alpha, int cell);
    void AddGlowQuad(float cx, float cy, float side, float angle, int alpha, int cell);
    void FlushQuads();

    static Match3* _active;
    static std::uint32_t _generationCounter;
    static PieceCounter _pieceCounter;

    std::uint32_t _generation = 0;
    bool _destroying = false;
    bool _levelLoaded = false;
    // Why the last load found no level, as the text id the script shows the player.
    std::string _loadFailure;

    // The grid must go before the effects and chips it feeds are gone: declared first, destroyed last.
    FieldGrid _grid;
    EffectList _fieldEffects;
    EffectList _screenEffects;
    EffectsContainer _fieldParticles;
    EffectsContainer _widgetParticles;
    FieldPanels _fieldPanels;

    // The level.
    Match3LevelData _level;
    int _stage = 1;
    float _levelTime = 0.0f;
    AccelValue _time{0.0f, 200.0f, 1.0f};
    AccelValue _scoreShown[2] = {AccelValue(0.0f, 100.0f, 300.0f), AccelValue(0.0f, 100.0f, 300.0f)};
    float _slowClock = 0.0f;  // runs at 0.8 of the frame time
    AccelValue _sunMeter{0.0f, 0.2f, 0.5f};
    float _bgCycle = 1000.0f;
    float _bgPosition = 350.0f;
    float _sunIncrements[16];
    int _appearanceMode = 1;
    int _collectedPieces = 0;
    int _pieceCount = 0;
    std::string _artefactId;
    Artefact* _artefact = nullptr;
    Point _artefactOrigin{125, 345};
    std::unique_ptr<ISpyEffects> _namedEffects;
    std::unique_ptr<ArtefactPanelSections> _panelSections;
    std::unique_ptr<ISpyArtefactsAssembling> _assembling;
    std::unique_ptr<ISpyArtefactsAssembled> _assembled;
    float _pieceLight[Field::MAX_ARTEFACT_NUM];
    float _artefactFlashTimer = 5.0f;
    int _livesShown = 0;
    float _relaxedLabelAlpha = 0.0f;

    // Flags.
    bool _newLevel = true;
    bool _restoredLevel = false;
    bool _restartQuestQueued = false;
    bool _paused = false;
    bool _fieldBusy = false;
    bool _timerRunning = false;
    bool _levelOver = false;
    bool _levelEndSequence = false;
    float _levelEndTimer = 0.0f;
    bool _refillPending = false;
    bool _collapsePending = false;
    bool _hintShown = false;
    bool _hurryUpShown = false;
    bool _timerTutorialQueued = false;
    bool _tutorialsOff = false;
    bool _editor = false;
    bool _resultsRecorded = false;
    bool _sunReady = false;
    bool _sunBurning = false;
    bool _sunPressed = false;
    float _timeScale = 1.0f;

    // Intro and fades.
    float _bumpTimer = 0.0f;
    float _slideTimer = 0.0f;
    float _fadeTimer = 0.0f;
    float _secondFadeTimer = 0.0f;
    float _secondFade = 1.0f;
    float _appearOffset = 0.0f;    // the side panels slide in from the sides
    float _verticalOffset = 0.0f;  // and from above and below
    float _shadeAlpha = 1.0f;
    float _fieldFade = 1.0f;
    float _globalAlphaFactor = 1.0f;
    float _chipLayerAlpha = 1.0f;
    float _chipStartDelay = 0.0f;

    // Play.
    int _chain = 0;
    int _movesMade = 0;
    int _wrongMoves = 0;
    float _idleTime = 0.0f;
    float _comboMultiplier = 1.0f;
    bool _mouseDown = false;
    Point _pressPoint;
    Point _mousePoint;
    int _selectedBonus = -1;
    Point _hover{-1, -1};
    float _hoverTimer = 0.0f;
    float _blinkWaveTimer = 0.0f;
    float _animationClock = 0.0f;
    float _hintTime = 0.0f;
    Point _hintFirst{-1, -1};
    Point _hintSecond{-1, -1};
    std::deque<int> _numChipsToSun;
    std::deque<int> _piecesInFlight;
    std::deque<std::pair<std::string, FPoint>> _tutorialQueue;
    std::set<std::string> _tutorialsAsked;  // this level run's requests: each tutorial is asked once
    std::deque<int> _tutorialPlacement;
    float _tutorialDelay = 0.0f;
    std::unique_ptr<TutorialWindow> _tutorialWindow;
    bool _piecesHighlighted = false;

    // Bonuses.
    BonusSlot _slots[kBonusSlotCount];
    int _lastBonus = -1;
    // The bonus hint's window, as the tool-tips are framed, and the text it was laid out from.
    std::unique_ptr<ToolTip> _bonusHintWindow;
    std::string _bonusHintLaidOut;
    bool _bonusDragging = false;
    Point _bonusTarget{-1, -1};
    bool _bonusUsed = false;
    Point _swapFirst{-1, -1};
    int _swapMovers = 0;
    // Reshuffles in a row after which the field still offered no move.
    int _fruitlessReshuffles = 0;
    int _runningFlashes = 0;
    BonusHint _bonusHint;
    FPoint _bonusPos;  // where the taken bonus's icon starts: its slot
    float _bonusDragAlpha = 0.0f;
    FPoint _bonusDragPoint;
    int _cursorIcon = -1;
    int _nextCursorIcon = -1;
    float _cursorIconAlpha = 0.0f;
    FPoint _cursorIconPoint;
    std::unique_ptr<ToolTip> _bonusToolTip;
    std::unique_ptr<ToolTip> _sunToolTip;
    std::string _sunToolTipText;
    bool _sunComplete = false;
    struct PendingParticle {
        std::string name;
        float x = 0, y = 0, delay = 0;
    };
    std::vector<PendingParticle> _pendingParticles;

    // Screensaver preview inside the game.
    bool _previewMode = false;
    float _previewTimer = 0.0f;
    int _previewMoves = 0;
    Point _previewLast;

    // Developer level editor.
    int _editedLevel = -1;
    std::string _levelOverride;
    bool _editorListShown = false;
    int _editorBrush = -1;
    std::vector<std::pair<std::string, Rect>> _editorLevelButtons;
    std::vector<PaletteTile> _editorPalette;

    // Resources.
    std::unique_ptr<ChipPictures> _pictures;
    ISpyConstants _constants;
    Point _assemblingCenter{125, 345};
    Point _panelTitlePos{150, 520};
    Point _scopeOffsets[7][3];
    std::map<std::string, std::string> _texts;
    RectangleTexture* _fieldBackground = nullptr;
    RectangleTexture* _frameTexture = nullptr;
    RectangleTexture* _squaresTexture = nullptr;
    RectangleTexture* _shadePanel = nullptr;
    RectangleTexture* _panels[5] = {};  // left, left of stage 1, top, right, bottom
    RectangleTexture* _artefactPieceTexture = nullptr;
    std::unique_ptr<HandButtonContainer> _buttons[2];  // the first holds "Eye", the second "Menu"
    bool _firstButtonsEnabled = true;
    std::unique_ptr<ToolTip> _eyeToolTip;
    std::unique_ptr<ToolTip> _timeToolTip;
    Widget* _background = nullptr;  // the stage's "Background", looked up when a level starts

    // Drawing.
    CellUV _cellUV[Field::WIDTH][Field::HEIGHT];
    std::vector<FramePiece> _framePieces;
    QuadBuffer _specialQuads;
    QuadBuffer _glowQuads;
    int _specialCount = 0;
    int _glowCount = 0;
    std::string _countryName;
    std::string _roundText;
    bool _stageOne = false;
    std::unique_ptr<AnimatedLetterText> _letterTitle;
    bool _titleRunning = false;
};

// A delayed step carries the generation of the level that scheduled it as its data.
template <void (Match3::*Step)()>
void Match3::RunDelayed(void* data) {
    Match3* field = Match3::Active();
    if (field && field->_generation == static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data))) {
        (field->*Step)();
    }
}

template <void (Match3::*Step)()>
void Match3::Schedule(int milliseconds) {
    eventScheduler.AddCallback(&RunDelayed<Step>, reinterpret_cast<void*>(std::uintptr_t(_generation)),
                               milliseconds);
}

// What an effect or a delayed step holds of its field: answers the field only while that field still runs
// the level the holder was made for.
class FieldRef {
public:
    explicit FieldRef(Match3& field) : _field(&field), _generation(field.Generation()) {}
    Match3* Get() const {
        return Match3::Active() == _field && _field->Generation() == _generation ? _field : nullptr;
    }

private:
    Match3* _field;
    std::uint32_t _generation;
};
