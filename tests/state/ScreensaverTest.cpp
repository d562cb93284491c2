// The screensaver's options, the options page, the background cycle and the installation switch.
#include <map>
#include <vector>

#include "StateFixture.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "platform/registry/RegistryKey.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

// Stands for a control of the options page: remembers what it was sent and answers what it is set to.
class ProbeWidget : public Widget {
public:
    explicit ProbeWidget(const std::string& name) : Widget(name) {}
    void AcceptMessage(const Message& message) override { received.push_back(message); }
    Message QueryState(const Message& message) override {
        auto it = answers.find(message.publisher + "#" + std::to_string(message.integerParam));
        return Message(_name, it == answers.end() ? "" : it->second);
    }
    std::vector<Message> received;
    std::map<std::string, std::string> answers;  // "publisher#integer" -> data
};

struct ScreensaverTest : StateFixture {
    TempDir config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path()};
    std::map<std::string, ProbeWidget*> widgets;

    void TearDown() override {
        Core::guiManager.Release();
        Core::messageManager.Clear();
    }

    // The options page with a probe in place of each control; "Music" missing when asked.
    void OptionsPage(bool withMusic = true) {
        WriteFile(game / "Options.xml", "<Layers><Layer name=\"SSOptions\"/></Layers>");
        Core::guiManager.LoadLayers(game / "Options.xml");
        Layer* layer = Core::guiManager.getLayer("SSOptions");
        ASSERT_NE(layer, nullptr);
        for (const char* name : {"EnableScreensaver", "ZCountries", "RealTime", "EnableRain", "Music", "Environment"}) {
            if (!withMusic && std::string(name) == "Music") continue;
            widgets[name] = new ProbeWidget(name);
            layer->AddWidget(widgets[name]);
        }
    }

    uint32_t Installed() {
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
    info.SSOptions().backgrounds = {false, false, false, false, true, false, false};
    info.SSOptions().ssEnable = false;
    EXPECT_FALSE(info.isAnyBackgroundSelected());
    info.EnableScreensaver();
    EXPECT_TRUE(info.isScreensaverEnabled());
    EXPECT_EQ(Installed(), 0u);
    EXPECT_EQ(p.buttonClickStats.back().at("ScreenSaver"), "1");

    p.cycle = 2;
    EXPECT_TRUE(info.isAnyBackgroundSelected()) << "every country is open from the second cycle";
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

TEST_F(ScreensaverTest, TheOptionsPageShowsAndReadsTheOptions) {
    OptionsPage();
    ScreensaverOptions& ss = info.SSOptions();
    ss = ScreensaverOptions();
    ss.backgrounds = {true, false, true, false, false, false, true};
    ss.musicVolume = 12;
    ss.rainMode = ScreensaverOptions::Always;
    EXPECT_TRUE(info.SetSSOptionsToLayer());
    EXPECT_EQ(widgets["EnableScreensaver"]->received.at(0).publisher, "SetState");
    EXPECT_EQ(widgets["EnableScreensaver"]->received.at(0).data, "1");
    ASSERT_EQ(widgets["ZCountries"]->received.size(), 7u);
    EXPECT_EQ(widgets["ZCountries"]->received[2].publisher, "EnableBackground");
    EXPECT_EQ(widgets["ZCountries"]->received[2].integerParam, 2);
    EXPECT_EQ(widgets["ZCountries"]->received[3].publisher, "DisableBackground");
    EXPECT_EQ(widgets["Music"]->received.at(0).data, "12");
    EXPECT_EQ(widgets["Environment"]->received.at(0).data, "80");
    EXPECT_EQ(widgets["RealTime"]->received.at(0).data, "1");
    EXPECT_EQ(widgets["EnableRain"]->received.at(0).data, "0") << "\"Always\" shows as off";

    widgets["EnableScreensaver"]->answers["GetState#0"] = "0";
    widgets["ZCountries"]->answers["GetBackgroundState#4"] = "1";
    widgets["RealTime"]->answers["GetState#0"] = "0";
    widgets["EnableRain"]->answers["GetState#0"] = "0";
    widgets["Music"]->answers["GetPos#0"] = "70";
    widgets["Environment"]->answers["GetPos#0"] = "not a number";
    info.CopySSOptionsToBuff();
    info.ReadSSOptionsFromLayer();
    EXPECT_FALSE(ss.ssEnable);
    EXPECT_EQ(ss.backgrounds, (std::array<bool, 7>{false, false, false, false, true, false, false}));
    EXPECT_EQ(ss.timeMode, ScreensaverOptions::FastTime);
    EXPECT_EQ(ss.rainMode, ScreensaverOptions::Never) << "\"Always\" read back from the page becomes \"Never\"";
    EXPECT_EQ(ss.musicVolume, 70);
    EXPECT_EQ(ss.environmentVolume, 0);
    EXPECT_EQ(info.SSOptionsBuffer().musicVolume, 12) << "the edit copy is not touched";
    info.CopySSOptionsFromBuff();
    EXPECT_EQ(ss.musicVolume, 12);
    widgets["EnableRain"]->answers["GetState#0"] = "1";
    info.ReadSSOptionsFromLayer();
    EXPECT_EQ(ss.rainMode, ScreensaverOptions::Sometimes);
}

TEST_F(ScreensaverTest, AMissingPageOrControlIsSkipped) {
    EXPECT_FALSE(info.SetSSOptionsToLayer()) << "no options page";
    info.ReadSSOptionsFromLayer();
    OptionsPage(false);
    info.SSOptions().musicVolume = 33;
    info.SetSSOptionsToLayer();
    info.ReadSSOptionsFromLayer();
    info.ReadSSOptionsFromLayer();
    EXPECT_EQ(info.SSOptions().musicVolume, 0) << "a missing control reads as 0";
    EXPECT_EQ(widgets["Environment"]->received.size(), 1u);
    const std::string text = log.Text();
    size_t reports = 0;
    for (size_t at = text.find("No widget Music"); at != std::string::npos; at = text.find("No widget Music", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u) << "told once";
}

TEST_F(ScreensaverTest, TheBackgroundCycleVisitsTheSelectedCountries) {
    OptionsPage();
    Place("Abe", 5, 1, 1);
    info.SSOptions().backgrounds = {true, false, false, true, true, true, true};
    std::set<std::string> seen;
    Message previous = info.RunFirstScreensaverBG();
    for (int i = 0; i < 200; ++i) {
        Message next = info.RunNextScreensaverBG();
        if (next.publisher.empty()) continue;
        EXPECT_EQ(next.publisher, "RunNextBackground");
        EXPECT_NE(next.data, previous.data) << "always another one";
        seen.insert(next.data);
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
    for (int i = 0; i < 20 && first.publisher.empty(); ++i) first = info.RunFirstScreensaverBG();
    ASSERT_EQ(first.data, "StageLayer_2");
    Core::messageManager.Clear();
    Message next = info.RunNextScreensaverBG();
    EXPECT_EQ(next.publisher, "");
    EXPECT_EQ(next.data, "");
    EXPECT_EQ(next.integerParam, 0);
    EXPECT_TRUE(Core::messageManager.IsEmpty());
    EXPECT_EQ(info.GetPreviewStage(), 2);
}

TEST_F(ScreensaverTest, UploadingSwitchesTheBackgroundsSounds) {
    OptionsPage();
    WriteFile(game / "Stages.xml", "<Layers><Layer name=\"StageLayer_1\"/><Layer name=\"StageLayer_2\"/></Layers>");
    Core::guiManager.LoadLayers(game / "Stages.xml");
    ProbeWidget* first = new ProbeWidget("Background");
    ProbeWidget* second = new ProbeWidget("Background");
    Core::guiManager.getLayer("StageLayer_1")->AddWidget(first);
    Core::guiManager.getLayer("StageLayer_2")->AddWidget(second);
    Place("Abe", 2, 1, 1);
    info.SSOptions().backgrounds = {true, true, false, false, false, false, false};
    Message shown;
    for (int i = 0; i < 20 && shown.publisher.empty(); ++i) shown = info.RunFirstScreensaverBG();
    ASSERT_FALSE(shown.publisher.empty());
    info.UploadScreensaverBG();
    ProbeWidget* now = shown.data == "StageLayer_1" ? first : second;
    ProbeWidget* other = now == first ? second : first;
    ASSERT_EQ(now->received.size(), 1u) << "nothing to release the first time";
    EXPECT_EQ(now->received[0].publisher, "SoundOn");
    EXPECT_TRUE(other->received.empty());
    Message switched;
    for (int i = 0; i < 50 && switched.publisher.empty(); ++i) switched = info.RunNextScreensaverBG();
    ASSERT_FALSE(switched.publisher.empty());
    info.UploadScreensaverBG();
    EXPECT_EQ(now->received.back().publisher, "SoundOff");
    EXPECT_EQ(now->received.back().data, shown.data.substr(11));
    EXPECT_EQ(other->received.back().publisher, "SoundOn");
    info.ReleaseLastSS();
}

}  // namespace
