// The items of a level: which pictures become items, their name order, the hint's fair pick among the pieces
// still to find, and the training slots that leave only the first piece clickable.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ItemFixture.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "artefacts/Artefacts.h"
#include "TestCatalogue.h"
#include "core/Random.h"
#include "hidden_object/ISpyItems.h"
#include "levels/ISpyProcessesLayers.h"

namespace {

// Each test lays out pictures with Make, which builds an ISpyItems list over them, and then drives
// that list. Target links the pieces by hand, SetState puts them in chosen states, and the
// finding, hinting and training calls are checked through item states, the messages kept by field
// and the reports. The linked variant further down uses a real assembling row instead of Target.
// Make has to come first, since it creates both the pictures and the items.
class ItemListTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        // Pulse 0.5, flight 0.5 + distance / 1000, fade 0.5; these times matter only where a test
        // runs Update.
        MakeCommon(Settings("artefact", 0.5f, 0.5f, 1000.0f, 1.0f, 0.5f));
    }
    void TearDown() override {
        // The items point at pictures that the base TearDown frees, so they have to go before it.
        items.reset();
        ItemFixture::TearDown();
    }

    // Pictures of the given object ids (artefact prefix "p", so "a1e1" is piece 0 of "p5"), side by side.
    void Make(const std::vector<std::string>& ids, const std::string& more = "") {
        std::string objects = R"(<objects artPrefix="p">)";
        // Centres lie at x 60, 100, 140 and so on. The first opaque half is x 50..59 and the
        // second 90..99, so even with the five units a click may miss by, 45..64 and 85..104 do
        // not overlap.
        int x = 60;
        for (const std::string& id : ids) {
            objects += "<picture x=\"" + std::to_string(x) + "\" y=\"200\" color=\"#FFFFFF\" textureId=\"H\" enabled=\"true\" visible=\"true\" objectId=\"" + id + "\"/>";
            x += 40;
        }
        // The extra pictures are raw XML placed after the generated ones, so a generated picture
        // comes first when both claim the same name or slot.
        objects += more + "</objects>";
        LoadPictures(objects);
        items.reset(new ISpyItems(common.get(), pictures.get(), &effects, &constants));
        items->SetEffects(&effects);
    }
    // Every element gets a target by hand, as linking to the row would give it.
    void Target() {
        // Without a target a piece takes no click and FindNextItem passes it over. The null second
        // argument means there is no assembling row to tell; scenery is left unlinked.
        for (auto& entry : items->Items()) {
            if (entry.second->IsElement()) entry.second->SetTarget(Point(600, 500), nullptr);
        }
    }
    // Each name is followed by a space, the last one too, so expected strings end in a space.
    std::string Names() const {
        std::string names;
        for (const auto& entry : items->Items()) names += entry.first + " ";
        return names;
    }

    // With the prefix "p" the ids "a1e1" to "a1e5" belong to "p5", which makes them the training
    // pieces.
    ISpyConstants constants = Constants(R"(<TrainArtefactId value="p5"/>)");
    std::unique_ptr<ISpyItems> items;
};

