// The row of country pictures: locks, switching, fades, messages and hints.
#include "ui/ImageList.h"

#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "state/GameInfo.h"

namespace {

// The strip is 293 x 40 at (100, 100): cell k covers x 100 + 41k onwards.
struct ImageListTest : ui_test::ControlFixture {
    std::unique_ptr<ImageList> list;

    // The pictures and the active player come before the list: the element gives no size, so the
    // list takes it from the textures.
    void SetUp() override {
        ControlFixture::SetUp();
        AddTexture("#SmallBackgrounds", 293, 40);
        AddTexture("#SmallBackgroundsActive", 293, 40);
        AddTexture("#Lock", 293, 40);
        gameInfo.AddNewPlayer("Ione");
        gameInfo.setActivePlayer("Ione");
        // Stage 3 in the first cycle opens cells 0, 1 and 2.
        Progress(3, 1);
        // The y counts down from the top of the 600-high screen, so 500 becomes a lower edge at
        // 600 - 500 = 100.
        const TiXmlElement* elem = Element("<ImageList name=\"backgrounds\"><position x=\"100\" y=\"500\"/></ImageList>");
        list = std::make_unique<ImageList>("backgrounds", elem);
    }
    // Changes the player after the list is built; the tests rely on the list reading the progress
    // anew at each question.
    static void Progress(int stage, int cycle) {
        PlayerInfo& player = gameInfo.GetPlayer("Ione");
        player.stage = stage;
        player.cycle = cycle;
    }
    // A point 20 pixels into the cell: cell 2 gives x 202, cell 6 gives 366.
    static Point InCell(int k) { return Point(100 + 41 * k + 20, 120); }
    std::string State(int cell) { return list->QueryState(Message("GetBackgroundState", cell)).data; }
};

}  // namespace

TEST_F(ImageListTest, TakesThePicturesSizeAndItsPlace) {
    EXPECT_EQ(list->_hitRect, Rect(100, 100, 293, 40));
    EXPECT_EQ(list->_width, 293);
    EXPECT_EQ(textures["#Lock"]->_filter, 1);
    EXPECT_EQ(textures["#SmallBackgroundsActive"]->_filter, 1);
}

TEST_F(ImageListTest, AFirstCyclePlayerSwitchesOnlyTheCountriesReached) {
    EXPECT_EQ(list->OpenCells(), 3);
    // A press on a locked cell is still taken, it just switches nothing.
    EXPECT_TRUE(list->MouseDown(InCell(4)));
    EXPECT_FALSE(list->IsEnabled(4)) << "locked";
    EXPECT_TRUE(list->MouseDown(InCell(3)));
    EXPECT_FALSE(list->IsEnabled(3));
    EXPECT_TRUE(list->MouseDown(InCell(2)));
    EXPECT_TRUE(list->IsEnabled(2));
    EXPECT_EQ(State(2), "1");
    // One pixel left of the strip, then one above its top edge at 140.
    EXPECT_FALSE(list->MouseDown(Point(99, 120)));
    EXPECT_FALSE(list->MouseDown(Point(150, 141)));
    EXPECT_TRUE(Queued().empty()) << "the script reads the cells itself";
}

TEST_F(ImageListTest, FromTheSecondCycleAllSevenAreOpen) {
    // Stage 2 alone would open two cells; the second cycle overrides it.
    Progress(2, 2);
    EXPECT_EQ(list->OpenCells(), 7);
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(list->MouseDown(InCell(k)));
        EXPECT_TRUE(list->IsEnabled(k)) << k;
    }
}

TEST_F(ImageListTest, TheRightEdgeAndOutOfRangeIndicesReachNoCell) {
    Progress(2, 2);
    // Seven cells of 41 pixels cover 287 of the 293, so 393 and 388 both divide to index 7, one
    // past the last cell.
    EXPECT_TRUE(list->MouseDown(Point(393, 120))) << "the edge is inside the strip";
    EXPECT_TRUE(list->MouseDown(Point(388, 120)));
    for (int cell : {7, 8, -1, 1000}) {
        list->AcceptMessage(Message("EnableBackground", cell));
        EXPECT_EQ(State(cell), "0") << cell;
    }
    for (int k = 0; k < 7; ++k) EXPECT_FALSE(list->IsEnabled(k)) << k;
    list->Update(0.1f);
}

TEST_F(ImageListTest, OpenCellsStayWithinTheSeven) {
    Progress(12, 1);
    EXPECT_EQ(list->OpenCells(), 7);
    Progress(-3, 1);
    EXPECT_EQ(list->OpenCells(), 0);
}

TEST_F(ImageListTest, MessagesSwitchAtOnceClicksFade) {
    list->AcceptMessage(Message("EnableBackground", 2));
    EXPECT_TRUE(list->IsEnabled(2));
    EXPECT_FLOAT_EQ(list->CellAlpha(2), 255.0f);
    EXPECT_EQ(State(2), "1");
    EXPECT_EQ(list->QueryState(Message("GetBackgroundState", 2)).publisher, "backgrounds");
    // The state flips with the click, while the alpha follows in Update.
    list->MouseDown(InCell(2));
    EXPECT_EQ(State(2), "0");
    // The fade runs at 1024 a second: 0.125 s takes 128 off 255, and the next step would give -1
    // but stops at 0.
    list->Update(0.125f);
    EXPECT_FLOAT_EQ(list->CellAlpha(2), 127.0f);
    list->Update(0.125f);
    EXPECT_FLOAT_EQ(list->CellAlpha(2), 0.0f);
    list->MouseDown(InCell(1));
    list->Update(0.2f);
    EXPECT_FLOAT_EQ(list->CellAlpha(1), 204.8f);
    list->Update(0.2f);
    EXPECT_FLOAT_EQ(list->CellAlpha(1), 255.0f);
    list->AcceptMessage(Message("DisableBackground", 1));
    EXPECT_FLOAT_EQ(list->CellAlpha(1), 0.0f);
    EXPECT_EQ(State(1), "0");
    // An empty publisher marks a question the list does not answer.
    EXPECT_EQ(list->QueryState(Message("GetState", 1)).publisher, "");
}

TEST_F(ImageListTest, HintTexts) {
    Progress(1, 1);
    EXPECT_EQ(list->HintTextId(2), "CountryLocked2");
    // Hint numbers start at 1, cells at 0: hint 1 speaks of cell 0.
    EXPECT_EQ(list->HintTextId(1), "CountryOff1");
    list->AcceptMessage(Message("EnableBackground", 0));
    EXPECT_EQ(list->HintTextId(1), "CountryOn1");
    Progress(1, 2);
    EXPECT_EQ(list->HintTextId(7), "CountryOff7");
}
