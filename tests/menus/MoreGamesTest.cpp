// The page of more games read from an advertisement folder of seven games: two pages laid out in rows, turning
// that wraps, a flight broken off turned back in the time it had run, a press taken only by a cell at rest and
// shown whole with links switched on, and the click handing the game's address to the opener once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OpenedLinks.h"
#include "PictureLookup.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "core/CursorSet.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "menus/MoreGames.h"
#include "ui/HandButton.h"
#include "state/GameInfo.h"
#include "ui/ToolTip.h"

using namespace testing_support;

namespace {

constexpr float kStep = 0.02f;

// The page reads its folder relative to the working directory, so the fixture copies the folder
// into a temporary one and moves there. The directory is declared before the change into it, and
// members go in reverse order, so the change is undone first. The globals a test touches are put
// back in TearDown.
struct MoreGamesTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    // Owns the textures the lookup hands out, so the previous lookup has to be back before this
    // map goes.
    std::map<std::string, std::unique_ptr<RectangleTexture>> pictures;
    TextureLookupFunc previous;
    GameInfo::PromoSettings savedPromo;
    RecordedLinks links;
    Core::CursorSet cursors;
    Core::CursorSet* savedCursors = nullptr;

    void SetUp() override {
        // A failed copy stops the set-up here, since no expectation about the folder would mean
        // anything without it. The quotes let paths contain spaces.
        ASSERT_EQ(0, std::system(("cp -r '" + FixturePath("advertisement/screenbranding") + "' '" + dir.Path() + "'").c_str()));
        auto frame = std::make_unique<RectangleTexture>();
        frame->_imageWidth = 180;
        frame->_imageHeight = 140;
        pictures["#MoreGamesFrame"] = std::move(frame);
        previous = SetTextureLookup(LookupIn(pictures));
        savedPromo = gameInfo.promo;
        gameInfo.promo.promoLinks = true;
        savedCursors = Core::cursorSet;
        Core::cursorSet = &cursors;
    }
    void TearDown() override {
        Core::cursorSet = savedCursors;
        gameInfo.promo = savedPromo;
        SetTextureLookup(previous);
        while (!Core::messageManager.IsEmpty()) Core::messageManager.PopMessage();
    }
    static void Run(MoreGames& page, float seconds) {
        // Adding a half rounds to the nearest step, so a quotient a hair under 25 still gives 25
        // steps for 0.5 s.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) page.Update(kStep);
    }
    static std::vector<Point> Homes(const MoreGamesPage& page) {
        std::vector<Point> homes;
        // Homes are kept in cell order, so comparing the lists checks the order of the layout as
        // well as its places.
        for (const auto& cell : page.cells) homes.push_back(cell->Home());
        return homes;
    }
};

TEST_F(MoreGamesTest, SevenGamesMakeTwoPagesInRowsAndOnlyTheFirstFliesIn) {
    ReportLog log;
    MoreGames page("MoreGames", nullptr);
    ASSERT_EQ(page.Pages().size(), 2u);
    const MoreGamesPage& first = *page.Pages()[0];
    EXPECT_EQ(first.rows, 2);
    // Three columns 220 apart, the first row at 400 and the second at 221. The seventh game does
    // not fit and stands alone at 400, 300 on the next page.
    EXPECT_EQ(Homes(first), (std::vector<Point>{{180, 400}, {400, 400}, {620, 400}, {180, 221}, {400, 221}, {620, 221}}));
    EXPECT_EQ(Homes(*page.Pages()[1]), std::vector<Point>{Point(400, 300)});
    // Checked before any update: the first page's cells are shown from the start of their flight,
    // not from its end.
    for (const auto& cell : first.cells) EXPECT_TRUE(cell->IsShown());
    EXPECT_FALSE(page.Pages()[1]->cells[0]->IsShown());
    // Each game's address and description come from the folder; a game without an address has none.
    EXPECT_EQ(first.cells[0]->EntryName(), "harbour");
    EXPECT_EQ(first.cells[0]->Link(), "https://games.example.org/harbour");
    EXPECT_EQ(first.cells[0]->Description(), "Harbour Lights\n Guide the fishing boats home before the storm.");
    EXPECT_EQ(first.cells[4]->Link(), "");
    // The seventh names a picture outside the folder: never read, and told once.
    EXPECT_EQ(CountMentions(log.Entries(), "\"..\\..\""), 1);
    // Half a second outlasts the 0.3 s flight, so the cells must have arrived.
    Run(page, 0.5f);
    for (const auto& cell : first.cells) {
        EXPECT_EQ(cell->Centre(), cell->Home());
        EXPECT_FLOAT_EQ(cell->Alpha(), 1.0f);
        EXPECT_EQ(cell->Motion(), MoreGamesCell::AT_REST);
    }
}

