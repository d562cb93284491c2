// A player's statistics logs "StatMatch3_<name>.ods" and "StatButtonClick_<name>.ods": read from the
// player's folder (or its backup), every record written back as a line of its file.
// Seeds: (a level log and a button log, made at start)
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "state/GameInfo.h"

// The game folder ships no logs: the seeds are what a few levels of play write.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string seeds = fuzz::SeedDir();
    if (seeds.empty()) return 0;
    std::string levels = std::string(kLevelStatHeader) + "\n";
    for (int level = 1; level <= 3; ++level) {
        StatRecord record;
        for (const std::string& key : StatKeys(kLevelStatHeader)) record[key] = std::to_string(level * 7);
        record["Name"] = "Level" + std::to_string(level);
        record["Dif"] = "0.35";
        levels += FormatMatch3StatLine(record) + "\n";
    }
    std::ofstream(seeds + "/StatMatch3.ods") << levels << "end";
    std::string clicks = std::string(kButtonClickStatHeader) + "\n";
    StatRecord record = NewButtonClickRecord();
    record["AMenu"] = "4";
    record["SkipIntro"] = "1";
    clicks += FormatButtonClickStatLine(record) + "\n";
    std::ofstream(seeds + "/StatButtonClick.ods") << clicks << "end";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    GameInfo info;
    info.SetFolders(fuzz::GameDir(), fuzz::ScratchDir() + "/user");
    PlayerInfo player("Fuzz", false);
    // Written plainly where the player's logs lie: the game's own atomic write would cost most of the run.
    const size_t inScratch = fuzz::ScratchDir().size() + 1;
    fuzz::WriteInput(data, size, info.Match3StatsPath(player.name).substr(inScratch));
    fuzz::WriteInput(data, size, info.ButtonClickStatsPath(player.name).substr(inScratch));
    info.LoadMatch3Stats(player);
    info.LoadButtonClickStats(player);
    for (const StatRecord& record : player.levelStats) FormatMatch3StatLine(record);
    for (const StatRecord& record : player.buttonClickStats) FormatButtonClickStatLine(record);
    fuzz::EndInput();
    return 0;
}
