// The saved game state "GameInfo.xml": read over the game's own levels list, the active profile's place in
// the journey asked as the map and the level screens ask it, a level completed, a result entered in the
// hi-scores, and the state written back and read again as the next run does.
// Seeds: GameInfoDefault.xml
#include <string>

#include "FuzzSupport.h"
#include "state/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    GameInfo info;
    info.SetFolders(fuzz::GameDir(), fuzz::ScratchDir() + "/user");
    info.LoadLevelsList();
    info.LoadLevelMap();
    if (info.LoadGameStateFromText(std::string(reinterpret_cast<const char*>(data), size))) {
        for (int round = 0; round < 2; ++round) {
            info.getStage();
            info.getMaxStage();
            info.GetRound();
            info.GetLevelNumber();
            info.GetLevelEndTipNumber();
            info.getLevelFileName();
            info.getTypeLevel();
            info.GetCurrentLevelArtefactIds();
            info.GetCurrentMatch3ArtefactId();
            info.GetCurrentISpyLevelFile();
            info.GetBonusLevelFile();
            info.GetBonusLevelActionsFile();
            info.GetBonusLevelArtefactId();
            info.GetStageArtefactIds();
            info.GetStageArtefactCount();
            info.GetLevelRainVolume();
            for (int kind = -1; kind <= 4; ++kind) {
                info.setBonusCount(kind, info.getBonusCount(kind) + 1);
                info.getBonusBeforeStageCount(kind);
            }
            info.ChangeDifficultyLevel(round == 0 ? 10.0f : 99.0f);
            info.CompleteLevel();
            info.WriteResultToHiScores();
        }
        for (int line = 0; line <= info.getNumberOfPlayers() && line < 12; ++line) {
            info.getHiScoresLine(line);
            info.getPlayerName(line);
        }
        const std::string saved = info.SaveGameStateToText();
        info.LoadGameStateFromText(saved);
    }
    fuzz::EndInput();
    return 0;
}
