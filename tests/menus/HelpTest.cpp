// The help screen's pages: turning for three, five and two pages with the examples each turn starts, the short
// cross-fade, the start delay after "Init", the caption from the texts, and a missing "HelpData.xml" that leaves
// nothing to turn (told once).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportLog.h"
#include "TestSupport.h"
#include "menus/Help.h"
#include "state/ISpyConstants.h"
#include "ui/GUIManager.h"
#include "ui/TextureLookup.h"

using namespace testing_support;

namespace {

// Builds a help file with any number of pages. Each page has a picture name of its own, but the
// two texts alternate, so page 4 shows #Page4 with HelpPage0 and the fixture needs no more than
// two texts.
std::string HelpData(int pages) {
    std::string xml = "<Help><Lists>";
    for (int i = 0; i < pages; ++i)
        xml += "<List texture=\"#Page" + std::to_string(i) + "\"><Position x=\"40\" y=\"80\"/><Texts>"
               "<Text textID=\"HelpPage" + std::to_string(i % 2) + "\"><Position x=\"10\" y=\"300\"/></Text></Texts></List>";
    return xml + "</Lists><Buttons><Back><Position x=\"100\" y=\"40\"/></Back><Right><Position x=\"700\" y=\"40\"/>"
                 "</Right><Left><Position x=\"600\" y=\"40\"/></Left></Buttons>"
                 "<Caption font=\"Title\" text=\"#HelpCaption\"><Position x=\"400\" y=\"560\"/></Caption>"
                 "<InitPos x=\"0\" y=\"0\"/></Help>";
}

// Holds what all the page tests share, but deliberately not HelpData.xml. Each test writes that
// file itself before it makes a Help, and the last test depends on its absence.
struct HelpTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    TextureLookupFunc previous;
    void SetUp() override {
        WriteFile(dir / "help-texts.xml",
                  "<TextResources><string id=\"HelpCaption\">How to play</string>"
                  "<text id=\"HelpPage0\"><formatedText text=\"Swap two chips.\" font=\"Help\" formateWidth=\"300\"/></text>"
                  "<text id=\"HelpPage1\"><formatedText text=\"Find the pieces.\" font=\"Help\" formateWidth=\"300\"/></text>"
                  "</TextResources>");
        Core::guiManager.LoadText("help-texts.xml");
        // The examples' hint button has a tool-tip, which reads the shared constants as in the game.
        WriteFile(dir / "GameplayConst.xml",
                  "<GameplayConst><Common><TooltipShowDelayDefault value=\"0.5\"/></Common></GameplayConst>");
        ISpyConstants::ReleaseCommon();
        // Every picture is reported as missing, since these tests look at page state and not at
        // drawing. The return type is spelled out because a lambda returning nullptr would
        // otherwise be of type nullptr_t.
        previous = SetTextureLookup([](const std::string&) -> RectangleTexture* { return nullptr; });
    }
    void TearDown() override {
        SetTextureLookup(previous);
        ISpyConstants::ReleaseCommon();
    }
};

// One button press and what must follow from it: the page reached and the exact list of examples
// started. An empty list is a claim too, namely that the page starts none.
struct Turn {
    const char* button;
    int page;
    std::vector<std::string> started;  // the example commands this turn sends
};