TEST_F(MoreGamesTest, FourGamesFillOneRowAndStartTheNext) {
    Xml::TiXmlDocument doc;
    doc.Parse("<r><link name='a'/><link name='b'/><link name='c'/><link name='d'/></r>");
    MoreGames four("Four", nullptr);
    // The constructor has already read the folder, so the pages are counted before more links are
    // added. The folder's last page holds a single game, yet the four new ones get a page of their
    // own and do not fill it up.
    const size_t before = four.Pages().size();
    four.LoadLinks(doc.RootElement());
    ASSERT_EQ(four.Pages().size(), before + 1);
    // The fourth game is alone in its row and so stands at the middle column, 400, not at 180.
    EXPECT_EQ(Homes(*four.Pages().back()), (std::vector<Point>{{180, 400}, {400, 400}, {620, 400}, {400, 221}}));
}

TEST_F(MoreGamesTest, TurningWrapsBothWaysAndOnePageStaysWhereItIs) {
    MoreGames page("MoreGames", nullptr);
    Run(page, 0.5f);
    const struct {
        const char* command;
        // With two pages either button leads from 0 to 1, and the second press of the same button
        // has to wrap to come back to 0.
        size_t page;
    } turns[] = {{"LeftButtonPressed", 1}, {"LeftButtonPressed", 0}, {"RightButtonPressed", 1}, {"RightButtonPressed", 0}};
    for (const auto& turn : turns) {
        page.AcceptMessage(Message(turn.command));
        EXPECT_EQ(page.CurrentPage(), turn.page) << turn.command;
        // Lets the flights end, so that the next turn starts from rest and hidden cells are really
        // hidden.
        Run(page, 0.5f);
        for (size_t p = 0; p < page.Pages().size(); ++p)
            for (const auto& cell : page.Pages()[p]->cells) EXPECT_EQ(cell->IsShown(), p == turn.page);
    }
    // A folder of one page: the cells fly out and straight back in no time.
    Xml::TiXmlDocument doc;
    doc.Parse("<r><link name='a'/><link name='b'/></r>");
    TempDir empty;
    // In an empty directory the constructor finds no games, which leaves the page added by
    // LoadLinks as the only one.
    ScopedWorkingDir away(empty.Path());
    MoreGames single("Single", nullptr);
    single.LoadLinks(doc.RootElement());
    ASSERT_EQ(single.Pages().size(), 1u);
    Run(single, 0.5f);
    single.AcceptMessage(Message("RightButtonPressed"));
    // A single step is enough here, where a flight from another page would need 0.3 s.
    single.Update(kStep);
    for (const auto& cell : single.Pages()[0]->cells) {
        EXPECT_TRUE(cell->IsShown());
        EXPECT_EQ(cell->Centre(), cell->Home());
    }
}

TEST_F(MoreGamesTest, AFlightBrokenOffIsTurnedBackInTheTimeItHadRun) {
    MoreGames page("MoreGames", nullptr);
    Run(page, 0.5f);
    MoreGamesCell& cell = *page.Pages()[0]->cells[2];
    page.AcceptMessage(Message("RightButtonPressed"));
    for (int i = 0; i < 5; ++i) page.Update(kStep);  // 0.1 s of the 0.3 s flight out
    EXPECT_EQ(cell.Motion(), MoreGamesCell::FLYING_OUT);
    EXPECT_NE(cell.Centre(), cell.Home());
    // The way back takes the 0.1 s already flown, not the full 0.3 s. After four steps, 0.08 s,
    // the cell is still short of home; after six, 0.12 s, it has arrived, with one step to spare
    // for rounding.
    page.AcceptMessage(Message("LeftButtonPressed"));
    EXPECT_EQ(cell.Motion(), MoreGamesCell::FLYING_IN);
    for (int i = 0; i < 4; ++i) page.Update(kStep);
    EXPECT_NE(cell.Centre(), cell.Home());
    EXPECT_LT(cell.Alpha(), 1.0f);
    for (int i = 0; i < 2; ++i) page.Update(kStep);
    EXPECT_EQ(cell.Centre(), cell.Home());
    EXPECT_FLOAT_EQ(cell.Alpha(), 1.0f);
}

