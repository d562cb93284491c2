// The row of artefacts a level assembles: how it is built from ids and placed, its fade-in, and what its
// by-id forwarding answers for ids it does not hold.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "levels/ISpyProcessesLayers.h"
#include "state/GameInfo.h"

namespace {

// A level fixture with the catalogue loaded, one process layer and the XML that places the row.
// The rows are built from ids in each test.
struct AssemblingListTest : LevelFixture {
    ISpyProcessesLayers processes;
    Xml::TiXmlDocument doc;

    void SetUp() override {
        LevelFixture::SetUp();
        LoadCatalogue();
        // The position is the lower left place of the grid, and the spacing is the step to the
        // next column and row.
        doc.Parse(R"(<AssemblingArtefacts><pos x="40" y="380"/><spacing x="150" y="110"/></AssemblingArtefacts>)");
        processes.AddLayer("Signature");
    }

    // Builds a row the way most tests need it, with the processes attached before the artefacts
    // are created. The caller owns the row.
    std::unique_ptr<ISpyArtefactsAssembling> Row(const std::vector<std::string>& ids) {
        auto row = std::make_unique<ISpyArtefactsAssembling>(doc.RootElement(), &constants, &effects);
        row->SetProcesses(&processes);
        row->CreateForArtefactIds(ids);
        return row;
    }
};

TEST_F(AssemblingListTest, FourArtefactsStandOnTheGridTopRowFirst) {
    auto row = Row({"Artefact_1_1", "Artefact_1_2", "Artefact_1_3", "Artefact_1_4"});
    ASSERT_EQ(row->Count(), 4);
    // The y axis points up: the first two ids stand at 380 + 110 = 490, the next two at 380, and
    // the second column at 40 + 150 = 190.
    const Point expected[] = {Point(40, 490), Point(190, 490), Point(40, 380), Point(190, 380)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row->GetArtefact(i)->GetBasePos(), expected[i]) << i;
    EXPECT_EQ(row->FindById("Artefact_1_3")->GetBasePos(), Point(40, 380));
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

// Too few ids give two reports, one for the wrong count and one when the ids run out while the
// grid is being filled. The three artefacts already made are kept.
TEST_F(AssemblingListTest, FewerIdsThanTheLevelNeedsAreReportedAndTheRowStopsThere) {
    auto row = Row({"Jug", "Gem", "Artefact_1_1"});
    EXPECT_EQ(row->Count(), 3);
    EXPECT_EQ(log.Count("artefacts.size() == 4"), 1);
    EXPECT_EQ(log.Count("iter != artefacts.end()"), 1);
    EXPECT_EQ(row->GetNumOfElements(), 4 + 3);
}

// The grid is filled first, and the fifth id is then reported as left over.
TEST_F(AssemblingListTest, MoreIdsThanTheGridHoldsAreReportedAndLeftOut) {
    auto row = Row({"Artefact_1_1", "Artefact_1_2", "Artefact_1_3", "Artefact_1_4", "Artefact_1_5"});
    EXPECT_EQ(row->Count(), 4);
    EXPECT_EQ(log.Count("artefacts.size() == 4"), 1);
    EXPECT_EQ(log.Count("iter == artefacts.end()"), 1);
}

TEST_F(AssemblingListTest, AnIdTheCatalogueLacksLeavesItsPlaceEmpty) {
    auto row = Row({"Jug", "Nowhere", "Gem", "Artefact_1_1"});
    EXPECT_EQ(row->Count(), 3);
    // "Gem" keeps the third place although only one artefact was made before it, so an unknown id
    // still uses up its place.
    EXPECT_EQ(row->FindById("Gem")->GetBasePos(), Point(40, 380));
}

TEST_F(AssemblingListTest, TheRowFadesInOverASecondOnceShown) {
    ISpyArtefactsAssembling row(doc.RootElement(), &constants, &effects);
    row.CreateForArtefactIds({"Jug", "Artefact_1_1", "Artefact_1_2", "Artefact_1_3"});
    EXPECT_EQ(row.GetState(), ISpyArtefactsAssembling::STATE_SHOWN);
    // Half of the one-second fade gives half of 255 as alpha, 127 with 1 allowed for rounding. The
    // next 0.6 passes the end, and the group's alpha must stop at 1.
    row.Update(0.5f);
    // Clears earlier records so that only this Draw is counted, one back for each artefact.
    device.Device().ClearRecord();
    row.Draw();
    const auto backs = DrawsOf(Core::resourceManager.GetTexture("#BackIncomplete"));
    ASSERT_EQ(backs.size(), 4u);
    EXPECT_NEAR(static_cast<int>(backs[0].At<TexturedVertex>(0).diffuse >> 24), 127, 1);
    row.Update(0.6f);
    EXPECT_FLOAT_EQ(row.GroupAlpha(), 1.0f);
}

TEST_F(AssemblingListTest, TheBonusRowDrawsNothingUntilShownAndThenFadesIn) {
    testing_support::TempDir user;
    gameInfo.SetFolders("", user.Path());
    ASSERT_TRUE(gameInfo.LoadLevelsListFromText(
        testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/LevelsList.xml")));
    // The bonus artefact is chosen by the active player's place in the level list, and this place
    // leads to "Crystal_1".
    gameInfo.ActivePlayer().stage = 1;
    gameInfo.ActivePlayer().level = 4;
    gameInfo.ActivePlayer().number = 1;
    ISpyArtefactsAssembling row(doc.RootElement(), &constants, &effects);
    row.CreateForBonusLevel();
    ASSERT_EQ(row.Count(), 1);
    EXPECT_EQ(row.GetArtefact(0)->GetArtefact()->GetId(), "Crystal_1");
    EXPECT_EQ(row.GetState(), ISpyArtefactsAssembling::STATE_HIDDEN);
    // Time spent hidden must not count towards the fade: after these three seconds, half a second
    // from Show still gives half alpha.
    row.Update(3.0f);
    device.Device().ClearRecord();
    row.Draw();
    row.DrawTooltips();
    EXPECT_TRUE(device.Device().Draws().empty());

    row.Show();
    row.Update(0.5f);
    row.Draw();
    const auto substrates = DrawsOf(artefacts.FindById("Crystal_1")->GetSubstrTexture());
    ASSERT_EQ(substrates.size(), 1u);
    EXPECT_NEAR(static_cast<int>(substrates[0].At<TexturedVertex>(0).diffuse >> 24), 127, 1);
    row.Show();
    EXPECT_EQ(log.Count("_state == STATE_HIDDEN"), 1) << "a shown row cannot be shown again";
}

// An unknown id is reported, and the first artefact answers in its place. Callers therefore get a
// usable object as long as the row is not empty.
TEST_F(AssemblingListTest, IdsTheRowDoesNotHoldAreReportedAndAnsweredByTheFirst) {
    auto row = Row({"Jug", "Gem", "Artefact_1_1", "Artefact_1_2"});
    EXPECT_EQ(row->FindById("Nowhere"), row->GetArtefact(0));
    EXPECT_EQ(log.Count("false"), 1);
    row->OnElementArrived("Jug", 1);
    EXPECT_EQ(row->GetArtefact(0)->GetRemaining(), 3);
    // "Jug" stands first, at (40, 490), and the sums come to (101, 541).
    EXPECT_EQ(row->GetElementScreenPos("Jug", 1), Point(40 + 60 - 70 + 71, 490 + 50 - 70 + 71));

    // A row without artefacts has no first one to fall back on. Lookups give null, the by-id calls
    // do nothing, and it counts as done because nothing is left to assemble.
    ISpyArtefactsAssembling empty(doc.RootElement(), &constants, &effects);
    EXPECT_TRUE(empty.AreAllDone());
    EXPECT_EQ(empty.FindById("Jug"), nullptr);
    EXPECT_EQ(empty.GetElementTexture("Jug", 0), nullptr);
    empty.OnElementArrived("Jug", 0);
    empty.StartFlyToPanel("Jug");
    EXPECT_FALSE(empty.IsAnyShowEffect());
}

}  // namespace
