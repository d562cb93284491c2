// Progress through the stages and their level slots, the slot lookups, the game types and their music,
// and the collections one game fills.
#include <algorithm>
#include <climits>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"

namespace {

// Passing the last stage leads back to stage 1 in the next cycle. Stage 0, the altar, is not
// counted here and has no slots.
constexpr int kStages = 7;

// Readers that need a country count a stage past the last as the first.
int CountryStage(int stage) { return stage >= 8 ? 1 : stage; }

// Stage counts from 1. The answer 0 for the altar or a stage beyond the list makes loops over the
// slots run zero times and every level number fail the check in FindSlot.
int SlotCount(const std::vector<StageInfo>& stages, int stage) {
    if (stage < 1 || stage > static_cast<int>(stages.size())) return 0;
    return static_cast<int>(stages[static_cast<size_t>(stage) - 1]._levels.size());
}

// Both numbers count from 1. SlotCount also vets the stage, so the two subtractions cannot wrap.
// The pointer leads into the stage list itself and is good until that list is changed or reloaded.
const MyLevelInfo* FindSlot(const std::vector<StageInfo>& stages, int stage, int level) {
    if (level < 1 || level > SlotCount(stages, stage)) return nullptr;
    return &stages[static_cast<size_t>(stage) - 1]._levels[static_cast<size_t>(level) - 1];
}

// The entry at a 1-based position, or "" outside the list.
std::string Entry(const std::vector<std::string>& list, int position) {
    if (position < 1 || position > static_cast<int>(list.size())) return std::string();
    return list[static_cast<size_t>(position) - 1];
}

}  // namespace

// Null at the altar and wherever the stored coordinates leave the list, so callers test it before
// reading a slot. It uses the stored stage, without folding 8 to 1 as getStage does.
const MyLevelInfo* GameInfo::CurrentSlot() {
    const PlayerInfo& p = ActivePlayer();
    return FindSlot(_allStageInfo, p.stage, p.level);
}

int GameInfo::getStage() { return CountryStage(ActivePlayer().stage); }

int GameInfo::getMaxStage() {
    const PlayerInfo& player = ActivePlayer();
    return player.cycle != 1 ? 7 : player.stage;
}

// Adds the level names of the slots before the player's own to the position inside it. With slots
// of 3, 1 and 2 names, level 3 and number 2 give 2 + 3 + 1 = 6. A level past the list adds up the
// slots that exist.
int GameInfo::GetRoundNumber(const PlayerInfo& player) const {
    long long round = player.number;
    const int slots = SlotCount(_allStageInfo, player.stage);
    for (int level = 1; level < player.level && level <= slots; ++level) {
        round += static_cast<long long>(FindSlot(_allStageInfo, player.stage, level)->_levelNames.size());
    }
    // The sum is kept in 64 bits, so a huge stored number is clamped here rather than overflowing.
    return ClampToInt(round);
}

bool GameInfo::IsFirstStageFirstCycle() {
    const PlayerInfo& player = ActivePlayer();
    return player.stage == 1 && player.cycle == 1;
}

int GameInfo::GetLevelNumber() {
    const int stage = ActivePlayer().stage;
    const long long round = GetRound();
    // The offsets take stage 1 as 6 rounds and each later stage as 10: stage 4, round 3 gives 3 +
    // 6 + 20 = 29. They are fixed here, not read from the levels list, so a list with other
    // lengths needs them changed too.
    if (stage >= 2 && stage <= 7) return ClampToInt(round + 6 + 10LL * (stage - 2));
    return ClampToInt(round);
}

int GameInfo::GetLevelEndTipNumber() {
    // The tip runs one behind the level number and wraps at 28: level 2 gives 1, level 28 gives
    // 27, while levels 1 and 29 give 0, which becomes 28. Adding 28 before the second remainder
    // keeps levels below 1 in range.
    const int tip = static_cast<int>(((static_cast<long long>(GetLevelNumber()) - 1) % 28 + 28) % 28);
    return tip == 0 ? 28 : tip;
}

