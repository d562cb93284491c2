/*
 * Steps ToolTip by hand and compares its alpha, sounds, current exclusive tip and drawn quads with
 * worked-out numbers. The fixture fills a test folder with pictures and a constants file, and Make
 * builds the tip there. Timing tests call Show or Hide and then Run, whose list of alphas shows
 * the delay and the fade frame by frame. Geometry tests set _alpha directly, call Draw and read
 * the quads the device recorded. The loaded constants and the screen's layer stack outlive a
 * single tip, so tests put them back.
 */
#include "ui/ToolTip.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "WindowTestSupport.h"
#include "core/Xml.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "state/ISpyConstants.h"

namespace {

using window_test::ScopedWorkingDir;
using Strings = std::vector<std::string>;
constexpr float kStep = 1.0f / 16.0f;  // exact in binary, so that the limits are met where they are computed

struct ToolTipTest : window_test::WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        AddPicture("#HintWindow", 64, 64);
        AddPicture("#HintWindowShade", 64, 64);
        AddPicture("#ArtefactTooltip", 100, 80, 128, 128);
        WriteConstants("<TooltipShowDelayDefault value=\"0.25\"/>");
        // Released after the file is written, so that the next tip reads this test's 0.25 s and
        // not values loaded earlier.
        ISpyConstants::ReleaseCommon();
    }
    void TearDown() override {
        ISpyConstants::ReleaseCommon();
        WindowFixture::TearDown();
    }

    // The test folder is the working directory only during construction, when pictures and
    // constants are looked up by relative name. The default anchor puts the window's lower left
    // corner at (120, 110), since y grows upwards.
    std::unique_ptr<ToolTip> Make(const Point& anchor = Point(100, 100)) {
        ScopedWorkingDir cwd(folder.Path());
        return std::unique_ptr<ToolTip>(
            new ToolTip("Hint", "#HintWindow", anchor, Point(20, 10), Point(-20, 30), 200, false));
    }

    // The alpha after each of n updates.
    static std::vector<float> Run(ToolTip& tip, int n) {
        std::vector<float> alphas;
        for (int i = 0; i < n; ++i) {
            tip.Update(kStep);
            alphas.push_back(tip._alpha);
        }
        return alphas;
    }
    static int ShowSounds() { return Played("ShowTooltip"); }
};

// Alphas compared within float rounding (the fade time 0.1 is not exact in binary).
::testing::AssertionResult Alphas(const std::vector<float>& actual, const std::vector<float>& expected) {
    bool same = actual.size() == expected.size();
    // Lists of different length are never indexed, because same is already false when the loop
    // starts.
    for (size_t i = 0; same && i < actual.size(); ++i) same = std::fabs(actual[i] - expected[i]) < 1e-5f;
    if (same) return ::testing::AssertionSuccess();
    auto print = [](const std::vector<float>& v) {
        std::string text;
        for (float f : v) text += std::to_string(f) + " ";
        return text;
    };
    return ::testing::AssertionFailure() << "alphas " << print(actual) << "expected " << print(expected);
}

// Four steps make exactly 0.25 s, and the delay has to be exceeded, so the fifth step ends it and
// plays the sound. The fade starts with the sixth, by 0.0625 / 0.1 = 0.625, and the seventh is
// held at 1. Later tests build on this count: seven steps after Show give a fully visible tip.
TEST_F(ToolTipTest, ShowWaitsTheDelayFromTheConstantsThenSoundsAndFadesIn) {
    auto tip = Make();
    EXPECT_FLOAT_EQ(tip->_showDelay, 0.25f);
    tip->Show();
    EXPECT_TRUE(Alphas(Run(*tip, 4), std::vector<float>(4, 0.0f))) << "0.25 s is not yet past the delay";
    EXPECT_EQ(ShowSounds(), 0);
    EXPECT_TRUE(Alphas(Run(*tip, 1), {0.0f})) << "the frame that ends the delay does not fade";
    EXPECT_EQ(ShowSounds(), 1);
    EXPECT_TRUE(Alphas(Run(*tip, 2), {0.625f, 1.0f})) << "a full fade takes 0.1 s";
    EXPECT_FALSE(tip->IsFading());
    EXPECT_EQ(ShowSounds(), 1);
}

