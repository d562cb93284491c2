// The stage music "Music.xml" as the game state reads it: every stage's tracks, delays and fades asked for.
// Seeds: Music.xml
#include <string>

#include "FuzzSupport.h"
#include "state/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    GameInfo info;
    if (info.LoadMusicInfoFromText(std::string(reinterpret_cast<const char*>(data), size))) {
        for (int stage = -1; stage < 16; ++stage) {
            info.getStageStartMusicName(stage);
            info.getStageMainMusicName(stage);
            info.getStageMainMusicDelay(stage);
            info.getStageStartFadeSpeed(stage);
            info.getStageMainFadeSpeed(stage);
        }
    }
    fuzz::EndInput();
    return 0;
}