// Closes the current level and moves the coordinates to the next one: first number within the
// slot, then slot, stage and cycle, each overflow resetting the smaller unit to 1.
void GameInfo::CompleteLevel() {
    ClearSavedData();
    PlayerInfo& p = ActivePlayer();
    // The log is chosen by the game type just played, so this must come before the type becomes
    // "Map".
    if (p.currentGameType == "ISpy" || p.currentGameType == "Bonus") {
        p.ISpyStatRecord()->SaveLog();
    }
    p.currentGameType = "Map";

    // Outside the levels list (the altar, a stage the list lacks) a slot counts as empty, so the
    // coordinates move on to the next stage instead of reading what is not there.
    const MyLevelInfo* slot = FindSlot(_allStageInfo, p.stage, p.level);
    const long long names = slot ? static_cast<long long>(slot->_levelNames.size()) : 0;
    // In a slot of 3 names, number 2 moves to 3, while number 3 would become 4 and so opens the
    // next slot at number 1.
    if (static_cast<long long>(p.number) + 1 > names) {
        p.number = 1;
        p.level = ClampToInt(static_cast<long long>(p.level) + 1);
    } else {
        ++p.number;
    }
    // At the altar the slot count is 0, so level 2 exceeds it and the player enters stage 1, level
    // 1.
    if (p.level > SlotCount(_allStageInfo, p.stage)) {
        p.level = 1;
        p.stage = ClampToInt(static_cast<long long>(p.stage) + 1);
        if (p.stage > kStages) {
            p.stage = 1;
            p.cycle = ClampToInt(static_cast<long long>(p.cycle) + 1);
        }
        // Runs on every change of stage, after the stage and cycle have their new values.
        NewSSOptions();
    }
    // The furthest level grows only in the furthest stage. Replaying an earlier stage, or stage 1
    // after the wrap from 7, leaves both maxima alone; entering a new furthest stage restarts the
    // level maximum at 1.
    if (p.level > p.maxLevel && p.stage == p.maxStage) p.maxLevel = p.level;
    if (p.stage > p.maxStage) {
        p.maxStage = p.stage;
        p.maxLevel = 1;
    }
}

void GameInfo::StartNewGame() {
    PlayerInfo& p = ActivePlayer();
    p.lives = 3;
    p.score = 0;
    setUID();
    // A new game begins at the altar; the first CompleteLevel then leads to stage 1.
    p.stage = 0;
    p.level = 1;
    p.number = 1;
    KillShowHints();
    p.bonusCount.fill(0);
    p.bonusBeforeStageCount.fill(0);
    // ResetInfoToBeginLevel restores from this record, so it is taken once lives, score,
    // coordinates and bonus counts hold their starting values.
    p.SaveRestartInfo();
    // This gives 0, so the first stage entered counts as a new maximum and CompleteLevel sets
    // maxLevel to 1.
    p.maxStage = CountryStage(p.stage);
    p.sunCollected = 0;
    p.difficultyLevel = 0.0f;
    p.cycle = 1;
    p.needShowMapAltarTip = true;
    p.needShowAltarTip = false;
    p.numPromoTip = 0;
}

// Lowers the furthest stage to the one the player is in and returns to its first slot; the stage
// and cycle themselves stay.
void GameInfo::KillProgress() {
    PlayerInfo& p = ActivePlayer();
    p.maxStage = CountryStage(p.stage);
    p.level = 1;
    p.sunCollected = 0;
}

std::string GameInfo::getLevelFileName() {
    const PlayerInfo& p = ActivePlayer();
    // The altar has no slot in the list, so its name is answered before the lookup, which would
    // give "".
    if (p.stage == 0) return "Altar";
    const MyLevelInfo* slot = CurrentSlot();
    return slot ? Entry(slot->_levelNames, p.number) : std::string();
}

std::string GameInfo::getTypeLevel() {
    const MyLevelInfo* slot = CurrentSlot();
    if (!slot) return std::string();
    switch (slot->_type) {
        case MyLevelInfo::TYPE_MATCH3: return "TYPE_MATCH3";
        case MyLevelInfo::TYPE_ISPY: return "TYPE_ISPY";
        case MyLevelInfo::TYPE_BONUS: return "TYPE_BONUS";
        default: Assert(false); return std::string();
    }
}

std::vector<std::string> GameInfo::GetCurrentLevelArtefactIds() {
    const MyLevelInfo* slot = CurrentSlot();
    if (!slot) return {};
    // A match-3 slot pairs its artefacts with its level names, so number 2 of {a, b, c} gives just
    // {b}; other slot types give their whole list. A missing entry gives an empty list, not a list
    // holding "".
    if (slot->_type != MyLevelInfo::TYPE_MATCH3) return slot->_artId;
    const std::string id = Entry(slot->_artId, ActivePlayer().number);
    return id.empty() ? std::vector<std::string>() : std::vector<std::string>{id};
}