// Eight steps in all would be enough to end the delay and finish the fade, so zeros and silence
// show that Hide cancels the wait.
TEST_F(ToolTipTest, HideDuringTheShowDelayShowsNothingAndStaysSilent) {
    auto tip = Make();
    tip->Show();
    Run(*tip, 2);
    tip->Hide();
    EXPECT_TRUE(Alphas(Run(*tip, 6), std::vector<float>(6, 0.0f)));
    EXPECT_FALSE(tip->IsFading());
    EXPECT_EQ(ShowSounds(), 0);
}

TEST_F(ToolTipTest, HideAtFullAlphaWaitsItsDelayThenFadesOutSilently) {
    auto tip = Make();
    tip->Show();
    Run(*tip, 7);
    ASSERT_FLOAT_EQ(tip->_alpha, 1.0f);
    // Forgets the sound of the showing itself, so that the zero below counts only what the hide
    // plays.
    Sound::soundSystem.ClearPlayedSamples();
    // The default hide delay ends within one step; a delay of one full step needs a second one to
    // be exceeded.
    tip->_hideDelay = kStep;
    tip->Hide();
    EXPECT_TRUE(Alphas(Run(*tip, 4), {1.0f, 1.0f, 0.375f, 0.0f}))
        << "1/16 s is not past a delay of 1/16 s; the next frame ends it; then a 0.1 s fade";
    EXPECT_EQ(ShowSounds(), 0) << "the end of a hide delay is no showing";
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(ToolTipTest, ShowDuringAFadeOutTurnsBackFromTheCurrentAlphaWithoutDelay) {
    auto tip = Make();
    tip->Show();
    Run(*tip, 7);
    tip->Hide();
    Run(*tip, 2);
    const float turned = tip->_alpha;
    ASSERT_NEAR(turned, 0.375f, 1e-5f);
    tip->Show();
    EXPECT_FALSE(tip->IsDelaying());
    // Half a step, because a full one would add 0.625 to 0.375 and land on 1, where a rise could
    // not be told from a jump.
    tip->Update(kStep / 2);
    EXPECT_NEAR(tip->_alpha, turned + 0.3125f, 1e-5f) << "rising at once, at 10 per second";
    Run(*tip, 1);
    EXPECT_FLOAT_EQ(tip->_alpha, 1.0f);
}

// No update of either tip runs between second's Show and the checks, so they see what Show itself
// does: the first tip drops from 1 to 0 without a fade, and the second starts at 1.
TEST_F(ToolTipTest, ExclusiveTipTakesTheVisibleOnesAlphaAndSwitchesItOff) {
    auto first = Make(Point(100, 100)), second = Make(Point(300, 100));
    first->_exclusive = second->_exclusive = true;
    first->Show();
    Run(*first, 7);
    ASSERT_EQ(ToolTip::CurrentExclusive(), first.get());
    second->Show();
    EXPECT_EQ(ToolTip::CurrentExclusive(), second.get());
    EXPECT_FLOAT_EQ(second->_alpha, 1.0f);
    EXPECT_FALSE(second->IsDelaying()) << "it goes on at once, without a second wait";
    EXPECT_FLOAT_EQ(first->_alpha, 0.0f);
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(first->IsFading());
    Run(*first, 3);
    EXPECT_FLOAT_EQ(first->_alpha, 0.0f) << "the switched-off tip stays off";
}

// A tip stays current through its fade-out: the steps after Hide give alpha 1, 0.375 and 0, and
// only the last one gives up the role. The second half destroys a tip that is current and still
// waiting, so destruction has to clear the role too.
TEST_F(ToolTipTest, ExclusiveTipFadedOutOrDestroyedIsNoLongerCurrent) {
    auto tip = Make();
    tip->_exclusive = true;
    tip->Show();
    Run(*tip, 7);
    tip->Hide();
    Run(*tip, 1);
    EXPECT_EQ(ToolTip::CurrentExclusive(), tip.get()) << "still fading out";
    Run(*tip, 2);
    EXPECT_EQ(ToolTip::CurrentExclusive(), nullptr);

    tip->Show();
    ASSERT_EQ(ToolTip::CurrentExclusive(), tip.get());
    tip.reset();
    EXPECT_EQ(ToolTip::CurrentExclusive(), nullptr);
    auto next = Make();
    next->_exclusive = true;
    next->Show();  // would read the destroyed tip's alpha if it were still current
    EXPECT_EQ(ToolTip::CurrentExclusive(), next.get());
    EXPECT_TRUE(next->IsDelaying());
}

TEST_F(ToolTipTest, NoToolTipComesUpWhileTheTopLayerHoldsATrainingWindow) {
    ui_test::RegisterTestWidgets();
    Xml::TiXmlDocument trainingXml, gameXml;
    trainingXml.Parse("<Layer name=\"Tip\"><Controls><NameOnly name=\"TrainWindow\"/></Controls></Layer>");
    gameXml.Parse("<Layer name=\"Game\"><Controls><NameOnly name=\"GameField\"/></Controls></Layer>");
    // The screen is given the addresses of these locals, so both are popped before the test
    // returns. The game goes on first, because Show looks at the top layer.
    Layer training(trainingXml.RootElement()), game(gameXml.RootElement());
    auto tip = Make();
    Core::mainScreen.pushLayer(&game);
    Core::mainScreen.pushLayer(&training);
    tip->Show();
    EXPECT_FALSE(tip->IsShown());
    // Three steps more than a full showing takes.
    Run(*tip, 10);
    EXPECT_FLOAT_EQ(tip->_alpha, 0.0f);
    EXPECT_EQ(ShowSounds(), 0);
    Core::mainScreen.popLayer();
    tip->Show();
    EXPECT_TRUE(tip->IsShown()) << "the training window is gone";
    Core::mainScreen.popLayer();
}

TEST_F(ToolTipTest, WithoutTheConstantsFileTheDefaultDelayIsUsedAndTheFileIsReported) {
    testing_support::ReportLog reports;
    // Has to come before the first Make, which is the call that reads the constants after SetUp
    // released them.
    std::remove((folder / "GameplayConst.xml").c_str());
    auto tip = Make();
    EXPECT_FLOAT_EQ(tip->_showDelay, 0.15f);
    EXPECT_EQ(reports.Count("isLoaded"), 1);
    auto another = Make();
    EXPECT_EQ(reports.Count("isLoaded"), 1) << "the class reads the file once";
}

TEST_F(ToolTipTest, WindowPicturesGiveTheirBordersAndAnUnknownOneIsReported) {
    testing_support::ReportLog reports;
    ScopedWorkingDir cwd(folder.Path());
    ToolTip artefact("x", "#ArtefactTooltip", Point(0, 0), Point(0, 0), Point(0, 0), 200, false);
    EXPECT_EQ(artefact.Fixed().left, 50);
    EXPECT_EQ(artefact._indent.left, 45);
    EXPECT_EQ(reports.Total(), 0);
    AddPicture("#Other", 64, 64);
    ToolTip other("x", "#Other", Point(0, 0), Point(0, 0), Point(0, 0), 200, false);
    EXPECT_EQ(reports.Count("false"), 1);
    EXPECT_EQ(other.Fixed().left, 0);
    // The borders go with the picture's id and not with its size. Top and bottom add up to 43, the
    // height that short text is held at in the next test, so a picture 40 high has no room for
    // them.
    AddPicture("#HintWindow", 40, 40);
    ToolTip small("x", "#HintWindow", Point(0, 0), Point(0, 0), Point(0, 0), 200, false);
    EXPECT_EQ(reports.Count("_fixed.left + _fixed.right < texRect.width"), 1);
    EXPECT_EQ(reports.Count("_fixed.top + _fixed.bottom < texRect.height"), 1);
}

// The window is the text plus 42 by 38, so 60 by 20 gives 102 by 58. It starts at the anchor plus
// (20, 10); a mirrored one takes 30 for y instead. It mirrors when asked to or when its right edge
// would pass 810: 700 + 20 + 102 is 822, while 688 + 20 + 102 is exactly 810 and stays. Near the
// top, y = 570 would end at 628 and is lowered to 537, ending at 595.
TEST_F(ToolTipTest, WindowBesideTheAnchorOrMirroredAndKeptBelowTheTop) {
    struct Case {
        const char* name;
        Point anchor;
        int textWidth, textHeight;
        bool mirroredField;
        Rect expected;  // the target rectangle, as before mirroring
        bool mirrored;
    };
    const Case cases[] = {
        {"beside", Point(100, 100), 60, 20, false, Rect(120, 110, 102, 58), false},
        {"past x 810", Point(700, 100), 60, 20, false, Rect(720, 130, 102, 58), true},
        {"just fits", Point(688, 100), 60, 20, false, Rect(708, 110, 102, 58), false},
        {"asked to mirror", Point(100, 100), 60, 20, true, Rect(120, 130, 102, 58), true},
        {"pushed below the top", Point(100, 560), 60, 20, false, Rect(120, 537, 102, 58), false},
        {"short text keeps the border height", Point(100, 100), 60, 2, false, Rect(120, 110, 102, 43), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tip = Make(c.anchor);
        tip->SetFormattedText(window_test::SizedText(c.textWidth, c.textHeight));
        tip->_mirrored = c.mirroredField;
        tip->_alpha = 1.0f;
        device->ClearRecord();
        tip->Draw();
        EXPECT_EQ(tip->TargetRect(), c.expected);
        // Shadow and window, nine quads each, come before the text.
        const auto& draws = device->Draws();
        ASSERT_GE(draws.size(), 18u);
        // Grows into the bounding rectangle of the nine window quads, to check the picture on
        // screen as well as TargetRect.
        Rect window = Covered(draws[9]);
        for (size_t i = 9; i < 18; ++i) {
            Rect r = Covered(draws[i]);
            int x0 = std::min(window.x, r.x), y0 = std::min(window.y, r.y);
            int x1 = std::max(window.x + window.width, r.x + r.width), y1 = std::max(window.y + window.height, r.y + r.height);
            window = Rect(x0, y0, x1 - x0, y1 - y0);
        }
        const int centreX = c.anchor.x;  // offsets B (20) and A (-20) average to the anchor
        Rect onScreen = c.expected;
        // TargetRect is not mirrored, so the flip is worked out here. With the anchor at 700, 1400
        // - 822 = 578, and the window ends at 680, 20 left of the anchor.
        if (c.mirrored) onScreen.x = 2 * centreX - (c.expected.x + c.expected.width);
        EXPECT_EQ(window, onScreen);
    }
}

// Draw sets the rectangle that is tested. Its left and lower edges belong to it; x = 222 and y =
// 168 are already outside.
TEST_F(ToolTipTest, HitTestUsesTheLastDrawnRectangle) {
    auto tip = Make();
    EXPECT_FALSE(tip->IsInTargetRect(Point(150, 130))) << "not drawn yet";
    tip->SetFormattedText(window_test::SizedText(60, 20));
    tip->_alpha = 1.0f;
    tip->Draw();
    EXPECT_TRUE(tip->IsInTargetRect(Point(120, 110)));
    EXPECT_TRUE(tip->IsInTargetRect(Point(221, 167)));
    EXPECT_FALSE(tip->IsInTargetRect(Point(222, 130)));
    EXPECT_FALSE(tip->IsInTargetRect(Point(150, 168)));
}

TEST_F(ToolTipTest, PopInGrowsTheWindowFromHalfSizeWhileItFadesIn) {
    ScopedWorkingDir cwd(folder.Path());
    // Built directly because Make passes false for the last argument, which switches the pop-in
    // on.
    ToolTip tip("Hint", "#HintWindow", Point(100, 100), Point(20, 10), Point(-20, 30), 200, true);
    tip.SetFormattedText(window_test::SizedText(60, 20));
    struct Case {
        float alpha, scale, tolerance;
    };
    // Almost invisible it is about half its size; the curve passes 0.9 halfway.
    const Case cases[] = {{0.02f, 0.5f, 0.02f}, {0.5f, 0.9f, 0.001f}, {1.0f, 1.0f, 0.001f}};
    for (const Case& c : cases) {
        tip._alpha = c.alpha;
        device->ClearRecord();
        tip.Draw();
        ASSERT_GE(device->Draws().size(), 18u) << "alpha " << c.alpha;
        // The window's top-right corner quad ends at (222, 168) at full size and grows from (120, 110).
        const auto& corner = device->Draws()[17];
        const TexturedVertex topRight = corner.At<TexturedVertex>(3);
        float out[4];
        // The scale sits in the World transform, so the vertex has to go through it before it is
        // measured. Growth starts from the corner (120, 110): at scale 0.9 this vertex lands at
        // 120 + 91.8 = 211.8 and 110 + 52.2 = 162.2.
        corner.state.Get(platform::gpu::TransformState::World).Transform(topRight.x, topRight.y, 0.0f, out);
        EXPECT_NEAR((out[0] - 120.0f) / 102.0f, c.scale, c.tolerance) << "alpha " << c.alpha;
        EXPECT_NEAR((out[1] - 110.0f) / 58.0f, c.scale, c.tolerance) << "alpha " << c.alpha;
    }
}

}  // namespace
