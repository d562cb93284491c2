// The game state shown on the screens and heard: the screensaver's options page, the backgrounds'
// pictures and sounds, the level's track and the texts that name the active player.
#include <map>
#include <set>
#include <vector>

#include "../state/StateFixture.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "levels/GameScreens.h"
#include "sound/SoundSystem.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

namespace {

using testing_support::WriteFile;

// Stands for a control of the options page: remembers what it was sent and answers what it is set to.
class ProbeWidget : public Widget {
public:
    explicit ProbeWidget(const std::string& name) : Widget(name) {}
    void AcceptMessage(const Message& message) override { received.push_back(message); }
    // The key joins the publisher and the integer: a "GetBackgroundState" with 4 looks up
    // "GetBackgroundState#4". A question without an answer set gives empty data, which the tests
    // use for controls left unset.
    Message QueryState(const Message& message) override {
        auto it = answers.find(message.publisher + "#" + std::to_string(message.integerParam));
        return Message(_name, it == answers.end() ? "" : it->second);
    }
    std::vector<Message> received;
    std::map<std::string, std::string> answers;  // "publisher#integer" -> data
};

// Adds the probes to the common state fixture. The map keeps plain pointers for the tests to look
// through, while the widgets themselves are handed to their layer and not deleted here.
struct GameScreensTest : StateFixture {
    std::map<std::string, ProbeWidget*> widgets;

    // The GUI manager and the message manager are shared by all tests, so layers, properties and
    // waiting messages would otherwise reach the next one.
    void TearDown() override {
        Core::guiManager.Release();
        Core::messageManager.Clear();
    }