std::string GameInfo::GetCurrentMatch3ArtefactId() {
    const PlayerInfo& p = ActivePlayer();
    // The assertion below indexes the stage list without bounds checks, so the slot must be known
    // to exist first.
    if (!CurrentSlot()) return std::string();
    Assert(_allStageInfo[p.stage-1]._levels[p.level-1]._type == MyLevelInfo::TYPE_MATCH3);
    return Entry(CurrentSlot()->_artId, p.number);
}

std::string GameInfo::GetCurrentISpyLevelFile() {
    const PlayerInfo& p = ActivePlayer();
    if (!CurrentSlot()) return std::string();
    Assert(_allStageInfo[p.stage-1]._levels[p.level-1]._type == MyLevelInfo::TYPE_ISPY);
    return CurrentSlot()->_file;
}

std::string GameInfo::GetBonusLevelFile() {
    const MyLevelInfo* slot = CurrentSlot();
    if (!slot) return std::string();
    const MyLevelInfo& levelInfo = *slot;
    Assert(levelInfo._type == MyLevelInfo::TYPE_BONUS);
    return levelInfo._file;
}

std::string GameInfo::GetBonusLevelActionsFile() {
    const MyLevelInfo* slot = CurrentSlot();
    if (!slot) return std::string();
    const MyLevelInfo& levelInfo = *slot;
    Assert(levelInfo._type == MyLevelInfo::TYPE_BONUS);
    return levelInfo._actions;
}

std::string GameInfo::GetBonusLevelArtefactId() {
    const MyLevelInfo* slot = CurrentSlot();
    if (!slot) return std::string();
    const MyLevelInfo& levelInfo = *slot;
    Assert(levelInfo._type == MyLevelInfo::TYPE_BONUS);
    // A bonus slot is expected to carry exactly one artefact; for an empty list Entry answers "".
    Assert(levelInfo._artId.size() == 1);
    return Entry(levelInfo._artId, 1);
}

// Gathers the artefacts in slot order, keeping duplicates and leaving bonus slots out. The loop
// stays within SlotCount, so the dereferenced slot is not null.
std::vector<std::string> GameInfo::GetStageArtefactIds() {
    std::vector<std::string> ids;
    const int stage = ActivePlayer().stage;
    for (int level = 1; level <= SlotCount(_allStageInfo, stage); ++level) {
        const MyLevelInfo& slot = *FindSlot(_allStageInfo, stage, level);
        if (slot._type == MyLevelInfo::TYPE_MATCH3 || slot._type == MyLevelInfo::TYPE_ISPY) {
            ids.insert(ids.end(), slot._artId.begin(), slot._artId.end());
        }
    }
    return ids;
}

int GameInfo::GetStageArtefactCount() {
    const int num = static_cast<int>(GetStageArtefactIds().size());
    // Expects the active stage to be in the list: at the altar the count is 0 and the assertion
    // does not hold.
    Assert(num == 8 || num == 12);
    return num;
}

// Both indexes from 0, as the map screen counts.
const MyLevelInfo* GameInfo::SlotByIndex(int stageIndex, int slotIndex) const {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (stageIndex < 0 || stageIndex >= static_cast<int>(_allStageInfo.size())) return nullptr;
    const std::vector<MyLevelInfo>& slots = _allStageInfo[static_cast<size_t>(stageIndex)]._levels;
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots.size())) return nullptr;
    return &slots[static_cast<size_t>(slotIndex)];
}

std::string GameInfo::GetStageTableString(int stageIndex, int slotIndex, int i) const {
    const MyLevelInfo* slot = SlotByIndex(stageIndex, slotIndex);
    if (!slot || i < 0 || i >= static_cast<int>(slot->_artId.size())) return std::string();
    return slot->_artId[static_cast<size_t>(i)];
}

int GameInfo::GetStageTableCount(int stageIndex, int slotIndex) const {
    const MyLevelInfo* slot = SlotByIndex(stageIndex, slotIndex);
    return slot ? static_cast<int>(slot->_artId.size()) : 0;
}

int GameInfo::GetLevelRainVolume() {
    // At the altar the level map is not searched, so an entry named "Altar" there would have no
    // effect.
    if (getStage() == 0) return 0;
    const std::string name = getLevelFileName();
    auto it = std::find_if(_levelMap.begin(), _levelMap.end(),
                           [&name](const Match3LevelParams& level) { return level.name == name; });
    return it == _levelMap.end() ? 0 : StringToInt(it->rainVolume);
}