TEST_F(MoreGamesTest, OnlyACellAtRestAndWholeTakesThePressAndItsClickOpensTheAddressOnce) {
    MoreGames page("MoreGames", nullptr);
    MoreGamesCell& cell = *page.Pages()[0]->cells[0];
    const Point home = cell.Home();
    Run(page, 0.1f);
    // The pointer is put on the cell first, so the press is refused for the flight and not for
    // missing the cell.
    page.MouseMove(cell.Centre());
    EXPECT_FALSE(cell.MouseDown(cell.Centre())) << "in flight, alpha " << cell.Alpha();
    Run(page, 0.5f);
    page.MouseMove(home);
    // Gives growth, glow and the tip time to reach their full values.
    Run(page, 0.6f);
    EXPECT_FLOAT_EQ(cell.Scale(), 1.05f);
    EXPECT_FLOAT_EQ(cell.Glow(), 1.0f);
    EXPECT_TRUE(cell.Tip()->IsShown());
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Active);
    // Press and release go through the page, so its passing of the mouse to the cells is covered
    // too.
    page.MouseDown(home);
    page.MouseUp(home);
    EXPECT_EQ(links.Opened(), std::vector<std::string>{"https://games.example.org/harbour"});
    // Without links the cell still grows and tells, but takes no press.
    gameInfo.promo.promoLinks = false;
    // The cursor is still the active one from the earlier hover. Resetting it makes the next check
    // show what this move sets.
    cursors.Reset();
    page.MouseMove(home);
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Normal);
    EXPECT_FALSE(cell.MouseDown(home));
    // A release without a taken press must add nothing, so the list stays at the one address
    // opened before.
    page.MouseUp(home);
    EXPECT_EQ(links.Opened().size(), 1u);
    // Moving off shrinks it back.
    page.MouseMove(Point(5, 5));
    Run(page, 0.6f);
    EXPECT_FLOAT_EQ(cell.Scale(), 1.0f);
    EXPECT_FALSE(cell.Tip()->IsShown());
}

TEST_F(MoreGamesTest, AClickOnAGameWithoutAnAddressOpensNothing) {
    ReportLog log;
    MoreGames page("MoreGames", nullptr);
    // The fifth game is the one whose address is empty; the click itself is a normal one on a cell
    // at rest.
    MoreGamesCell& cell = *page.Pages()[0]->cells[4];
    Run(page, 0.5f);
    page.MouseMove(cell.Home());
    page.MouseDown(cell.Home());
    page.MouseUp(cell.Home());
    EXPECT_TRUE(links.Opened().empty());
}

TEST_F(MoreGamesTest, WithoutTheFolderThereAreNoPagesAndTurningDoesNothing) {
    TempDir empty;
    ScopedWorkingDir away(empty.Path());
    MoreGames page("MoreGames", nullptr);
    EXPECT_TRUE(page.Pages().empty());
    // With no pages there is no index to wrap to, so both turns have to leave the current page at
    // 0.
    page.AcceptMessage(Message("LeftButtonPressed"));
    page.AcceptMessage(Message("RightButtonPressed"));
    EXPECT_EQ(page.CurrentPage(), 0u);
}

// The big "try" button stands only where its pictures are; without them it is left out, told once, and nothing
// is reported about a button without a picture.
TEST_F(MoreGamesTest, TheBigButtonStandsOnlyWithItsPicture) {
    gameInfo.promo.promoBigButtonIsDraw = true;
    // The button path is set on the global game info, so it is kept here and put back at the end
    // by hand.
    const std::string savedPath = gameInfo.GetBannerButtonPath();
    const auto tryButton = [](MoreGames& page) {
        // Counts the buttons instead of looking for one, so a button added twice would fail as
        // well.
        int n = 0;
        for (HandButton* b : page.Buttons().Buttons()) n += b->GetName() == "TryPromo";
        return n;
    };
    {
        ReportLog log;
        // The path is read while the page is built, so it has to be set before the constructor
        // runs.
        gameInfo.SetBannerButtonPath("nothing-here");
        MoreGames page("MoreGames", nullptr);
        EXPECT_EQ(tryButton(page), 0);
        EXPECT_EQ(log.Count("startTexture != NULL"), 0);
        EXPECT_EQ(CountMentions(log.Entries(), "PromoButtonNormal.png"), 1);
    }
    gameInfo.SetBannerButtonPath("first");
    // Another picture of the same folder is copied under the button's file name, which makes the
    // picture exist before the second page is built.
    std::filesystem::copy_file(dir / "screenbranding/advertisement/first/maine_baner_normal.png",
                               dir / "screenbranding/advertisement/first/PromoButtonNormal.png");
    MoreGames page("MoreGames", nullptr);
    EXPECT_EQ(tryButton(page), 1);
    gameInfo.SetBannerButtonPath(savedPath);
}

}  // namespace