    // The options page with a probe in place of each control; "Music" missing when asked.
    void OptionsPage(bool withMusic = true) {
        WriteFile(game / "Options.xml", "<Layers><Layer name=\"SSOptions\"/></Layers>");
        Core::guiManager.LoadLayers(game / "Options.xml");
        Layer* layer = Core::guiManager.getLayer("SSOptions");
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_NE(layer, nullptr);
        for (const char* name : {"EnableScreensaver", "ZCountries", "RealTime", "EnableRain", "Music", "Environment"}) {
            // The skipped control gets neither a widget in the layer nor an entry in the map.
            if (!withMusic && std::string(name) == "Music") continue;
            widgets[name] = new ProbeWidget(name);
            layer->AddWidget(widgets[name]);
        }
    }
};

TEST_F(GameScreensTest, TheOptionsPageShowsAndReadsTheOptions) {
    OptionsPage();
    ScreensaverOptions& ss = info.SSOptions();
    // Whatever is not set below keeps its default. The 80 expected from "Environment" and the 1
    // from "RealTime" come from there.
    ss = ScreensaverOptions();
    ss.backgrounds = {true, false, true, false, false, false, true};
    ss.musicVolume = 12;
    ss.rainMode = ScreensaverOptions::Always;
    EXPECT_TRUE(Levels::GameScreens::SetSSOptionsToLayer(info));
    EXPECT_EQ(widgets["EnableScreensaver"]->received.at(0).publisher, "SetState");
    EXPECT_EQ(widgets["EnableScreensaver"]->received.at(0).data, "1");
    // The one countries control gets a message for each of the seven backgrounds, in index order:
    // message 2 enables index 2, message 3 disables index 3.
    ASSERT_EQ(widgets["ZCountries"]->received.size(), 7u);
    EXPECT_EQ(widgets["ZCountries"]->received[2].publisher, "EnableBackground");
    EXPECT_EQ(widgets["ZCountries"]->received[2].integerParam, 2);
    EXPECT_EQ(widgets["ZCountries"]->received[3].publisher, "DisableBackground");
    EXPECT_EQ(widgets["Music"]->received.at(0).data, "12");
    EXPECT_EQ(widgets["Environment"]->received.at(0).data, "80");
    EXPECT_EQ(widgets["RealTime"]->received.at(0).data, "1");
    // Three rain modes share a control with two positions. "Always" goes out as 0 and a 0 comes
    // back as "Never", so a trip through the page does not keep "Always".
    EXPECT_EQ(widgets["EnableRain"]->received.at(0).data, "0") << "\"Always\" shows as off";

    widgets["EnableScreensaver"]->answers["GetState#0"] = "0";
    // Only index 4 answers "1". The other six questions get empty data and read as off, so
    // backgrounds 0, 2 and 6, which were on, must go off.
    widgets["ZCountries"]->answers["GetBackgroundState#4"] = "1";
    widgets["RealTime"]->answers["GetState#0"] = "0";
    widgets["EnableRain"]->answers["GetState#0"] = "0";
    widgets["Music"]->answers["GetPos#0"] = "70";
    widgets["Environment"]->answers["GetPos#0"] = "not a number";
    // The copy is taken before the page is read, so it still holds the volume 12 while the live
    // options change to 70. Copying it back then undoes the reading.
    info.CopySSOptionsToBuff();
    Levels::GameScreens::ReadSSOptionsFromLayer(info);
    EXPECT_FALSE(ss.ssEnable);
    EXPECT_EQ(ss.backgrounds, (std::array<bool, 7>{false, false, false, false, true, false, false}));
    EXPECT_EQ(ss.timeMode, ScreensaverOptions::FastTime);
    EXPECT_EQ(ss.rainMode, ScreensaverOptions::Never) << "\"Always\" read back from the page becomes \"Never\"";
    EXPECT_EQ(ss.musicVolume, 70);
    EXPECT_EQ(ss.environmentVolume, 0);
    EXPECT_EQ(info.SSOptionsBuffer().musicVolume, 12) << "the edit copy is not touched";
    info.CopySSOptionsFromBuff();
    EXPECT_EQ(ss.musicVolume, 12);
    // The copy brought "Always" back, so "Sometimes" can only come from this answer.
    widgets["EnableRain"]->answers["GetState#0"] = "1";
    Levels::GameScreens::ReadSSOptionsFromLayer(info);
    EXPECT_EQ(ss.rainMode, ScreensaverOptions::Sometimes);
}

TEST_F(GameScreensTest, AMissingPageOrControlIsSkipped) {
    // Without the page, writing returns false, and the reading after it has to get by without a
    // layer as well.
    EXPECT_FALSE(Levels::GameScreens::SetSSOptionsToLayer(info)) << "no options page";
    Levels::GameScreens::ReadSSOptionsFromLayer(info);
    OptionsPage(false);
    // A value other than 0 makes sure that the 0 expected below was written by the reading.
    info.SSOptions().musicVolume = 33;
    Levels::GameScreens::SetSSOptionsToLayer(info);
    Levels::GameScreens::ReadSSOptionsFromLayer(info);
    Levels::GameScreens::ReadSSOptionsFromLayer(info);
    EXPECT_EQ(info.SSOptions().musicVolume, 0) << "a missing control reads as 0";
    // Reading asks through QueryState, which adds nothing to the received messages, so the single
    // writing accounts for the one message.
    EXPECT_EQ(widgets["Environment"]->received.size(), 1u);
    const std::string text = log.Text();
    size_t reports = 0;
    // Counts each mention by searching again one place past the last hit. One writing and two
    // readings ran without "Music", yet one mention is allowed.
    for (size_t at = text.find("No widget Music"); at != std::string::npos; at = text.find("No widget Music", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u) << "told once";
}

TEST_F(GameScreensTest, UploadingSwitchesTheBackgroundsSounds) {
    OptionsPage();
    WriteFile(game / "Stages.xml", "<Layers><Layer name=\"StageLayer_1\"/><Layer name=\"StageLayer_2\"/></Layers>");
    Core::guiManager.LoadLayers(game / "Stages.xml");
    // Both probes carry the same name and differ only by their layer, so the test keeps a pointer
    // to each.
    ProbeWidget* first = new ProbeWidget("Background");
    ProbeWidget* second = new ProbeWidget("Background");
    Core::guiManager.getLayer("StageLayer_1")->AddWidget(first);
    Core::guiManager.getLayer("StageLayer_2")->AddWidget(second);
    Place("Abe", 2, 1, 1);
    info.SSOptions().backgrounds = {true, true, false, false, false, false, false};
    Message shown;
    // A draw may give nothing, so it is repeated up to 20 times, and the check after the loop
    // catches the case where none succeeded.
    for (int i = 0; i < 20 && shown.publisher.empty(); ++i) shown = info.RunFirstScreensaverBG();
    ASSERT_FALSE(shown.publisher.empty());
    Levels::GameScreens::UploadScreensaverBG(info);
    // Either background may be drawn first. The message tells which, and the rest of the test
    // speaks of the shown and the other one.
    ProbeWidget* now = shown.data == "StageLayer_1" ? first : second;
    ProbeWidget* other = now == first ? second : first;
    ASSERT_EQ(now->received.size(), 1u) << "nothing to release the first time";
    EXPECT_EQ(now->received[0].publisher, "SoundOn");
    EXPECT_TRUE(other->received.empty());
    Message switched;
    // With two backgrounds allowed and one of them shown, a successful draw can only give the
    // other.
    for (int i = 0; i < 50 && switched.publisher.empty(); ++i) switched = info.RunNextScreensaverBG();
    ASSERT_FALSE(switched.publisher.empty());
    Levels::GameScreens::UploadScreensaverBG(info);
    // Uploading the second background has to silence the one before it as well as start the new
    // one.
    EXPECT_EQ(now->received.back().publisher, "SoundOff");
    // "StageLayer_" has 11 characters, so for "StageLayer_1" the data expected with "SoundOff" is
    // "1".
    EXPECT_EQ(now->received.back().data, shown.data.substr(11));
    EXPECT_EQ(other->received.back().publisher, "SoundOn");
    // Done while the layers still exist, since TearDown releases them.
    Levels::GameScreens::ReleaseLastSS(info);
}

TEST_F(GameScreensTest, TheGameTrackFadesIn) {
    Sound::soundSystem.ReleaseAndInit();
    // Several tracks are on offer, so a wrong game type or number would pick another one and leave
    // "Match3_1" silent.
    for (const char* id : {"Match3_1", "Match3_2", "Match3_3", "Match3_4", "ISpy_1", "ISpy_2"}) {
        Sound::soundSystem.AddTrack(id, "Common", "x.ogg", false, true, 1.0f);
    }
    Place("Abe", 1, 1, 1);
    info.SetCurrentGameType("Match3");
    Levels::GameScreens::FadeInGameTrack(info);
    EXPECT_TRUE(Sound::soundSystem.IsTrackLooping("Match3_1"));
    // The sound system is shared, so the made-up tracks are dropped again before other tests use
    // it.
    Sound::soundSystem.ReleaseAndInit();
}

TEST_F(GameScreensTest, TheTextsNameTheActivePlayer) {
    // Reading the properties with at() throws for a name that is not there, so this one is added
    // first.
    Core::guiManager.AddProperty("ActivePlayer");
    ASSERT_TRUE(Levels::GameScreens::AddNewPlayer(info, "Ann"));
    EXPECT_EQ(Core::guiManager.Properties().at("ActivePlayer"), "Ann");
    ASSERT_TRUE(Levels::GameScreens::AddNewPlayer(info, "Bob"));
    // "Bob" was added last, so going back to "Ann" is a real change for both the text and the game
    // state.
    Levels::GameScreens::SetActivePlayer(info, "Ann");
    EXPECT_EQ(Core::guiManager.Properties().at("ActivePlayer"), "Ann");
    EXPECT_EQ(info.getName(), "Ann");
    EXPECT_FALSE(Levels::GameScreens::AddNewPlayer(info, "Bob")) << "a name taken";
    // A refused name must not switch players either: "Bob" exists, but "Ann" stays the active one.
    EXPECT_EQ(Core::guiManager.Properties().at("ActivePlayer"), "Ann") << "nothing changed";
}

}  // namespace
