// The gallery's field screen: a level in play with its panels, and every game effect of the field in turn,
// in the running game. The strip of pictures it leaves shows them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "core/Random.h"
#include "GamePictures.h"
#include "gallery/FieldEffectsDemo.h"
#include "match3/Match3.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

struct Seen {
    std::vector<std::string> layers;
    std::vector<std::string> effects;  // both effect lists, field first
    bool level = false;
    bool over = false;
    float time = 0.0f;
};

Match3* ShownField() {
    Layer* layer = Core::guiManager.getLayer("FieldShow");
    auto* demo = layer ? dynamic_cast<Gallery::FieldEffectsDemo*>(layer->getWidget("Field")) : nullptr;
    return demo ? demo->Field() : nullptr;
}

Seen Look() {
    Seen seen;
    seen.layers = ScreenLayerNames();
    if (Match3* field = ShownField()) {
        seen.level = field->HasLevel();
        seen.over = field->IsLevelOver();
        seen.time = field->TimeDisplay().Current();
        for (EffectList* list : {&field->FieldEffects(), &field->ScreenEffects()})
            for (size_t i = 0; i < list->Size(); ++i) seen.effects.push_back(list->At(i)->_name);
    }
    return seen;
}

bool Has(const Seen& seen, const std::string& name) {
    for (const std::string& e : seen.effects) {
        if (e == name) return true;
    }
    return false;
}

TEST(FieldScreen, ALevelInPlayShowsItsPanelsAndEveryEffectInTurn) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    // The round of effects starts 5 s after the screen opens (frame 100, so frame 400): scores at 1 s, the
    // sun at 2 s, the lightning at 3 s, the bonuses at 4 s, the time to score at 5 s, the killer sun at 6 s.
    const std::vector<std::pair<int, std::string>> strip = {
        {480, "scores"}, {535, "sun"}, {590, "flash"}, {645, "bonus"}, {720, "time"}, {800, "killer"},
    };
    std::vector<Seen> seen(strip.size());
    Seen back;
    game.OpenGalleryAt(5);  // the developer key: the gallery
    game.ClickAt(100, 130, 372);  // gallery: Field
    // The show deals its chips and picks its targets from the game's random sequence; the marks below are placed
    // for the sequence as it stood when the show's level loaded in a run that opened the gallery from a still
    // first screen. The main menu's animated scene draws from the sequence before the gallery opens, so the
    // sequence is put back to that point just before the level loads.
    game.At(104, [] { RandomSeed(1774969495u); });
    for (size_t k = 0; k < strip.size(); ++k) {
        game.CaptureAt(strip[k].first);
        game.At(strip[k].first, [&seen, k] { seen[k] = Look(); });
    }
    game.ClickAt(900, 70, 570);  // Back
    game.At(1000, [&] { back = Look(); });
    game.At(1002, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(1100), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    for (const LogEntry& entry : game.LogEntries()) EXPECT_FALSE(entry.IsError()) << entry.title << ": " << entry.text;

    for (size_t k = 0; k < strip.size(); ++k) {
        SCOPED_TRACE(strip[k].second);
        EXPECT_EQ(seen[k].layers.back(), "FieldShow");
        EXPECT_TRUE(seen[k].level);
        EXPECT_FALSE(seen[k].over) << "the show never ends the level it plays";
        const platform::gpu::FrameImage* frame = game.Captured(strip[k].first);
        ASSERT_NE(frame, nullptr);
        platform::gpu::WritePng(*frame, OutputDir() + "/field-" + std::to_string(k + 1) + "-" + strip[k].second + ".png");
    }
    EXPECT_TRUE(Has(seen[0], "ComboText"));
    EXPECT_TRUE(Has(seen[0], "ScoreLevitation"));
    EXPECT_TRUE(Has(seen[1], "ActiveSun"));
    EXPECT_TRUE(Has(seen[1], "SunRing"));
    EXPECT_TRUE(Has(seen[2], "Flash"));
    EXPECT_TRUE(Has(seen[3], "TimeBonus"));
    EXPECT_TRUE(Has(seen[4], "LetterText"));
    EXPECT_TRUE(Has(seen[5], "KillerSun"));
    EXPECT_EQ(back.layers.back(), "Gallery");

    // Each effect where the show plays it (window pixels, y down), and in none of the other pictures.
    auto cream = [](int r, int g, int b) { return r > 170 && g > 150 && b > 90 && b < 170 && r - b > 50; };
    auto sunFace = [](int r, int g, int b) { return r > 235 && g > 215 && b > 150; };
    auto white = [](int r, int g, int b) { return r > 225 && g > 225 && b > 225; };
    auto letters = [](int r, int g, int b) {
        return std::abs(r - 122) < 10 && std::abs(g - 69) < 10 && std::abs(b - 48) < 10;
    };
    auto plus = [](int r, int g, int b) { return r > 200 && g > 170 && b < 170; };
    auto beam = [](int r, int g, int b) { return r > 230 && g > 170 && b < 120; };
    const struct {
        size_t shot;
        const char* what;
        int left, top, right, bottom;
        std::function<bool(int, int, int)> test;
        int atLeast, elsewhereBelow;
        size_t alsoIn;  // a later picture the effect may still be in
    } marks[] = {
        {0, "the combo's x3 over the first match", 416, 155, 446, 180, cream, 40, 5, 0},
        {1, "the sun's face over the field", 515, 210, 590, 285, sunFace, 2000, 100, 1},
        {2, "the lightning along its row", 380, 355, 650, 380, white, 400, 20, 2},
        {4, "the lettered Hurry up!", 390, 478, 665, 518, letters, 800, 60, 4},
        {4, "the time's +5 by the bar", 748, 515, 795, 555, plus, 40, 5, 5},
        {5, "the killer sun's beam", 560, 380, 640, 500, beam, 1500, 300, 5},
    };
    for (const auto& mark : marks) {
        for (size_t k = 0; k < strip.size(); ++k) {
            const platform::gpu::FrameImage* frame = game.Captured(strip[k].first);
            ASSERT_NE(frame, nullptr);
            const int n = CountPixels(*frame, mark.left, mark.top, mark.right, mark.bottom, mark.test);
            if (k == mark.shot) {
                EXPECT_GE(n, mark.atLeast) << mark.what << " in " << strip[k].second;
            } else if (k != mark.alsoIn) {
                EXPECT_LT(n, mark.elsewhereBelow) << mark.what << " not in " << strip[k].second;
            }
        }
    }

    // The time bar's fill (window pixels, y down): a column of colour in the right panel, red low down and
    // green higher up, with the score in the left panel's gold.
    const platform::gpu::FrameImage* bonus = game.Captured(strip[3].first);
    auto red = [](int r, int g, int b) { return r > 180 && g < 120 && b < 120; };
    auto green = [](int r, int g, int b) { return g > 150 && r < 180; };
    EXPECT_GT(CountPixels(*bonus, 775, 400, 790, 520, red), 300);
    EXPECT_GT(CountPixels(*bonus, 775, 60, 790, 300, green), 300);
    auto gold = [](int r, int g, int b) { return r > 200 && g > 170 && b < 170; };
    EXPECT_GT(CountPixels(*bonus, 80, 280, 180, 320, gold), 100);
}

}  // namespace