// The two extra pictures are left out because of their regionId and effectId attributes, not
// because of their names.
TEST_F(ItemListTest, EveryPictureButRegionsAndEffectAnchorsIsAnItemKeptInNameOrder) {
    Make({"vase", "a2e1", "Zebra", "a1e2"},
         R"(<picture x="1" y="1" color="#FFFFFF" objectId="mask1"><attributes regionId="r1" type="mask"/></picture>
            <picture x="1" y="1" color="#FFFFFF" objectId="torch"><attributes effectId="Fire"/></picture>)");
    // Names compare by character code, so the capital Z comes before the lower-case names whatever
    // the order in the file.
    EXPECT_EQ(Names(), "Zebra a1e2 a2e1 vase ");
    EXPECT_TRUE(items->GetItem("a2e1")->IsElement());
    // The artefact id comes from the number after "a": a1 gives p5, so a2 gives p6. "vase" does
    // not have this form and stays scenery.
    EXPECT_EQ(items->GetItem("a2e1")->GetArtefactId(), "p6");
    EXPECT_FALSE(items->GetItem("vase")->IsElement());
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

TEST_F(ItemListTest, ARepeatedObjectIdIsReportedAndTheFirstPictureKeepsTheName) {
    Make({"vase", "vase"});
    EXPECT_EQ(items->Items().size(), 1u);
    EXPECT_EQ(reports->Count("result.second"), 1) << reports->Text();
    // Picture 0 is the first "vase"; the second one fails to enter the map and is dropped with one
    // report.
    EXPECT_EQ(items->GetItem("vase")->GetPicture(), pictures->GetPicture(0));
}

TEST_F(ItemListTest, ANameThatIsNoItemIsReportedAndGivesNothing) {
    Make({"vase"});
    EXPECT_EQ(items->GetItem("jug"), nullptr);
    EXPECT_EQ(reports->Count("i != _mapItems.end()"), 1) << reports->Text();
}

// By name the order is a2e1, a2e2, a3e1, vase. With a2e1 hidden the first call takes a2e2 and the
// second a3e1; the third finds only scenery and returns false.
TEST_F(ItemListTest, FindNextItemFindsTheLinkedActivePieceWhoseNameSortsFirst) {
    Make({"a3e1", "a2e2", "a2e1", "vase"});
    EXPECT_FALSE(items->FindNextItem()) << "nothing is linked yet";
    Target();
    items->GetItem("a2e1")->SetState(ISpyItem::ITEM_HIDDEN);
    ASSERT_TRUE(items->FindNextItem());
    EXPECT_EQ(items->GetItem("a2e2")->GetState(), ISpyItem::ITEM_FOUND);
    // A single entry shows that the find sends the message under the item's name, and that hiding
    // a2e1 with SetState sent nothing.
    EXPECT_EQ(field->received, std::vector<std::string>{"ElementFound:a2e2"});
    ASSERT_TRUE(items->FindNextItem());
    EXPECT_EQ(items->GetItem("a3e1")->GetState(), ISpyItem::ITEM_FOUND);
    EXPECT_FALSE(items->FindNextItem());
}

TEST_F(ItemListTest, TheHintPicksOnlyAmongPiecesStillToFindEachAlike) {
    Make({"a1e1", "a1e2", "a1e3", "a2e1", "a2e2", "a2e3", "a3e1", "vase"});
    Target();
    // Found, arrived, hidden and held back pieces are not to be found; scenery never is.
    items->GetItem("a1e1")->SetState(ISpyItem::ITEM_FOUND);
    items->GetItem("a1e3")->SetState(ISpyItem::ITEM_ARRIVED);
    items->GetItem("a2e2")->SetState(ISpyItem::ITEM_HIDDEN);
    items->GetItem("a3e1")->SetState(ISpyItem::ITEM_INACTIVE);
    std::map<std::string, int> picks;
    // A fixed seed makes the counts the same on every run.
    RandomSeed(7);
    const int rounds = 3000;
    for (int i = 0; i < rounds; ++i) {
        ISpyItem* item = items->PickHintItem();
        // Stops the test here, before a null item is dereferenced for its name.
        ASSERT_NE(item, nullptr);
        ++picks[item->GetName()];
    }
    // Of seven pieces four are out of play, which leaves a1e2, a2e1 and a2e3; "vase" must not turn
    // up as a fourth key.
    ASSERT_EQ(picks.size(), 3u);
    for (const char* name : {"a1e2", "a2e1", "a2e3"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(picks.count(name), 1u);
        // About 1000 picks each, give or take 150. For fair picks the standard deviation is near
        // 26, so the margin is wide for chance yet narrow enough to catch a pick that favours one
        // artefact or the first name.
        EXPECT_NEAR(picks[name], rounds / 3, rounds / 20);
    }

    items->GetItem("a1e2")->SetState(ISpyItem::ITEM_FOUND);
    items->GetItem("a2e1")->SetState(ISpyItem::ITEM_FOUND);
    // With one candidate left the random pick has no choice, and with none left it gives null
    // instead of an item that is out of play.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(items->PickHintItem(), items->GetItem("a2e3"));
    items->GetItem("a2e3")->SetState(ISpyItem::ITEM_FOUND);
    EXPECT_EQ(items->PickHintItem(), nullptr);
}

TEST_F(ItemListTest, AHintSparklesOnThePieceWithItsSampleAndNothingWhenNoPieceIsLeft) {
    Make({"a1e1", "vase"});
    Target();
    ASSERT_TRUE(items->ShowHint());
    EffectsContainer* hints = effects.Get("ShowHint");
    ASSERT_EQ(hints->Count(), 1u);
    // a1e1 is the first picture, so its centre is at (60, 200), and the hint is placed there;
    // "vase" lies at x 100.
    EXPECT_EQ(hints->At(0)->posX, 60.0f);
    EXPECT_EQ(hints->At(0)->posY, 200.0f);
    EXPECT_EQ(Played("hint_ispy"), 1);
    EXPECT_EQ(items->GetItem("a1e1")->GetState(), ISpyItem::ITEM_ACTIVE) << "a hint does not find the piece";

    // Only scenery remains, so the refused hint must add neither a second effect nor a second
    // sound.
    items->GetItem("a1e1")->SetState(ISpyItem::ITEM_HIDDEN);
    EXPECT_FALSE(items->ShowHint());
    EXPECT_EQ(hints->Count(), 1u);
    EXPECT_EQ(Played("hint_ispy"), 1);
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

TEST_F(ItemListTest, TheTrainingArtefactsPiecesFillTheFiveSlotsAndOnlyTheFirstStaysClickable) {
    Make({"a1e1", "a1e2", "a1e3", "a1e4", "a1e5", "a2e1", "vase"});
    for (int n = 0; n < 5; ++n) {
        ASSERT_NE(items->GetTrainItem(n), nullptr) << n;
        // Slots count from 0 while ids count from 1: "a1e3" has element index 2 and sits in slot
        // 2.
        EXPECT_EQ(items->GetTrainItem(n)->GetElementIndex(), n);
    }
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
    Target();
    EXPECT_TRUE(items->HasClickableElement());
    // Targets are set first so that a piece which is not clickable afterwards owes it to its state
    // and not to a missing link.
    items->EnableTrainItem();
    for (const auto& entry : items->Items()) {
        SCOPED_TRACE(entry.first);
        // The loop covers scenery and other artefacts as well, so "vase" and a2e1 are held back
        // like the remaining training pieces.
        EXPECT_EQ(entry.second->GetState(), entry.first == "a1e1" ? ISpyItem::ITEM_ACTIVE : ISpyItem::ITEM_INACTIVE);
    }
    // Held back, a piece takes no click.
    EXPECT_FALSE(items->GetItem("a2e1")->MouseDown(Point(95, 200)));
    // The only active piece is now found and the rest are still held back, so nothing is left to
    // click until EnableAll.
    items->GetItem("a1e1")->SetState(ISpyItem::ITEM_FOUND);
    EXPECT_FALSE(items->HasClickableElement());
    items->EnableAll();
    EXPECT_EQ(items->GetItem("a2e1")->GetState(), ISpyItem::ITEM_ACTIVE);
    EXPECT_EQ(items->GetItem("a1e1")->GetState(), ISpyItem::ITEM_FOUND) << "a found piece stays found";
    EXPECT_TRUE(items->HasClickableElement());
    items->DisableAll();
    EXPECT_FALSE(items->HasClickableElement());
}

// The slots are 0..4. "a1e6" has index 5 and falls outside; in the second case a1e1 already holds
// slot 0 of p5 when the picture "first" claims it through its attributes.
TEST_F(ItemListTest, TrainingPiecesOutsideTheSlotsOrTwiceInOneAreReported) {
    struct Case {
        std::vector<std::string> ids;
        std::string more;
        const char* report;
    };
    const Case cases[] = {
        {{"a1e6"}, "", "0 <= nElement && nElement < static_cast<int>(_trainItems.size())"},
        {{"a1e1"}, R"(<picture x="1" y="1" color="#FFFFFF" objectId="first"><attributes idArtefact="p5" nElement="0"/></picture>)",
         "_trainItems[nElement] == NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        ClearLog();
        Make(c.ids, c.more);
        EXPECT_EQ(reports->Count(c.report), 1) << reports->Text();
    }
    // Without a first training piece, holding the rest back is reported and leaves the first slot empty.
    ClearLog();
    Make({"a1e2", "a2e1"});
    Target();
    items->EnableTrainItem();
    EXPECT_EQ(reports->Count("_trainItems[number-1] != NULL"), 1) << reports->Text();
    // Both pieces have targets, so this shows that they were held back even though no first piece
    // could stay active.
    EXPECT_FALSE(items->HasClickableElement());
}

// The assembling row of the four artefacts of the test program's catalogue; the pictures the row uploaded go
// with the test's device.
class LinkedItemListTest : public ItemListTest {
protected:
    void SetUp() override {
        ItemListTest::SetUp();
        test_catalogue::WritePictures(game.Path());
        test_catalogue::Load();
        Xml::TiXmlDocument rowDoc;
        rowDoc.Parse(R"(<AssemblingArtefacts><pos x="40" y="380"/><spacing x="150" y="110"/></AssemblingArtefacts>)");
        processes.AddLayer("Signature");
        row.reset(new ISpyArtefactsAssembling(rowDoc.RootElement(), &constants, &effects));
        row->SetProcesses(&processes);
        row->CreateForArtefactIds({"Artefact_1_3", "Artefact_1_4", "Artefact_1_5", "Artefact_1_6"});
        // Drops what the setup itself reported, so the counts in a test are its own.
        ClearLog();
    }
    void TearDown() override {
        gameInfo.ActivePlayer().ElementsFound.clear();
        // The items were handed the row and go before it. The artefacts' textures are released
        // before the base TearDown, while the device they were uploaded to is still there.
        items.reset();
        row.reset();
        for (int i = 0; i < artefacts.Count(); ++i) {
            Artefact& artefact = artefacts.GetArtefact(i);
            artefact.ReleaseTextures();
            artefact.ReleaseElementTextures();
            artefact.ReleaseSmallTextures();
        }
        ItemListTest::TearDown();
    }
    // A picture with explicit artefact attributes.
    static std::string Piece(const char* id, const char* artefact, int n, int x) {
        // The attributes name the artefact and the piece directly, so an id such as "cup", which
        // has no a-and-e form, can still be a piece.
        return std::string("<picture x=\"") + std::to_string(x) + R"(" y="200" color="#FFFFFF" textureId="H" enabled="true" visible="true" objectId=")" +
               id + R"("><attributes idArtefact=")" + artefact + "\" nElement=\"" + std::to_string(n) + "\"/></picture>";
    }

    ISpyProcessesLayers processes;
    std::unique_ptr<ISpyArtefactsAssembling> row;
};

TEST_F(LinkedItemListTest, EachPieceFliesToItsPlaceInTheRowTurnsAboutItsCentreAndPiecesFoundBeforeStartHidden) {
    ASSERT_EQ(row->Count(), 4);
    // The found element has to be recorded before the row is linked, because linking is what hides
    // the pieces already found.
    gameInfo.ActivePlayer().ElementsFound.insert(FoundElement("Artefact_1_4", 1));
    Make({"vase"}, Piece("cup", "Artefact_1_3", 1, 300) + Piece("shard", "Artefact_1_4", 1, 400) +
                       Piece("stray", "Artefact_9_9", 0, 500));
    // Linking moves the pivot to the centre of the element, which would shift the picture unless
    // its position is corrected; the corner is kept here to compare.
    const FPoint cornerBefore = items->GetItem("cup")->GetPicture()->GetCorner();
    const int remaining = row->FindById("Artefact_1_4")->GetRemaining();
    items->SetAssemblingArtefacts(row.get());

    ISpyItem* cup = items->GetItem("cup");
    ASSERT_TRUE(cup->HasTarget());
    EXPECT_EQ(cup->GetTarget(), row->GetElementScreenPos("Artefact_1_3", 1));
    const Point centre = row->GetElementCenter("Artefact_1_3", 1);
    EXPECT_EQ(cup->GetPicture()->GetPivot()._x, static_cast<float>(centre.x));
    EXPECT_EQ(cup->GetPicture()->GetPivot()._y, static_cast<float>(centre.y));
    EXPECT_NEAR(cup->GetPicture()->GetCorner()._x, cornerBefore._x, 1e-3f) << "the picture stays where it lies";
    EXPECT_EQ(cup->GetState(), ISpyItem::ITEM_ACTIVE);
    EXPECT_FALSE(items->GetItem("vase")->HasTarget());

    ISpyItem* shard = items->GetItem("shard");
    EXPECT_EQ(shard->GetState(), ISpyItem::ITEM_HIDDEN);
    EXPECT_TRUE(shard->IsAlreadyFound());
    EXPECT_EQ(row->FindById("Artefact_1_4")->GetRemaining(), remaining - 1) << "the row shows it found at once";

    // A piece of an artefact the row does not assemble has nowhere to fly.
    EXPECT_FALSE(items->GetItem("stray")->HasTarget());
    EXPECT_EQ(reports->Count("assembled"), 1) << reports->Text();

    // Linking twice is reported and tells the row nothing more.
    items->SetAssemblingArtefacts(row.get());
    // The refused second call must not count "shard" again, which would leave its artefact one
    // piece short.
    EXPECT_EQ(reports->Count("_assemblingArtefacts == NULL"), 1) << reports->Text();
    EXPECT_EQ(row->FindById("Artefact_1_4")->GetRemaining(), remaining - 1);

    // The found piece tells its artefact when it arrives.
    const int cupRemaining = row->FindById("Artefact_1_3")->GetRemaining();
    cup->OnFound();
    // At most 4 seconds in steps of 0.1. The loop stops as soon as the piece leaves ITEM_FOUND,
    // and a step is shorter than the 0.5 fade, so ITEM_ARRIVED is seen before ITEM_HIDDEN.
    for (int i = 0; i < 40 && cup->GetState() == ISpyItem::ITEM_FOUND; ++i) items->Update(0.1f);
    EXPECT_EQ(cup->GetState(), ISpyItem::ITEM_ARRIVED);
    // A piece found in play is counted on arrival, whereas "shard" was counted when the row was
    // linked.
    EXPECT_EQ(row->FindById("Artefact_1_3")->GetRemaining(), cupRemaining - 1);
}

}  // namespace
