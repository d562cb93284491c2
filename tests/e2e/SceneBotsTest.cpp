// The scene levels won by their bots alone, by real input through the window, as a new player meets them: the
// first stage's hidden-object level (every piece clicked, the tutorial's windows answered), its bonus level
// (every artefact dragged onto its place, the crystal's pieces clicked) and the altar level of the second
// country, where the journey brings a player after the first stage (every stone dragged onto its socket, the
// closing window closed). Each run checks the level's own won state, that it leads on, and a clean log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "LevelBots.h"
#include "StatisticsPanel.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "core/LuaState.h"
#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/PrepareAltarLevel.h"
#include "state/GameInfo.h"

using namespace testing_support;

namespace {

// The pieces of the list still to be found: those a click can find now, and those a tutorial holds back.
int PiecesToFind(const ISpyItems* items) {
    int n = 0;
    if (!items) return n;
    for (const auto& entry : items->Items()) {
        const ISpyItem& item = *entry.second;
        n += item.IsElement() && item.HasTarget() &&
             (item.GetState() == ISpyItem::ITEM_ACTIVE || item.GetState() == ISpyItem::ITEM_INACTIVE);
    }
    return n;
}

// Artefacts of the panel that rest there, ready to be taken, or locked until a tutorial lets them go.
int ArtefactsToPlace(ISpyArtefactsAssembled& panel) {
    int n = 0;
    for (int i = 0; i < panel.SlotCount(); ++i) {
        const int state = panel.GetSlot(i)->_state;
        n += state == ISpyArtefactAssembled::STATE_NORMAL || state == ISpyArtefactAssembled::STATE_LOCKED;
    }
    return n;
}

// A point of each panel artefact's place in the scene (game space).
std::vector<Point> PlacesOf(ISpyArtefactsAssembled& panel, ISpyRegions* regions) {
    std::vector<Point> places;
    for (int i = 0; regions && i < panel.SlotCount(); ++i) {
        ISpyRegion* region = regions->GetRegionByArtefact(panel.GetSlot(i)->GetArtefactId());
        if (!region || !region->GetMask()) continue;
        places.push_back(PointNear(region->GetMask()->GetCenter(), [region](const Point& q) {
            return region->GetMask()->HitTest(q);
        }));
    }
    return places;
}

// The places whose look changed between two pictures: a quarter of the box about each point or more.
int PlacesChanged(const platform::gpu::FrameImage& before, const platform::gpu::FrameImage& after,
                  const std::vector<Point>& places) {
    int changed = 0;
    for (const Point& p : places) {
        int looked = 0;
        changed += ChangedIn(before, after, p.x - 15, p.y - 15, p.x + 15, p.y + 15, &looked) * 4 > looked;
    }
    return changed;
}

// Where a won hidden-object or bonus level leads: its statistics panel, or where there is none, the menu it was
// started from.
const std::vector<std::string> kLevelEnd = {"Statistics", "MyMainMenu"};

// One visit of a scene level: a new player made and the level started as the game starts it; the bot alone plays
// every frame after; once the level is won and a screen after it (leadsTo) is on top, the game is closed as
// the user would close it.
struct Visit {
    Visit(std::string lua, std::vector<std::string> screensAfter, int frames, int pictureFrames, std::string picture)
        : startLua(std::move(lua)), leadsTo(std::move(screensAfter)), frameLimit(frames),
          pictureAfterWin(pictureFrames), pictureName(std::move(picture)) {}

    std::string startLua;
    // The screens the won level may lead to first.
    std::vector<std::string> leadsTo;
    int frameLimit = 0;
    // Once a frame before the bot plays: what the test reads of the level.
    std::function<void()> watch;
    // The picture kept: this many frames after the bot saw the level won.
    int pictureAfterWin = 0;
    std::string pictureName;

