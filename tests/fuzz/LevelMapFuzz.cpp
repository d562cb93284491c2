// The match-3 level table "levelnew.xml": read, a level's rain asked for, written as the developer's level
// editor writes it and the written table read again.
// Seeds: levelnew.xml
#include <string>

#include "FuzzSupport.h"
#include "state/GameData.h"
#include "state/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    GameInfo info;
    info.SetFolders(fuzz::GameDir(), fuzz::ScratchDir() + "/user");
    info.LoadLevelsList();
    if (info.LoadLevelMapFromText(std::string(reinterpret_cast<const char*>(data), size))) {
        info.StartNewGame();
        for (int level = 0; level < 8; ++level) {
            info.GetLevelRainVolume();
            info.CompleteLevel();
        }
        const std::string written = GameData::FormatLevelMap(info.LevelMap());
        info.LoadLevelMapFromText(written);
    }
    fuzz::EndInput();
    return 0;
}
