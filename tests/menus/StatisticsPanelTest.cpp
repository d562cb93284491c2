// The level-end statistics panel as the level screens and the player drive it: its column per level kind and
// the order of the bonus flag, a click or a key hurrying the showing, the second Enter giving "Ok", the tip
// laid out line by line.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PictureLookup.h"
#include "RecordingRenderDevice.h"
#include "TestSupport.h"
#include "core/MessageManager.h"
#include "menus/GameStatistics.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"
#include "render/Text.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/GUIManager.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

using namespace testing_support;

namespace {

// The file offers six tip items, so a longer tip cannot show all its lines. showTime is the second
// at which an item appears and startTime the length of its entrance: Tip6 starts at 2.0 and has
// landed at 2.5, later than the rest.
const char kTipItems[] = R"(<TextWithEffects><Text>
    <String name="TipCaption" value="" showTime="0.5" startTime="0.2" startMode="StringBoom"/>
    <String name="Tip1" showTime="1.0" startTime="0.5" startMode="CenterBurn"/>
    <String name="Tip2" showTime="1.2" startTime="0.5" startMode="CenterBurn"/>
    <String name="Tip3" showTime="1.4" startTime="0.5" startMode="CenterBurn"/>
    <String name="Tip4" showTime="1.6" startTime="0.5" startMode="CenterBurn"/>
    <String name="Tip5" showTime="1.8" startTime="0.5" startMode="CenterBurn"/>
    <String name="Tip6" showTime="2.0" startTime="0.5" startMode="CenterBurn"/>
</Text></TextWithEffects>)";

// Empties the message queue shared by the whole program and gives each message as publisher and
// data, such as "Ok:press". Reading removes the messages, so a call reports only what was sent
// since the call before it.
std::vector<std::string> Taken() {
    std::vector<std::string> out;
    while (!Core::messageManager.IsEmpty()) {
        const Message m = Core::messageManager.PopMessage();
        out.push_back(m.publisher + ":" + m.data);
    }
    return out;
}

// Copies the captions out so that a test can search the column without knowing a line's place.
std::vector<std::string> Captions(const GameStatistics& panel) {
    std::vector<std::string> captions;
    for (const StatLine& line : panel.Lines()) captions.push_back(line.caption);
    return captions;
}

// cwd is built from dir, so dir has to be declared first; members are destroyed in reverse order,
// so the folder object outlives the one that works in it. Relative names such as texts.xml then
// lead to the test's own folder. The message queue, the texts, the player and the texture lookup
// belong to the whole program, hence the work in SetUp and TearDown.
struct StatisticsPanelTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    TextureLookupFunc previous;
    // The level type whose tip has that many lines: a bonus quest takes the tip after the level's own.
    static const char* TypeWithTipOf(int lines) {
        // With tip number 5 the level's own tip is odd, so 8 gives TYPE_MATCH3, while 2 gives
        // TYPE_BONUS_QUEST, which moves on to tip 6. With tip number 4 the two answers change
        // places.
        const bool odd = gameInfo.GetLevelEndTipNumber() % 2 == 1;
        return odd == (lines == 8) ? "TYPE_MATCH3" : "TYPE_BONUS_QUEST";
    }
    void SetUp() override {
        WriteFile(dir / "TextWithEffects.xml", kTipItems);
        // The odd tips run to eight lines, the even ones to two (the texts stay loaded for the whole program).
        std::string texts = "<TextResources>";
        for (int i = 1; i <= 29; ++i) {
            texts += "<text id=\"Tip" + std::to_string(i) + "\">";
            for (int line = 1; line <= (i % 2 ? 8 : 2); ++line)
                texts += "<formatedText text=\"Line " + std::to_string(line) + " of the tip\" font=\"Hint\" formateWidth=\"400\"/>";
            texts += "</text>";
        }
        // The bonus flag test tells the two columns apart by this caption.
        texts += "<string id=\"Pieces\">Pieces</string></TextResources>";
        WriteFile(dir / "texts.xml", texts);
        Core::guiManager.LoadText("texts.xml");
        // Every id gives a null picture, so layout and messages are tested without image files.
        // Tests that depend on picture sizes put in a lookup of their own.
        previous = SetTextureLookup([](const std::string&) -> RectangleTexture* { return nullptr; });
        gameInfo.AddNewPlayer("Stat");
        // Drops what the setup or earlier code left in the queue, so that an empty Taken() later
        // speaks for the panel alone.
        Taken();
    }
    void TearDown() override {
        // Two tests replace the lookup with one made from a map local to their body, and that map
        // is gone by now. Putting the previous lookup back keeps it from being used by whatever
        // runs next.
        SetTextureLookup(previous);
        Taken();
    }
};