namespace {

Match3* StageField() {
    Layer* layer = Core::guiManager.getLayer("StageLayer_1");
    return layer && layer->IsWidgetExists("GameField") ? dynamic_cast<Match3*>(layer->getWidget("GameField")) : nullptr;
}

// The field's frame and cell squares, the same level with and without the gallery's field show before it.
struct LevelLook {
    platform::gpu::FrameImage frame;
    int score = -1;
    int shownScore = -1;
    int bonuses = -1;
    bool ready = false;
};

LevelLook PlayFirstLevel(bool showFieldFirst) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    LevelLook look;
    int play = 5;
    if (showFieldFirst) {
        game.OpenGalleryAt(5);  // the developer key: the gallery
        game.ClickAt(100, 130, 372);  // gallery: Field
        // A whole round of the show's effects: scores, the sun, lightning, bonuses, time to score, the killer sun.
        game.ClickAt(900, 70, 570);   // the field show: Back
        game.ClickAt(1000, 190, 520);  // gallery: Back
        play = 1120;
    }
    // A player who has the tutorials off, and whose record the show must leave as it was.
    game.At(1, [] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(play, kMenuButtonX, kContinueY);  // the menu: "Continue"
    const int seen = play + 560;
    game.CaptureAt(seen);
    game.At(seen, [&] {
        Match3* field = StageField();
        look.ready = field && field->HasLevel() && ScreenLayerNames() == std::vector<std::string>{"StageLayer_1"};
        look.score = gameInfo.getScore();
        if (field) look.shownScore = int(field->ScoreDisplay(0).Current());
        look.bonuses = 0;
        for (int kind = 0; kind < 4; ++kind) look.bonuses += gameInfo.getBonusCount(kind);
    });
    game.At(seen + 2, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(seen + 100), 0);
    if (const platform::gpu::FrameImage* frame = game.Captured(seen)) look.frame = *frame;
    return look;
}

TEST(FieldScreen, TheFieldShowLeavesNothingBehindForTheNextLevel) {
    const LevelLook plain = PlayFirstLevel(false);
    const LevelLook afterShow = PlayFirstLevel(true);
    ASSERT_TRUE(plain.ready);
    ASSERT_TRUE(afterShow.ready);
    ASSERT_GT(afterShow.frame.width, 0);
    platform::gpu::WritePng(afterShow.frame, OutputDir() + "/level-after-field-show.png");
    EXPECT_EQ(afterShow.score, 0) << "the show's score is not the player's";
    EXPECT_EQ(afterShow.shownScore, 0);
    EXPECT_EQ(afterShow.bonuses, plain.bonuses) << "the show's bonuses are not the player's";
    // The frame and the cell squares: the field's pictures, where no chip moves, match the plain run's.
    int different = 0, probed = 0;
    for (int y = 60; y < 560; y += 6) {
        for (int x = 180; x < 620; x += 6) {
            ++probed;
            if (!SameColour(plain.frame.PixelRgba(x, y), afterShow.frame.PixelRgba(x, y), 40)) ++different;
        }
    }
    EXPECT_LT(different, probed / 4) << different << " of " << probed << " probes differ";
}

}  // namespace
