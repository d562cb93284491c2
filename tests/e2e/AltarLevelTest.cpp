// The altar level in the running game: a bot meets a first visit's tutorial (each window closed with Enter),
// drags every stone of the panel onto its socket, watches the amulet charge, closes the last window, and the
// level asks to go ("KillMe") once and leads on to the altar screen. Pictures: the altar with its frames in,
// a stone placed, the amulet mid-ceremony. The gallery's two entries: a newcomer meets the tutorial, a player
// who placed a stone before plays at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GalleryEntry.h"
#include "GameDriver.h"
#include "GamePictures.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "core/LuaState.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/PrepareAltarLevel.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

PrepareAltarLevel* Level() {
    Layer* layer = Core::guiManager.getLayer("PrepareAltar");
    return layer && layer->IsWidgetExists("GameField") ? dynamic_cast<PrepareAltarLevel*>(layer->getWidget("GameField"))
                                                       : nullptr;
}

// A game-space point of the region's mask near its centre; (-1, -1) for none.
Point MaskPoint(ISpyRegion* region) {
    return PointNear(region->GetMask()->GetCenter(), [region](const Point& q) { return region->GetMask()->HitTest(q); });
}

// Reports of the altar level's own code in the game's log.
int AltarReports(const std::string& log) {
    int count = 0;
    for (const char* source : {"PrepareAltarLevel.cpp", "PrepareAltarFlow.cpp", "PrepareAltarLevelPanel.cpp",
                               "AltarCeremony.cpp", "ISpyRegions.cpp", "ISpyTrainWindow.cpp"})
        count += CountIn(log, source);
    return count;
}

struct Shot {
    int frame = -1;
    const char* name;
};

TEST(AltarLevel, ABotPlacesEveryStoneTheAmuletChargesAndTheLevelAsksToGoOnce) {
    GameDriver game(BuiltGameFolder());
    game.At(5, [] {
        DoString("gameInfo:AddNewPlayer('Altarist') gameInfo:setStage(1) gameInfo:setLevel(4) gameInfo:setNumber(1) "
                 "StartAltarLevel('MyMainMenu', 'StartCrossCycle')");
    });
    PrepareAltarLevel* level = nullptr;
    int wait = 0, step = 0, slot = 0, placed = 0, killMe = 0, windows = 0, windowWait = 0;
    bool leftLevel = false, sawCharging = false;
    std::vector<std::string> windowNames;
    std::string lastWindow;
    Point from(-1, -1), to(-1, -1), firstPlace(-1, -1);
    Shot framesIn{-1, "frames-in"}, stonePlaced{-1, "stone-placed"}, ceremony{-1, "amulet-ceremony"};
    for (int frame = 6; frame < 6000; ++frame) {
        game.At(frame, [&, frame] {
            // The tutorial windows ask to go with the same word from their own layer.
            for (const std::string& word : PeekQueue()) killMe += word == "KillMe" && TopLayerName() == "PrepareAltar";
            if (!level) level = Level();
            if (!level) return;
            if (killMe > 0 && TopLayerName() == "AltarScreen" && !leftLevel) {
                leftLevel = true;
                // A second leave or a late report of the level would show within a second; after it, nothing more
                // to see: the game ends as the user would end it.
                game.At(frame + 60, [&] { game.CloseWindow(); });
            }
            const std::string top = TopLayerName();
            if (top.rfind("Train-", 0) == 0) {
                // A window is read a while, then closed with Enter; the next may follow at once.
                if (top != lastWindow) windowWait = 0;
                lastWindow = top;
                if (++windowWait == 90) {
                    windowNames.push_back(top);
                    ++windows;
                    game.TapKey("Return");
                }
                return;
            }
            windowWait = 0;
            lastWindow.clear();
            if (top != "PrepareAltar") return;
            if (level->Amulet().GetState() == HiddenObject::AltarAmulet::Charging && ceremony.frame < 0) {
                sawCharging = true;
                ceremony.frame = frame + 100;
                game.CaptureAt(ceremony.frame);
            }
            if (level->GetGameState() != PrepareAltarLevel::STATE_PLAY) return;
            if (framesIn.frame < 0) {
                framesIn.frame = frame + 2;
                game.CaptureAt(framesIn.frame);
                wait = 6;
            }
            if (wait > 0) {
                --wait;
                return;
            }
            if (slot >= level->Assembled().SlotCount()) return;
            if (step == 0 && level->Assembled().IsDragging()) return;
            ISpyArtefactsAssembled::Slot s = level->Assembled().GetSlot(slot);
            ISpyRegion* region = level->Regions()->GetRegionByArtefact(s->GetArtefactId());
            ASSERT_NE(region, nullptr) << s->GetArtefactId();
            if (step == 0) {
                const Point c = s->GetCenterPoint();
                from = Point(c.x, 600 - c.y);
                const Point m = MaskPoint(region);
                ASSERT_GE(m.x, 0) << region->GetRegionId();
                to = Point(m.x, 600 - m.y);
                if (firstPlace.x < 0) firstPlace = m;
                game.MoveMouse(from.x, from.y);
            } else if (step == 1) {
                game.Press(from.x, from.y);
            } else if (step >= 2 && step <= 9) {
                const int k = step - 1;
                game.MoveMouse(from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8);
            } else if (step == 10) {
                game.Release(to.x, to.y);
            } else if (step == 11) {
                if (!region->IsEnabled()) ++placed;
                if (stonePlaced.frame < 0) {
                    stonePlaced.frame = frame + 90;
                    game.CaptureAt(stonePlaced.frame);
                }
                wait = 20;
                step = -1;
                ++slot;
            }
            ++step;
        });
    }
    game.Run(6000);

    ASSERT_NE(level, nullptr);
    EXPECT_EQ(placed, 7) << "every stone of the altar";
    EXPECT_TRUE(sawCharging);
    EXPECT_EQ(windowNames, (std::vector<std::string>{"Train-Prepare-Hello", "Train-Prepare-Items",
                                                     "Train-Prepare-Slots", "Train-Prepare-Finish"}));
    EXPECT_EQ(killMe, 1) << "the level asks to go once";
    EXPECT_TRUE(leftLevel) << "and leads on to the altar screen";
    EXPECT_EQ(AltarReports(game.LogText()), 0) << game.LogText();

    for (Shot* shot : {&framesIn, &stonePlaced, &ceremony}) {
        ASSERT_GE(shot->frame, 0) << shot->name;
        ASSERT_NE(game.Captured(shot->frame), nullptr) << shot->name;
        platform::gpu::WritePng(*game.Captured(shot->frame), OutputDir() + "/altar-" + shot->name + ".png");
    }
    const platform::gpu::FrameImage& f = *game.Captured(framesIn.frame);
    const platform::gpu::FrameImage& p = *game.Captured(stonePlaced.frame);
    const platform::gpu::FrameImage& c = *game.Captured(ceremony.frame);
    // The painted sanctuary on the left, the side panel with its cells on the right.
    EXPECT_GT(ColoursIn(f, 10, 40, 520, 560), 300);
    EXPECT_GT(ColoursIn(f, 560, 100, 780, 320), 40);
    int looked = 0;
    // The socket has changed: its lid is gone and the stone glows there.
    EXPECT_GT(ChangedIn(f, p, firstPlace.x - 20, firstPlace.y - 20, firstPlace.x + 20, firstPlace.y + 20, &looked) * 4,
              looked);
    // The amulet hangs over the altar's middle while the flashes charge it.
    EXPECT_GT(ChangedIn(p, c, 232, 330, 332, 430, &looked) * 4, looked);
}

