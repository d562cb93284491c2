// The bonus level's scroll: how far it has unrolled at chosen times, where the god and the crystal stand behind
// its window, the rollers' wobble and the countries.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LevelFixture.h"
#include "TestSupport.h"
#include "core/Xml.h"
#include "hidden_object/BonusScript.h"

namespace {

class BonusScriptTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        for (const char* id : {"#MapPapper", "#MapPapperSmall", "#MapTopPapper", "#RollShadeTop", "#MapBottomPapper",
                               "#RollShadeBottom"}) {
            // The paper parts all share one size, which keeps them apart from the two pictures
            // below.
            AddPicture(id, 210, 12);
        }
        // Sizes no paper part has: the quads tell the god from the crystal.
        AddPicture("#god-mars", 171, 141);
        AddPicture("#god-mars-crystal", 173, 143);
        texts["BonusGodRome"] = Text();
        texts["BonusCrystalRome"] = Text();
    }
    // The quad of that size drawn last, or none.
    bool FindQuad(int w, int h, Rect& found) {
        // The search does not stop at the first match, so a later quad of the same size wins.
        // Without a match found keeps its old value, so callers check the result before they use
        // it.
        bool any = false;
        for (const Rect& r : Quads()) {
            if (r.width == w && r.height == h) {
                found = r;
                any = true;
            }
        }
        return any;
    }
    // Quarter-second frames: their sums are exact.
    void Steps(BonusScript& scroll, int n) {
        for (int i = 0; i < n; ++i) scroll.Update(0.25f);
    }
};

TEST_F(BonusScriptTest, TheScrollUnrollsOverTwoSecondsEasedAtBothEnds) {
    struct Case {
        int steps;  // of 1/4 s
        float progress;
        bool moving;
    };
    // With t as the part of the 2 s that has passed, the values follow 2 * t * t in the first half
    // and 1 - 2 * (1 - t) * (1 - t) in the second. Two steps are t = 0.25 and give 0.125; six are
    // t = 0.75 and give 0.875. The last case runs on for a second after the end and must stay at
    // 1.
    const Case cases[] = {{0, 0.0f, true},   {2, 0.125f, true}, {4, 0.5f, true},
                          {6, 0.875f, true}, {8, 1.0f, false}, {12, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps * 0.25f << " s");
        BonusScript scroll;
        scroll.SetCountry(1);
        // The time spent closed must not count: after these 1.25 s the unrolling still begins at
        // 0.
        Steps(scroll, 5);
        EXPECT_EQ(scroll.GetProgress(), 0.0f) << "a closed scroll stands still";
        scroll.StartMoving();
        Steps(scroll, c.steps);
        EXPECT_NEAR(scroll.GetProgress(), c.progress, 1e-3f);
        EXPECT_EQ(scroll.IsMoving(), c.moving);
        // The pictures travel 180 units in all, in proportion to the eased progress and not to the
        // time.
        EXPECT_NEAR(scroll.GetPicturesShift(), 180.0f * c.progress, 0.2f);
    }
}

TEST_F(BonusScriptTest, HalfwayThroughTheUnrollingThePicturesHaveMovedUpByNinety) {
    BonusScript scroll;
    scroll.SetCountry(1);
    // The record is emptied before each draw, so FindQuad cannot return a quad from an earlier
    // frame.
    device->ClearRecord();
    scroll.Draw();
    Rect god, crystal;
    ASSERT_TRUE(FindQuad(171, 141, god));
    ASSERT_TRUE(FindQuad(173, 143, crystal));
    // Window coordinates: the god fills the window, the crystal waits below it.
    EXPECT_EQ(god.x, 5);
    EXPECT_EQ(god.y, 22);
    // The crystal starts one full travel below the god: 22 - 180 = -158.
    EXPECT_EQ(crystal.y, -158);
    scroll.StartMoving();
    // Four steps are 1 s, half of the unrolling, where the progress is 0.5 and the shift 180 * 0.5
    // = 90.
    Steps(scroll, 4);
    device->ClearRecord();
    scroll.Draw();
    ASSERT_TRUE(FindQuad(171, 141, god));
    ASSERT_TRUE(FindQuad(173, 143, crystal));
    EXPECT_EQ(god.y, 22 + 90);
    EXPECT_EQ(crystal.y, -158 + 90);
}

