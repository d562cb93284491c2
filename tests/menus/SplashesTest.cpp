// The start-up pictures: fades of half a second, three and a half seconds standing, a click cutting a picture
// short, the loading background last, and the states the program reads meanwhile; the loading screen's switch
// to click to start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MessageManager.h"
#include "menus/LoadScreen.h"
#include "menus/SplashHost.h"
#include "menus/SplashesWidget.h"

namespace {

struct FakeHost : SplashHost {
    int count = 0;
    std::vector<int> states;
    bool loopEnded = false;
    int NumOfSplashes() const override { return count; }
    void SetSplashState(int state) override { states.push_back(state); }
    void EndSplashLoop() override { loopEnded = true; }
    bool Windowed() const override { return true; }
};

struct SplashesTest : ::testing::Test {
    FakeHost host;
    void SetUp() override { SetSplashHost(&host); }
    void TearDown() override { SetSplashHost(nullptr); }
    // Steps of 1/20 s until the widget's index changes or the steps run out; the seconds it took.
    static float RunUntilIndexChanges(SplashesWidget& splashes, float limit = 10.0f) {
        const int index = splashes.Index();
        float t = 0.0f;
        while (splashes.Index() == index && t < limit) {
            splashes.Update(0.05f);
            t += 0.05f;
        }
        return t;
    }
};

TEST_F(SplashesTest, WithoutPicturesTheLoadingBackgroundFadesInAndTheSequenceEnds) {
    host.count = 0;
    SplashesWidget splashes("Splashes", nullptr);
    EXPECT_EQ(splashes.Index(), SplashesWidget::kLoadingIndex);
    EXPECT_EQ(splashes.GetFadeAlpha(), 255) << "from black";
    EXPECT_NEAR(RunUntilIndexChanges(splashes), 0.5f, 0.06f);
    EXPECT_EQ(splashes.Index(), SplashesWidget::kEndIndex);
    EXPECT_EQ(host.states, std::vector<int>{3}) << "straight to the loaded state";
    EXPECT_FALSE(host.loopEnded) << "the loop ends when the last picture is drawn";
    splashes.Draw();
    EXPECT_TRUE(host.loopEnded);
}

TEST_F(SplashesTest, TwoPicturesEachFadeStandAndFadeThenTheLoadingBackground) {
    host.count = 2;
    SplashesWidget splashes("Splashes", nullptr);
    EXPECT_EQ(splashes.Index(), 0);
    // The first stands 3.5 s from the start, its fade-in among them, then fades out in half a second.
    const float first = RunUntilIndexChanges(splashes);
    EXPECT_NEAR(first, 4.0f, 0.11f);
    EXPECT_EQ(splashes.Index(), 1);
    EXPECT_EQ(host.states, std::vector<int>{1});
    // The next counts its 3.5 s from the start of the fade-out before it.
    const float second = RunUntilIndexChanges(splashes);
    EXPECT_NEAR(second, 3.5f, 0.11f);
    EXPECT_EQ(splashes.Index(), SplashesWidget::kLoadingIndex);
    EXPECT_EQ(host.states, (std::vector<int>{1, 2}));
    RunUntilIndexChanges(splashes);
    EXPECT_EQ(splashes.Index(), SplashesWidget::kEndIndex);
    EXPECT_EQ(host.states, (std::vector<int>{1, 2, 3}));
}

TEST_F(SplashesTest, AClickBetweenFadesCutsThePictureShortAndDuringAFadeDoesNothing) {
    host.count = 2;
    SplashesWidget splashes("Splashes", nullptr);
    splashes.Update(0.25f);
    EXPECT_TRUE(splashes.IsFading());
    EXPECT_TRUE(splashes.MouseDown(Point(10, 10)));
    splashes.Update(0.3f);  // the fade-in ends
    EXPECT_FALSE(splashes.IsFading()) << "the click in the fade started nothing";
    EXPECT_EQ(splashes.GetFadeAlpha(), 0);
    splashes.MouseDown(Point(10, 10));
    EXPECT_TRUE(splashes.IsFading());
    EXPECT_NEAR(RunUntilIndexChanges(splashes), 0.5f, 0.06f) << "the fade out at once";
    EXPECT_EQ(splashes.Index(), 1);
}

TEST_F(SplashesTest, TheCountIsHeldToThreePictures) {
    for (int count : {-2, 0, 3, 7}) {
        host.count = count;
        SplashesWidget splashes("Splashes", nullptr);
        EXPECT_EQ(splashes.GetNumberOfSplashes(), count < 0 ? 0 : count > 3 ? 3 : count) << count;
    }
}

TEST_F(SplashesTest, TheFadeDarkensInAndOut) {
    host.count = 1;
    SplashesWidget splashes("Splashes", nullptr);
    splashes.Update(0.25f);
    EXPECT_EQ(splashes.GetFadeAlpha(), 128) << "half faded in";
    splashes.Update(0.3f);
    splashes.MouseDown(Point(0, 0));
    splashes.Update(0.25f);
    EXPECT_EQ(splashes.GetFadeAlpha(), 127) << "half faded out";
}

}  // namespace

namespace {

std::vector<std::string> TakePublishers() {
    std::vector<std::string> out;
    while (!Core::messageManager.IsEmpty()) out.push_back(Core::messageManager.PopMessage().publisher);
    return out;
}

TEST(LoadScreen, APressAnywhereAsksToStartWhateverTheMode) {
    TakePublishers();
    LoadScreenWidget screen("LoadScreen", nullptr);
    EXPECT_FALSE(screen.MouseDown(Point(5, 5)));
    EXPECT_EQ(TakePublishers(), std::vector<std::string>{"Start"});
}

TEST(LoadScreen, TheClickToStartFadesInAfterTheLoadingLabelFadesOut) {
    LoadScreenWidget screen("LoadScreen", nullptr);
    EXPECT_EQ(screen.LoadingLabelAlpha(), 255);
    screen.Update(5.0f);
    EXPECT_EQ(screen.LoadingLabelAlpha(), 255) << "loading until told";
    screen.AcceptMessage(Message("SetMode", "0"));
    EXPECT_EQ(screen.Mode(), 1);
    screen.Update(0.5f);
    EXPECT_EQ(screen.LoadingLabelAlpha(), 128);
    EXPECT_EQ(screen.ClickToStartAlpha(), 0);
    screen.Update(1.0f);
    EXPECT_EQ(screen.LoadingLabelAlpha(), 0);
    EXPECT_EQ(screen.ClickToStartAlpha(), 127);
    screen.Update(5.0f);
    EXPECT_EQ(screen.ModeFade(), 1.0f);
    // Back to loading: the label stays out, since the switch is no longer under way.
    screen.AcceptMessage(Message("SetMode", "1"));
    EXPECT_EQ(screen.Mode(), 0);
    EXPECT_EQ(screen.LoadingLabelAlpha(), 0);
}

}  // namespace
