// The screensaver's options, its options page, its cycle of country backgrounds and its installation.
#include <string>

#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "platform/registry/RegistryKey.h"
#include "state/GameInfo.h"

// The index counts from 0 and the layer names from 1, so index 0 gives "StageLayer_1" and index 6
// gives "StageLayer_7".
std::string ScreensaverStageLayer(int index) { return "StageLayer_" + ToString(index + 1); }

// Looks only at the countries the player has reached: all seven from the second cycle on,
// otherwise the first getStage() flags. At stage 3 the flags 0 to 2 count, and at stage 0 the
// answer is false whatever is set.
bool GameInfo::isAnyBackgroundSelected() {
    const PlayerInfo& player = ActivePlayer();
    int n = player.cycle > 1 ? 7 : getStage();
    if (n > ScreensaverOptions::kBackgrounds) n = ScreensaverOptions::kBackgrounds;
    for (int i = 0; i < n; ++i) {
        if (_ssOptions.backgrounds[static_cast<size_t>(i)]) return true;
    }
    return false;
}

// Stage 3 sets flag 2. The range test keeps the altar's stage 0 from indexing at -1.
void GameInfo::NewSSOptions() {
    const int stage = getStage();
    if (stage >= 1 && stage <= ScreensaverOptions::kBackgrounds) _ssOptions.backgrounds[static_cast<size_t>(stage) - 1] = true;
    ActivePlayer().numShowSS = 1;
}

// With no reached background selected, ssEnable still becomes true but the registry switch is
// written as 0; UpdateInstallSSInfo can raise it once a background is chosen.
void GameInfo::EnableScreensaver() {
    SetButtonClickStat("ScreenSaver", "1");
    _ssOptions.ssEnable = true;
    Install(isAnyBackgroundSelected());
}

void GameInfo::DisableScreensaver() {
    SetButtonClickStat("ScreenSaver", "0");
    _ssOptions.ssEnable = false;
    Install(false);
}

void GameInfo::UpdateInstallSSInfo() { Install(_ssOptions.ssEnable && isAnyBackgroundSelected()); }

// Installing writes no system file and changes no desktop setting: the switch lives in the game's own
// registry file, which the screensaver run reads before it starts.
void GameInfo::Install(bool install) {
    platform::RegistryKey::GameKey().WriteNumber(platform::kScreenSaverValue, install ? 1u : 0u);
}

// -1 equals no index, so the first draw may take whichever background is selected.
Message GameInfo::RunFirstScreensaverBG() {
    _ssCurrent = -1;
    return RunNextScreensaverBG();
}

// Makes at most ten draws and returns an empty message, queuing nothing, when each one hits an
// unselected or the current background. That is the sure outcome when the current background is
// the only one selected.
Message GameInfo::RunNextScreensaverBG() {
    const PlayerInfo& player = ActivePlayer();
    int n = player.cycle > 1 ? 7 : getStage();
    if (n < 0) n = 0;
    if (n > ScreensaverOptions::kBackgrounds) n = ScreensaverOptions::kBackgrounds;
    for (int draw = 0; draw < 10; ++draw) {
        // The 0.001 keeps a draw of exactly 1 inside the range: with n = 7 it gives 6.999, hence
        // index 6.
        const int i = static_cast<int>(RandomUnit() * (n - 0.001));
        if (i < 0 || i >= ScreensaverOptions::kBackgrounds) continue;
        if (!_ssOptions.backgrounds[static_cast<size_t>(i)] || i == _ssCurrent) continue;
        _ssPrevious = _ssCurrent;
        _ssCurrent = _ssNext = i;
        _previewStage = i + 1;
        Message message("RunNextBackground", ScreensaverStageLayer(i));
        Core::messageManager.putMessage(message);
        return message;
    }
    return Message();
}

void GameInfo::RandomizeDriftFactor() {
    const double a = RandomUnit();
    const double b = RandomUnit();
    // For draws from 0 to 1 the size runs from 0.9 to 1.099, and b below about 0.5 makes it
    // negative.
    const float magnitude = static_cast<float>(a * 0.199 + 0.9);
    _countryDriftFactor = static_cast<int>(b * 1.999) == 0 ? -magnitude : magnitude;
}
