// The map's layout in "MenuEffect.xml": the first section named like the widget, the buttons placed by their
// pictures' centres, the first flag only, the boats with and without a reflection, and the country rows that
// are shorter than the map needs: reported once and left out, never indexed past.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "ReportLog.h"
#include "ui/HandButton.h"

namespace map_test {
namespace {

class MapLayoutTest : public MapFixture {};

TEST_F(MapLayoutTest, FirstSectionFirstFlagButtonsAndSea) {
    SetUpMap();
    const Map::MapLayout& layout = map->Layout();
    // The second <Map> section (amp1 99) and the second <Flag> (keys 1000 further) are never read.
    EXPECT_FLOAT_EQ(layout.flag.amp1, 2.0f);
    ASSERT_EQ(layout.flag.keys.size(), 7u);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(layout.flag.keys[static_cast<size_t>(c)], KeyAt(c));
    EXPECT_EQ(layout.flag.clothOffset, Point(3, 20));
    EXPECT_EQ(layout.texts.size(), 7u);
    EXPECT_EQ(layout.marks.size(), 7u);
    EXPECT_EQ(layout.covers.size(), 7u);
    EXPECT_EQ(layout.marks[0].rounds.size(), 6u);
    EXPECT_EQ(layout.marks[1].rounds.size(), 10u);
    EXPECT_EQ(layout.covers[2].effectPosition, Point(175, 90));

    ASSERT_EQ(layout.boats.size(), 2u);
    // An empty reflection attribute: no reflection, and its position is not taken.
    EXPECT_EQ(layout.boats[0].mirror, nullptr);
    EXPECT_EQ(layout.boats[0].mirrorPosition, Point(0, 0));
    EXPECT_FLOAT_EQ(layout.boats[0].amp, 3.0f);
    EXPECT_EQ(layout.boats[1].position, Point(200, 45));
    ASSERT_EQ(layout.waves.size(), 1u);
    EXPECT_FLOAT_EQ(layout.waves[0].alpha, 100.0f);
    EXPECT_FLOAT_EQ(layout.waves[0].w, 5.0f);
    EXPECT_FLOAT_EQ(layout.waves[0].h, 2.0f);

    // Buttons: the layout gives the picture's top-left corner from the top of the screen; the button stands
    // centred on it in game space. The picture is 40 x 20.
    ASSERT_EQ(layout.buttons.size(), 2u);
    map->Draw();
    std::vector<Rect> hits;
    for (HandButton* b : map->Buttons().Buttons()) hits.push_back(b->HitRect());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].x, 600);
    EXPECT_EQ(hits[0].y, 450);  // centre (620, 600 - 150 + 10)
    EXPECT_EQ(hits[0].width, 40);
    EXPECT_EQ(hits[1].y, 270);
}

TEST_F(MapLayoutTest, RowsShortOfTheMapAreReportedAndLeftOut) {
    struct Case {
        const char* what;
        Shape shape;
        const char* reported;
    };
    Shape fewCountries;
    fewCountries.countries = 5;
    Shape fewKeys;
    fewKeys.keys = 3;
    Shape fewCovers;
    fewCovers.covers = 6;
    Shape fewMarks;
    fewMarks.roundsShort = 4;
    const Case cases[] = {{"countries", fewCountries, "the country marks has 5 of 7"},
                          {"keys", fewKeys, "the flag's key positions has 3 of 7"},
                          {"covers", fewCovers, "the country covers has 6 of 7"},
                          {"marks", fewMarks, "country 7's round marks has 6 of 10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ReportLog log;
        SetUpMap(c.shape);
        EXPECT_EQ(testing_support::CountMentions(log.Entries(), c.reported), 1);
        // The player in the last country, on every round in turn and travelling: nothing is indexed past.
        for (int level = 1; level <= 4; ++level) {
            for (int number = 1; number <= 2; ++number) {
                Place(7, level, number);
                Send("SetMoveFlag");
                Send("SetFlag");
                Send("InitLevel");
                Send("MoveFlag");
                Run(0.5f);
                map->Draw();
            }
        }
        Run(3.0f);
        map->Draw();
        // A second map reads the file again: the same shortage is not reported twice.
        SetUpMap(c.shape);
        EXPECT_EQ(testing_support::CountMentions(log.Entries(), c.reported), 1);
    }
}

TEST_F(MapLayoutTest, MissingSectionLeavesTheMapEmpty) {
    testing_support::ReportLog log;
    PrepareGame();
    testing_support::WriteFile(_dir / "MenuEffect.xml", "<MenuEffect><Mult/></MenuEffect>");
    Xml::TiXmlDocument doc;
    doc.Parse("<Map><Constants/><AssembledArtefacts/></Map>");
    Place(2, 1, 2);
    Map::Map empty("Map", doc.RootElement());
    EXPECT_TRUE(empty.Layout().marks.empty());
    empty.AcceptMessage(Message("SetFlag"));
    empty.AcceptMessage(Message("MoveFlag"));
    for (int i = 0; i < 90; ++i) empty.Update(1.0f / 30.0f);
    empty.Draw();
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "has no section \"Map\""), 1);
}

}  // namespace
}  // namespace map_test
