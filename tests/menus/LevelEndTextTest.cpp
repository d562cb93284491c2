// The tip's burning letters, the panel's lines and numbers, the hall of fame's places, the loading bar's
// stones and the screensaver's shut-down rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MessageManager.h"
#include "core/Xml.h"
#include "menus/GameStatistics.h"
#include "menus/HiScores.h"
#include "menus/LoadScreen.h"
#include "menus/ScreensaverWidget.h"
#include "menus/TextWithEffects.h"
#include "state/GameInfo.h"
#include "ui/Input.h"

namespace {

// Keeps only the publisher of each message, in queue order, which is all that the screensaver
// tests compare.
std::vector<std::string> TakeMessages() {
    std::vector<std::string> names;
    while (!Core::messageManager.IsEmpty()) names.push_back(Core::messageManager.PopMessage().publisher);
    return names;
}

// A burn at one moment, with the alpha expected for each glyph from left to right: 0 is still
// dark, 255 fully lit, and a value between belongs to the glyph now burning.
struct BurnCase {
    const char* what;
    bool centre;
    int glyphs;
    float progress;
    std::vector<int> alpha;
};

TEST(TextWithEffectsBurn, GlyphAlphasAtChosenProgress) {
    // The right burn lights progress times glyphs: 0.35 of 10 is 3.5, so three glyphs are full and
    // the fourth has half of 255, cut to 127. The centre burn spreads over half the count on each
    // side: 0.5 of 5 is 2.5, so two full glyphs and a half one go each way. With five glyphs a
    // half is two, which leaves the last glyph out.
    const BurnCase cases[] = {
        {"right burn a third of the way into glyph 3", false, 10, 0.35f, {255, 255, 255, 127, 0, 0, 0, 0, 0, 0}},
        {"right burn at its start", false, 4, 0.0f, {0, 0, 0, 0}},
        {"right burn at its end", false, 3, 1.0f, {255, 255, 255}},
        {"centre burn half way", true, 10, 0.5f, {0, 0, 127, 255, 255, 255, 255, 127, 0, 0}},
        {"centre burn of an odd count keeps the last glyph dark", true, 5, 0.99f, {249, 255, 255, 249, 0}},
        {"centre burn of one glyph lights it by the progress", true, 1, 0.4f, {102}},
        {"centre burn of no glyph", true, 0, 0.5f, {}},
        {"right burn of no glyph", false, 0, 0.5f, {}},
    };
    for (const BurnCase& c : cases) {
        const Menus::BurnFrame frame =
            c.centre ? Menus::CenterBurnFrame(c.glyphs, c.progress) : Menus::RightBurnFrame(c.glyphs, c.progress);
        EXPECT_EQ(frame.alpha, c.alpha) << c.what;
    }
}

// The flames use the same sums as the alphas. At 3.5 glyphs the right flame is on glyph 3, half
// way across. In the centre burn of ten, 2.5 glyphs to either side of the middle put the flames on
// 7 and 2, the two glyphs that are partly lit.
TEST(TextWithEffectsBurn, FlamesRideTheBurningGlyphs) {
    const Menus::BurnFrame right = Menus::RightBurnFrame(10, 0.35f);
    EXPECT_EQ(right.rightGlyph, 3);
    EXPECT_NEAR(right.rightFraction, 0.5f, 1e-4f);
    const Menus::BurnFrame centre = Menus::CenterBurnFrame(10, 0.5f);
    EXPECT_EQ(centre.rightGlyph, 7);
    EXPECT_EQ(centre.leftGlyph, 2);
    EXPECT_EQ(Menus::CenterBurnFrame(1, 0.5f).leftGlyph, -1) << "one glyph has no left side";
}

TEST(TextWithEffectsBurn, StringBoomFadesWithTheProgress) {
    EXPECT_EQ(Menus::StringBoomAlpha(-0.5f), 0);
    EXPECT_EQ(Menus::StringBoomAlpha(0.5f), 127);
    EXPECT_EQ(Menus::StringBoomAlpha(1.5f), 255);
}

TEST(TextWithEffectsItems, AZeroStartTimeIsFullProgressAndShowsAfterTwoUpdates) {
    TextWithEffects texts;
    // Asking for an unknown name creates the item. The reference stays good through the updates,
    // so the test can watch the state change in place.
    TextWithEffectsItem& item = texts.GetItem("Line");
    item.text = "Hello";
    texts.ResetAll();
    EXPECT_EQ(item.Progress(), 1.0f) << "no division by a start time of 0";
    // The first update only takes the item from waiting to appearing, even with nothing to wait
    // for. It needs the second one to count as shown.
    texts.UpdateAll(0.01f);
    EXPECT_EQ(item.state, TextWithEffectsItem::APPEARING);
    EXPECT_FALSE(texts.AllShown());
    texts.UpdateAll(0.01f);
    EXPECT_TRUE(item.shown);
    EXPECT_TRUE(texts.AllShown());
}

TEST(TextWithEffectsItems, HiddenItemsDoNotHoldTheShowingBackAndRestartWaitsAgain) {
    TextWithEffects texts;
    texts.GetItem("A").startTime = 0.5f;
    // A wait of 100 would hold AllShown back for the whole test if hidden items counted.
    texts.GetItem("B").showTime = 100.0f;
    texts.GetItem("B").visible = false;
    texts.ResetAll();
    texts.UpdateAll(0.1f);
    // A has now had 0.4 s at the very most, short of its start time of 0.5. The next update brings
    // it to at least 0.6, whether or not the first 0.1 counts.
    texts.UpdateAll(0.3f);
    EXPECT_FALSE(texts.AllShown()) << "A is still appearing";
    texts.UpdateAll(0.3f);
    EXPECT_TRUE(texts.AllShown());
    // AllShown can be true while a hidden item has never been shown, so it says nothing about such
    // an item.
    EXPECT_FALSE(texts.Items().at("B").shown);
    texts.ResetAll();
    EXPECT_EQ(texts.Items().at("A").state, TextWithEffectsItem::WAITING);
    EXPECT_FALSE(texts.AllShown());
}

// Names are compared character by character and not by number: "String10" comes before "String2"
// because '1' sorts before '2', and "Tip1" before "TipCaption" because digits sort before letters.
TEST(TextWithEffectsItems, ItemsRunInNameOrder) {
    TextWithEffects texts;
    for (const char* name : {"Tip1", "TipCaption", "String2", "String10"}) texts.GetItem(name);
    std::vector<std::string> order;
    for (const auto& entry : texts.Items()) order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<std::string>{"String10", "String2", "Tip1", "TipCaption"}));
}

