/*
 * Steps timed processes of the scene by hand, without a frame loop, and checks what they show
 * after each step. A test builds a process, calls Update with a fixed time step until IsFinished,
 * and counts the updates, so that durations are compared as whole numbers of steps. The loops are
 * capped, so a process that never ends fails its test instead of hanging it. Where bad input is
 * given, a ReportLog is opened before the call and the reports are counted by the text of the
 * broken condition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ReportLog.h"
#include "TestSupport.h"
#include "core/Xml.h"
#include "sound/SoundSystem.h"
#include "levels/AddLifeProcess.h"
#include "state/ISpyConstants.h"
#include "levels/ISpyPanel.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/ISpyScoreCounter.h"
#include "levels/ISpyScoreProcesses.h"
#include "levels/ISpySmoothAlphaChanger.h"
#include "levels/LetterTextProcess.h"
#include "state/GameInfo.h"

namespace {

// Exact in binary, so that the times the processes compare are met where they are computed.
constexpr float kStep = 1.0f / 64.0f;

// A process that ends after a number of updates and notes what reached it.
class Counted : public ISpyProcess {
public:
    // The trace is borrowed and has to outlive the process. The tests declare it before the
    // layers, which are therefore destroyed first.
    Counted(const std::string& name, int updates, std::vector<std::string>* trace)
        : _name(name), _left(updates), _trace(trace) {}
    bool IsFinished() override { return _left <= 0; }
    void Draw() override { _trace->push_back("draw " + _name); }
    // The count falls before IsFinished is asked again, so a process made with 1 is finished right
    // after its first update.
    void Update(float dt) override {
        --_left;
        _trace->push_back("update " + _name);
    }

private:
    std::string _name;
    int _left;
    // Shared by several processes, so the order of its entries is also the order in which the
    // layer reached them.
    std::vector<std::string>* _trace;
};

ISpyConstants PanelConstants() {
    Xml::TiXmlDocument doc;
    doc.Parse(R"(<Constants><PanelTitlePos x="100" y="560"/><PanelLivesPos x="60" y="480"/>
        <Background8Shift x="0" y="0"/><PanelBackground value="#LeftPanel"/><ScoreCounterPos x="100" y="520"/>
        </Constants>)");
    return ISpyConstants(doc.RootElement());
}

TEST(ProcessLayersTest, AProcessLeavesInTheUpdateItFinishesAndTheNextIsStillUpdated) {
    std::vector<std::string> trace;
    ISpyProcessesLayers layers;
    layers.AddLayer("ScoreLevitation");
    std::shared_ptr<ISpyProcessesLayer> layer = layers.GetLayer("ScoreLevitation");
    ASSERT_NE(layer, nullptr);
    // The finishing process stands before the one that goes on: a removal that skipped the
    // following element would lose "update b". The null pointer added last must leave no entry
    // behind, or HasProcesses would not be false at the end.
    layer->AddProcess(std::make_shared<Counted>("a", 1, &trace));
    layer->AddProcess(std::make_shared<Counted>("b", 2, &trace));
    layer->AddProcess(nullptr);
    layers.Update(kStep);
    layer->Draw();
    // No "draw a": it went from 1 to 0 and was dropped within the same Update, before anything was
    // drawn.
    EXPECT_EQ(trace, (std::vector<std::string>{"update a", "update b", "draw b"}));
    trace.clear();
    layers.Update(kStep);
    layer->Draw();
    EXPECT_EQ(trace, (std::vector<std::string>{"update b"}));
    EXPECT_FALSE(layer->HasProcesses());
}

TEST(ProcessLayersTest, LayersStayWhenClearedAndARepeatedOrMissingNameIsReported) {
    testing_support::ReportLog log;
    std::vector<std::string> trace;
    ISpyProcessesLayers layers;
    layers.AddLayer("AddLife");
    // Five updates, none of which are run, so only Clear can empty the layer.
    layers.GetLayer("AddLife")->AddProcess(std::make_shared<Counted>("a", 5, &trace));
    layers.AddLayer("AddLife");
    EXPECT_EQ(log.Count("_layers.find(name) == _layers.end()"), 1);
    EXPECT_TRUE(layers.GetLayer("AddLife")->HasProcesses()) << "the first layer and its processes stay";
    // Clear removes the processes but keeps the layers, so a layer found by name earlier can still
    // be found and filled.
    layers.Clear();
    ASSERT_NE(layers.GetLayer("AddLife"), nullptr);
    EXPECT_FALSE(layers.GetLayer("AddLife")->HasProcesses());
    EXPECT_TRUE(trace.empty()) << "cleared without a last update";
    EXPECT_EQ(layers.GetLayer("Signature"), nullptr);
    // Asked a second time on purpose: both lookups give null, yet the count below stays at one.
    EXPECT_EQ(layers.GetLayer("Signature"), nullptr);
    EXPECT_EQ(log.Count("_layers.find(name) != _layers.end()"), 1) << "told once";
}

TEST(ScoreIncreaserTest, PointsAreCountedOnePerStepTheFirstAtOnce) {
    struct Case {
        int points;
        float step;
        int updatesToFinish;  // at 1/64 s each
    };
    // The steps agree with one second divided by the points, but at most 0.05 s: 100 points give
    // 0.01, while 5 would give 0.2 and get 0.05. For 5 points the last one is due past 4 * 0.05 =
    // 0.2 s, which is 12.8 updates, hence 13.
    const Case cases[] = {
        {100, 0.01f, 64},  // the hundredth point once the time exceeds 0.99 s
        {5, 0.05f, 13},    // the fifth once it exceeds 0.2 s
        {1, 0.05f, 1},
        {20, 0.05f, 61},   // the twentieth once it exceeds 0.95 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        ISpyScoreCounter counter(PanelConstants(), 1000);
        ISpyScoreIncreaser increaser(&counter, c.points);
        EXPECT_FLOAT_EQ(increaser.Step(), c.step);
        int updates = 0;
        int previous = counter._value;
        while (!increaser.IsFinished() && updates < 1000) {
            increaser.Update(kStep);
            ++updates;
            // At least 1001, not exactly: with 100 points the first update reaches 0.0156 s, which
            // is already past the 0.01 s step, and two points show.
            if (updates == 1) {
                EXPECT_GE(counter._value, 1001) << "the first point shows at the first update";
            }
            EXPECT_EQ(counter._value - 1000, increaser.Counted());
            // Point k (from 1) shows once the time exceeds k - 1 steps.
            const float time = updates * kStep;
            int due = 0;
            // Counts afresh from the rule, each true comparison adding 1. With 5 points after 4
            // updates, 0.0625 s exceeds 0 and 0.05 but not 0.1, so 2 are due.
            for (int k = 1; k <= c.points; ++k) due += time > (k - 1) * c.step;
            EXPECT_EQ(increaser.Counted(), due) << "at " << time << " s";
            EXPECT_GE(counter._value, previous);
            previous = counter._value;
        }
        EXPECT_EQ(updates, c.updatesToFinish);
        EXPECT_EQ(counter._value, 1000 + c.points);
    }
}

TEST(ScoreIncreaserTest, NoPointsAreReportedAndFinishAtTheFirstUpdate) {
    for (int points : {0, -7}) {
        // Opened before the increaser is built, because the report is expected from the
        // constructor, before any update.
        testing_support::ReportLog log;
        ISpyScoreCounter counter(PanelConstants(), 50);
        ISpyScoreIncreaser increaser(&counter, points);
        EXPECT_EQ(log.Count("_dScore > 0"), 1);
        increaser.Update(kStep);
        EXPECT_TRUE(increaser.IsFinished());
        // A negative amount must not take points away either: 50 stays 50 for -7.
        EXPECT_EQ(counter._value, 50);
    }
}

TEST(ScoreIncreaserTest, TheCounterStopsAtTheLargestScore) {
    // Only 647 below the largest 32-bit signed value, so adding the million without a limit would
    // overflow.
    ISpyScoreCounter counter(PanelConstants(), 2147483000);
    ISpyScoreIncreaser increaser(&counter, 1000000);
    // 70 updates are about 1.09 s, a little more than the second the counting takes.
    for (int i = 0; i < 70 && !increaser.IsFinished(); ++i) increaser.Update(kStep);
    EXPECT_TRUE(increaser.IsFinished());
    EXPECT_EQ(counter._value, 2147483647);
}

TEST(ScoreLevitationTest, ThePointsRiseFromFortyToSixtyUnitsAboveTheClickOverOneSecond) {
    const Point click(300, 200);
    // The caller supplies 10 of the 40 units above the click and the process adds the other 30:
    // 200 + 10 + 30 = 240.
    ISpyScoreLevitation levitation(Point(click.x, click.y + 10), "+100");
    EXPECT_EQ(levitation.Position(), Point(300, 240));
    EXPECT_EQ(levitation.Alpha(), 0.0f) << "it pops up from nothing";
    for (int i = 0; i < 32; ++i) levitation.Update(kStep);
    EXPECT_EQ(levitation.Position(), Point(300, 250));
    EXPECT_GT(levitation.Alpha(), 0.9f);
    for (int i = 0; i < 32; ++i) levitation.Update(kStep);
    EXPECT_EQ(levitation.Position(), Point(300, 260));
    // 64 steps add up to exactly 1, so this pins the strict comparison; the 65th update ends it.
    EXPECT_FALSE(levitation.IsFinished()) << "finished only past the second";
    levitation.Update(kStep);
    EXPECT_TRUE(levitation.IsFinished());
}

TEST(AddLifeProcessTest, TheLifeIsGrantedAtOnceAndShownForThreeSeconds) {
    testing_support::ReportLog log;
    const std::string name = gameInfo.getName();
    const int lives = gameInfo.GetPlayer(name).lives;
    // Emptied first, so that the sample found at the back was played by this process.
    Sound::soundSystem.ClearPlayedSamples();
    ISpyPanel panel(PanelConstants());
    panel.SetInfo("Rome", lives, 3);
    AddLifeProcess life(&panel);
    // Checked before any Update: the constructor grants the life, and the updates only time the
    // display.
    EXPECT_EQ(gameInfo.GetPlayer(name).lives, lives + 1);
    EXPECT_EQ(panel._lives, lives + 1);
    ASSERT_FALSE(Sound::soundSystem.PlayedSamples().empty());
    EXPECT_EQ(Sound::soundSystem.PlayedSamples().back(), "AddLife");
    int updates = 0;
    while (!life.IsFinished() && updates < 1000) {
        life.Update(kStep);
        ++updates;
    }
    EXPECT_EQ(updates, 3 * 64) << "one second of delay, then two of display";
    // The player record is global and outlives the test, so the granted life is taken back.
    gameInfo.GetPlayer(name).lives = lives;
}

TEST(SmoothAlphaChangerTest, TheTickHoldsThenFadesThenHolds) {
    class Tick : public ISpyTickHolder {
    public:
        // Keeps every value it is handed, so the test sees the whole curve and also that each
        // update sets the alpha once.
        void SetTickAlpha(float alpha) override { alphas.push_back(alpha); }
        std::vector<float> alphas;
    };
    struct Case {
        float delay, duration;
        std::vector<float> alphas;  // after each quarter second
        int updatesToFinish;
    };
    // In the first row the delay covers 0.25 and 0.5 s, the fade reaches 1 at 1.5 s, and the
    // update to 1.75 s sets 1 again and finishes. Quarter seconds are exact in binary, so the
    // values can be compared for equality.
    const Case cases[] = {
        {0.5f, 1.0f, {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, 7},
        {0.0f, 1.0f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, 5},
        {0.5f, 0.0f, {0.0f, 1.0f, 1.0f}, 3},  // a jump when the delay is over, finished at the next update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        auto tick = std::make_shared<Tick>();
        ISpySmoothAlphaChanger changer(c.delay, c.duration, 0.0f, 1.0f, tick);
        int updates = 0;
        while (!changer.IsFinished() && updates < 100) {
            changer.Update(0.25f);
            ++updates;
        }
        EXPECT_EQ(tick->alphas, c.alphas);
        EXPECT_EQ(updates, c.updatesToFinish);
    }
    testing_support::ReportLog log;
    // Negative times are reported and act as no delay and no fade, so one update reaches the final
    // alpha. The null holder must be tolerated.
    ISpySmoothAlphaChanger negative(-1.0f, -1.0f, 0.0f, 1.0f, nullptr);
    negative.Update(0.25f);
    EXPECT_EQ(log.Count("_delay >= 0.f"), 1);
    EXPECT_EQ(log.Count("_duration >= 0.f"), 1);
    EXPECT_EQ(negative.Alpha(), 1.0f);
}

TEST(LetterTextProcessTest, ADelayPostponesTheStartAndTheAnimationRunsOneOverSpeedSeconds) {
    LetterTextProcess letter("L", Point(490, 300), -0.08f * 3, 0.4f, Point(12, 0));
    // Time runs in units of the whole animation, so the 0.24 s of delay is scaled by the speed:
    // -0.24 * 0.4 = -0.096. The end comes at 1.
    EXPECT_FLOAT_EQ(letter.Time(), -0.096f);
    int updates = 0;
    while (!letter.IsFinished() && updates < 1000) {
        letter.Update(kStep);
        ++updates;
    }
    // 0.24 s of delay and 2.5 s of animation.
    EXPECT_NEAR(updates * kStep, 2.74f, kStep);
}

TEST(LetterTextProcessTest, EachModeHasItsCurves) {
    LetterTextProcess letter("L", Point(0, 0), 0.0f, 1.0f, Point(0, 0));
    EXPECT_EQ(letter.GetMode(), 1);
    EXPECT_FLOAT_EQ(letter.Scale(0.0f), 0.45f);
    EXPECT_FLOAT_EQ(letter.Alpha(1.0f), 0.0f);
    letter.SetMode(11);
    EXPECT_FLOAT_EQ(letter.Scale(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(letter.Scale(0.75f), 1.1f);
    EXPECT_FLOAT_EQ(letter.Alpha(0.5f), 1.0f);
    // The times below are sevenths because this mode's curves change at such points: the turn from
    // 40 degrees is over at 3/7.
    letter.SetMode(9);
    EXPECT_FLOAT_EQ(letter.Rotation(0.0f), 40.0f);
    EXPECT_NEAR(letter.Rotation(3.0f / 7.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(letter.Stretch(1.0f / 7.0f), 1.1f, 1e-4f);
    EXPECT_NEAR(letter.DriftX(6.0f / 7.0f), 0.0f, 1e-3f) << "the letters hold still until the last part";
    // The end values are only bounded, in both directions, not fixed.
    EXPECT_LE(std::fabs(letter.DriftX(1.0f)), 700.0f);
    EXPECT_LE(std::fabs(letter.DriftY(1.0f)), 500.0f);
    EXPECT_LE(std::fabs(letter.Rotation(1.0f)), 70.0f);
    testing_support::ReportLog log;
    letter.SetMode(4);
    EXPECT_EQ(log.Count("false"), 1);
    EXPECT_FLOAT_EQ(letter.Alpha(0.5f), 0.0f) << "an unknown mode shows nothing";
    letter.SetText(nullptr);
    EXPECT_EQ(log.Count("text.get() != NULL"), 1);
}

}  // namespace