void RunGalleryEntry(const GalleryEntry& entry) {
    SCOPED_TRACE(entry.name);
    GameDriver game(BuiltGameFolder());
    GalleryEntrySeen seen;
    int trainState = -1, gameState = -1, slots = 0, placed = 0;
    EnterFromGallery(game, entry, seen, [&] {
        if (PrepareAltarLevel* level = Level()) {
            trainState = level->GetTrainState();
            gameState = level->GetGameState();
            slots = level->Assembled().SlotCount();
            for (int i = 0; i < slots; ++i) {
                const int state = level->Assembled().GetSlot(i)->_state;
                placed += state == ISpyArtefactAssembled::STATE_PLACED || state == ISpyArtefactAssembled::STATE_FADED;
            }
        }
    });
    game.Run(430);

    const platform::gpu::FrameImage* shown = GalleryEntryPicture(game, entry, "altar-gallery-");
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(seen.player.find("Altar"), std::string::npos) << seen.player;
    EXPECT_EQ(slots, 7);
    if (entry.trained) {
        EXPECT_EQ(seen.top, "PrepareAltar");
        EXPECT_EQ(gameState, PrepareAltarLevel::STATE_PLAY);
        EXPECT_EQ(trainState, PrepareAltarLevel::TRAIN_DONE);
        EXPECT_EQ(placed, 1) << "the stone placed before";
    } else {
        EXPECT_EQ(seen.top, "Train-Prepare-Hello");
        EXPECT_EQ(trainState, PrepareAltarLevel::TRAIN_HELLO);
        EXPECT_EQ(placed, 0);
    }
    EXPECT_GT(ColoursIn(*shown, 10, 40, 520, 560), 200);
    EXPECT_EQ(AltarReports(game.LogText()), 0) << game.LogText();
}

TEST(AltarLevel, TheGalleryStartsTheAltarForANewcomerWithTheTutorial) { RunGalleryEntry({"new", 88, 475, false}); }

TEST(AltarLevel, TheGalleryStartsTheAltarForAPlayerWhoPlacedAStoneInPlay) {
    RunGalleryEntry({"trained", 696, 475, true});
}

}  // namespace