TEST(TextWithEffectsItems, StringBoomKeepsNoFlamesAndRightBurnNoLeftOne) {
    TiXmlDocument doc;
    // Four elements give two items. The first of a name wins and an element without a name is
    // skipped. The start mode also overrules the flame attributes: a boom drops both flames but
    // keeps its start effect, and a right burn keeps only the right one.
    doc.Parse(R"(<Text>
        <String name="Boom" leftFlame="F" rightFlame="F" startMode="StringBoom" startEffect="E"/>
        <String name="Right" leftFlame="F" rightFlame="F" startMode="RightBurn"/>
        <String name="Right" leftFlame="G"/>
        <String leftFlame="nameless"/>
    </Text>)");
    TextWithEffects texts;
    texts.Load(doc.RootElement());
    ASSERT_EQ(texts.Items().size(), 2u);
    const TextWithEffectsItem& boom = texts.Items().at("Boom");
    EXPECT_EQ(boom.startMode, TextWithEffectsItem::STRING_BOOM);
    EXPECT_FALSE(boom.leftFlameOn);
    EXPECT_FALSE(boom.rightFlameOn);
    EXPECT_TRUE(boom.startEffectOn);
    const TextWithEffectsItem& right = texts.Items().at("Right");
    EXPECT_TRUE(right.rightFlameOn);
    EXPECT_FALSE(right.leftFlameOn) << "the second element of that name is ignored";
}

struct TimeCase {
    float seconds;
    const char* shown;
};

// Seconds are cut and not rounded, so 59.9 stays at 00:59. Minutes have no upper limit and no
// hours are split off, which makes 6000 s read 100:00. A negative time shows as zero.
TEST(StatisticsNumbers, TimesAreMinutesAndSeconds) {
    const TimeCase cases[] = {{59.9f, "00:59"}, {600.0f, "10:00"}, {6000.0f, "100:00"}, {0.0f, "00:00"},
                              {61.5f, "01:01"}, {-3.0f, "00:00"}};
    for (const TimeCase& c : cases) EXPECT_EQ(Menus::FormatLevelTime(c.seconds), c.shown) << c.seconds;
}

TEST(StatisticsNumbers, AccuracyRoundsHalvesAway) {
    EXPECT_EQ(Menus::FormatAccuracy(0.875f), "88%");
    EXPECT_EQ(Menus::FormatAccuracy(0.5f), "50%");
    EXPECT_EQ(Menus::FormatAccuracy(0.004f), "0%");
}

// The captions are listed from top to bottom, and their order is part of what is checked. An empty
// caption stands for the additional line that outstanding accuracy brings.
struct LinesCase {
    int type;
    bool outstanding;
    std::vector<std::string> captions;
};

