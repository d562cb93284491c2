// Loading a level: fresh from "levelnew.xml", or the player's interrupted level from the saved game.
#include <algorithm>
#include <cmath>

#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "match3/Match3.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "state/UsersGameExp.h"
#include "ui/TutorialWindow.h"

namespace {

// The player's difficulty steps the time in factors of 0.875; beyond this many steps the time is no use.
constexpr int kMaxDifficultySteps = 20;
// Below 2,147,483,647, so a clamped score still fits a 32-bit int.
constexpr float kMaxScore = 2.0e9f;

}  // namespace

void Match3::ClearLevelState() {
    _fieldEffects.Clear();
    _screenEffects.Clear();
    _fieldPanels.Reset();
    _grid.Clear();
    _grid.Context().debrisCount = 0;
    _grid.Context().chipKnock = false;
    _state = Match3Parts::LevelState{};
    _sun.ResetLevel();
    _bonus.ResetLevel();
}

// Each whole step above zero multiplies the time by 0.875, each one below divides by it. For a
// time of 100, difficulty 2.7 gives n = 2 and about 76.6, while -0.5 rounds down to n = -1 and
// gives about 114.3.
float Match3::DifficultyCorrected(float levelTime, bool record) {
    float difficulty = gameInfo.ActivePlayer().difficultyLevel;
    // Turning NaN or infinity into an int is undefined, so such a value counts as no correction.
    if (!std::isfinite(difficulty)) difficulty = 0.0f;
    const int n = std::clamp(FloorToInt(difficulty), -kMaxDifficultySteps, kMaxDifficultySteps);
    const float corrected = n > 0 ? levelTime * std::pow(0.875f, float(n)) : levelTime / std::pow(0.875f, float(-n));
    // A new level records the correction; a restored one passes false and leaves the record as it
    // was. AutoTime is the time taken away, negative when the level was made longer.
    if (record) {
        State::LevelExp& exp = LevelRecord();
        exp.LevelTime = levelTime;
        exp.LevelTimeAutoCorrect = corrected;
        exp.AutoTime = levelTime - corrected;
        exp.AutoDif = float(n);
    }
    return corrected;
}