std::string GameInfo::GetGameTrackName(const std::string& gameType) {
    const std::string type = gameType.empty() ? ActivePlayer().currentGameType : gameType;
    if (type == "Match3") {
        static const char* const kByStage[] = {"Match3_2", "Match3_3", "Match3_1"};
        // The same stage gives the same track: stage 1 has remainder 1 and plays "Match3_3", stage
        // 2 "Match3_1", stage 3 "Match3_2". The added 3 keeps a negative stage inside the array.
        return kByStage[(getStage() % 3 + 3) % 3];
    }
    if (type == "ISpy") return "ISpy_1";
    if (type == "Bonus") return "ISpy_2";
    if (type == "PrepareAltarLevel") return "Altar";
    return "TimeOut";
}

std::string GameInfo::GameTrack() {
    const PlayerInfo& p = ActivePlayer();
    std::string track;
    if (p.currentGameType == "Match3") {
        // Outside the first country the track is drawn anew on each call, so two calls may differ.
        // A draw of 0.5 gives 2 + 1 = "Match3_3"; the factor 2.999 keeps even a draw of 1 at
        // "Match3_4".
        track = p.stage == 1 || p.stage >= 8 ? "Match3_1"
                                             : "Match3_" + ToString(2 + static_cast<int>(RandomUnit() * 2.999));
    } else if (p.currentGameType == "ISpy") {
        track = "ISpy_1";
    } else if (p.currentGameType == "Bonus") {
        track = "ISpy_2";
    }
    return track;
}

void GameInfo::AddUsedArtefact(const std::string& id) {
    auto result = ActivePlayer().UsedArtefacts.insert(id);
    // An artefact may be marked as used once until it is removed; a repeated insert leaves the set
    // as it was.
    Assert(result.second);
}

void GameInfo::RemoveUsedArtefact(const std::string& id) {
    const size_t erased = ActivePlayer().UsedArtefacts.erase(id);
    Assert(erased == 1);
}

void GameInfo::AddFoundArtefact(const std::string& idArtefact) {
    // Finding a whole artefact ends the hidden-object training.
    if (!ActivePlayer().isTrainedISpy) SetTrainedISpy();
    std::vector<std::string>& a = ActivePlayer().ArtefactsFound;
    // The list keeps the order of finding and, unlike a set, does not drop repeats itself, so
    // callers pass each id once.
    Assert(std::find(a.begin(), a.end(), idArtefact) == a.end());
    a.push_back(idArtefact);
}

void GameInfo::AddFoundElement(const std::string& id, int n) {
    PlayerInfo& p = ActivePlayer();
    std::set<FoundElement>* target = nullptr;
    if (p.currentGameType == "ISpy") {
        // During training, finds go into a separate set, so HasFoundElements and IsElementFound do
        // not see them until SetTrainedISpy moves them over.
        target = p.isTrainedISpy ? &p.ElementsFound : &p.trainingElements;
    } else if (p.currentGameType == "Bonus") {
        target = &p.ElementsFound;
    } else {
        AssertionReport("Error", "Bad value of currentGame: " + p.currentGameType, SourcePathOf(__FILE__), __LINE__);
        return;
    }
    const bool wasInserted = target->insert({id, n}).second;
    Assert(wasInserted);
}

void GameInfo::SetTrainedISpy() {
    PlayerInfo& p = ActivePlayer();
    p.isTrainedISpy = true;
    // The training finds replace ElementsFound rather than join it. With none to move,
    // ElementsFound is kept, so a second call loses nothing.
    if (!p.trainingElements.empty()) {
        p.ElementsFound = p.trainingElements;
        p.trainingElements.clear();
    }
}

// Also resets the training flags, so the next hidden-object level collects into trainingElements
// again. The saved match-3 values are not touched.
void GameInfo::ClearSavedData() {
    PlayerInfo& p = ActivePlayer();
    p.ArtefactsFound.clear();
    p.ElementsFound.clear();
    p.trainingElements.clear();
    p.UsedArtefacts.clear();
    p.isTrainedISpy = false;
    p.isTrainedBonus = false;
    p.isTrainedBonusCrystal = false;
}

void GameInfo::SaveMatch3State(const std::string& artefactBegin, const std::string& sunEnergy,
                               const std::string& time, const std::string& score) {
    // The values are stored as the text given, without parsing; the saved lines are separate and
    // stay until ClearSavedLines.
    State::SavedMatch3& saved = ActivePlayer().savedMatch3;
    saved.artefact_begin = artefactBegin;
    saved.sun_energy = sunEnergy;
    saved.Time = time;
    saved.Score = score;
}
