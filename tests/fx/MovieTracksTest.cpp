// Key tracks, angle tracks, triggers and the point of the cut-scene player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../core/XmlText.h"
#include "ReportLog.h"
#include "fx/MoviePlayerFloatPoint.h"
#include "fx/MoviePlayerObjects.h"
#include "fx/MoviePlayerSpline.h"

namespace {

// A key as the XML states it, with t counted in frames. The track turns it into a time from 0 to 1
// by dividing by frameCount - 1, so t = 50 of 101 frames becomes 50 / 100 = 0.5.
struct K {
    int t;
    float value;
    bool isConst;
    bool linear;
};

// Writes each attribute of each key, so a track built here has none missing. std::to_string prints
// six decimals, and anything finer in a value is lost before the parser reads it.
std::string TrackXml(const std::vector<K>& keys) {
    std::string xml = "<track>";
    for (const K& k : keys) {
        xml += "<key t=\"" + std::to_string(k.t) + "\" value=\"" + std::to_string(k.value) + "\" const=\"" +
               (k.isConst ? "true" : "false") + "\" linear=\"" + (k.linear ? "true" : "false") + "\"/>";
    }
    return xml + "</track>";
}

// The parsed document is destroyed on return, so the spline may keep no pointer into it. Reports
// raised while loading reach only a ReportLog that already exists when this is called.
MoviePlayerSpline Track(const std::vector<K>& keys, int frameCount, bool angles = false) {
    XmlText xml(TrackXml(keys).c_str());
    MoviePlayerSpline spline;
    if (angles) {
        spline.LoadAngles(xml.Root(), frameCount);
    } else {
        spline.Load(xml.Root(), frameCount);
    }
    return spline;
}

// The cubic figures fit a Hermite curve. From 0 to 10 with both tangents 5, time 0.25 gives 10 *
// 0.15625 + 5 * (0.140625 - 0.046875) = 2.03125; with flat tangents only 1.5625 is left. In the
// falling-neighbours case time 0.25 is the middle of the first pair: 5 + 0.125 * 5 - 0.125 * 0 =
// 5.625. In the duplicate case the first key wins: had the second replaced it, the line from 5 to
// 1 would give 3 at the middle.
TEST(MovieTrack, ValuesAtChosenTimes) {
    struct Case {
        const char* what;
        std::vector<K> keys;
        int frameCount;
        float time;
        float expected;
    } cases[] = {
        {"two linear keys: a straight line", {{0, 0, false, true}, {100, 10, false, true}}, 101, 0.5f, 5.0f},
        {"a key at t = 50 of 101 frames lies at 0.5", {{0, 0, false, true}, {50, 8, false, true}}, 101, 0.5f, 8.0f},
        {"one key everywhere", {{30, 7, false, false}}, 101, 0.9f, 7.0f},
        {"before the first key", {{20, 3, false, true}, {80, 9, false, true}}, 101, 0.1f, 3.0f},
        {"after the last key", {{20, 3, false, true}, {80, 9, false, true}}, 101, 0.95f, 9.0f},
        {"cubic: tangents half the step", {{0, 0, false, false}, {100, 10, false, false}}, 101, 0.25f, 2.03125f},
        {"cubic middle", {{0, 0, false, false}, {100, 10, false, false}}, 101, 0.5f, 5.0f},
        {"const keys start and end flat", {{0, 0, true, false}, {100, 10, true, false}}, 101, 0.25f, 1.5625f},
        {"an inner key between falling neighbours is flat", {{0, 0, false, false}, {50, 10, false, false},
                                                             {100, 0, false, false}}, 101, 0.25f, 5.625f},
        {"linear then cubic: the linear pair is straight", {{0, 0, false, true}, {50, 10, false, true},
                                                             {100, 0, false, false}}, 101, 0.25f, 5.0f},
        {"two frames: keys at 0 and 1", {{0, 2, false, true}, {1, 4, false, true}}, 2, 0.75f, 3.5f},
        {"a second key at the same frame is ignored", {{0, 1, false, true}, {0, 5, false, true},
                                                        {10, 1, false, true}}, 11, 0.5f, 1.0f},
        {"exactly on an inner key", {{0, 0, false, true}, {5, 6, false, true}, {10, 0, false, true}}, 11, 0.5f, 6.0f},
    };
    for (const Case& c : cases) {
        // Declared before the track is built, so the zero total below covers loading as well as
        // evaluation. A duplicate key is therefore dropped without a report.
        testing_support::ReportLog log;
        const MoviePlayerSpline spline = Track(c.keys, c.frameCount);
        EXPECT_NEAR(spline.GetValue(c.time), c.expected, 1e-4f) << c.what;
        EXPECT_EQ(log.Total(), 0) << c.what;
    }
}

// With 3 frames, keys at t = 0 and 2 lie at times 0 and 1. From 350 to 10 the short way is +20, so
// a quarter on is 355; plain interpolation of the numbers would give 265.
TEST(MovieTrack, AnglesTurnTheShortWayRound) {
    struct Case {
        const char* what;
        std::vector<K> keys;
        float time;
        float expected;
    } cases[] = {
        {"350 to 10 halfway is 0", {{0, 350, false, true}, {2, 10, false, true}}, 0.5f, 0.0f},
        {"350 to 10 a quarter on", {{0, 350, false, true}, {2, 10, false, true}}, 0.25f, 355.0f},
        {"10 to 350 halfway is 0", {{0, 10, false, true}, {2, 350, false, true}}, 0.5f, 0.0f},
        {"10 to 350 a quarter on", {{0, 10, false, true}, {2, 350, false, true}}, 0.25f, 5.0f},
        {"cubic through 0", {{0, 350, false, false}, {2, 10, false, false}}, 0.5f, 0.0f},
        {"no turn over half a circle", {{0, 10, false, true}, {2, 100, false, true}}, 0.5f, 55.0f},
        {"a lone key as it is", {{1, 123, false, false}}, 0.9f, 123.0f},
    };
    for (const Case& c : cases) {
        testing_support::ReportLog log;
        const MoviePlayerSpline spline = Track(c.keys, 3, true);
        const float angle = spline.GetAngle(c.time);
        // 359.9999 and 0 are the same direction.
        const float apart = std::fabs(angle - c.expected);
        EXPECT_LT(std::min(apart, 360.0f - apart), 1e-3f) << c.what << ": " << angle;
        // The distance on the circle would also accept 360 or a tiny negative angle for 0, so the
        // half-open range is checked separately.
        EXPECT_GE(angle, 0.0f) << c.what;
        EXPECT_LT(angle, 360.0f) << c.what;
        EXPECT_EQ(log.Total(), 0) << c.what;
    }
    EXPECT_FLOAT_EQ(WrapAngle(-30.0f), 330.0f);
    EXPECT_FLOAT_EQ(WrapAngle(725.0f), 5.0f);
    // Neighbouring floats near 1e30 lie much further apart than 360, so subtracting single turns
    // would change nothing. Only the range is checked, not a particular angle.
    EXPECT_FLOAT_EQ(WrapAngle(1e30f) >= 0.0f && WrapAngle(1e30f) < 360.0f, true);
    // Infinity has no remainder, and std::fmod would give NaN for it; the agreed result is 0.
    EXPECT_FLOAT_EQ(WrapAngle(std::numeric_limits<float>::infinity()), 0.0f);
}

// Reports are looked up by the text of the failed condition, so rewording a condition in the
// player means changing its string here too.
TEST(MovieTrack, FaultsAreReportedByTheirTexts) {
    testing_support::ReportLog log;
    // An angle outside a turn is reported once and kept within the turn.
    const MoviePlayerSpline angles = Track({{0, 400, false, true}, {2, 60, false, true}}, 3, true);
    EXPECT_EQ(log.Count("0.0f <= angle && angle < 360.0f"), 1);
    EXPECT_NEAR(angles.GetAngle(0.0f), 40.0f, 1e-4f);
    // The result is dropped on purpose: the call is there to show that evaluation adds no second
    // report.
    angles.GetAngle(0.5f);
    EXPECT_EQ(log.Count("0.0f <= angle && angle < 360.0f"), 1) << "not again when it is drawn";

    // One fault per key: a t that is no integer, a value that is no number, a const that is no
    // boolean, and no const at all. A bad key does not end the load, so each fault is reported,
    // and two of the four keys remain.
    XmlText bad("<track><key t=\"x\" value=\"1\" const=\"false\" linear=\"true\"/>"
                "<key t=\"3\" value=\"nan\" const=\"false\" linear=\"true\"/>"
                "<key t=\"4\" value=\"2\" const=\"yes\" linear=\"true\"/>"
                "<key t=\"5\" value=\"2\" linear=\"true\"/></track>");
    MoviePlayerSpline spline;
    spline.Load(bad.Root(), 11);
    EXPECT_EQ(log.Count("keyXml->QueryIntAttribute(\"t\", &t) == TIXML_SUCCESS"), 1);
    EXPECT_EQ(log.Count("keyXml->QueryDoubleAttribute(\"value\", &value) == TIXML_SUCCESS"), 1);
    EXPECT_EQ(log.Count("false"), 1) << "\"yes\" is no boolean";
    EXPECT_EQ(log.Count("root->Attribute(attribute.c_str())"), 1);
    EXPECT_EQ(spline.Keys().size(), 2u);

    MoviePlayerSpline empty(1.0f);
    // The temporary document lives until the end of this statement, long enough for Load to read
    // its root.
    empty.Load(XmlText("<track/>").Root(), 11);
    EXPECT_EQ(log.Count("_keys.size() > 0"), 1);
    EXPECT_FLOAT_EQ(empty.GetValue(0.5f), 1.0f) << "a track without keys gives its neutral value";

    MoviePlayerSpline missing;
    missing.Load(nullptr, 1);
    EXPECT_EQ(log.Count("frameCount > 1"), 1);
    // The same log already holds a report starting with "root->Attribute", so a count of 1 relies
    // on Count comparing whole texts. Both faults come from one Load call: the bad frame count
    // does not hide the null root.
    EXPECT_EQ(log.Count("root"), 1);
    EXPECT_FLOAT_EQ(MovieTime(5, 1), 0.0f) << "no division by zero";
    EXPECT_FLOAT_EQ(MovieTime(50, 101), 0.5f);
}

// An object that writes down the commands it is given.
class Recorder : public MoviePlayerObject {
public:
    // The interpolator is given a pointer to this object, so a Recorder has to stay at its address
    // while its interpolator is in use.
    Recorder(const TiXmlElement* element, int frameCount) : MoviePlayerObject(element) {
        _interpolator = std::make_unique<PictureInterpolator>(element, this, frameCount);
    }
    void Draw() override {}
    void Update(float) override {}
    // The command is recorded before it is judged, so a refused "bogus" still shows in the list.
    // Returning false is what leads to the ApplyTrigger report.
    bool ApplyCommand(const Trigger& trigger) override {
        commands.push_back(trigger.GetCommand());
        return trigger.GetCommand() != "bogus";
    }
    std::vector<std::string> commands;
};

// With 21 frames a trigger's time is t / 20, so the file order d, a, b, c, hide, bogus becomes 1,
// 0, 0.5, 0.5, 0.75 and 0.9. Triggers sharing a time keep their file order.
TEST(MovieTriggers, FireOnceInTimeAndFileOrder) {
    testing_support::ReportLog log;
    XmlText xml("<picture id=\"p\"><triggers>"
                "<trigger t=\"20\" command=\"d\"/><trigger t=\"0\" command=\"a\"/>"
                "<trigger t=\"10\" command=\"b\"/><trigger t=\"10\" command=\"c\"/>"
                "<trigger t=\"15\" command=\"hide\"/><trigger t=\"18\" command=\"bogus\"/>"
                "</triggers></picture>");
    Recorder object(xml.Root(), 21);
    ObjectInterpolator& interpolator = object.Interpolator();
    // The clock starts below 0, so a trigger at time 0 still lies ahead of it.
    EXPECT_FLOAT_EQ(interpolator.LocalTime(), -1.0f);
    interpolator.SetTime(0.0f);
    EXPECT_EQ(object.commands, (std::vector<std::string>{"a"})) << "frame 0 fires on the first step";
    // The end of a step is inclusive: both triggers at 10 / 20 = 0.5 fire now.
    interpolator.SetTime(0.5f);
    EXPECT_EQ(object.commands, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(object.IsVisible());
    interpolator.SetTime(0.8f);
    EXPECT_FALSE(object.IsVisible()) << "the base takes \"hide\" itself";
    EXPECT_EQ(log.Count("_parent->ApplyTrigger(this)"), 0);
    // This step passes 0.9 and reaches 1.0. The refused command is reported, yet "d" after it
    // still fires.
    interpolator.SetTime(1.0f);
    EXPECT_EQ(object.commands, (std::vector<std::string>{"a", "b", "c", "bogus", "d"}));
    EXPECT_EQ(log.Count("_parent->ApplyTrigger(this)"), 1);
    // Setting the same time again is allowed and fires nothing.
    interpolator.SetTime(1.0f);
    EXPECT_EQ(object.commands.size(), 5u);
    // The refused trigger counts as applied too, so it is not tried again.
    for (const auto& entry : interpolator.Triggers()) EXPECT_TRUE(entry.second->IsApplied());

    // A step backwards is reported and leaves the clock at 1.0.
    interpolator.SetTime(0.5f);
    EXPECT_EQ(log.Count("_localTime <= newTime"), 1);
    EXPECT_FLOAT_EQ(interpolator.LocalTime(), 1.0f) << "time never runs back";
    EXPECT_EQ(object.commands.size(), 5u);
    EXPECT_EQ(log.Count("object->Attribute(\"id\")"), 0);
}

TEST(MovieTriggers, FaultyTriggersAreReported) {
    testing_support::ReportLog log;
    XmlText xml("<picture><triggers><trigger t=\"30\" command=\"show\"/><trigger command=\"show\"/>"
                "<trigger t=\"2\"/></triggers></picture>");
    Recorder object(xml.Root(), 21);
    EXPECT_EQ(log.Count("object->Attribute(\"id\")"), 1);
    EXPECT_EQ(log.Count("triggerXml->QueryIntAttribute(\"t\", &t) == TIXML_SUCCESS"), 1);
    EXPECT_EQ(log.Count("triggerXml->Attribute(\"command\")"), 1);
    EXPECT_EQ(log.Count("_triggers.rbegin()->first <= 1.0f"), 1);
    // The two incomplete triggers are dropped, while the one at 30 / 20 = 1.5 is reported but
    // kept.
    EXPECT_EQ(object.Interpolator().Triggers().size(), 1u);
    object.Interpolator().SetTime(1.0f);
    EXPECT_TRUE(object.commands.empty()) << "a trigger past the last frame never fires";
}

// The limit is 2^24 = 16777216, and both ends are allowed. The integer 16777217 has no float of
// its own and rounds to the limit, so it passes; 16777218 is exact and lies outside.
TEST(MoviePoint, CoordinatesStayWhereAFloatHoldsEveryUnit) {
    testing_support::ReportLog log;
    MoviePlayerFloatPoint edge(16777216.0f, -16777216.0f);
    MoviePlayerFloatPoint rounded(16777217, 0);
    EXPECT_FLOAT_EQ(rounded.x, 16777216.0f);
    EXPECT_EQ(log.Total(), 0);
    MoviePlayerFloatPoint beyond(16777218, 0);
    EXPECT_EQ(log.Count("-INT_FLOAT_RANGE <= x && x <= INT_FLOAT_RANGE"), 1);
    EXPECT_FLOAT_EQ(beyond.x, 16777218.0f) << "kept as computed";

    const MoviePlayerFloatPoint sum = edge + MoviePlayerFloatPoint(1000, 0);
    EXPECT_EQ(log.Count("-INT_FLOAT_RANGE <= x + a.x && x + a.x <= INT_FLOAT_RANGE"), 1);
    EXPECT_FLOAT_EQ(sum.x, 16778216.0f);
    const MoviePlayerFloatPoint difference = MoviePlayerFloatPoint(10, 20) - MoviePlayerFloatPoint(4, 30);
    EXPECT_FLOAT_EQ(difference.x, 6.0f);
    EXPECT_FLOAT_EQ(difference.y, -10.0f);
    // Gives x = -16777216 and y = 16777216, exactly on both limits, so neither coordinate is
    // reported.
    MoviePlayerFloatPoint(0, 0) - edge;
    EXPECT_EQ(log.Count("-INT_FLOAT_RANGE <= y - a.y && y - a.y <= INT_FLOAT_RANGE"), 0);
    EXPECT_EQ(log.Count("-INT_FLOAT_RANGE <= x - a.x && x - a.x <= INT_FLOAT_RANGE"), 0);
    // Here x is -10 - 16777216 = -16777226, just past the lower limit.
    MoviePlayerFloatPoint(-10, 0) - edge;
    EXPECT_EQ(log.Count("-INT_FLOAT_RANGE <= x - a.x && x - a.x <= INT_FLOAT_RANGE"), 1);
}

}  // namespace
