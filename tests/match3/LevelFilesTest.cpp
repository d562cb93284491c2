// The level table the field plays: the editor's copy before the game's, and level data it cannot play
// (kinds without pictures, fields that never offer a move) refused or ended, each told once.
#include "FieldFixture.h"

#include <set>

#include "PictureFiles.h"
#include "RecordingRenderDevice.h"
#include "core/Xml.h"
#include "render/FrameAnimation.h"

namespace {

using testing_support::CountMentions;

// Pictures for the first kinds only, as a resource file that stops short would give.
class FirstKindsPictures : public ChipPictures {
public:
    // Parses one description of a single 40 by 40 looping frame and builds a separate animation
    // from it for each kind, so every kind below the given count shares the same picture file.
    FirstKindsPictures(int kinds, const std::string& sheetPath) {
        Xml::TiXmlDocument doc;
        doc.Parse(("<animation texture=\"" + sheetPath +
                   "\"><frames width=\"40\" height=\"40\" count=\"1\"/><playback play=\"true\" loop=\"true\" fps=\"10\"/></animation>")
                      .c_str());
        for (int k = 0; k < kinds; ++k) _sheets.push_back(FrameAnimation::CreateFromXml(doc.RootElement(), nullptr));
    }
    // The flag is ignored, and a negative kind or one past the last sheet gets null. That null is
    // how this set says a kind has no picture.
    const FrameAnimation* Sheet(int type, bool) const override {
        return type >= 0 && type < static_cast<int>(_sheets.size()) ? _sheets[size_t(type)].get() : nullptr;
    }

private:
    // Indexed by kind. The sheets are owned here, so the raw pointers from Sheet last only as long
    // as this object.
    std::vector<std::unique_ptr<FrameAnimation>> _sheets;
};

struct LevelFiles : FieldFixture {
    // Overwrites the game folder's level table with a hostile fixture. It loads nothing itself, so
    // a test must call it before asking the field to load.
    void UseFixture(const std::string& name) {
        testing_support::WriteFile(game / "levelnew.xml", testing_support::ReadFile(testing_support::FixturePath("hostile/" + name)));
    }
    // Gathers the distinct chip kinds on the grid, passing over cells that hold no chip.
    std::set<int> KindsOnTheField() const {
        std::set<int> kinds;
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                if (const Chip* chip = field->Grid().At(i, j).chip.get()) kinds.insert(chip->getType());
            }
        }
        return kinds;
    }
};

TEST_F(LevelFiles, TheFieldPlaysTheTableTheEditorWroteIntoTheUserFolder) {
    LoadLevel();
    EXPECT_EQ(field->Grid().Columns(), 8) << "the game folder's table";
    // The game folder's table stays where it is, so the second load finds both files and the 5 by
    // 3 shape shows which one won. The time written here as 50 is expected back as 40.
    testing_support::WriteFile(user / "levelnew.xml", R"(<Levels><Level name="Plain" time="50" chips="123" sun_inc4="0.2" sun_inc5="0.3" sun_inc6="0.4">
        <Line>11111</Line><Line>11111</Line><Line>11111</Line></Level></Levels>)");
    LoadLevel();
    EXPECT_EQ(field->Grid().Columns(), 5);
    EXPECT_EQ(field->Grid().Rows(), 3);
    EXPECT_FLOAT_EQ(field->LevelTime(), 40.0f);
}

TEST_F(LevelFiles, KindsWithoutPicturesAreLeftOutAndToldOnce) {
    testing_support::RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    const std::string sheet = game / "chip.png";
    // The picture is exactly the size of the one frame that FirstKindsPictures declares.
    picture_files::WritePng(sheet, picture_files::Pattern(40, 40, true), picture_files::PngKind::Rgba);
    // Five sheets cover kinds 0 to 4, so 0, 1 and 2 can be shown while 9, 10 and 11 cannot. The
    // pictures must be in place before the level loads.
    field->SetChipPictures(std::make_unique<FirstKindsPictures>(5, sheet));
    UseFixture("levelnew-chips-without-pictures.xml");
    // The second load proves that the kinds are left out again while the report, counted after the
    // loop, is not repeated.
    for (int run = 0; run < 2; ++run) {
        LoadLevel();
        std::set<int> kinds = KindsOnTheField();
        // An artefact piece may lie among the stones and is not one of the kinds compared here;
        // erasing it does nothing if none is there.
        kinds.erase(Chip::ARTEFACT_FIRST);
        EXPECT_EQ(kinds, (std::set<int>{0, 1, 2})) << "run " << run;
        EXPECT_EQ(field->Grid().Context().chipTypes, (std::vector<int>{0, 1, 2}));
    }
    EXPECT_EQ(CountMentions(log.Entries(), "no picture for the kinds 9, 10, 11"), 1) << log.Text();
    EXPECT_NE(log.Text().find("Plain"), std::string::npos) << "the level is named";
}

