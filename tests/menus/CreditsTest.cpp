// The credits roll: where the text starts and ends, the end message queued on every update once the last pass is
// over (never before), the final run's switch to the credits on a whole page of the paper and its speed sliding
// back, and the credits screen's press and "Reset".
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PictureLookup.h"
#include "RecordingRenderDevice.h"
#include "TestSupport.h"
#include "core/MessageManager.h"
#include "menus/Credits.h"
#include "levels/CreditsScroll.h"
#include "platform/gpu/Device.h"
#include "render/RectangleTexture.h"
#include "render/Text.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

using namespace testing_support;

namespace {

constexpr float kStep = 0.05f;

std::vector<std::string> Taken() {
    std::vector<std::string> out;
    while (!Core::messageManager.IsEmpty()) out.push_back(Core::messageManager.PopMessage().publisher);
    return out;
}

struct CreditsTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    TextureLookupFunc previous;
    Text* credits = nullptr;
    int savedHeight = 0;
    void SetUp() override {
        WriteFile(dir / "texts.xml", "<TextResources><text id=\"Credits\"><string text=\"Thanks\" font=\"Hint\"/></text>"
                                     "</TextResources>");
        Core::guiManager.LoadText("texts.xml");
        credits = GetTextResource("Credits");
        ASSERT_NE(credits, nullptr);
        savedHeight = credits->height;
        previous = SetTextureLookup([](const std::string&) -> RectangleTexture* { return nullptr; });
        // Speeds whose passes are easy to count: 30 s a pass for the credits, 15 s for a final run's first.
        ASSERT_TRUE(gameInfo.LoadGameplayConstFromText(
            "<C><CreditsScrollSpeed value=\"1\"/><FinalScrollSpeed value=\"2\"/></C>"));
        Taken();
    }
    void TearDown() override {
        gameInfo.LoadGameplayConstFromText("<C/>");
        if (credits) credits->height = savedHeight;
        SetTextureLookup(previous);
        Taken();
    }
    static float CreditsSpeed() { return gameInfo.Constants().creditsScrollSpeed; }
    static float FinalSpeed() { return gameInfo.Constants().finalScrollSpeed; }
    // Steps a pass at this speed takes, and one more to pass its end.
    static int StepsOfPass(float speed) { return static_cast<int>(std::ceil(30.0f / speed / kStep)) + 1; }
};

TEST(CreditsData, TheGameDataGiveARollThatTakesLongEnoughToRead) {
    GameInfo info;
    ASSERT_TRUE(info.LoadGameplayConstFromText(ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/GameplayConst.xml")));
    // A pass lasts 30 / speed seconds.
    ASSERT_GT(info.Constants().creditsScrollSpeed, 0.0f);
    ASSERT_GT(info.Constants().finalScrollSpeed, 0.0f);
    EXPECT_GE(30.0f / info.Constants().creditsScrollSpeed, 30.0f);
    EXPECT_GE(30.0f / info.Constants().finalScrollSpeed, 20.0f);
}

TEST_F(CreditsTest, ANormalRunRisesFromBelowTheViewToItsEndAndThenAsksToLeaveOnEveryUpdate) {
    Text text;
    text.height = 1000;
    CreditsScroll roll;
    roll.Start(&text, false);
    EXPECT_FLOAT_EQ(roll.Risen(), 0.0f);  // the text's top 150 units below the view's lower edge
    EXPECT_EQ(roll.EndMessage(), "Exit");
    const int steps = StepsOfPass(CreditsSpeed());
    int before = 0;
    for (int i = 0; i < steps - 2; ++i) {
        roll.Update(kStep);
        before += static_cast<int>(Taken().size());
    }
    EXPECT_EQ(before, 0);
    EXPECT_GT(roll.Risen(), 1500.0f);
    for (int i = 0; i < 2; ++i) roll.Update(kStep);
    EXPECT_FLOAT_EQ(roll.Risen(), 1600.0f);
    EXPECT_FLOAT_EQ(roll.Progress(), 1.0f);
    Taken();
    for (int i = 0; i < 3; ++i) roll.Update(kStep);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"Exit", "Exit", "Exit"}));
}

