// The text list: selection, scrolling, its scroll buttons and the hover hint.
#include "ui/TextList.h"

#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "state/GameInfo.h"

using Strings = std::vector<std::string>;

namespace {

// A scroll button as the list sees it: it remembers what "Active" last said.
class SwitchProbe : public Widget {
public:
    explicit SwitchProbe(const std::string& name) : Widget(name) {}
    void AcceptMessage(const Message& message) override {
        if (message.is("Active")) active = message.getIntegerParam();
    }
    // -1 means that no "Active" message has come yet, which keeps "not told" apart from "told 0".
    int active = -1;
};

// Rows 60 high and 200 wide, the top row's anchor at (400, 400): row 0 covers
// y 400..459, row 1 340..399, row 2 280..339, all of them x 300..500.
struct TextListTest : ui_test::ControlFixture {
    // These point into the loaded layer and hold no ownership. Load fetches them again, so a copy
    // taken before a Load must not be used after it.
    GUI::TextList* list = nullptr;
    SwitchProbe* up = nullptr;
    SwitchProbe* down = nullptr;

    void SetUp() override {
        ControlFixture::SetUp();
        ui_test::RegisterGameTypesOnce();
        // The factory outlives the single test, so a static flag lets the probe type be registered
        // once per run of the program.
        static bool registered = false;
        if (!registered) {
            registered = true;
            Core::widgetFactory.Register<SwitchProbe>("SwitchProbe");
        }
        Load("<item>A</item><item>B</item><item>C</item><item>D</item><item>E</item>");
    }
    void TearDown() override {
        // A running scroll step works on the list, so it is allowed to finish before the manager
        // lets the layer go.
        Settle();
        Core::guiManager.Release();
        ControlFixture::TearDown();
    }

    // Replaces all loaded layers by one with the given items. The file's y of 200 counts from the
    // top, which gives the anchor 600 - 200 = 400. The two scroll elements hold the names of the
    // probes in the same layer.
    void Load(const std::string& items) {
        Core::guiManager.Release();
        Core::guiManager.LoadLayers(WriteLayerFile(
            "<Layer name=\"Players\"><Controls>"
            "<SwitchProbe name=\"up\"/><SwitchProbe name=\"down\"/>"
            "<ListBox name=\"players\" width=\"200\" step=\"60\" numOfItems=\"3\"><position x=\"400\" y=\"200\"/>"
            "<items>" + items + "</items>"
            "<buttonScrollUp>up</buttonScrollUp><buttonScrollDown>down</buttonScrollDown></ListBox>"
            "</Controls></Layer>",
            "players.xml"));
        Layer* layer = Core::guiManager.getLayer("Players");
        // ASSERT leaves just this helper. Called from SetUp, a failure keeps the test body from
        // running; called from a test body, the test goes on after the call.
        ASSERT_TRUE(layer);
        list = static_cast<GUI::TextList*>(layer->getWidget("players"));
        up = static_cast<SwitchProbe*>(layer->getWidget("up"));
        down = static_cast<SwitchProbe*>(layer->getWidget("down"));
        ASSERT_TRUE(list && up && down);
    }

    void Send(const std::string& word, const std::string& data = "") { list->AcceptMessage(Message(word, data)); }
    std::string Current() { return list->QueryState(Message("CurrentItem")).data; }
    // Runs the game's controllers (the scroll steps among them) through dt.
    static void Run(float dt) {
        // Flushing first lets a scroll step begun since the last Run take part in this update
        // already.
        Core::controllerManager.FlushPending();
        Core::controllerManager.Update(dt);
    }
    // Lets a running scroll step finish.
    void Settle() {
        // The limit of ten steps, one second in all, keeps a step that does not finish from
        // hanging the test. The check of list covers a Load that failed.
        for (int i = 0; i < 10 && list && list->Scrolling(); ++i) Run(0.1f);
    }
    // Gives the middle of a row, clear of its edges: 430 for row 0, 370 for row 1, 310 for row 2.
    static Point InRow(int row) { return Point(400, 430 - 60 * row); }
};

}  // namespace