TEST_F(StatisticsPanelTest, TheBonusFlagCountsOnlyAfterTheLevelType) {
    GameStatistics panel("GameStatistics", nullptr);
    // The flag arrives before the level type, which sets the panel back to the plain kind, so the
    // flag has no effect on the column.
    panel.AcceptMessage(Message("SetBonusLevel", 1));
    panel.AcceptMessage(Message("SetLevelType", "TYPE_MATCH3"));
    panel.AcceptMessage(Message("Start"));
    EXPECT_EQ(panel.LevelType(), GameStatistics::TYPE_MATCH3);
    // An assertion and not an expectation, because the next check indexes the third line.
    ASSERT_EQ(panel.Lines().size(), 7u);
    EXPECT_EQ(panel.Lines()[2].caption, GetStringResource("Pieces"));

    // The same panel gets the two messages the other way round. Now the flag holds: the kind
    // becomes the bonus one and the column drops from seven lines to six, the "Pieces" line being
    // the one that goes.
    panel.AcceptMessage(Message("SetLevelType", "TYPE_MATCH3"));
    panel.AcceptMessage(Message("SetBonusLevel", 1));
    panel.AcceptMessage(Message("Start"));
    EXPECT_EQ(panel.LevelType(), GameStatistics::TYPE_MATCH3_BONUS);
    EXPECT_EQ(panel.Lines().size(), 6u);
    for (const std::string& caption : Captions(panel)) EXPECT_NE(caption, GetStringResource("Pieces"));
    EXPECT_EQ(panel.PanelPos().x, 523);
}

TEST_F(StatisticsPanelTest, EveryLevelKindTheLevelsSendHasItsLayout) {
    struct Case {
        const char* type;
        int levelType;
        size_t lines;
    };
    // Each row pairs the name a level sends with the number LevelType() must return and the count
    // of lines before any line for outstanding accuracy.
    const Case cases[] = {{"TYPE_MATCH3", 0, 7}, {"TYPE_MATCH3_RELAXED", 4, 5}, {"TYPE_ISPY", 2, 6},
                          {"TYPE_BONUS_QUEST", 3, 6}};
    for (const Case& c : cases) {
        // A panel that has had no message yet is needed for each row, since the level kind moves
        // it from x 408 to 523.
        GameStatistics panel("GameStatistics", nullptr);
        EXPECT_EQ(panel.PanelPos().x, 408) << "before any level";
        panel.AcceptMessage(Message("SetLevelType", c.type));
        panel.AcceptMessage(Message("Start"));
        EXPECT_EQ(panel.LevelType(), c.levelType) << c.type;
        const bool hiddenObject = c.levelType == 2 || c.levelType == 3;
        // Hidden-object kinds get one more line when the player's statistics call the accuracy
        // outstanding. The test asks the same statistics, so it holds whatever state the player is
        // in; the pointer is checked first because there may be none.
        const bool outstanding = hiddenObject && gameInfo.GetISpyStat() && gameInfo.GetISpyStat()->IsOutstandingAccuracy();
        EXPECT_EQ(panel.Lines().size(), c.lines + (outstanding ? 1 : 0)) << c.type;
        EXPECT_EQ(panel.PanelPos().x, 523);
        // The first line stands higher on the relaxed window, which is shorter.
        EXPECT_EQ(panel.Lines().front().captionY, c.levelType == 4 ? 129 : 161) << c.type;
        // The total stands last among the ordinary lines, so its index comes from the table and
        // not from the end. For TYPE_ISPY with the extra line there are seven lines: index 5 is
        // the total and index 6 the accuracy line in its own font.
        EXPECT_EQ(panel.Lines()[c.lines - 1].valueFont, "StatTotalScore") << c.type;
        if (outstanding) EXPECT_EQ(panel.Lines().back().valueFont, "HiScore") << c.type;
    }
}