TEST_F(CreditsTest, AFinalRunGoesOnToTheCreditsOnAWholePageAndEndsWithSkipMegaScroll) {
    const struct {
        int creditsHeight;
        int secondStart;
    } cases[] = {{1000, 1024}, {1024, 1536}, {100, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.creditsHeight);
        credits->height = c.creditsHeight;
        Text closing;
        closing.height = 700;
        CreditsScroll roll;
        roll.Start(&closing, true);
        EXPECT_EQ(roll.StartOffset(), 700);
        EXPECT_FLOAT_EQ(roll.Target(), -512.0f);
        int steps = 0;
        while (roll.CurrentText() == &closing && steps < 100000) {
            roll.Update(kStep);
            ++steps;
        }
        ASSERT_EQ(roll.CurrentText(), credits);
        EXPECT_EQ(Taken(), std::vector<std::string>{});  // no break between the passes
        EXPECT_FALSE(roll.IsFinal());
        EXPECT_EQ(roll.StartOffset(), c.secondStart);
        EXPECT_FLOAT_EQ(roll.Target(), -600.0f);
        EXPECT_FLOAT_EQ(roll.SpeedBlend(), 1.0f);
        EXPECT_FLOAT_EQ(roll.Speed(), FinalSpeed());
        // Over the next 10 s the speed slides to the credits' own.
        for (int i = 0; i < static_cast<int>(5.0f / kStep); ++i) roll.Update(kStep);
        EXPECT_NEAR(roll.Speed(), (CreditsSpeed() + FinalSpeed()) / 2.0f, 0.01f);
        for (int i = 0; i < static_cast<int>(5.5f / kStep); ++i) roll.Update(kStep);
        EXPECT_NEAR(roll.Speed(), CreditsSpeed(), 0.01f);
        EXPECT_LE(roll.SpeedBlend(), 0.0f);
        EXPECT_EQ(Taken(), std::vector<std::string>{});
        for (int i = 0; i < StepsOfPass(CreditsSpeed()); ++i) roll.Update(kStep);
        const std::vector<std::string> ended = Taken();
        ASSERT_FALSE(ended.empty());
        EXPECT_EQ(ended.front(), "SkipMegaScroll");
        EXPECT_FLOAT_EQ(roll.Risen(), static_cast<float>(c.secondStart) + 600.0f);
    }
}

TEST_F(CreditsTest, TheScreenLeavesOnAnyPressAndResetStartsTheRollAgain) {
    credits->height = 800;
    Credits screen("Credits", nullptr);
    screen.AcceptMessage(Message("Reset"));
    for (int i = 0; i < 100; ++i) screen.Update(kStep);
    EXPECT_GT(screen.Scroll().Risen(), 0.0f);
    EXPECT_EQ(Taken(), std::vector<std::string>{});
    // The press goes on to what lies below.
    EXPECT_FALSE(screen.MouseDown(Point(10, 10)));
    EXPECT_EQ(Taken(), std::vector<std::string>{"Exit"});
    screen.AcceptMessage(Message("Reset"));
    EXPECT_FLOAT_EQ(screen.Scroll().Risen(), 0.0f);
    EXPECT_FLOAT_EQ(screen.Scroll().Progress(), 0.0f);
}

TEST_F(CreditsTest, ARollWithoutTextDoesNothing) {
    CreditsScroll roll;
    for (int i = 0; i < 10; ++i) roll.Update(1.0f);
    EXPECT_EQ(Taken(), std::vector<std::string>{});
    EXPECT_FALSE(roll.HasText());
}

}  // namespace