TEST_F(TextListTest, ReadsItsItemsAndLayout) {
    EXPECT_EQ(list->Items(), Strings({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(list->_x, 400);
    EXPECT_EQ(list->_y, 400);
    EXPECT_EQ(list->_width, 200);
    EXPECT_EQ(list->NumOfItems(), 3);
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(list->QueryState(Message("CurrentItem")).publisher, "players");
    // A query the list does not know comes back with an empty publisher, which tells the asker
    // that nobody answered.
    EXPECT_EQ(list->QueryState(Message("GetState")).publisher, "");
}

TEST_F(TextListTest, RowsAndTheirEdges) {
    // Each row owns its lower edge and the 59 values above it, so 400 is row 0 and 399 is row 1.
    // In x both 300 and 500 count. The last four points lie one step outside on each side and give
    // -1.
    struct Case {
        Point p;
        int row;
    } cases[] = {{{400, 459}, 0}, {{400, 400}, 0}, {{400, 399}, 1}, {{300, 340}, 1}, {{500, 280}, 2},
                 {{400, 279}, -1}, {{400, 460}, -1}, {{299, 430}, -1}, {{501, 430}, -1}};
    for (const Case& c : cases) EXPECT_EQ(list->RowAt(c.p), c.row) << c.p.x << "," << c.p.y;
}

TEST_F(TextListTest, AClickSelectsARowWithoutAMessage) {
    EXPECT_TRUE(list->MouseDown(InRow(2)));
    EXPECT_EQ(list->Selected(), 2);
    EXPECT_EQ(Current(), "C");
    EXPECT_TRUE(Queued().empty());
    // A double click selects the row too, but unlike the single click it also queues a message.
    list->MouseDoubleClick(InRow(1));
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(Queued(), Strings({"players/DoubleClick/0"}));
}

TEST_F(TextListTest, ARowBelowTheLastItemTakesNothing) {
    // Two items in three rows leave row 2 empty. A click there is refused and the selection stays
    // on B.
    Load("<item>A</item><item>B</item>");
    list->MouseDown(InRow(1));
    EXPECT_FALSE(list->MouseDown(InRow(2)));
    EXPECT_EQ(Current(), "B");
    list->MouseDoubleClick(InRow(2));
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(list->MouseDown(Point(400, 100)));
}

TEST_F(TextListTest, ScrollingDownFiveItemsInThreeRows) {
    Send("UpdateButtons");
    // With the first item on top "up" is told 1 and "down" 0. So "up" is on while items remain
    // below the rows, and "down" while some remain above; in the middle both are on.
    EXPECT_EQ(up->active, 1);
    EXPECT_EQ(down->active, 0);

    Send("ScrollDown");
    EXPECT_TRUE(list->Scrolling());
    Send("ScrollDown");  // dropped while the first step runs
    Run(0.0f);
    EXPECT_EQ(list->ScrollOffset(), 1) << "the rows start moving at once";
    Run(0.1f);
    Run(0.1f);
    // The rows have moved half of their 60, and the fade stands at half of 255, cut to a whole
    // number.
    EXPECT_EQ(list->ScrollOffset(), 30);
    EXPECT_EQ(list->ScrollFade(), 127);
    Run(0.1f);
    EXPECT_FALSE(list->Scrolling());
    // When the step is done the first item moves on by one and the offset returns to 0 together,
    // so the rows do not jump on the screen.
    EXPECT_EQ(list->First(), 1);
    EXPECT_EQ(list->ScrollOffset(), 0);
    EXPECT_EQ(up->active, 1);
    EXPECT_EQ(down->active, 1);

    Send("ScrollDown");
    Settle();
    // With five items in three rows, 5 - 3 = 2 is the last possible first item, so the next
    // ScrollDown must not start a step.
    EXPECT_EQ(list->First(), 2);
    EXPECT_EQ(up->active, 0);
    EXPECT_EQ(down->active, 1);

    Send("ScrollDown");
    EXPECT_FALSE(list->Scrolling()) << "the last item is already in the bottom row";
    EXPECT_EQ(list->First(), 2);
}

TEST_F(TextListTest, TheSelectionStaysOnItsItemWhileScrolling) {
    list->MouseDown(InRow(1));  // B
    Send("ScrollDown");
    Settle();
    EXPECT_EQ(list->First(), 1);
    // The selection is kept as a row, not as an item. B was in row 1 with A on top; with B on top
    // it has to become row 0 to stay on B.
    EXPECT_EQ(list->Selected(), 0);
    EXPECT_EQ(Current(), "B");
    Send("ScrollUp");
    EXPECT_EQ(list->Selected(), 1) << "while the rows move the top row shows the item above";
    Run(0.0f);
    // Scrolling up shifts the selected row at the start, and the offset is negative while the rows
    // move.
    EXPECT_EQ(list->ScrollOffset(), -1);
    Settle();
    EXPECT_EQ(list->First(), 0);
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(down->active, 0);
    Send("ScrollUp");
    EXPECT_FALSE(list->Scrolling());
}

TEST_F(TextListTest, ScrollingUpKeepsTheSelectionInsideTheRows) {
    list->MouseDown(InRow(2));  // C
    Send("ScrollDown");
    Settle();
    Send("ScrollDown");
    Settle();
    EXPECT_EQ(Current(), "C");
    // C, D and E are in view here. After one step up the rows show B, C and D, so E would need row
    // 3; the row is held at 2, which is D.
    list->MouseDown(InRow(2));  // E
    Send("ScrollUp");
    Settle();
    EXPECT_EQ(list->First(), 1);
    EXPECT_EQ(list->Selected(), 2);
    EXPECT_EQ(Current(), "D") << "the selected item left the rows; the bottom row is selected";
}

TEST_F(TextListTest, AddShowsTheNewItemInTheBottomRow) {
    Load("<item>A</item><item>B</item><item>C</item>");
    Send("Add", "D");
    // Four items in three rows put the first at 4 - 3 = 1, and the new item is selected in row 2.
    // This happens at once, without a scroll step, and the buttons are told as well.
    EXPECT_EQ(list->First(), 1);
    EXPECT_EQ(list->Selected(), 2);
    EXPECT_EQ(Current(), "D");
    EXPECT_EQ(up->active, 0);
    EXPECT_EQ(down->active, 1);
}

TEST_F(TextListTest, SetAndDelete) {
    // Set brings an item into view as well as selecting it. E is item 4 and lands in row 2 with
    // the first at 2; B is item 1 and is shown with the list back at its top.
    Send("Set", "E");
    EXPECT_EQ(list->First(), 2);
    EXPECT_EQ(Current(), "E");
    Send("Set", "B");
    EXPECT_EQ(list->First(), 0);
    EXPECT_EQ(list->Selected(), 1);
    Send("Set", "nobody");
    EXPECT_EQ(Current(), "B");

    Send("Delete", "B");
    EXPECT_EQ(list->Items(), Strings({"A", "C", "D", "E"}));
    EXPECT_EQ(Current(), "C") << "the item that followed";
    // The selection was on C, not on E. Delete selects the neighbour of the deleted item, whatever
    // was selected before: the one that followed, or the new last one.
    Send("Delete", "E");
    EXPECT_EQ(Current(), "D") << "the deleted item was the last";
    // Set back to -1 so that the 0 below must come from a new message. It is 0 because three items
    // fit into three rows.
    up->active = -1;
    Send("Delete", "nobody");
    EXPECT_EQ(list->Items(), Strings({"A", "C", "D"}));
    EXPECT_EQ(Current(), "D");
    EXPECT_EQ(up->active, 0) << "the buttons are updated all the same";
}

// With no items left the selected row has nothing behind it, so the query must answer with an
// empty text and a click on row 0 must be refused.
TEST_F(TextListTest, DeletingTheOnlyItemLeavesNothingSelected) {
    Load("<item>Solo</item>");
    Send("Delete", "Solo");
    EXPECT_TRUE(list->Items().empty());
    EXPECT_EQ(Current(), "");
    EXPECT_FALSE(list->MouseDown(InRow(0)));
}

TEST_F(TextListTest, HoverKeepsThePlayersNameAndRestartsTheHint) {
    // The hint's fade is kept in one controller shared by the lists. The test updates it directly,
    // so the times below do not depend on the manager.
    ListController* hint = GUI::TextList::HintController();
    ASSERT_NE(hint, nullptr);
    list->MouseMove(InRow(1));
    EXPECT_EQ(list->Hovered(), 1);
    EXPECT_EQ(GUI::TextList::HoveredPlayer(), "B");
    EXPECT_EQ(hint->HintState(), 0);
    // The fade takes half a second: 0.25 s gives half of 255, cut to 127, and 0.35 s gives 0.7 x
    // 255 = 178.
    hint->Update(0.25f);
    EXPECT_EQ(hint->HintAlpha(), 127);
    list->MouseMove(Point(401, 341));  // the same row: the fade goes on
    hint->Update(0.1f);
    EXPECT_EQ(hint->HintAlpha(), 178);
    hint->Update(0.25f);
    // The update that passes the end may leave the state as it is; one more, even of no length,
    // finds the fade complete and moves the state to 1.
    hint->Update(0.0f);
    EXPECT_EQ(hint->HintState(), 1);
    EXPECT_EQ(hint->HintAlpha(), 255);
    list->MouseMove(InRow(2));
    EXPECT_EQ(GUI::TextList::HoveredPlayer(), "C");
    EXPECT_EQ(hint->HintState(), 0);
    list->MouseMove(Point(100, 100));
    EXPECT_EQ(list->Hovered(), -1);
    EXPECT_EQ(hint->HintState(), -1);
    EXPECT_EQ(GUI::TextList::HoveredPlayer(), "C") << "only the name is kept";
}

TEST_F(TextListTest, HideHintFollowsItsMessage) {
    list->AcceptMessage(Message("SetNeedHideHint", 1));
    EXPECT_TRUE(GUI::TextList::HideHint());
    // The flag belongs to the class and not to one list, so it is switched off again before the
    // next test.
    list->AcceptMessage(Message("SetNeedHideHint", 0));
    EXPECT_FALSE(GUI::TextList::HideHint());
}

TEST(ListControllerTest, TheGlowSwingsBothWays) {
    ListController glow;
    EXPECT_EQ(glow.Glow(), 0);
    // The glow covers its range once in 1 / 1.4 s, so this is the middle on the way up.
    glow.Update(0.5f / 1.4f);
    EXPECT_NEAR(glow.Glow(), 127, 1);
    // Stops just short of the top, so that the next small step crosses it. Both sides must be near
    // 255: the glow turns round there and does not jump back to 0.
    glow.Update(0.5f / 1.4f - 1e-4f);
    EXPECT_GT(glow.Glow(), 250);
    glow.Update(2e-4f);  // past the top: now it falls
    EXPECT_GT(glow.Glow(), 250);
    glow.Update(0.5f / 1.4f);
    EXPECT_NEAR(glow.Glow(), 128, 1);
    EXPECT_FALSE(glow.IsFinished());
}

TEST_F(TextListTest, TheHintTellsWhereThePlayerStands) {
    testing_support::WriteFile(dir / "texts.xml",
                               "<TextResources><string id=\"AltarOfPoseidon\">Altar</string>"
                               "<string id=\"Country1\">Hellas</string><string id=\"Country3\">Ilion</string>"
                               "<string id=\"RoundSmall\">round</string><string id=\"Cycle\">cycle:</string>"
                               "</TextResources>");
    // The GUI manager built last serves the string lookups.
    Core::GUIManager texts;
    texts.LoadText(dir / "texts.xml");
    struct Case {
        int stage, level, cycle, round;
        bool hasText;
        const char* country;
        const char* cycleText;
        int icon;
    } cases[] = {
        {0, 1, 1, 1, true, "Altar", " cycle:1", 7},
        {3, 2, 2, 5, true, "Ilion - 5 round", " cycle:2", 2},
        {9, 1, 1, 1, false, "", "", 7},
    };
    for (const Case& c : cases) {
        PlayerInfo player;
        player.stage = c.stage;
        player.level = c.level;
        player.cycle = c.cycle;
        GUI::TextList::PlayerHint hint = GUI::TextList::HintFor(player, c.round);
        EXPECT_EQ(hint.hasText, c.hasText) << c.stage;
        EXPECT_EQ(hint.country, c.country) << c.stage;
        EXPECT_EQ(hint.cycle, c.cycleText) << c.stage;
        EXPECT_EQ(hint.icon, c.icon) << c.stage;
    }
    // Done with the last country: shown as the first country's first round.
    PlayerInfo done;
    done.stage = 7;
    done.level = 4;
    // The round passed in is 9, yet the hint must say 1: for this player it is not used.
    GUI::TextList::PlayerHint hint = GUI::TextList::HintFor(done, 9);
    EXPECT_EQ(hint.country, "Hellas - 1 round");
    EXPECT_EQ(hint.icon, 0);
}

TEST(TextListIcons, TwoColumnsOfFourFromTheTop) {
    struct Case {
        int icon;
        float uLeft, vBottom;
    } cases[] = {{0, 0.0f, 0.75f}, {3, 0.0f, 0.0f}, {4, 0.5f, 0.75f}, {7, 0.5f, 0.0f}, {5, 0.5f, 0.5f}};
    // Icons fill the left column from top to bottom, then the right one, and v grows upwards. Icon
    // 5 is in column 5 / 4 = 1 and row 5 % 4 = 1, so u starts at 0.5 and v at 0.75 - 0.25 = 0.5.
    for (const Case& c : cases) {
        float uLeft, uRight, vBottom, vTop;
        GUI::TextList::IconUV(c.icon, uLeft, uRight, vBottom, vTop);
        EXPECT_FLOAT_EQ(uLeft, c.uLeft) << c.icon;
        EXPECT_FLOAT_EQ(uRight, c.uLeft + 0.5f) << c.icon;
        EXPECT_FLOAT_EQ(vBottom, c.vBottom) << c.icon;
        EXPECT_FLOAT_EQ(vTop, c.vBottom + 0.25f) << c.icon;
    }
}

TEST_F(TextListTest, TheSharedControllerIsLetGoAtShutDownAndTheManagerDeletesIt) {
    ListController* hint = GUI::TextList::HintController();
    ASSERT_NE(hint, nullptr);
    // Brings the shared controller out of the pending ones, so that it is included in the count
    // taken next.
    Run(0.0f);
    const size_t running = Core::controllerManager.Controllers().size();
    GUI::TextList::ReleaseHintController();
    EXPECT_EQ(GUI::TextList::HintController(), nullptr);
    // At shut-down no update follows: it was left over at every close (840 bytes in the leak report).
    EXPECT_EQ(Core::controllerManager.Controllers().size(), running - 1);
    // A later update must not remove anything further: the controller is to be taken out once.
    Run(0.0f);
    EXPECT_EQ(Core::controllerManager.Controllers().size(), running - 1);
    Load("<item>A</item>");
    EXPECT_NE(GUI::TextList::HintController(), nullptr) << "the next list makes a new one";
}