TEST_F(StatisticsPanelTest, AClickLandsEveryLineAtOnceAndShowsOkWithoutOk) {
    GameStatistics panel("GameStatistics", nullptr);
    panel.AcceptMessage(Message("SetLevelType", "TYPE_MATCH3"));
    panel.AcceptMessage(Message("InitView"));
    panel.AcceptMessage(Message("Start"));
    // A tenth of a second is too short for the column to finish. The checks that follow fix this
    // unfinished state, so that the change after the click can only come from the click.
    panel.Update(0.1f);
    EXPECT_FALSE(panel.OkShown());
    EXPECT_FALSE(panel.OkButtonVisible());
    EXPECT_EQ(panel.Lines().back().state, 0);
    EXPECT_TRUE(panel.MouseDown(Point(100, 100))) << "the panel takes every press";
    EXPECT_TRUE(panel.OkShown());
    EXPECT_TRUE(panel.OkButtonVisible());
    for (const StatLine& line : panel.Lines()) EXPECT_EQ(line.state, 1) << line.caption;
    EXPECT_TRUE(Taken().empty()) << "a click while showing only hurries it";
}

TEST_F(StatisticsPanelTest, APressOnOkUnderAPointerThatHasNotMovedSinceTheHurryingClickGivesOk) {
    // Ok's pictures at their real size: the button is hit where it is drawn.
    std::map<std::string, std::unique_ptr<RectangleTexture>> pictures;
    // The three looks of the button share one size, 96 by 48 inside a 128 by 64 texture. Without
    // pictures the button would have no size to be hit by.
    for (const char* id : {"#OptionsOkNormal", "#OptionsOkActive", "#OptionsOkPressed"})
        pictures[id] = SizedPicture(96, 48, 128, 64);
    SetTextureLookup(LookupIn(pictures));
    GameStatistics panel("GameStatistics", nullptr);
    panel.AcceptMessage(Message("SetLevelType", "TYPE_ISPY"));
    panel.AcceptMessage(Message("InitView"));
    panel.AcceptMessage(Message("Start"));
    panel.Update(0.1f);
    panel.Draw();
    // Ok's centre at rest: the panel at (523, 300), drawn 8 left and 8 up, Ok 212 below its middle.
    const Point onOk(513, 96);
    // y grows upwards: 300 + 8 - 212 gives 96, and 523 - 8 gives a middle of 515, so x 513 lies
    // well within the button's 96 pixels. The pointer arrives while Ok is still hidden, and this
    // is the only move the panel is told of.
    panel.MouseMove(onOk);
    EXPECT_TRUE(panel.MouseDown(onOk));
    panel.MouseUp(onOk);
    ASSERT_TRUE(panel.OkShown());
    EXPECT_TRUE(Taken().empty()) << "the first click only hurries the count";
    // One frame passes between the clicks, as in the running game, with Ok now visible under the
    // resting pointer.
    panel.Update(1.0f / 60.0f);
    panel.Draw();
    // The pointer stands where it was: no move comes before the second press.
    EXPECT_TRUE(panel.MouseDown(onOk));
    panel.MouseUp(onOk);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"Ok:down", "Ok:press", "Ok:up"}));
    // A press beside the button gives nothing.
    panel.MouseDown(Point(513, 200));
    // 200 is 104 above the button's centre, far beyond its half height of 24.
    panel.MouseUp(Point(513, 200));
    EXPECT_TRUE(Taken().empty());
}

TEST_F(StatisticsPanelTest, EnterFirstHurriesThenGivesOk) {
    GameStatistics panel("GameStatistics", nullptr);
    panel.AcceptMessage(Message("SetLevelType", "TYPE_ISPY"));
    panel.AcceptMessage(Message("Start"));
    // A minus marks a key going down, and 13 is Enter; the same number without the minus is the
    // typed character. The count is still running here, so this key only finishes it.
    panel.AcceptMessage(Message("KeyPress", "-13"));
    EXPECT_TRUE(panel.OkShown());
    EXPECT_TRUE(Taken().empty());
    panel.AcceptMessage(Message("KeyPress", "13"));
    EXPECT_TRUE(Taken().empty()) << "a typed Enter is no key-down";
    panel.AcceptMessage(Message("KeyPress", "-13"));
    EXPECT_EQ(Taken(), std::vector<std::string>{"Ok:press"});
    // Ok is given again although it was given just before: the panel does not close itself or
    // remember the answer. Taken() emptied the queue in between, so this message is a new one.
    panel.AcceptMessage(Message("KeyPress", "-27"));
    EXPECT_EQ(Taken(), std::vector<std::string>{"Ok:press"}) << "Escape too";
}