    int picture = -1;
    int leftAt = -1;
    bool hitLimit = false;
    std::vector<LogEntry> log;
};

void Play(LevelBots::SceneBot& bot, GameDriver& game, Visit& visit) {
    game.At(5, [&] { DoString(visit.startLua); });
    int panelFrom = -1;
    for (int frame = 6; frame < visit.frameLimit; ++frame) {
        game.At(frame, [&, frame] {
            if (visit.watch) visit.watch();
            bot.Frame(frame);
            // The won level's statistics: the first click on Ok hurries the count, the next one is Ok.
            if (bot.Won() && panelFrom < 0 && TopLayerName() == "Statistics") {
                panelFrom = frame;
                game.ClickAt(frame + 30, kStatisticsOkX, kStatisticsOkY);
                game.ClickAt(frame + 60, kStatisticsOkX, kStatisticsOkY);
            }
            if (bot.Won() && visit.picture < 0) {
                visit.picture = frame + visit.pictureAfterWin;
                game.CaptureAt(visit.picture);
            }
            if (bot.Won() && visit.leftAt < 0 &&
                std::find(visit.leadsTo.begin(), visit.leadsTo.end(), TopLayerName()) != visit.leadsTo.end()) {
                visit.leftAt = frame;
                // A late report of the level would show within half a second.
                game.At(frame + 30, [&] { game.CloseWindow(); });
            }
        });
    }
    game.Run(visit.frameLimit);
    visit.hitLimit = game.HitFrameLimit();
    visit.log = game.LogEntries();
}

// What every won visit shows: the bot won without a wasted gesture, after the tutorial windows it was meant to
// close, the level led on, nothing was reported; its picture is written and returned (null when none was taken)
// for the test's own look.
const platform::gpu::FrameImage* ExpectWonAndLeft(const LevelBots::SceneBot& bot, const GameDriver& game,
                                                  const Visit& visit, const std::vector<std::string>& windows) {
    EXPECT_TRUE(bot.Won()) << "after " << bot.Frames() << " frames";
    EXPECT_EQ(bot.Misses(), 0);
    EXPECT_EQ(bot.WindowsClosed(), windows);
    EXPECT_GE(visit.leftAt, 0) << "the won level leads on to " << visit.leadsTo.front();
    EXPECT_FALSE(visit.hitLimit);
    for (const LogEntry& entry : visit.log) EXPECT_FALSE(entry.IsError()) << entry.title << ": " << entry.text;
    const platform::gpu::FrameImage* picture = game.Captured(visit.picture);
    if (picture) platform::gpu::WritePng(*picture, OutputDir() + "/" + visit.pictureName);
    std::cout << visit.pictureName << ": " << bot.Frames() << " frames, " << bot.Clicks() << " clicks, "
              << bot.Drags() << " drags\n";
    return picture;
}

TEST(SceneBots, TheFirstHiddenObjectLevelIsWonByClicksAloneThroughItsTutorial) {
    GameDriver game(BuiltGameFolder());
    LevelBots::HiddenObjectBot bot(game);
    // Pictured with the level's closing caption over the scene.
    Visit visit("gameInfo:AddNewPlayer('Seeker') gameInfo:setStage(1) gameInfo:setLevel(2) gameInfo:setNumber(1) "
                "StartISpyLevel('MyMainMenu', 'StartCrossCycle')",
                kLevelEnd, 3000, 60, "bot-ispy-won.png");
    int pieces = -1, stateAtWin = -1, levelAtWin = -1;
    visit.watch = [&] {
        ISpyFieldControl* field = LevelBots::HiddenObjectField();
        if (!field) return;
        if (pieces < 0 && field->GetGameState() == ISpyFieldControl::STATE_PLAY) pieces = PiecesToFind(field->Items());
        if (bot.Won() && stateAtWin < 0) {
            stateAtWin = field->GetGameState();
            levelAtWin = gameInfo.ActivePlayer().level;
        }
    };
    Play(bot, game, visit);

    const platform::gpu::FrameImage* picture =
        ExpectWonAndLeft(bot, game, visit, {"Train-ISpy-Hello", "Train-ISpy-Show-Artefacts"});
    EXPECT_EQ(stateAtWin, ISpyFieldControl::STATE_LEVEL_COMPLETE);
    EXPECT_EQ(levelAtWin, 3) << "the next slot of the first stage";
    EXPECT_GE(pieces, 16) << "four artefacts of four or more pieces";
    EXPECT_EQ(bot.Clicks(), pieces) << "every piece found by one press on its picture";
    EXPECT_EQ(bot.Drags(), 0);
    // The scene is still painted under the caption.
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(ColoursIn(*picture, 210, 10, 790, 590), 300);
}

TEST(SceneBots, TheFirstBonusLevelIsWonByDragsAndClicksAloneThroughItsTutorial) {
    GameDriver game(BuiltGameFolder());
    LevelBots::BonusBot bot(game);
    Visit visit("gameInfo:AddNewPlayer('Placer') gameInfo:setStage(1) gameInfo:setLevel(4) gameInfo:setNumber(1) "
                "StartBonusLevel('MyMainMenu', 'StartCrossCycle')",
                kLevelEnd, 5000, 30, "bot-bonus-won.png");
    int artefacts = -1, crystalPieces = -1, stateAtWin = -1, placedAtWin = -1, dragsBeforeCrystal = -1, start = -1;
    std::vector<Point> places;
    visit.watch = [&] {
        ISpyBonusField* field = LevelBots::BonusField();
        if (!field) return;
        if (artefacts < 0 && field->GetGameState() == ISpyBonusField::STATE_PLAY && field->Assembled().SlotCount() > 0) {
            artefacts = ArtefactsToPlace(field->Assembled());
            places = PlacesOf(field->Assembled(), field->Regions());
        }
        // The shrine as the player sees it once the tutorial's first windows have gone, before any drop.
        if (start < 0 && field->GetGameState() == ISpyBonusField::STATE_PLAY && bot.Drags() == 0 &&
            TopLayerName() == "ISpyBonusField" && field->GetTrainState() == ISpyBonusField::TRAIN_ALL_MESSAGES_SHOWN) {
            start = game.MainLoopFrames();
            game.CaptureAt(start);
        }
        if (crystalPieces < 0 && field->GetGameState() == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL) {
            crystalPieces = PiecesToFind(field->Items());
            dragsBeforeCrystal = bot.Drags();
        }
        if (bot.Won() && stateAtWin < 0) {
            stateAtWin = field->GetGameState();
            placedAtWin = 0;
            for (int i = 0; i < field->Assembled().SlotCount(); ++i)
                placedAtWin += field->Assembled().GetSlot(i)->_state != ISpyArtefactAssembled::STATE_NORMAL;
        }
    };
    Play(bot, game, visit);

    const platform::gpu::FrameImage* picture = ExpectWonAndLeft(
        bot, game, visit, {"Train-Bonus-Hello", "Train-Bonus-Items", "Train-Bonus-AfterArtefactBroken"});
    EXPECT_EQ(stateAtWin, ISpyBonusField::STATE_LEVEL_COMPLETE);
    EXPECT_EQ(artefacts, 8) << "every artefact of the first stage in the panel";
    EXPECT_EQ(dragsBeforeCrystal, artefacts) << "each placed by one drag";
    EXPECT_EQ(placedAtWin, artefacts);
    EXPECT_GT(crystalPieces, 2);
    EXPECT_EQ(bot.Clicks(), crystalPieces) << "every piece of the crystal found by one press";
    // Every place has come alive: its artefact stands there.
    ASSERT_NE(game.Captured(start), nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(places.size(), 8u);
    EXPECT_EQ(PlacesChanged(*game.Captured(start), *picture, places), 8);
}

TEST(SceneBots, TheSecondCountrysAltarLevelIsWonByDragsAloneThroughItsTutorial) {
    GameDriver game(BuiltGameFolder());
    LevelBots::AltarBot bot(game);
    // Where the journey stands when the first stage's bonus level is won: the second country's first round.
    // Pictured with every stone in its socket as the level goes.
    Visit visit("gameInfo:AddNewPlayer('Altarist') gameInfo:setStage(2) gameInfo:setLevel(1) gameInfo:setNumber(1) "
                "StartAltarLevel('MyMainMenu', 'StartCrossCycle')",
                {"AltarScreen"}, 6000, 2, "bot-altar-won.png");
    int stones = -1, stateBeforeWin = -1, start = -1;
    std::vector<Point> sockets;
    bool placedAll = false;
    visit.watch = [&] {
        PrepareAltarLevel* level = LevelBots::AltarLevel();
        if (!level || bot.Won()) return;
        if (stones < 0 && level->Assembled().SlotCount() > 0 && level->Regions()) {
            stones = ArtefactsToPlace(level->Assembled());
            sockets = PlacesOf(level->Assembled(), level->Regions());
        }
        // The altar as the player first sees it, once its frames have slid in.
        if (start < 0 && level->GetGameState() == PrepareAltarLevel::STATE_PLAY) {
            start = game.MainLoopFrames();
            game.CaptureAt(start);
        }
        stateBeforeWin = level->GetGameState();
        placedAll = level->Assembled().SlotCount() > 0 && level->Assembled().AreAllPlaced();
    };
    Play(bot, game, visit);

    const platform::gpu::FrameImage* picture = ExpectWonAndLeft(
        bot, game, visit,
        {"Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots", "Train-Prepare-Finish"});
    EXPECT_EQ(stones, 7) << "every stone of the altar in the side panel";
    EXPECT_TRUE(placedAll);
    EXPECT_EQ(stateBeforeWin, PrepareAltarLevel::STATE_DIE) << "the closing window ended the level";
    EXPECT_EQ(bot.Drags(), stones) << "each stone placed by one drag";
    EXPECT_EQ(bot.Clicks(), 0);
    // Every socket has changed: its lid is gone and its stone glows there.
    ASSERT_NE(game.Captured(start), nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(sockets.size(), 7u);
    EXPECT_EQ(PlacesChanged(*game.Captured(start), *picture, sockets), 7);
}

}  // namespace