TEST_F(HelpTest, TurningWrapsAndStartsTheExampleOfTheFirstThreePages) {
    // The turns of a case run one after another on the same Help, so each row begins on the page
    // where the row before it ended. With five pages, Left from page 0 reaches page 4 and starts
    // nothing; with two pages both buttons just swap them.
    const struct {
        int pages;
        std::vector<Turn> turns;
    } cases[] = {
        {3, {{"Right", 1, {"Set2"}}, {"Right", 2, {"Set3"}}, {"Right", 0, {"Set1"}}, {"Left", 2, {"Set3"}}}},
        {5, {{"Right", 1, {"Set2"}}, {"Right", 2, {"Set3"}}, {"Right", 3, {}}, {"Right", 4, {}}, {"Right", 0, {"Set1"}},
             {"Left", 4, {}}, {"Left", 3, {}}, {"Left", 2, {"Set3"}}}},
        {2, {{"Right", 1, {"Set2"}}, {"Right", 0, {"Set1"}}, {"Left", 1, {"Set2"}}, {"Left", 0, {"Set1"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages");
        // Overwrites the file of the case before. It has to happen ahead of the constructor,
        // because the pages are already there once Help is built.
        WriteFile(dir / "HelpData.xml", HelpData(c.pages));
        Help help("Help", nullptr);
        ASSERT_EQ(help.Pages().size(), static_cast<size_t>(c.pages));
        EXPECT_EQ(help.Caption(), "How to play");
        for (const Turn& turn : c.turns) {
            // The list of started examples only grows, so its length before the press marks where
            // this turn's own entries begin.
            const size_t before = help.StartedExamples().size();
            const int from = help.CurrentPage();
            help.AcceptMessage(Message(turn.button, "press"));
            EXPECT_EQ(help.CurrentPage(), turn.page) << turn.button << " from " << from;
            EXPECT_EQ(help.PreviousPage(), from);
            // The offset is cast to a signed type because iterator arithmetic takes signed
            // distances.
            const std::vector<std::string> sent(help.StartedExamples().begin() + static_cast<long>(before),
                                                help.StartedExamples().end());
            EXPECT_EQ(sent, turn.started) << turn.button << " from " << from;
        }
    }
}

TEST_F(HelpTest, APageTurnCrossFadesInAFifthOfASecondAndInitWaitsBeforeTheExamplesMove) {
    WriteFile(dir / "HelpData.xml", HelpData(3));
    Help help("Help", nullptr);
    help.AcceptMessage(Message("Init"));
    // Showing the screen is no page turn, so "Init" sets the start delay but begins no cross-fade.
    EXPECT_FALSE(help.IsCrossFading());
    EXPECT_FLOAT_EQ(help.StartDelay(), 0.7f);
    help.AcceptMessage(Message("Right", "press"));
    EXPECT_TRUE(help.IsCrossFading());
    // The fade time is a share of the whole and not seconds: nine steps of 0.02 make 0.18 s, which
    // at five a second is 0.9. The check allows a small error for the repeated float additions.
    for (int i = 0; i < 9; ++i) help.Update(0.02f);
    EXPECT_TRUE(help.IsCrossFading());
    EXPECT_NEAR(help.CrossFadeTime(), 0.9f, 1e-4f);
    // The total is now 0.201 s, or 1.005 of the fade. The extra thousandth takes it clearly past
    // the end, where a plain 0.02 could stop just short of 1 through rounding.
    help.Update(0.021f);
    EXPECT_FALSE(help.IsCrossFading());
    // Of the 0.7 s about half a second is left, because the delay and the fade count down side by
    // side.
    EXPECT_GT(help.StartDelay(), 0.0f) << "the delay still runs while the page turns";
    // Another press word is no turn.
    help.AcceptMessage(Message("Right", "down"));
    EXPECT_EQ(help.CurrentPage(), 1);
}

TEST_F(HelpTest, WithoutItsDataNothingIsDrawnOrTurnedAndTheLackIsToldOnce) {
    ReportLog log;
    Help help("Help", nullptr);
    // A second screen meets the same missing file. The single report expected at the end therefore
    // covers both of them and is not one for each.
    Help again("Help2", nullptr);
    EXPECT_TRUE(help.Pages().empty());
    EXPECT_TRUE(help.Buttons().Buttons().empty());
    // With no pages there is nothing to wrap around to. Both directions must leave page 0 in
    // place, start no example and begin no fade.
    help.AcceptMessage(Message("Right", "press"));
    help.AcceptMessage(Message("Left", "press"));
    EXPECT_EQ(help.CurrentPage(), 0);
    EXPECT_TRUE(help.StartedExamples().empty());
    EXPECT_FALSE(help.IsCrossFading());
    // Both calls must simply get through with an empty page list and no buttons.
    help.Update(0.1f);
    help.Draw();
    EXPECT_EQ(log.Count("isLoaded"), 1);
}

}  // namespace