TEST(StatisticsLines, EachLevelKindHasItsColumn) {
    // Kinds 2 and 3, which show an accuracy, gain the additional line when it is outstanding,
    // while kind 0 ignores the flag. Kind 1 has no pieces, kind 4 has no time lines, and an
    // unknown kind gives an empty list.
    const LinesCase cases[] = {
        {0, false, {"Tiles", "Matches", "Pieces", "YourTime", "StatTimeBonus", "StatScore", "TotalScore"}},
        {1, false, {"Tiles", "Matches", "YourTime", "StatTimeBonus", "StatScore", "TotalScore"}},
        {4, false, {"Tiles", "Matches", "Pieces", "StatScore", "TotalScore"}},
        {2, false, {"YourTime", "Pieces", "Accuracy", "AccuracyBonus", "StatScore", "TotalScore"}},
        {2, true, {"YourTime", "Pieces", "Accuracy", "AccuracyBonus", "StatScore", "TotalScore", ""}},
        {3, true, {"ArtefactsPlaced", "YourTime", "Accuracy", "AccuracyBonus", "StatScore", "TotalScore", ""}},
        {0, true, {"Tiles", "Matches", "Pieces", "YourTime", "StatTimeBonus", "StatScore", "TotalScore"}},
        {7, false, {}},
    };
    for (const LinesCase& c : cases) {
        Menus::LevelEndValues values;
        values.outstandingAccuracy = c.outstanding;
        std::vector<std::string> captions;
        for (const Menus::StatEntry& e : Menus::StatEntries(c.type, values)) captions.push_back(e.captionKey);
        EXPECT_EQ(captions, c.captions) << "type " << c.type << (c.outstanding ? " outstanding" : "");
    }
}

// The indexes follow the column order of each kind, so inserting a line moves them: for kind 0,
// entry 3 is the time and entries 5 and 6 are the two scores. The level's own score is a
// difference, 5400 - 4000 = 1400, and 125 s reads 02:05.
TEST(StatisticsLines, ValuesComeFromTheLevelsResults) {
    Menus::LevelEndValues v;
    v.tiles = 120;
    v.score = 5400;
    v.lastScore = 4000;
    v.levelTime = 125.0f;
    v.accuracy = 0.875f;
    const auto match3 = Menus::StatEntries(0, v);
    EXPECT_EQ(match3[0].value, "120");
    EXPECT_EQ(match3[3].value, "02:05");
    EXPECT_EQ(match3[5].value, "1400") << "the level's own score";
    EXPECT_EQ(match3[6].value, "5400");
    EXPECT_EQ(match3[6].kind, Menus::StatEntry::TOTAL);
    EXPECT_EQ(Menus::StatEntries(2, v)[2].value, "88%");
}

// Both arguments have a fallback: stages 0 and 9 give the same text as stage 1, and round 0 the
// same as round 1.
TEST(HiScoresPlaces, StagesOutsideTheCountriesShowTheFirstAndRoundZeroShowsOne) {
    EXPECT_EQ(Menus::HiScorePlace(0, 3), Menus::HiScorePlace(1, 3));
    EXPECT_EQ(Menus::HiScorePlace(9, 3), Menus::HiScorePlace(1, 3));
    EXPECT_EQ(Menus::HiScorePlace(2, 0), Menus::HiScorePlace(2, 1));
    const std::string place = Menus::HiScorePlace(4, 0);
    // Only the tail is compared, so the test does not depend on the wording before the number. A
    // text shorter than two characters would make the start position wrap around and substr throw.
    EXPECT_EQ(place.substr(place.size() - 2), " 1");
}

struct FillCase {
    int drawn, expected, stones;
    int full, partialAlpha;
};

TEST(LoadingStones, FillFollowsTheStepsOfTheLastRun) {
    // The rows fit drawn / expected * 8, cut off at the number of stones: 12 of 40 gives 2.4, so
    // two stones are full and the third has 0.4 of 255, or 102. The factor stays 8 for any count,
    // which is why 5 of 10 fills four of twenty stones. With nothing expected all are full,
    // without a division by zero, and a negative count fills none.
    const FillCase cases[] = {
        {12, 40, 8, 2, 102}, {0, 40, 8, 0, 0},   {40, 40, 8, 8, 0}, {400, 40, 8, 8, 0},
        {12, 40, 2, 2, 0},   {5, 0, 8, 8, 0},    {-4, 10, 8, 0, 0}, {5, 10, 20, 4, 0},
    };
    for (const FillCase& c : cases) {
        const Menus::StoneFill fill = Menus::LoadingStoneFill(c.drawn, c.expected, c.stones);
        EXPECT_EQ(fill.full, c.full) << c.drawn << " of " << c.expected << ", " << c.stones << " stones";
        EXPECT_EQ(fill.partialAlpha, c.partialAlpha) << c.drawn << " of " << c.expected;
    }
}