// Clears the old level first, then reads and checks the new one, then builds or restores the
// field. Each failure stores a key in _loadFailure and returns before levelLoaded is set, so a
// failed load leaves a cleared field.
void Match3::LoadLevel() {
    ClearLevelState();
    PlayerInfo& player = gameInfo.ActivePlayer();
    _stage = gameInfo.getStage();
    // The stage becomes part of the texture names below, so a value outside 1 to 7 falls back to
    // 1.
    if (_stage < 1 || _stage > 7) _stage = 1;
    if (!gameInfo.isScreensaver()) {
        _fieldBackground = Core::resourceManager.GetTexture("#FieldBG_" + std::to_string(_stage));
        _frameTexture = Core::resourceManager.GetTexture("#scope_tex" + std::to_string(_stage));
    }

    ChipContext& context = _grid.Context();
    const GameplayConst& constants = gameInfo.Constants();
    // No debris in the first cycle, maxTrashOnField in the second, then addMaxTrashOnCycle more
    // for each further one: cycle 4 adds it twice. The sum is made in long long so that it cannot
    // overflow before the clamp to the number of squares.
    const long long limit = player.cycle <= 1 ? 0
                                              : (long long)constants.maxTrashOnField +
                                                    (long long)(player.cycle - 2) * constants.addMaxTrashOnCycle;
    context.debrisLimit = int(std::clamp<long long>(limit, 0, Field::WIDTH * Field::HEIGHT));

    // An override beats the player's current level, and a level picked in the editor beats both.
    std::string levelName = _levelOverride.empty() ? gameInfo.getLevelFileName() : _levelOverride;
    if (_editor && _editedLevel >= 0 && _editedLevel < static_cast<int>(gameInfo.LevelMap().size())) {
        levelName = gameInfo.LevelMap()[static_cast<size_t>(_editedLevel)].name;
    }
    _loadFailure.clear();
    if (levelName.empty() && gameInfo.StageList().empty()) {
        ReportBrokenDataFile("LevelsList.xml", "the list holds no stage");
        _loadFailure = "LevelFailedList";
        return;
    }
    std::string text;
    if (!gameInfo.ReadLevelMapText(text)) {
        ReportBrokenDataFile("levelnew.xml", "the file is missing");
        _loadFailure = "LevelFailedFile";
        return;
    }
    _artefactId = gameInfo.GetCurrentMatch3ArtefactId();
    _pieceCount = PieceCount(_artefactId);
    Match3Parts::LevelFailure failure = Match3Parts::LevelFailure::None;
    if (!Match3Parts::LoadLevelFromText(text, levelName, _pieceCount, _level, &failure)) {
        _loadFailure = failure == Match3Parts::LevelFailure::NoDocument ? "LevelFailedFile"
                       : failure == Match3Parts::LevelFailure::NoLevel  ? "LevelFailedMissing"
                                                           : "LevelFailedField";
        return;
    }
    // CheckPlayable can remove chip kinds from _level, so it has to run before chipTypes is handed
    // to the grid and the field is built.
    if (!CheckPlayable(_level)) {
        _loadFailure = "LevelFailedField";
        return;
    }
    // Trims the artefact's piece count to what the level holds. RestoreSavedLevel builds its mask
    // from this number, so it must be settled first.
    _pieceCount = std::min(_pieceCount, std::max(_level.pieces, 0));

    // Four fifths of the time in the file: 200 becomes 160. The difficulty correction comes later,
    // in the build or restore step, so timeToLevel keeps the uncorrected value.
    _flow.SetLevelTime(_level.time * 0.8f);
    player.timeToLevel = _flow.LevelTime();
    _bgCycle = _level.bgTime;
    _bgPosition = _level.bgStartTime;
    _artefactFlashTimer = 5.0f;
    std::fill(std::begin(_pieceLight), std::end(_pieceLight), 2.0f);
    _sun.SetIncrements(_level.sunInc4, _level.sunInc5, _level.sunInc6);
    SendToBackground(Message("SetAlpha", _level.alpha));
    context.chipTypes = _level.chipTypes;
    gameInfo.SetPieces(0);
    _grid.SetSize(_level.columns, _level.rows);
    _flow.SetRelaxedLabel(gameInfo.getRelaxedMode());

    bool restore = !_newLevel;
    if (restore && player.savedMatch3.Line.empty()) {
        Log::Write("No saved field for " + levelName + ": the level starts afresh");
        restore = false;
    }
    if (restore) {
        RestoreSavedLevel(_level);
    } else {
        BuildNewLevel(_level);
    }

    // Read after the build, because BuildNewLevel puts the bonus counts back to their values
    // before the stage.
    for (BonusSlot& slot : _bonus.Slots()) slot.count = gameInfo.getBonusCount(slot.kind);
    SetSunToolTipText();
    BuildCellTextureTable(_grid.Columns(), _grid.Rows());
    BuildFieldFrame();
    ShowLevelTutorial();
    // Set last, since the mouse handlers refuse the field until it is true.
    _state.levelLoaded = true;
}

// May change the level: once any picture exists, a chip kind stays only if both of its sheets do.
// The result then tells whether the remaining kinds and squares can ever offer a move.
bool Match3::CheckPlayable(Match3Parts::Match3LevelData& level) const {
    // A field without any chip picture (the screensaver's, a headless one) draws no chip: it refuses none.
    bool anyPicture = false;
    for (int type = 0; type <= Field::MAX_PICTURED_TYPE && _pictures && !anyPicture; ++type) {
        anyPicture = _pictures->Sheet(type, false) != nullptr;
    }
    if (anyPicture) {
        Match3Parts::DropKindsWithoutPictures(level, [this](int type) {
            return _pictures->Sheet(type, false) != nullptr && _pictures->Sheet(type, true) != nullptr;
        });
    }
    return Match3Parts::CanEverOfferAMove(level);
}