TEST_F(LevelFiles, AFieldThatCanNeverOfferAMoveIsRefusedAndToldOnce) {
    struct Case {
        const char* fixture;
        const char* told;
    };
    for (const Case& c : {Case{"levelnew-one-kind.xml", "fewer than two kinds of chips"},
                          Case{"levelnew-no-room-for-a-line.xml", "no place where a swap could ever make a line"}}) {
        SCOPED_TRACE(c.fixture);
        // A fresh log for each case, so the count below covers just this fixture's two loads.
        testing_support::ReportLog own;
        UseFixture(c.fixture);
        field->AcceptMessage(Message("LoadLevel"));
        EXPECT_FALSE(field->HasLevel());
        // Loading the same table again must fail the same way without adding a second report.
        field->AcceptMessage(Message("LoadLevel"));
        EXPECT_FALSE(field->HasLevel());
        EXPECT_EQ(CountMentions(own.Entries(), c.told), 1) << own.Text();
    }
}

TEST_F(LevelFiles, AFieldThatNeverOffersAMoveEndsTheLevelInsteadOfReshufflingForEver) {
    UseFixture("levelnew-only-the-last-column.xml");
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel()) << "a line fits in the column: the shape passes";
    // The 60 seconds are game time. The limit turns a field that reshuffles endlessly into a
    // failed expectation below instead of a test that hangs.
    for (float t = 0.0f; t < 60.0f && !field->IsLevelEnded(); t += kStep) Frame();
    EXPECT_TRUE(field->IsLevelEnded());
    // Five more seconds after the end would bring out a report that repeats every frame.
    Run(5.0f);
    EXPECT_EQ(CountMentions(log.Entries(), "the field never offers a move"), 1) << log.Text();
}

TEST_F(LevelFiles, AFieldOfOnlyDebrisDrainsIntoOneThatOffersMoves) {
    UseFixture("levelnew-only-debris.xml");
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    // The moves and chips are checked only once the field is at rest, since cells can be empty
    // while chips fall.
    ASSERT_TRUE(RunUntilSettled(30.0f));
    EXPECT_EQ(field->Grid().CheckMoves(), Match3Parts::FieldGrid::Moves::HAS_MOVE);
    EXPECT_FALSE(field->IsLevelEnded());
    // All 36 cells must hold a chip of kind 0 or above. The null check is an assertion because the
    // next line reads through the pointer.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            const Chip* chip = field->Grid().At(i, j).chip.get();
            ASSERT_NE(chip, nullptr);
            EXPECT_GE(chip->getType(), 0) << "the debris left at the bottom";
        }
    }
}

TEST_F(LevelFiles, TheGameFolderLevelsAllOfferMoves) {
    const std::string text = testing_support::ReadFile(ORVANDEL_SOURCE_DIR "/data/levelnew.xml");
    // This parse serves only to list the level names; each level is then loaded by name from the
    // whole text.
    Xml::TiXmlDocument doc;
    doc.Parse(text.c_str());
    ASSERT_NE(doc.RootElement(), nullptr);
    int levels = 0;
    for (const Xml::TiXmlElement* e = doc.RootElement()->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level")) {
        // Declared inside the loop so that no level inherits data from the one before.
        Match3Parts::Match3LevelData level;
        ASSERT_TRUE(Match3Parts::LoadLevelFromText(text, e->Attribute("name"), Field::MAX_ARTEFACT_NUM, level));
        EXPECT_TRUE(Match3Parts::CanEverOfferAMove(level)) << level.name;
        ++levels;
    }
    // Guards against a loop that finds few levels or none and so passes without checking them. The
    // number has to follow the table when levels are added or removed.
    EXPECT_EQ(levels, 44);
    EXPECT_EQ(CountMentions(log.Entries(), "Level \""), 0) << "no level of the game's is reported";
}

}  // namespace
