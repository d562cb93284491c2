// The players' experience log "users_game_exp.xml": read, written back and read again, as one run leaves
// it for the next.
// Seeds: (a log of two players, made at start)
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "state/UsersGameExp.h"

// The game folder ships no log: the seed is one the game writes after a few levels.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string seeds = fuzz::SeedDir();
    if (seeds.empty()) return 0;
    UsersGameExp store;
    for (const char* player : {"Ann", "Bo"}) {
        for (const char* level : {"Level1", "Level2"}) {
            State::LevelExp& record = store.Get(player, level);
            record.Name = level;
            record.Failed = 2;
            record.Win = 1;
            record.TotalTime = 312.0f;
            record.WinTime = 140.0f;
            record.LevelTime = 180.0f;
            record.LevelTimeAutoCorrect = 170.0f;
            record.AutoTime = -10.0f;
            record.AutoDif = 1.0f;
            record.BombBonus = 3;
            record.TimeBonus = 1;
        }
    }
    std::ofstream(seeds + "/users_game_exp.xml") << store.SaveToText();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    UsersGameExp store;
    if (store.LoadFromText(std::string(reinterpret_cast<const char*>(data), size))) {
        const std::string written = store.SaveToText();
        UsersGameExp again;
        again.LoadFromText(written);
    }
    fuzz::EndInput();
    return 0;
}
