/*
 * Checks how the level-complete caption is split into one LetterTextProcess per letter, and the
 * order, start time and place of each. SetUp writes a block font into the temporary game folder,
 * registers it with the recording renderer and adds the layer the letters go to. A test then sets
 * the caption string, calls StartLevelComplete and reads the result back through Letters().
 */
#include "levels/ISpyLevelComplete.h"

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/LetterTextProcess.h"
#include "render/FontFile.h"
#include "render/FontSet.h"

namespace {

class LevelCompleteTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        ::mkdir((game / "font").c_str(), 0700);
        // The font set is shared by the whole process, so fonts left by an earlier test go first.
        Render::FontSet::Instance().Clear();
        // Letters ten units wide, "W" twenty.
        test_fonts::WriteBlockFont(game / "font", "LevelComplete", 20, 0,
                                   {{'A', 0, 10, 0}, {'B', 0, 10, 0}, {'C', 0, 10, 0}, {'D', 0, 10, 0},
                                    {'E', 0, 10, 0}, {'W', 0, 20, 0}});
        font.reset(new FontFile());
        ASSERT_TRUE(font->Load("LevelComplete", false, 1.0f));
        render->AddFont(*font);
        layers.AddLayer("LevelComplete");
    }
    void TearDown() override {
        Render::FontSet::Instance().Clear();
        font.reset();
        LevelFixture::TearDown();
    }
    std::vector<const LetterTextProcess*> Letters() {
        std::vector<const LetterTextProcess*> letters;
        for (const auto& process : layers.GetLayer("LevelComplete")->Processes())
            letters.push_back(dynamic_cast<const LetterTextProcess*>(process.get()));
        return letters;
    }

    std::unique_ptr<FontFile> font;
    ISpyProcessesLayers layers;
};

TEST_F(LevelCompleteTest, TheLettersAreMadeFromTheMiddleOutwardsAndAppearLeftToRight) {
    struct Case {
        const char* caption;
        std::string order;  // the letters in the order they are made
    };
    // Of n letters the first n / 2 are made from the middle leftwards, then the rest rightwards:
    // for five letters the indices run 1, 0, 2, 3, 4.
    const Case cases[] = {
        {"ABCDE", "BACDE"},
        {"ABCD", "BACD"},
        {"ABCDEW", "CBADEW"},
        {"A", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        layers.Clear();
        strings["LevelComplete"] = c.caption;
        StartLevelComplete(&layers, "ISpy");
        std::string order;
        for (const LetterTextProcess* letter : Letters()) {
            ASSERT_NE(letter, nullptr);
            order += letter->GetText();
            // The position is found by the letter itself, so no caption may repeat one.
            const int b = static_cast<int>(std::string(c.caption).find(letter->GetText()));
            // Start times follow the caption, not the order of making: A in ABCDE is made second
            // yet starts at 0, and E starts at -0.08 * 4 * 0.4 = -0.128.
            EXPECT_FLOAT_EQ(letter->Time(), -0.08f * b * 0.4f) << "letter " << b << " starts 0.08 b s later";
            EXPECT_EQ(letter->GetMode(), 9);
            EXPECT_EQ(letter->GetFont(), "LevelComplete");
            EXPECT_EQ(letter->Centre(), Point(490, 300));
        }
        EXPECT_EQ(order, c.order);
    }
    EXPECT_GE(Played("ispy_level_complete"), 4);
}

TEST_F(LevelCompleteTest, EachLetterSitsAtItsCentreFromTheCaptionsCentreThreeUnitsApart) {
    strings["LevelComplete"] = "ABW";
    StartLevelComplete(&layers, "Bonus");
    const int width = TheRenderDevice().GetStringWidth("ABW", "LevelComplete");
    std::map<std::string, int> offsets;
    for (const LetterTextProcess* letter : Letters()) offsets[letter->GetText()] = letter->Offset().x;
    const int a = TheRenderDevice().GetStringWidth("A", "LevelComplete");
    const int ab = TheRenderDevice().GetStringWidth("AB", "LevelComplete");
    const int abw = width;
    // If the widths simply add up to 10, 20 and 40, the centres are -15, -5 and 10, and the gaps
    // of 0, 3 and 6 give -15, -2 and 16.
    EXPECT_EQ(offsets["A"], a - width / 2 - a / 2);
    EXPECT_EQ(offsets["B"], ab - width / 2 - TheRenderDevice().GetStringWidth("B", "LevelComplete") / 2 + 3);
    EXPECT_EQ(offsets["W"], abw - width / 2 - TheRenderDevice().GetStringWidth("W", "LevelComplete") / 2 + 6);
    EXPECT_LT(offsets["A"], offsets["B"]);
    EXPECT_LT(offsets["B"], offsets["W"]);
}

TEST_F(LevelCompleteTest, NoLayersAreReportedAndStartNothing) {
    strings["LevelComplete"] = "AB";
    StartLevelComplete(nullptr, "ISpy");
    // The missing layers are caught before the sample is played.
    EXPECT_EQ(reports->Count("processes != NULL"), 1);
    EXPECT_EQ(Played("ispy_level_complete"), 0);
}

}  // namespace
