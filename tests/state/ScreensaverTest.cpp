// The screensaver's options, the background cycle and the installation switch.
#include <vector>

#include "StateFixture.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "platform/registry/RegistryKey.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;
// The members are built in the order declared, so config must stay ahead of configHome, which
// takes its path from it, and both are in place before a test body runs.
struct ScreensaverTest : StateFixture {
    TempDir config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path()};

    uint32_t Installed() {
        // Starts at a number that neither state of the switch uses, so a value that was never
        // filled in does not look like 0 or 1.
        uint32_t value = 99;
        EXPECT_TRUE(platform::RegistryKey::GameKey().ReadNumber("ScreenSaver", value));
        return value;
    }
};

TEST_F(ScreensaverTest, ANewProfileSelectsTheBackgroundOfItsStage) {
    info.SSOptions().backgrounds = {false, false, false, false, false, false, false};
    Place("Abe", 0, 1, 1);
    info.NewSSOptions();
    EXPECT_EQ(info.SSOptions().backgrounds, (std::array<bool, 7>{}));
    // Stage n selects index n - 1, so stage 3 turns on the third flag, while stage 0 above
    // selected none.
    Place("Abe", 3, 1, 1);
    info.NewSSOptions();
    EXPECT_EQ(info.SSOptions().backgrounds, (std::array<bool, 7>{false, false, true}));
    EXPECT_EQ(info.getNumShowSS(), 1);
    for (int stage : {-2, 8, 99}) {
        Place("Abe", stage, 1, 1);
        info.NewSSOptions();
    }
    EXPECT_TRUE(info.SSOptions().backgrounds[0]) << "stages past the last count as the first";
}

TEST_F(ScreensaverTest, EnablingInstallsOnlyWithABackgroundThePlayerMaySee) {
    PlayerInfo& p = Place("Abe", 2, 1, 1);
    p.buttonClickStats = {NewButtonClickRecord()};
    // Index 4 is the fifth country, which a player at stage 2 may not see in the first cycle. The
    // option is therefore on, yet nothing counts as selected and the switch stays 0.
    info.SSOptions().backgrounds = {false, false, false, false, true, false, false};
    info.SSOptions().ssEnable = false;
    EXPECT_FALSE(info.isAnyBackgroundSelected());
    info.EnableScreensaver();
    EXPECT_TRUE(info.isScreensaverEnabled());
    EXPECT_EQ(Installed(), 0u);
    EXPECT_EQ(p.buttonClickStats.back().at("ScreenSaver"), "1");

    p.cycle = 2;
    EXPECT_TRUE(info.isAnyBackgroundSelected()) << "every country is open from the second cycle";
    // Changing the cycle writes nothing by itself; the registry keeps the old 0 until this call
    // works it out again.
    info.UpdateInstallSSInfo();
    EXPECT_EQ(Installed(), 1u);

    info.DisableScreensaver();
    EXPECT_FALSE(info.isScreensaverEnabled());
    EXPECT_EQ(Installed(), 0u);
    EXPECT_EQ(p.buttonClickStats.back().at("ScreenSaver"), "0");
    info.UpdateInstallSSInfo();
    EXPECT_EQ(Installed(), 0u) << "disabled stays uninstalled";
}

TEST_F(ScreensaverTest, InstallingTouchesNothingButTheRegistryFile) {
    Place("Abe", 1, 1, 1);
    info.EnableScreensaver();
    EXPECT_EQ(Installed(), 1u);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(config.Path())) {
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), config.Path()).string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"Kestomi Entertainment/Orvandel"});
    std::string path;
    EXPECT_FALSE(platform::RegistryKey::GameKey().ReadText("InstallPath", path));
}

TEST_F(ScreensaverTest, TheBackgroundCycleVisitsTheSelectedCountries) {
    Place("Abe", 5, 1, 1);
    info.SSOptions().backgrounds = {true, false, false, true, true, true, true};
    std::set<std::string> seen;
    Message previous = info.RunFirstScreensaverBG();
    // The choice is random, so many rounds are run to let each open country come up at least once.
    for (int i = 0; i < 200; ++i) {
        Message next = info.RunNextScreensaverBG();
        // An empty message means that this round changed nothing, so the last real background
        // stays the one to compare with.
        if (next.publisher.empty()) continue;
        EXPECT_EQ(next.publisher, "RunNextBackground");
        EXPECT_NE(next.data, previous.data) << "always another one";
        seen.insert(next.data);
        // "StageLayer_" has 11 characters, so "StageLayer_4" leaves "4", which must be the preview
        // stage.
        EXPECT_EQ(info.GetPreviewStage(), std::stoi(next.data.substr(11)));
        previous = next;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"StageLayer_1", "StageLayer_4", "StageLayer_5"}))
        << "countries past the player's stage stay closed in the first cycle";
    EXPECT_FALSE(Core::messageManager.IsEmpty());
}

TEST_F(ScreensaverTest, WithOneBackgroundAlreadyShownNothingChanges) {
    Place("Abe", 3, 1, 1);
    info.SSOptions().backgrounds = {false, true, false, false, false, false, false};
    RandomSeed(5);
    Message first;
    // The first call may come back empty too, so it is repeated, at most 20 times, until a
    // background is shown.
    for (int i = 0; i < 20 && first.publisher.empty(); ++i) first = info.RunFirstScreensaverBG();
    ASSERT_EQ(first.data, "StageLayer_2");
    // Drops what the first background queued, so the queue checked below speaks for the next call
    // alone.
    Core::messageManager.Clear();
    Message next = info.RunNextScreensaverBG();
    EXPECT_EQ(next.publisher, "");
    EXPECT_EQ(next.data, "");
    EXPECT_EQ(next.integerParam, 0);
    EXPECT_TRUE(Core::messageManager.IsEmpty());
    EXPECT_EQ(info.GetPreviewStage(), 2);
}

}  // namespace
