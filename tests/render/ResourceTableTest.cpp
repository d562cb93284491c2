/*
 * Exercises the resource table with fake pictures whose uploads, releases and deletions are
 * written to one journal as text. The fixture hands the table two callbacks that flip a picture's
 * device flag and log the event, so a test checks both the order of events and the resulting
 * state. Tests add pictures through a helper, drive the table by group or by identifier, then take
 * the journal, which empties it for the next check. Each entry carries one upload flag per group,
 * and most cases explore how these two flags decide when a callback really runs.
 */
#include "render/ResourceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture stand-in that records what the table does to it.
struct FakePicture {
    explicit FakePicture(std::vector<std::string>* journal, std::string name) : journal(journal), name(std::move(name)) {}
    ~FakePicture() { journal->push_back("delete " + name); }
    std::vector<std::string>* journal;
    std::string name;
    // Flipped only by the fixture's callbacks, so it shows what the table asked for, independently
    // of the table's own flags.
    bool onDevice = false;
};

struct ResourceTableTest : ::testing::Test {
    // Must stay declared before the table: members are destroyed in reverse order, and pictures
    // still owned by the table write to the journal as they die.
    std::vector<std::string> journal;
    Render::ResourceTable<FakePicture> table{
        [this](FakePicture& p, const std::string& path) {
            // The check sits in the callback, so a double upload fails whichever test causes it,
            // even one that never reads the journal.
            EXPECT_FALSE(p.onDevice) << p.name << " uploaded twice";
            p.onDevice = true;
            journal.push_back("upload " + p.name + " " + path);
        },
        [this](FakePicture& p, const std::string&) {
            EXPECT_TRUE(p.onDevice) << p.name << " released without upload";
            p.onDevice = false;
            journal.push_back("release " + p.name);
        }};

    // The raw pointer is taken before ownership moves into the table; it stays valid only until
    // the table frees the picture.
    FakePicture* Add(const std::string& id, const std::string& group = "Common", const std::string& group2 = "") {
        auto picture = std::make_unique<FakePicture>(&journal, id);
        FakePicture* raw = picture.get();
        EXPECT_TRUE(table.Insert(id, std::move(picture), "pictures\\" + id + ".png", group, group2));
        return raw;
    }
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

TEST_F(ResourceTableTest, SecondGroupKeepsThePictureUntilBothAreReleased) {
    FakePicture* sky = Add("Sky", "Menu", "Map");
    table.UploadGroup("Menu");
    EXPECT_EQ(TakeJournal(), Journal{"upload Sky pictures\\Sky.png"});
    table.UploadGroup("Map");
    EXPECT_TRUE(table.FindEntry("Sky")->uploaded2);
    table.ReleaseGroup("Menu");
    EXPECT_TRUE(sky->onDevice);
    EXPECT_EQ(TakeJournal(), Journal{});
    table.ReleaseGroup("Map");
    EXPECT_FALSE(sky->onDevice);
    EXPECT_EQ(TakeJournal(), Journal{"release Sky"});
}

// One release is enough here because only the first flag gets set; if both were set, the picture
// could stay on the device.
TEST_F(ResourceTableTest, SameNameForBothGroupsCountsOnce) {
    FakePicture* sky = Add("Sky", "Menu", "Menu");
    table.UploadGroup("Menu");
    EXPECT_TRUE(table.FindEntry("Sky")->uploaded);
    EXPECT_FALSE(table.FindEntry("Sky")->uploaded2);
    table.ReleaseGroup("Menu");
    EXPECT_FALSE(sky->onDevice);
    EXPECT_EQ(TakeJournal(), (Journal{"upload Sky pictures\\Sky.png", "release Sky"}));
}

TEST_F(ResourceTableTest, IdentifierSharesTheFirstGroupsFlag) {
    FakePicture* sky = Add("Sky", "Menu");
    table.UploadGroup("Menu");
    table.Upload("Sky");
    EXPECT_EQ(TakeJournal(), Journal{"upload Sky pictures\\Sky.png"});
    table.Release("Sky");
    EXPECT_FALSE(sky->onDevice) << "released although its group is still considered uploaded";
    table.ReleaseGroup("Menu");
    EXPECT_EQ(TakeJournal(), Journal{"release Sky"});
}

// Pictures are added as b, a but uploaded as a, b. The second call adds nothing to the journal,
// since both are already flagged.
TEST_F(ResourceTableTest, CommonGroupUploadsWhatWasDeclaredWithoutGroupInIdentifierOrder) {
    Add("b");
    Add("a");
    Add("menuOnly", "Menu");
    table.UploadGroup("Common");
    table.UploadGroup("Common");
    EXPECT_EQ(TakeJournal(), (Journal{"upload a pictures\\a.png", "upload b pictures\\b.png"}));
}

TEST_F(ResourceTableTest, UnknownNamesAndRepeatedReleasesDoNothing) {
    Add("Sky", "Menu");
    table.UploadGroup("Nowhere");
    table.Upload("Moon");
    table.Release("Moon");
    table.ReleaseGroup("Menu");
    table.Release("Sky");
    EXPECT_EQ(TakeJournal(), Journal{});
    EXPECT_EQ(table.Find("Moon"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);
}

// The refused picture is already deleted when the journal is read, while the first keeps its
// address and path.
TEST_F(ResourceTableTest, DuplicateIdentifierKeepsTheFirstAndFreesTheSecond) {
    FakePicture* first = Add("Sky");
    EXPECT_FALSE(table.Insert("Sky", std::make_unique<FakePicture>(&journal, "second"), "x.png"));
    EXPECT_EQ(TakeJournal(), Journal{"delete second"});
    EXPECT_EQ(table.Find("Sky"), first);
    EXPECT_EQ(table.FindEntry("Sky")->path, "pictures\\Sky.png");
    table.Upload("Sky");
    EXPECT_TRUE(first->onDevice);
}

TEST_F(ResourceTableTest, ClearReleasesWhatEitherGroupUploadedThenFreesAll) {
    Add("byFirst", "Menu");
    Add("bySecond", "Menu", "Map");
    Add("never");
    table.UploadGroup("Menu");
    table.ReleaseGroup("Menu");
    // Menu's release cleared the first flags, so bySecond is now held by its second flag alone,
    // and byFirst gets its first flag back from the next call.
    table.UploadGroup("Map");
    table.Upload("byFirst");
    // Drops the setup events so that the next check sees only what clearing does.
    TakeJournal();
    table.Clear();
    EXPECT_EQ(TakeJournal(), (Journal{"release byFirst", "delete byFirst", "release bySecond", "delete bySecond",
                                      "delete never"}));
    EXPECT_EQ(table.Size(), 0u);
}

TEST_F(ResourceTableTest, DefaultsOfAnEntry) {
    ASSERT_TRUE(table.Insert("Plain", std::make_unique<FakePicture>(&journal, "Plain")));
    const auto* entry = table.FindEntry("Plain");
    // Must be the fatal form, because the lines below dereference the entry.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->path, "None");
    EXPECT_EQ(entry->group, "Common");
    EXPECT_EQ(entry->group2, "");
    EXPECT_FALSE(entry->uploaded);
    EXPECT_FALSE(entry->uploaded2);
    EXPECT_FALSE(table.Insert("Null", nullptr));
}

}  // namespace