bool Match3::BuildNewLevel(const Match3Parts::Match3LevelData& level) {
    PlayerInfo& player = gameInfo.ActivePlayer();
    gameInfo.SetCurrentGameType("Match3");
    _tutorialDelay = 6.5f;
    for (int kind = 0; kind < kBonusKinds; ++kind) gameInfo.setBonusCount(kind, gameInfo.getBonusBeforeStageCount(kind));

    _flow.StartIntro();
    _sun.Meter().SetNow(0.0f);
    const float lastScore = std::clamp(float(player.lastScore), 0.0f, kMaxScore);
    _scoreShown[0].SetNow(lastScore);
    _scoreShown[1].SetNow(lastScore);
    _livesShown = player.lives;

    // Replaces the level time with its corrected value, so it may run only once per load; a second
    // call would correct the time twice.
    _flow.SetLevelTime(DifficultyCorrected(_flow.LevelTime(), true));
    // The clock starts empty with the full time as its target, unlike a restored level, which
    // starts at the remaining time.
    _flow.Time().SetNow(0.0f);
    _flow.Time().SetTarget(_flow.LevelTime());

    // Gives 1 to 4. The factor just under 4 keeps even a random value of 1.0 at 4 instead of 5;
    // 0.5 gives 2.
    _appearanceMode = 1 + int(RandomUnit() * 3.999);
    for (int k = 0; k < level.rows; ++k) {
        const int j = level.rows - 1 - k;
        for (int i = 0; i < level.columns; ++i) {
            const Match3Parts::LevelSquare& spec = level.squares[i][j];
            Square& sq = _grid.At(i, j);
            sq.bg = spec.bg;
            if (spec.content == Match3Parts::LevelSquare::RANDOM_CHIP) {
                if (Chip* chip = _grid.CreateRandomChip(i, j, _appearanceMode)) chip->SetLock(spec.lock);
            } else if (spec.content == Match3Parts::LevelSquare::SPECIAL_CHIP) {
                _grid.CreateChip(_appearanceMode, spec.chipType, i, j);
            }
        }
    }
    for (int i = 0; i < Field::WIDTH; ++i) {
        // Squares start invisible here, over the whole array and not just the level's part; a
        // restored level sets its own to 255.
        for (int j = 0; j < Field::HEIGHT; ++j) _grid.At(i, j).alpha = 0;
        // The lowest chip of each column knocks when it lands.
        for (int j = 0; j < Field::HEIGHT; ++j) {
            if (Chip* chip = _grid.At(i, j).chip.get()) {
                chip->landingMarker = true;
                break;
            }
        }
    }
    gameInfo.BeginLevelStatistics(player);
    gameInfo.SetLevelStat("Time", ToString(_flow.LevelTime()));
    // Needs the finished field, since runs can only be found once all chips are placed.
    _grid.BreakInitialRuns();
    return true;
}

// Takes each saved number with a fallback and clamps it, so a missing or odd value still gives a
// usable level. The squares outside the level's columns and rows stay as ClearLevelState left
// them.
void Match3::RestoreSavedLevel(const Match3Parts::Match3LevelData& level) {
    PlayerInfo& player = gameInfo.ActivePlayer();
    _state.restoredLevel = true;
    _flow.SkipIntro();
    _tutorialDelay = 6.5f;
    _livesShown = player.lives;

    _flow.SetLevelTime(DifficultyCorrected(_flow.LevelTime(), false));
    // Without a readable saved time the player gets the full time, and a saved 200 in a level of
    // 160 becomes 160.
    const float remaining = std::clamp(Match3Parts::SavedFloat(player.savedMatch3.Time, _flow.LevelTime()), 0.0f, _flow.LevelTime());
    _flow.Time().SetNow(remaining);
    const float score = std::clamp(Match3Parts::SavedFloat(player.savedMatch3.Score, float(player.lastScore)), 0.0f, kMaxScore);
    _scoreShown[0].SetNow(score);
    _scoreShown[1].SetNow(score);
    const float sun = std::clamp(Match3Parts::SavedFloat(player.savedMatch3.sun_energy, 0.0f), 0.0f, 1.0f);
    _sun.Restore(sun);
    // One bit per piece: 5 pieces give the mask 31, so a saved 37 keeps only 5. From 31 pieces on
    // the shift would overflow a signed int, so -1 lets all bits through.
    const int allPieces = _pieceCount >= 31 ? -1 : (1 << _pieceCount) - 1;
    _state.collectedPieces = StringToInt(player.savedMatch3.artefact_begin) & allPieces;

    Match3Parts::SavedSquare saved[Field::WIDTH][Field::HEIGHT];
    Match3Parts::ParseSavedField(player.savedMatch3.Line, level, _pieceCount, saved);
    for (int j = 0; j < level.rows; ++j) {
        for (int i = 0; i < level.columns; ++i) {
            Square& sq = _grid.At(i, j);
            sq.alpha = 255;
            const Match3Parts::SavedSquare& token = saved[i][j];
            // A token that is neither a block nor a missing square becomes a cell, even without a
            // chip.
            sq.bg = token.kind == Match3Parts::SavedSquare::BLOCK ? Square::BLOCK
                    : token.kind == Match3Parts::SavedSquare::NO_SQUARE ? Square::NONE : Square::CELL;
            if (token.kind != Match3Parts::SavedSquare::CHIP) continue;
            if (Chip* chip = _grid.CreateChip(0, token.chipType, i, j)) {
                chip->SetLock(token.lock);
                // Marks every chip, not just the lowest of its column as in a new level.
                chip->landingMarker = true;
            }
        }
    }
    // The saved field may hold cells without a chip, so a collapse is requested for when play
    // resumes.
    _state.collapsePending = true;
}