TEST_F(BonusScriptTest, OpenedAtOnceTheCrystalFillsTheWindowWithoutMotion) {
    BonusScript scroll;
    scroll.SetCountry(1);
    // The log is cleared so that the count of reports below covers only the opening and what
    // follows it.
    ClearLog();
    scroll.SetOpened();
    EXPECT_EQ(scroll.GetProgress(), 1.0f);
    EXPECT_FALSE(scroll.IsMoving());
    Steps(scroll, 4);
    EXPECT_EQ(scroll.GetProgress(), 1.0f);
    device->ClearRecord();
    scroll.Draw();
    Rect crystal;
    ASSERT_TRUE(FindQuad(173, 143, crystal));
    // The full shift brings the crystal to -158 + 180 = 22, the place where the god stood in the
    // closed scroll.
    EXPECT_EQ(crystal.y, 22);
    EXPECT_EQ(reports->Total(), 0);
    // Opening it again, or unrolling an open scroll, is reported.
    scroll.StartMoving();
    EXPECT_TRUE(Reported("_moveTime == 0"));
    // A new country rolls it up again.
    scroll.SetCountry(1);
    EXPECT_EQ(scroll.GetProgress(), 0.0f);
    EXPECT_FALSE(scroll.IsMoving());
}

TEST_F(BonusScriptTest, TheRollersRestUnshearedBeforeWobbleWhileUnrollingAndRestShearedAfter) {
    // The wobble depends on the progress alone, so it can be tested without a scroll or any steps.
    const BonusScript::Wobble closed = BonusScript::WobbleAt(0.0f);
    EXPECT_EQ(closed.topShift, 0.0f);
    EXPECT_EQ(closed.bottomShift, 0.0f);
    EXPECT_EQ(closed.lift, 0.0f);
    const BonusScript::Wobble open = BonusScript::WobbleAt(1.0f);
    EXPECT_NEAR(open.topShift, 0.51f, 0.01f);
    EXPECT_NEAR(open.bottomShift, 0.19f, 0.01f);
    EXPECT_NEAR(open.lift, 0.25f, 0.01f);
    float largest = 0.0f;
    // The loop leaves out 0 and 1, the resting positions checked above. The bound of 1.3 holds for
    // both rollers, while the largest swing is taken from the upper one.
    for (int i = 1; i < 100; ++i) {
        const BonusScript::Wobble w = BonusScript::WobbleAt(i / 100.0f);
        largest = std::max(largest, std::abs(w.topShift));
        EXPECT_LE(std::abs(w.topShift), 1.3f);
        EXPECT_LE(std::abs(w.bottomShift), 1.3f);
    }
    EXPECT_GT(largest, 0.8f) << "the rollers swing while the scroll unrolls";
}