TEST(LoadingStones, StonesStandWhereTheFileSaysCountedFromTheTop) {
    std::vector<Menus::StonePlace> stones;
    // The name of the root does not matter. A stone needs both a picture and a position, so the
    // two in the middle are dropped and c.png becomes the second. Heights are turned over as 599 -
    // y, which makes 99 into 500 and 0 into 599.
    ASSERT_TRUE(Menus::ReadStonePlacesFromText(R"(<Any>
        <Stone stoneTex="a.png"><stonePos x="12" y="99"/></Stone>
        <Stone><stonePos x="1" y="1"/></Stone>
        <Stone stoneTex="b.png"/>
        <Stone stoneTex="c.png"><stonePos x="40" y="0"/></Stone></Any>)", stones));
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_EQ(stones[0].picture, "a.png");
    EXPECT_EQ(stones[0].x, 12);
    EXPECT_EQ(stones[0].y, 500);
    EXPECT_EQ(stones[1].y, 599);
    // The list still holds two stones here. A text that does not parse must empty it as well as
    // return false, so that a caller never draws old places.
    EXPECT_FALSE(Menus::ReadStonePlacesFromText("<broken", stones));
    EXPECT_TRUE(stones.empty());
}

// The preview flag and the message queue are shared by the whole program. They are reset before
// each test, for what others left behind, and again afterwards.
struct ScreensaverTest : ::testing::Test {
    void SetUp() override {
        TakeMessages();
        gameInfo.setScreensaverPreview(false);
    }
    void TearDown() override {
        gameInfo.setScreensaverPreview(false);
        TakeMessages();
    }
};

TEST_F(ScreensaverTest, SmallMovesNeverCountAndTheFourthLargeOneShutsDown) {
    // The mouse stands at (100, 100) of game space, y counted down from the top in the record.
    Input::Record().x = 100;
    Input::Record().y = 500;
    Screensaver saver("Screensaver", nullptr);
    const int first = 0;
    // Distance is the sum of both axes: from (100, 100) it is 10 + 6 = 16, which does not count
    // yet, while the steps of 17 below do.
    saver.MouseMove(Point(110, 106));  // 16 in all
    EXPECT_EQ(saver.MoveCount(), first);
    Point p(110, 106);
    for (int i = 0; i < 3; ++i) {
        p.x += 17;
        saver.MouseMove(p);
        saver.MouseMove(Point(p.x + 1, p.y));  // small moves between do not reset the count
        // Keeps p level with the last position the saver saw. Without it the next step would
        // measure only 16 and would not count.
        p.x += 1;
    }
    EXPECT_EQ(saver.MoveCount(), 3);
    EXPECT_TRUE(TakeMessages().empty()) << "three large moves are tolerated";
    // The fourth large move goes along y alone, so it also shows that either axis is enough.
    p.y += 17;
    saver.MouseMove(p);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"ShutDown"});
}

TEST_F(ScreensaverTest, AKeyShutsDownExceptInThePreview) {
    Screensaver saver("Screensaver", nullptr);
    saver.AcceptMessage(Message("KeyPress", "-13"));
    // Taking the messages empties the queue too, so the last check of this test sees only what the
    // preview sent.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"ShutDown"});
    gameInfo.setScreensaverPreview(true);
    saver.AcceptMessage(Message("KeyPress", "-13"));
    // The pointer jumps between x = 400 and x = 0. That makes at least five large moves, more than
    // the four that would shut down outside the preview.
    for (int i = 0; i < 6; ++i) saver.MouseMove(Point(i % 2 ? 0 : 400, 300));
    EXPECT_TRUE(TakeMessages().empty()) << "the preview never asks to shut down";
}

TEST_F(ScreensaverTest, TheCountdownIsSharedAndWaitsWhileDisabled) {
    // The countdown is static and keeps whatever an earlier test left in it, so it is set first.
    Screensaver::SetCountdown(5.0f);
    Screensaver saver("Screensaver", nullptr);
    saver.Update(1.0f);
    EXPECT_EQ(Screensaver::Countdown(), 5.0f) << "disabled";
    // A new screensaver starts disabled, and its updates leave the shared time alone until this
    // message arrives.
    saver.AcceptMessage(Message("Enable"));
    saver.Update(1.0f);
    EXPECT_EQ(Screensaver::Countdown(), 4.0f);
    Screensaver other("Other", nullptr);
    other.AcceptMessage(Message("Enable"));
    // The second saver carries on from the 4 seconds the first one left. Taking 4.5 from that
    // passes zero, which triggers the switch and draws a new wait from 10 up to but not including
    // 20.
    other.Update(4.5f);
    EXPECT_GE(Screensaver::Countdown(), 10.0f) << "the switch sets the next wait";
    EXPECT_LT(Screensaver::Countdown(), 20.0f);
}

}  // namespace
