#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "menus/GameStatistics.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/TextResources.h"

// The level-end statistics panel of a running game, as the tests read, look at and answer it.

// Its "Ok" at rest, window pixels from the top-left.
constexpr int kStatisticsOkX = 513, kStatisticsOkY = 504;

inline GameStatistics* StatisticsPanel() {
    Layer* layer = Core::guiManager.getLayer("Statistics");
    return layer && layer->IsWidgetExists("GameStatistics") ? dynamic_cast<GameStatistics*>(layer->getWidget("GameStatistics"))
                                                             : nullptr;
}

// The deep gold of the number fonts; neither the parchment nor the ink comes near it.
inline bool NumberGold(int r, int g, int b) { return r > 220 && g > 120 && b < 130 && r - b > 120; }
// The near-white top of the number fonts, lighter than any parchment.
inline bool NumberLight(int r, int g, int b) { return (g > 235 && b > 185) || (r >= 245 && g >= 225 && b >= 150); }
inline bool Number(int r, int g, int b) { return NumberGold(r, g, b) || NumberLight(r, g, b); }
// The dark ink of the panel's captions and tips.
inline bool Ink(int r, int g, int b) { return r < 110 && g < 80 && b < 50; }

// The window row band of the panel's line k at rest: the panel drawn 8 up from (523, 300), its first value 160
// above the middle, the lines 32 apart.
inline int StatRowTop(int k) { return 118 + 32 * k; }
inline int StatRowBottom(int k) { return 146 + 32 * k; }

// The panel's column as the finished showing draws it: each line's caption in ink at the left and its value in
// the number fonts at the right (the outstanding-accuracy word in the middle), row by row.
inline void ExpectStatRowsDrawn(const platform::gpu::FrameImage& frame, const std::vector<StatLine>& lines) {
    for (size_t k = 0; k < lines.size(); ++k) {
        const int top = StatRowTop(int(k)), bottom = StatRowBottom(int(k));
        if (lines[k].caption.empty()) {
            EXPECT_GT(CountPixels(frame, 420, top, 610, bottom, Number), 10) << "line " << k << ": " << lines[k].value;
            continue;
        }
        EXPECT_GT(CountPixels(frame, 395, top, 520, bottom, Ink), 10) << "caption " << k << ": " << lines[k].caption;
        EXPECT_GT(CountPixels(frame, 540, top, 660, bottom, Number), 5) << "value " << k << ": " << lines[k].value;
    }
}

// The panel's Ok drawn in its normal picture at its place, looked at beside and above the pointer's tip, which
// may stand on its middle.
inline void ExpectStatOkDrawn(const platform::gpu::FrameImage& frame) {
    GamePicture ok;
    ASSERT_TRUE(ok.Load(BuiltGameFolder() + "/textures/ok_normal.png"));
    const int left = kStatisticsOkX - ok.width / 2, top = kStatisticsOkY - ok.height / 2;
    for (auto p : {std::make_pair(12, 24), std::make_pair(24, 12), std::make_pair(30, 16), std::make_pair(40, 34),
                   std::make_pair(ok.width / 2, 10)}) {
        const std::uint32_t drawn = frame.PixelRgba(left + p.first, top + p.second), own = ok.At(p.first, p.second);
        EXPECT_TRUE(SameColour(drawn, own, 10)) << p.first << "," << p.second << ": " << ColourText(drawn) << " vs "
                                                << ColourText(own);
    }
}

// The values of the panel's lines, in order.
inline std::vector<std::string> StatValues(const std::vector<StatLine>& lines) {
    std::vector<std::string> values;
    for (const StatLine& line : lines) values.push_back(line.value);
    return values;
}

// What a test keeps of the panel over a won scene level: its picture's frame, its kind and lines, and the game
// state's own figures read at the same moment, in the panel's order.
struct ScenePanelSeen {
    int pictureFrame = -1;
    int levelType = -1;
    std::vector<StatLine> lines;
    std::vector<std::string> stateValues;
};

// Answers the panel shown at `frame` by the mouse: a click on Ok's spot hurries the count, the picture is taken,
// and the next click there, the pointer unmoved, is Ok. leading() gives the level kind's first figures; the
// accuracy, its bonus, the level's score, the total and the outstanding-accuracy word follow from the game state.
inline void AnswerScenePanelByMouse(GameDriver& game, int frame, ScenePanelSeen& seen,
                                    std::function<std::vector<std::string>()> leading) {
    game.ClickAt(frame + 30, kStatisticsOkX, kStatisticsOkY);
    seen.pictureFrame = frame + 45;
    game.CaptureAt(seen.pictureFrame);
    game.At(seen.pictureFrame, [&seen, leading] {
        GameStatistics* panel = StatisticsPanel();
        ISpyStat* stat = gameInfo.GetISpyStat();
        if (!panel || !stat) return;
        seen.levelType = panel->LevelType();
        seen.lines = panel->Lines();
        seen.stateValues = leading();
        for (const std::string& value :
             {Menus::FormatAccuracy(stat->GetAccuracy()), std::to_string(stat->GetAccuracyBonus()),
              std::to_string(gameInfo.getScore() - gameInfo.GetLastScore()), std::to_string(gameInfo.getScore())})
            seen.stateValues.push_back(value);
        if (stat->IsOutstandingAccuracy()) seen.stateValues.push_back(GetStringResource("OutstandingAccuracy"));
    });
    game.ClickAt(frame + 60, kStatisticsOkX, kStatisticsOkY);
}
