// The menu layout file: which section and which list a reader gets, and what a missing or broken file,
// section or list gives (nothing, logged once per file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportLog.h"
#include "TestGameFolder.h"
#include "levels/MenuEffectFile.h"

namespace {

using Levels::MenuEffectFile;

// The repeats are deliberate: a second outer "Stone", a second "Mult", and names used for both the
// outer and the inner element. A lookup that went past the first match or mixed up the levels
// would return "late" or "#second".
const char* const kLayout = R"(<Menu>
  <MainMenuFon><Stone><Stone id="s1"/><Other id="x"/><Stone id="s2"/></Stone><Stone><Stone id="late"/></Stone></MainMenuFon>
  <Mult><Press texture="#a"/><Press texture="#b"/></Mult>
  <Mult><Press texture="#second"/></Mult>
  <Clouds><Clouds><Cloud id="c1"/><CloudBack id="b1"/><Cloud id="c2"/></Clouds></Clouds>
</Menu>)";

// An element without the attribute becomes "?", so it still takes its place in the list and shows
// up in a comparison.
std::vector<std::string> Ids(const std::vector<const Xml::TiXmlElement*>& items, const char* attribute = "id") {
    std::vector<std::string> ids;
    for (const Xml::TiXmlElement* item : items) {
        const char* value = item->Attribute(attribute);
        ids.push_back(value ? value : "?");
    }
    return ids;
}

// One lookup, given by its three names from the outside in, and the ids expected in order. An
// empty list is the answer for any missing step on the way.
struct ListCase {
    const char* section;
    const char* outer;
    const char* inner;
    std::vector<std::string> ids;
};

TEST(MenuEffectFile, ListsTakeTheFirstSectionAndOuterElementInDocumentOrder) {
    // The lists hold pointers to parsed elements, so the file object is kept for as long as they
    // are read.
    const MenuEffectFile file = MenuEffectFile::FromText(kLayout);
    ASSERT_TRUE(file.IsLoaded());
    const std::vector<ListCase> cases = {
        {"MainMenuFon", "Stone", "Stone", {"s1", "s2"}},        // other inner names skipped, second outer ignored
        {"Clouds", "Clouds", "Cloud", {"c1", "c2"}},
        {"Clouds", "Clouds", "CloudBack", {"b1"}},
        {"Clouds", "Rays", "Ray", {}},                           // missing outer element
        {"Map", "Stone", "Stone", {}},                           // missing section
    };
    // The two "Clouds" rows read the same parent: "Cloud" gives c1 and c2 although b1 stands
    // between them, and "CloudBack" gives b1 alone.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.outer + "/" + c.inner);
        EXPECT_EQ(Ids(file.List(c.section, c.outer, c.inner)), c.ids);
    }
}

TEST(MenuEffectFile, OnlyTheFirstSectionOfANameIsRead) {
    const MenuEffectFile file = MenuEffectFile::FromText(kLayout);
    const Xml::TiXmlElement* mult = file.Section("Mult");
    ASSERT_NE(mult, nullptr);
    std::vector<std::string> textures;
    // Walks the siblings by name inside the one section returned. Had the two "Mult" sections been
    // joined, "#second" would follow "#b".
    for (const Xml::TiXmlElement* press = mult->FirstChildElement("Press"); press; press = press->NextSiblingElement("Press"))
        textures.push_back(press->Attribute("texture"));
    EXPECT_EQ(textures, (std::vector<std::string>{"#a", "#b"}));
    EXPECT_EQ(file.Section("Nothing"), nullptr);
    // The form that takes an element accepts null and gives an empty list, so the result of a
    // failed Section can be passed straight on.
    EXPECT_TRUE(MenuEffectFile::List(nullptr, "Stone", "Stone").empty());
}

TEST(MenuEffectFile, EachReadOpensTheFileAsItIsNow) {
    testing_support::TestGameFolder game;
    testing_support::WriteFile(game / "MenuEffect.xml", "<Menu><Mult><Press texture=\"#old\"/></Mult></Menu>");
    // The text is read when the object is made. Rewriting the file afterwards must not change this
    // one, while the next object must see the new text.
    const MenuEffectFile first;
    testing_support::WriteFile(game / "MenuEffect.xml", "<Menu><Mult><Press texture=\"#new\"/></Mult></Menu>");
    const MenuEffectFile second;
    ASSERT_TRUE(first.IsLoaded());
    ASSERT_TRUE(second.IsLoaded());
    // Both objects are alive here and still differ, so neither takes its content from a store
    // shared between them.
    EXPECT_STREQ(first.Section("Mult")->FirstChildElement("Press")->Attribute("texture"), "#old");
    EXPECT_STREQ(second.Section("Mult")->FirstChildElement("Press")->Attribute("texture"), "#new");
}

TEST(MenuEffectFile, AMissingOrBrokenFileGivesNothingAndIsLoggedOncePerName) {
    testing_support::TestGameFolder game;
    testing_support::ReportLog log;
    // Neither element is closed, so the file exists but does not parse.
    testing_support::WriteFile(game / "Broken.xml", "<Menu><Mult>");
    const std::vector<std::string> names = {"Missing.xml", "Broken.xml"};
    for (const std::string& name : names) {
        // Three objects are made for each name, six in all, and each name may be logged once. The
        // memory of what was logged therefore has to outlast a single object.
        for (int again = 0; again < 3; ++again) {
            const MenuEffectFile file(name);
            EXPECT_FALSE(file.IsLoaded());
            EXPECT_EQ(file.Section("Mult"), nullptr);
            EXPECT_TRUE(file.List("Mult", "Press", "Press").empty());
        }
    }
    const auto entries = log.Entries();
    for (const std::string& name : names)
        EXPECT_EQ(testing_support::CountMentions(entries, "menu layout \"" + name + "\""), 1) << name;
    // Empty text counts as not loaded, just like a missing file, and lookups in it give null.
    const MenuEffectFile empty = MenuEffectFile::FromText("", "Empty.xml");
    EXPECT_FALSE(empty.IsLoaded());
    EXPECT_EQ(empty.Section("Mult"), nullptr);
}

TEST(MenuEffectFile, ButtonsReadNameLooksAndPlaceWithMissingPartsEmpty) {
    const MenuEffectFile file = MenuEffectFile::FromText(R"(<M><Map><Button>
        <Button name="start"><state normal="#n" active="#a" pressed="#p"/><position x="400" y="-12"/></Button>
        <Other name="skipped"/>
        <Button name="bare"/>
        <Button><position x="7"/></Button>
      </Button></Map></M>)");
    const std::vector<Levels::MenuButtonLayout> buttons = file.Buttons("Map", "Button");
    // "Other" is left out, but the button without a name still counts, which makes three.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].name, "start");
    EXPECT_EQ(buttons[0].normal, "#n");
    EXPECT_EQ(buttons[0].active, "#a");
    EXPECT_EQ(buttons[0].pressed, "#p");
    // Negative coordinates are kept as they are.
    EXPECT_EQ(buttons[0].position, Point(400, -12));
    EXPECT_EQ(buttons[1].name, "bare");
    EXPECT_TRUE(buttons[1].normal.empty());
    EXPECT_EQ(buttons[1].position, Point(0, 0));
    EXPECT_TRUE(buttons[2].name.empty());
    // Each coordinate falls back to 0 by itself: x="7" without a y gives (7, 0).
    EXPECT_EQ(buttons[2].position, Point(7, 0));
    EXPECT_TRUE(file.Buttons("Map", "ButtonRight").empty());
}

}  // namespace