TEST_F(BonusScriptTest, EachStageHasItsCountryAndAnUnknownStageIsReportedAndShowsNoPictures) {
    struct Case {
        int stage;
        const char* godText;
        const char* crystalText;
    };
    // Stages run from 1 to 7; 0 and 8 are the nearest values outside on either side.
    const Case cases[] = {{1, "BonusGodRome", "BonusCrystalRome"},
                          {4, "BonusGodPhoenicia", "BonusCrystalPhoenicia"},
                          {7, "BonusGodCarthage", "BonusCrystalCarthage"},
                          {0, "", ""},
                          {8, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        BonusScript scroll;
        ClearLog();
        scroll.SetCountry(c.stage);
        EXPECT_EQ(scroll.GetGodTextId(), c.godText);
        EXPECT_EQ(scroll.GetCrystalTextId(), c.crystalText);
        // An empty expected text marks a stage that has no country, which spares the table another
        // column.
        const bool known = *c.godText != 0;
        EXPECT_EQ(Reported("stage " + std::to_string(c.stage)), !known);
        if (!known) {
            EXPECT_EQ(scroll.GetGodPicture(), nullptr);
            EXPECT_EQ(scroll.GetCrystalPicture(), nullptr);
            device->ClearRecord();
            // Drawing without pictures must still work; it just leaves the god's quad out.
            scroll.Draw();
            Rect any;
            EXPECT_FALSE(FindQuad(171, 141, any));
        }
    }
    BonusScript scroll;
    scroll.SetCountry(1);
    EXPECT_EQ(scroll.GetGodPicture(), pictures["#god-mars"].get());
    EXPECT_EQ(scroll.GetCrystalPicture(), pictures["#god-mars-crystal"].get());
}

// The texts of a data file by id: a <string>'s own text, a <text>'s formatted text.
std::map<std::string, std::string> DataTexts(const std::string& file) {
    // A file that cannot be parsed gives an empty map, which the caller asserts against. Elements
    // without an id are passed over, and an element with an id but no text is kept as an empty
    // string, because building a string from a null pointer is not allowed.
    std::map<std::string, std::string> texts;
    Xml::TiXmlDocument doc;
    doc.Parse(testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/" + file).c_str());
    if (!doc.RootElement()) return texts;
    for (const Xml::TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (!e->Attribute("id")) continue;
        const Xml::TiXmlElement* formatted = e->FirstChildElement("formatedText");
        const char* text = formatted ? formatted->Attribute("text") : e->GetText();
        texts[e->Attribute("id")] = text ? text : "";
    }
    return texts;
}

// Every stage's own data names the country the scroll shows on that stage: its name, the map's tool-tips, the
// levels list's country screen, its crystal's description, whose gem is the scroll's crystal's.
TEST_F(BonusScriptTest, EveryStagesDataNamesTheCountryOfItsScroll) {
    const std::map<std::string, std::string> texts = DataTexts("Texts.xml");
    const std::map<std::string, std::string> artefacts = DataTexts("ArtefactTexts.xml");
    const std::map<std::string, std::string> bonus = DataTexts("BonusTexts.xml");
    // Without this check a file that was not found would show up as dozens of separate mismatches
    // below.
    ASSERT_FALSE(texts.empty() || artefacts.empty() || bonus.empty());
    std::vector<std::string> screens;
    Xml::TiXmlDocument levels;
    levels.Parse(testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/LevelsList.xml").c_str());
    ASSERT_NE(levels.RootElement(), nullptr);
    for (const Xml::TiXmlElement* s = levels.RootElement()->FirstChildElement("Stage"); s; s = s->NextSiblingElement("Stage"))
        screens.push_back(s->Attribute("country") ? s->Attribute("country") : "");
    // A stage without a country was added as an empty string, so the list keeps one entry per
    // stage and index stage - 1 stays right.
    ASSERT_EQ(screens.size(), 7u);
    // The country screens' names where they are not the country's.
    const std::map<std::string, std::string> screenOf = {{"Egypt", "EgyptNew"}, {"Carthage", "Karfagen"}};
    // An absent id gives a text that names it, so the failed comparison itself says which entry is
    // lacking.
    auto at = [](const std::map<std::string, std::string>& m, const std::string& id) {
        auto it = m.find(id);
        return it == m.end() ? std::string("(no " + id + ")") : it->second;
    };
    // Takes the first word, up to a space or a hyphen, and the whole text if it has neither.
    auto gem = [](const std::string& text) { return text.substr(0, text.find_first_of(" -")); };
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        const std::string n = std::to_string(stage);
        BonusScript scroll;
        scroll.SetCountry(stage);
        const std::string prefix = "BonusCrystal";
        // Searching backwards from position 0 finds the prefix only at the very start. It is
        // asserted because the next line cuts the prefix off: "BonusCrystalRome" leaves "Rome".
        ASSERT_EQ(scroll.GetCrystalTextId().rfind(prefix, 0), 0u);
        const std::string country = scroll.GetCrystalTextId().substr(prefix.size());
        EXPECT_EQ(at(texts, "Country" + n), country);
        for (const char* tip : {"CountryOn", "CountryOff", "CountryLocked"})
            EXPECT_EQ(at(texts, tip + n).rfind(country + ":", 0), 0u) << at(texts, tip + n);
        // Most screens carry the country's own name; the map above supplies the ones that differ.
        EXPECT_EQ(screens[size_t(stage - 1)], screenOf.count(country) ? screenOf.at(country) : country);
        const std::string crystal = at(artefacts, "Crystal_" + n + "-Desc");
        // Compares the end of the text: " of " is four characters, so for Rome it is the last
        // eight. The min keeps a text shorter than that from making the unsigned subtraction wrap
        // around.
        EXPECT_EQ(crystal.substr(crystal.size() - std::min(crystal.size(), country.size() + 4)), " of " + country);
        // The two descriptions may be worded differently; only the gem they begin with has to
        // agree.
        EXPECT_EQ(gem(crystal), gem(at(bonus, scroll.GetCrystalTextId()))) << crystal;
    }
}

}  // namespace
