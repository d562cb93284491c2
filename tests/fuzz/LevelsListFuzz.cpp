// The levels list "LevelsList.xml": read, then every stage's slots asked for their levels and artefacts, and
// a profile walked through the whole journey as completed levels move it on.
// Seeds: LevelsList.xml
#include <string>

#include "FuzzSupport.h"
#include "state/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    GameInfo info;
    info.SetFolders(fuzz::GameDir(), fuzz::ScratchDir() + "/user");
    if (info.LoadLevelsListFromText(std::string(reinterpret_cast<const char*>(data), size))) {
        const int stages = static_cast<int>(info.StageList().size());
        for (int stage = -1; stage <= stages && stage < 16; ++stage) {
            for (int slot = -1; slot < 8; ++slot) {
                const int count = info.GetStageTableCount(stage, slot);
                for (int i = -1; i <= count && i < 16; ++i) info.GetStageTableString(stage, slot, i);
            }
        }
        // The default record answers without a profile: it starts a game and plays it through.
        info.StartNewGame();
        info.CompleteLevel();
        for (int level = 0; level < 64; ++level) {
            info.getLevelFileName();
            info.getTypeLevel();
            info.GetLevelNumber();
            info.GetRound();
            info.GetCurrentLevelArtefactIds();
            info.GetCurrentMatch3ArtefactId();
            info.GetCurrentISpyLevelFile();
            info.GetBonusLevelFile();
            info.GetBonusLevelArtefactId();
            info.GetStageArtefactIds();
            info.CompleteLevel();
        }
    }
    fuzz::EndInput();
    return 0;
}