TEST_F(StatisticsPanelTest, TheShowingEndsByItselfWithOk) {
    GameStatistics panel("GameStatistics", nullptr);
    // A long tip fills all six items, which makes the sixth the one that decides when the showing
    // ends.
    panel.AcceptMessage(Message("SetLevelType", TypeWithTipOf(8)));
    panel.AcceptMessage(Message("Start"));
    int steps = 0;
    // The limit of 600 steps is ten seconds, so a panel that never shows Ok fails the test instead
    // of hanging it. The expected end is 2.0 + 0.5 seconds, which is 150 steps, and one more to
    // pass the mark.
    while (!panel.OkShown() && steps < 600) {
        panel.Update(1.0f / 60.0f);
        ++steps;
    }
    EXPECT_TRUE(panel.OkShown());
    // The sixth line, the last shown, starts at 2 s and burns for half a second.
    EXPECT_NEAR(steps, 151, 2);
    EXPECT_TRUE(Taken().empty());
}

TEST_F(StatisticsPanelTest, UpAndDownTurnTheOutstandingAccuracy) {
    GameStatistics panel("GameStatistics", nullptr);
    const float tilt = panel.OutstandingTilt();
    // Two steps up and one down leave a single step of 10. No level has been started, so the keys
    // work on the tilt before any column exists.
    panel.AcceptMessage(Message("KeyPress", "-38"));
    panel.AcceptMessage(Message("KeyPress", "-38"));
    panel.AcceptMessage(Message("KeyPress", "-40"));
    EXPECT_EQ(panel.OutstandingTilt(), tilt + 10.0f);
}

TEST_F(StatisticsPanelTest, TheTipIsLaidOutLineByLineAndAtMostSixShow) {
    GameStatistics panel("GameStatistics", nullptr);
    const char* type = TypeWithTipOf(8);
    panel.AcceptMessage(Message("SetLevelType", type));
    panel.AcceptMessage(Message("Start"));
    const int n = gameInfo.GetLevelEndTipNumber() + (std::string(type) == "TYPE_BONUS_QUEST" ? 1 : 0);
    const Text* tip = GetTextResource("Tip" + std::to_string(n));
    ASSERT_NE(tip, nullptr);
    const int lines = static_cast<int>(tip->Lines().size());
    ASSERT_EQ(lines, 8) << "the fixture's tip is long";
    // The caption rises by 4 for each line of the tip: eight lines give 243 + 32 - 24 - 95 = 156.
    // The first tip line then stands at 131 and the sixth at 56.
    const int top = 243 + 4 * lines - 24 - 95;
    EXPECT_EQ(panel.Texts().Items().at("TipCaption").y, float(top));
    for (int k = 1; k <= 6; ++k) {
        const TextWithEffectsItem& item = panel.Texts().Items().at("Tip" + std::to_string(k));
        EXPECT_TRUE(item.visible) << k;
        EXPECT_EQ(item.y, float(top - 25 - 15 * (k - 1))) << k;
        EXPECT_EQ(item.text, tip->GetLineText(size_t(k - 1))) << k;
    }
}

TEST_F(StatisticsPanelTest, AShortTipHidesTheLinesItDoesNotFill) {
    GameStatistics panel("GameStatistics", nullptr);
    const char* type = TypeWithTipOf(2);
    panel.AcceptMessage(Message("SetLevelType", type));
    panel.AcceptMessage(Message("Start"));
    const int n = gameInfo.GetLevelEndTipNumber() + (std::string(type) == "TYPE_BONUS_QUEST" ? 1 : 0);
    const Text* tip = GetTextResource("Tip" + std::to_string(n));
    ASSERT_NE(tip, nullptr);
    const int lines = static_cast<int>(tip->Lines().size());
    ASSERT_EQ(lines, 2);
    // Tip1 and Tip2 must be visible and Tip3 to Tip6 hidden, so both directions are checked. The
    // caption stands at 132 here, 24 lower than over eight lines.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(panel.Texts().Items().at("Tip" + std::to_string(k)).visible, k <= lines);
    EXPECT_EQ(panel.Texts().Items().at("TipCaption").y, float(243 + 4 * lines - 24 - 95));
}

