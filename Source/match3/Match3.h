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
#include "match3/BonusController.h"
#include "match3/BonusSlot.h"
#include "match3/FieldDrawing.h"
#include "match3/FieldGrid.h"
#include "match3/FieldPanels.h"
#include "match3/FieldSun.h"
#include "match3/GameEffect.h"
#include "match3/LevelData.h"
#include "match3/LevelFlow.h"
#include "match3/LevelState.h"
#include "ui/Widget.h"

class AnimatedLetterText;
class Artefact;
namespace Match3Parts { struct ArtefactPanelSections; }
class HandButtonContainer;
class ISpyArtefactsAssembled;
class ISpyArtefactsAssembling;
class ISpyEffects;
namespace State { struct LevelExp; }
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
    bool HasLevel() const { return _state.levelLoaded; }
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
    void FlashStarted() { _bonus.FlashStarted(); }
    void FlashEnded();
    int RunningFlashes() const { return _bonus.RunningFlashes(); }
    // The player takes the bonus of a slot, or drops it.
    void TakeBonus(int kind);
    void DropBonus(bool withSound);
    BonusSlot& Slot(int kind) { return _bonus.Slot(kind); }
    int SelectedBonus() const { return _bonus.Selected(); }
    const Point& BonusTarget() const { return _bonus.Target(); }
    const Point& SwapFirst() const { return _bonus.SwapFirst(); }
    bool IsBonusUsed() const { return _bonus.IsUsed(); }
    const BonusHint& CurrentBonusHint() const { return _bonus.Hint(); }
    // The window the hint is drawn in (null until a hint was first drawn).
    const ToolTip* BonusHintWindow() const { return _bonusHintWindow.get(); }
    // The taken bonus's icon: it grows in from its slot towards the pointer and shrinks as it goes.
    float BonusDragAlpha() const { return _bonus.DragAlpha(); }
    const FPoint& BonusDragPoint() const { return _bonus.DragPoint(); }
    float BonusDragScale() const { return _bonus.DragScale(); }
    // The icon by the pointer: the kind of bonus it shows (-1 none), its opacity 0..255 and its point.
    int CursorIcon() const { return _bonus.CursorIcon(); }
    float CursorIconAlpha() const { return _bonus.CursorIconAlpha(); }
    const FPoint& CursorIconPoint() const { return _bonus.CursorIconPoint(); }

    // --- The sun (Match3Sun.cpp).
    void SunStart();
    void SunHitSquare(int i, int j);
    bool IsSunReady() const { return _sun.IsReady(); }
    bool IsSunBurning() const { return _sun.IsBurning(); }
    bool IsSunPressed() const { return _sun.IsPressed(); }
    // The burner's start and end, as the killer sun reports them.
    void SunBurnStarted();
    void SunBurnEnded();
    AccelValue& SunMeter() { return _sun.Meter(); }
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
    const std::deque<int>& PiecesInFlight() const { return _state.piecesInFlight; }
    int PieceTotal() const { return _pieceCount; }
    bool ArePiecesHighlighted() const { return _state.piecesHighlighted; }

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
    float HintTime() const { return _state.hintTime; }

    // --- Drawing tables, built when a level is loaded.
    void BuildCellTextureTable(int columns, int rows);
    void BuildFieldFrame();
    void PrepareTitlePanel(const std::string& countryName);
    void StartLevelEffects();

    // --- What tests, tools and effects read.
    Match3Parts::FieldGrid& Grid() { return _grid; }
    const Match3Parts::FieldGrid& Grid() const { return _grid; }
    EffectList& FieldEffects() { return _fieldEffects; }
    EffectList& ScreenEffects() { return _screenEffects; }
    EffectsContainer& FieldParticles() { return _fieldParticles; }
    const std::string& LevelName() const { return _level.name; }
    float LevelTime() const { return _flow.LevelTime(); }
    float RemainingTime() const { return _flow.Time().Target(); }
    AccelValue& TimeDisplay() { return _flow.Time(); }
    AccelValue& ScoreDisplay(int k) { return _scoreShown[k == 0 ? 0 : 1]; }
    int Chain() const { return _state.chain; }
    int MovesMade() const { return _state.movesMade; }
    bool IsBusy() const { return _state.fieldBusy; }
    bool IsTimerRunning() const { return _state.timerRunning; }
    bool IsLevelOver() const { return _state.levelOver; }
    bool IsLevelEnded() const { return _state.levelEndSequence; }
    bool IsRefillPending() const { return _state.refillPending; }
    bool IsCollapsePending() const { return _state.collapsePending; }
    bool IsRestoredLevel() const { return _state.restoredLevel; }
    bool IsHintShown() const { return _state.hintShown; }
    const Point& HintFirst() const { return _state.hintFirst; }
    const Point& HintSecond() const { return _state.hintSecond; }
    float AppearOffset() const { return _flow.AppearOffset(); }
    float VerticalOffset() const { return _flow.VerticalOffset(); }
    // The level's "Round N" title; shown from a new level's start until its letters have glowed out.
    const AnimatedLetterText* LetterTitle() const { return _letterTitle.get(); }
    bool IsTitleRunning() const { return _state.titleRunning; }
    float GlobalAlpha() const { return _flow.GlobalAlpha(); }
    float& FieldFade() { return _flow.FieldFade(); }
    int Stage() const { return _stage; }
    int AppearanceMode() const { return _appearanceMode; }
    float SunIncrement(int n) const { return _sun.Increment(n); }
    float SunFill() const { return _sun.Fill(); }
    int CollectedPieces() const { return _state.collectedPieces; }
    const std::deque<std::pair<std::string, FPoint>>& TutorialQueue() const { return _state.tutorialQueue; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    // --- What the game effects and the bonus rules change.
    Match3Parts::FieldPanels& Panels() { return _fieldPanels; }
    EffectsContainer& ScreenParticles() { return _widgetParticles; }
    const ChipPictures* Pictures() const { return _pictures.get(); }
    // Pictures other than the resource files' (a field that draws to a test's liking); before a level loads.
    void SetChipPictures(std::unique_ptr<ChipPictures> pictures) {
        _pictures = std::move(pictures);
        _grid.Context().pictures = _pictures.get();
    }
    // The next frame update looks for matches.
    void MarkFieldChanged() { _state.collapsePending = true; }
    void SetBusy(bool busy) { _state.fieldBusy = busy; }
    bool& SunReady() { return _sun.Ready(); }
    bool& SunBurning() { return _sun.Burning(); }
    bool& HurryUpShown() { return _state.hurryUpShown; }
    float AnimationClock() const { return _state.animationClock; }
    float RelaxedLabelAlpha() const { return _flow.RelaxedLabelAlpha(); }
    bool IsMouseDown() const { return _state.mouseDown; }
    bool LookingAtBackground() const { return _fieldPanels.lookMode; }
    // The press that ended a look at the background leaves the buttons as if the pointer had been lifted.
    void ReleaseButtons();
    // The field plays this level of "levelnew.xml" instead of the player's (the gallery's field screen).
    void SetLevelOverride(const std::string& levelName) { _levelOverride = levelName; }
    // The gallery's field screen shows the effects, not the lessons.
    void SetTutorialsOff(bool off) { _tutorialsOff = off; }
    // How many special and glow quads the last drawing batched.
    int SpecialQuadCount() const { return _drawing.SpecialCount(); }
    int GlowQuadCount() const { return _drawing.GlowCount(); }

    using CellUV = Match3Parts::FieldDrawing::CellUV;
    using FramePiece = Match3Parts::FieldDrawing::FramePiece;
    const std::vector<FramePiece>& FramePieces() const { return _drawing.FramePieces(); }
    const CellUV& CellTexture(int i, int j) const { return _drawing.CellTexture(i, j); }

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
    bool CheckPlayable(Match3Parts::Match3LevelData& level) const;
    bool BuildNewLevel(const Match3Parts::Match3LevelData& level);
    void RestoreSavedLevel(const Match3Parts::Match3LevelData& level);
    float DifficultyCorrected(float levelTime, bool record);
    void SendToBackground(const Message& message);
    Widget* StageBackground();
    void ShowLevelTutorial();
    std::string Text(const std::string& id) const;
    // The hurry-up music fades out, where the music lists have it.
    void FadeOutTimeOutTrack(float seconds);
    // The active player's experience record of the level, named so that the log's save keeps it.
    State::LevelExp& LevelRecord();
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
    void DrawShade();
    void DrawFieldBackground();
    void DrawChips();
    void DrawSpecialChip(const Chip& chip, int i, int j);
    void DrawChip(const Chip& chip, float alphaFactor);
    void DrawArtefactPiece(const Chip& chip, float cornerX, float cornerY, bool lifted);
    void DrawPanelToolTips();
    void DrawPanel(int mode);
    void DrawDeveloperOverlay();

    static Match3* _active;
    static std::uint32_t _generationCounter;
    static PieceCounter _pieceCounter;

    std::uint32_t _generation = 0;
    bool _destroying = false;
    // Why the last load found no level, as the text id the script shows the player.
    std::string _loadFailure;

    // The grid must go before the effects and chips it feeds are gone: declared first, destroyed last.
    Match3Parts::FieldGrid _grid;
    EffectList _fieldEffects;
    EffectList _screenEffects;
    EffectsContainer _fieldParticles;
    EffectsContainer _widgetParticles;
    Match3Parts::FieldPanels _fieldPanels;

    // What one run of a level knows: reset as a whole when a level loads.
    Match3Parts::LevelState _state;
    // The sun meter, the ready sun and its burner.
    Match3Parts::FieldSun _sun;
    // The intro, the clock and the chips' fades of the running level.
    Match3Parts::LevelFlow _flow;
    // The bonus slots and the bonus in the hand.
    Match3Parts::BonusController _bonus;

    // The level.
    Match3Parts::Match3LevelData _level;
    int _stage = 1;
    AccelValue _scoreShown[2] = {AccelValue(0.0f, 100.0f, 300.0f), AccelValue(0.0f, 100.0f, 300.0f)};
    float _bgCycle = 1000.0f;
    float _bgPosition = 350.0f;
    int _appearanceMode = 1;
    int _pieceCount = 0;
    std::string _artefactId;
    Artefact* _artefact = nullptr;
    Point _artefactOrigin{125, 345};
    std::unique_ptr<ISpyEffects> _namedEffects;
    std::unique_ptr<Match3Parts::ArtefactPanelSections> _panelSections;
    std::unique_ptr<ISpyArtefactsAssembling> _assembling;
    std::unique_ptr<ISpyArtefactsAssembled> _assembled;
    float _pieceLight[Field::MAX_ARTEFACT_NUM];
    float _artefactFlashTimer = 5.0f;
    int _livesShown = 0;

    // Flags.
    bool _newLevel = true;
    bool _paused = false;
    bool _tutorialsOff = false;
    bool _editor = false;
    float _timeScale = 1.0f;


    // Play.
    Point _pressPoint;
    Point _mousePoint;
    float _tutorialDelay = 0.0f;
    std::unique_ptr<TutorialWindow> _tutorialWindow;

    // Bonuses.
    // The bonus hint's window, as the tool-tips are framed, and the text it was laid out from.
    std::unique_ptr<ToolTip> _bonusHintWindow;
    std::string _bonusHintLaidOut;
    std::unique_ptr<ToolTip> _bonusToolTip;
    std::unique_ptr<ToolTip> _sunToolTip;
    std::string _sunToolTipText;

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

    // Drawing: the tables of the loaded level and the batches of the chips.
    Match3Parts::FieldDrawing _drawing;
    std::string _countryName;
    std::string _roundText;
    // The word before the lives in the top bar.
    std::string _livesText;
    bool _stageOne = false;
    std::unique_ptr<AnimatedLetterText> _letterTitle;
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