TEST(CreditsPaper, TheShadeIsLeftOutOnlyUnderAWholeOpaquePaper) {
    std::map<std::string, std::unique_ptr<RectangleTexture>> pictures;
    TextureLookupFunc previous = SetTextureLookup(LookupIn(pictures));
    {
        CreditsScroll noPaper;
        EXPECT_TRUE(noPaper.HiddenUnderPaper(1.0f).empty);
    }
    auto paper = std::make_unique<RectangleTexture>();
    paper->_imageWidth = paper->_textureWidth = 512;
    paper->_imageHeight = paper->_textureHeight = 512;
    pictures["#CreditsPapper"] = std::move(paper);
    CreditsScroll roll;
    const struct {
        float alpha;
        bool hidden;
    } cases[] = {{1.0f, true}, {0.99f, false}, {0.5f, false}, {0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        const CreditsScroll::PaperHole hole = roll.HiddenUnderPaper(c.alpha);
        ASSERT_EQ(!hole.empty, c.hidden);
        if (!c.hidden) continue;
        // The paper stands at (105, 44), 590 by 512: a pixel in from each edge.
        EXPECT_FLOAT_EQ(hole.x0, 106.0f);
        EXPECT_FLOAT_EQ(hole.y0, 45.0f);
        EXPECT_FLOAT_EQ(hole.x1, 694.0f);
        EXPECT_FLOAT_EQ(hole.y1, 555.0f);
    }
    SetTextureLookup(previous);
}


// The roll sways by whole units, never more than half a unit from its smooth sway, and steps seldom: at 60 frames
// a second the sway changes in under a third of the frames.
TEST(CreditsSway, TheRollSwaysByWholeUnitsCloseToItsSmoothSway) {
    int changes = 0, frames = 0;
    CreditsScroll::Sway last = CreditsScroll::SwayAt(0.0f);
    // The wobble runs 20 units over a pass of 60 s at the game's speed: a third of a unit a second.
    for (float t = 0.0f; t <= 20.0f; t += 20.0f / 3600.0f, ++frames) {
        const CreditsScroll::Sway s = CreditsScroll::SwayAt(t);
        SCOPED_TRACE(t);
        EXPECT_LE(std::fabs(s.x - 3.0f * std::sin(7.0f * t) * std::sin(2.1f * t + 2.3f)), 0.5f);
        EXPECT_LE(std::fabs(s.y - 4.0f * std::sin(8.0f * t) * std::sin(2.4f * t + 0.9f)), 0.5f);
        EXPECT_LE(std::fabs(s.bx - 3.0f * std::sin(7.0f * t) * std::sin(3.1f * t + 1.3f)), 0.5f);
        EXPECT_LE(std::fabs(s.by - 4.0f * std::sin(8.0f * t) * std::sin(3.4f * t + 1.9f)), 0.5f);
        if (s.x != last.x || s.y != last.y || s.bx != last.bx || s.by != last.by) ++changes;
        last = s;
    }
    EXPECT_GT(changes, 100) << "the roll still sways";
    EXPECT_LT(changes, frames / 3);
}

// Drawn at 60 frames a second, the roll draws exactly the frame before whenever its text has not risen a whole
// unit and its sway has not stepped: the paper, its turning ends and the text rise together by whole units.
TEST_F(CreditsTest, FramesWhereTheRollHasNotMovedAWholeUnitDrawTheSameAsTheFrameBefore) {
    std::map<std::string, std::unique_ptr<RectangleTexture>> pictures;
    pictures["#CreditsPapper"] = SizedPicture(512, 512, 512, 512);
    pictures["#CreditsPapperSmall"] = SizedPicture(600, 64, 1024, 64);
    pictures["#CreditsTopShade"] = SizedPicture(616, 40, 1024, 64);
    pictures["#CreditsBottomShade"] = SizedPicture(632, 76, 1024, 128);
    pictures["#CreditsAllShade"] = SizedPicture(700, 600, 1024, 1024);
    TextureLookupFunc before = SetTextureLookup(LookupIn(pictures));
    RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    {
        // The game's speed, 60 s a pass: 800 units, under a quarter of a unit a frame.
        ASSERT_TRUE(gameInfo.LoadGameplayConstFromText("<C><CreditsScrollSpeed value=\"0.5\"/></C>"));
        CreditsScroll roll;
        credits->height = 200;
        roll.Start(credits, false);
        std::vector<std::uint8_t> last;
        int same = 0, frames = 0;
        float lastRow = std::floor(roll.Risen());
        for (; frames < 600; ++frames) {
            roll.Update(1.0f / 60.0f);
            device.Render().EndFrame();
            const size_t mark = device.Device().Draws().size();
            roll.Draw(1.0f);
            device.Render().EndFrame();
            std::vector<std::uint8_t> drawn;
            const auto& draws = device.Device().Draws();
            ASSERT_GT(draws.size(), mark + 10);
            for (size_t d = mark; d < draws.size(); ++d) {
                drawn.insert(drawn.end(), draws[d].vertices.begin(), draws[d].vertices.end());
                const platform::gpu::Matrix& w = draws[d].state.Get(platform::gpu::TransformState::World);
                drawn.insert(drawn.end(), reinterpret_cast<const std::uint8_t*>(&w),
                             reinterpret_cast<const std::uint8_t*>(&w) + sizeof w);
            }
            const float row = std::floor(roll.Risen());
            if (drawn == last) {
                ++same;
                EXPECT_EQ(row, lastRow) << "frame " << frames << ": the text rose but nothing moved";
            }
            last.swap(drawn);
            lastRow = row;
        }
        // Most frames leave the text's row and the sway as they were.
        EXPECT_GT(same, frames / 3);
    }
    SetTextureLookup(before);
}