// Standing in place the panel hides its shadow but for a rim: the shadow's blending is drawn only there, and
// all of the rim is drawn.
TEST_F(StatisticsPanelTest, TheStandingPanelsShadowIsDrawnOnlyWhereThePanelLeavesItOpen) {
    RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    std::map<std::string, std::unique_ptr<RectangleTexture>> pictures;
    // The picture fills 400 by 500 of a 512 by 512 texture, so the drawn quad is larger than the
    // visible window.
    pictures["#WINDOW_STAT7"] = SizedPicture(400, 500, 512, 512);
    SetTextureLookup(LookupIn(pictures));
    GameStatistics panel("GameStatistics", nullptr);
    panel.AcceptMessage(Message("SetLevelType", "TYPE_MATCH3"));
    panel.AcceptMessage(Message("Start"));
    // Leaves only the draws of the one call below in the record.
    device.Device().ClearRecord();
    panel.Draw();

    // The shadow's quads: black, in game space.
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> shadow;
    for (const platform::gpu::RecordedDraw& draw : device.Device().Draws()) {
        if (draw.VertexCount() != 4) continue;
        const TexturedVertex first = draw.At<TexturedVertex>(0);
        // The low 24 bits are the colour and the top 8 the opacity. The shadow is found by being
        // black, so its first corner is enough to pick it out.
        if ((first.diffuse & 0xFFFFFF) != 0) continue;
        EXPECT_EQ(first.diffuse >> 24, 80u) << "the standing shadow's opacity";
        // The box starts inside out, so the first corner replaces all four limits and the others
        // only widen it.
        Box box{1e9f, 1e9f, -1e9f, -1e9f};
        for (int k = 0; k < 4; ++k) {
            const TexturedVertex v = draw.At<TexturedVertex>(k);
            float out[4];
            // Vertices are recorded before their placement; the draw's own world matrix brings
            // them to the coordinates used by the boxes below.
            draw.state.Get(platform::gpu::TransformState::World).Transform(v.x, v.y, v.z, out);
            box = {std::min(box.x0, out[0]), std::min(box.y0, out[1]), std::max(box.x1, out[0]), std::max(box.y1, out[1])};
        }
        shadow.push_back(box);
    }
    ASSERT_FALSE(shadow.empty());
    // The panel stands at (515, 308) round its middle, its shadow at (531, 292); the panel's middle inside its
    // rounded corners (18 pixels) is opaque.
    const Box middle{515 - 200 + 18, 308 - 250 + 18, 515 + 200 - 18, 308 + 250 - 18};
    // The quad starts at the window's lower left corner, (331, 42), but spans the full texture, up
    // to (843, 554).
    const Box whole{531 - 200, 292 - 250, 531 - 200 + 512, 292 - 250 + 512};
    double area = 0;
    for (const Box& b : shadow) {
        // Two boxes are apart when one lies wholly to one side of the other; sharing an edge is
        // allowed.
        EXPECT_TRUE(b.x1 <= middle.x0 || b.x0 >= middle.x1 || b.y1 <= middle.y0 || b.y0 >= middle.y1)
            << "a shadow quad under the panel's middle: " << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1;
        EXPECT_GE(b.x0, whole.x0);
        EXPECT_GE(b.y0, whole.y0);
        EXPECT_LE(b.x1, whole.x1);
        EXPECT_LE(b.y1, whole.y1);
        area += double(b.x1 - b.x0) * (b.y1 - b.y0);
    }
    // The middle is 364 by 464, or 168896, and lies wholly inside the shadow's 262144, so 93248
    // must remain. A gap makes the sum smaller and an overlap makes it larger.
    const double hidden = double(middle.x1 - middle.x0) * (middle.y1 - middle.y0);
    EXPECT_NEAR(area, double(whole.x1 - whole.x0) * (whole.y1 - whole.y0) - hidden, 1.0)
        << "the shadow's quads cover all of it but the hidden middle, once";
}

}  // namespace
