// The first stage's bonus level in the running game: a bot places every artefact of the panel (dragged with
// the button held, and picked and put down with two clicks), the crystal rises and breaks, its tip is closed,
// the bot finds the crystal's pieces, the level asks for its statistics once, the statistics panel counts the
// level, and after its "Ok" the crystal's departure leads out of the level once. Pictures: the scene with the
// panel, an artefact dragged over its place, a place come alive, the crystal breaking, the god scroll open on the
// crystal, the statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StatisticsPanel.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "core/LuaCall.h"
#include "core/LuaState.h"
#include "core/MessageManager.h"
#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

ISpyBonusField* Field() {
    Layer* layer = Core::guiManager.getLayer("ISpyBonusField");
    return layer && layer->IsWidgetExists("GameField") ? dynamic_cast<ISpyBonusField*>(layer->getWidget("GameField"))
                                                       : nullptr;
}

// The mean brightness (0..255) of a game-space box.
int Brightness(const platform::gpu::FrameImage& frame, int x0, int y0, int x1, int y1) {
    long long sum = 0, count = 0;
    for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4) {
            const std::uint32_t p = frame.PixelRgba(x, 599 - y);
            sum += ((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF);
            count += 3;
        }
    }
    return count ? static_cast<int>(sum / count) : 0;
}

// Reports of the bonus level's own code in the game's log.
int BonusReports(const std::string& log) {
    int count = 0;
    for (const char* source : {"ISpyBonusField.cpp", "ISpyBonusFlow.cpp", "ISpyRegions.cpp", "ISpyFader.cpp",
                               "BonusScript.cpp", "ISpyTrainWindow.cpp", "ISpyConstants.cpp"})
        count += CountIn(log, source);
    return count;
}

struct Shot {
    int frame = -1;
    const char* name;
};

TEST(BonusLevel, ABotPlacesEveryArtefactBreaksTheCrystalFindsItsPiecesAndTheLevelEndsOnce) {
    GameDriver game(BuiltGameFolder());
    game.At(5, [] {
        DoString("gameInfo:AddNewPlayer('Placer') gameInfo:setStage(1) gameInfo:setLevel(4) gameInfo:setNumber(1) "
                 "gameInfo:SetTrainedBonus() "
                 "crossFades = 0 local leave = BonusCrossFade "
                 "BonusCrossFade = function() crossFades = crossFades + 1 leave() end "
                 "function CrossFadeCount() return crossFades end "
                 "StartBonusLevel('MyMainMenu', 'StartCrossCycle')");
    });

    ISpyBonusField* field = nullptr;
    int wait = 0, step = 0, slot = 0, placed = 0, byDrag = 0, byClicks = 0, pieces = 0, showStatistics = 0;
    int tipWait = 0, piecePhase = 0, totalPieces = -1, crossFades = 0;
    bool leftLevel = false;
    Point from(-1, -1), to(-1, -1), press(-1, -1);
    Shot start{-1, "scene"}, dragged{-1, "dragged-over-place"}, alive{-1, "place-alive"}, breaking{-1, "crystal-breaking"},
        scroll{-1, "scroll-open"};
    Point firstPlace(-1, -1);
    // The panel's range as the level's layer gives it.
    const int dropMinX = 205, dropMaxX = 395;
    // The statistics panel: when it came, what it counted, what the game state held then.
    Shot statistics{-1, "statistics"};
    int statisticsAt = -1, crossFadesAtPicture = -1;
    ScenePanelSeen panel;

    for (int frame = 6; frame < 5200; ++frame) {
        game.At(frame, [&, frame] {
            for (const std::string& word : PeekQueue()) showStatistics += word == "ShowStatistics";
            crossFades = CallLuaIntFunction("CrossFadeCount");
            if (!field) field = Field();
            if (!field) return;
            if (TopLayerName() == "Statistics" && statisticsAt < 0) {
                statisticsAt = frame;
                AnswerScenePanelByMouse(game, frame, panel, [&] {
                    // The crystal waits for the panel: nothing has left the level yet.
                    crossFadesAtPicture = CallLuaIntFunction("CrossFadeCount");
                    return std::vector<std::string>{std::to_string(placed),
                                                    Menus::FormatLevelTime(gameInfo.GetISpyStat()->GetLevelTime())};
                });
            }
            if (showStatistics > 0 && TopLayerName() == "MyMainMenu" && !leftLevel) {
                leftLevel = true;
                // A second cross-fade or a late report of the level would show within a second; after it, nothing
                // more to see: the game ends as the user would end it.
                game.At(frame + 60, [&] { game.CloseWindow(); });
            }
            const int state = field->GetGameState();
            // The crystal's first pieces fly apart as the scroll starts to unroll.
            if (state == ISpyBonusField::STATE_SHOW_CRYSTAL && breaking.frame < 0 && field->Scroll().IsMoving()) {
                breaking.frame = frame + 20;
                game.CaptureAt(breaking.frame);
            }
            // The tip after the crystal broke is closed with Enter once it has stood a while.
            if (TopLayerName() == "Train-Bonus-AfterArtefactBroken") {
                if (++tipWait == 90) game.TapKey("Return");
                return;
            }
            if (state == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL && TopLayerName() == "ISpyBonusField") {
                if (scroll.frame < 0) {
                    totalPieces = 0;
                    for (const auto& entry : field->Items()->Items()) totalPieces += entry.second->IsElement();
                    scroll.frame = frame + 2;
                    game.CaptureAt(scroll.frame);
                }
                if (wait > 0) {
                    --wait;
                    return;
                }
                if (piecePhase == 0) {
                    const ISpyItem* piece = nullptr;
                    for (const auto& entry : field->Items()->Items()) {
                        if (entry.second->IsElement() && entry.second->GetState() == ISpyItem::ITEM_ACTIVE) {
                            piece = entry.second;
                            break;
                        }
                    }
                    if (!piece) return;
                    const Point p = PointNear(piece->GetPicture()->GetCenter(),
                                              [piece](const Point& q) { return piece->GetPicture()->HitTest(q); });
                    ASSERT_GE(p.x, 0) << piece->GetName();
                    press = Point(p.x, 600 - p.y);
                    game.MoveMouse(press.x, press.y);
                    piecePhase = 1;
                } else if (piecePhase == 1) {
                    game.Press(press.x, press.y);
                    piecePhase = 2;
                } else {
                    game.Release(press.x, press.y);
                    ++pieces;
                    piecePhase = 0;
                    wait = 20;
                }
                return;
            }
            if (state != ISpyBonusField::STATE_PLAY || TopLayerName() != "ISpyBonusField") return;
            if (start.frame < 0) {
                start.frame = frame + 2;
                game.CaptureAt(start.frame);
                wait = 6;
            }
            if (wait > 0) {
                --wait;
                return;
            }
            if (slot >= field->Assembled().SlotCount()) return;
            if (step == 0 && field->Assembled().IsDragging()) return;
            // A place stays current while it plays its reaction: the next drop waits for its end.
            ISpyRegion* current = field->Regions()->GetCurrent();
            if (step == 0 && current && current->AreActionsRunning()) return;
            ISpyArtefactsAssembled::Slot s = field->Assembled().GetSlot(slot);
            ISpyRegion* region = field->Regions()->GetRegionByArtefact(s->GetArtefactId());
            ASSERT_NE(region, nullptr) << s->GetArtefactId();
            // A left press over the panel's range sends a held artefact back: places above the panel take
            // their artefact only dragged there. The others alternate.
            const Point mask = PointNear(region->GetMask()->GetCenter(), [region](const Point& q) {
                return region->GetMask()->HitTest(q);
            });
            const bool overPanel = dropMinX <= mask.x && mask.x <= dropMaxX;
            const bool drag = overPanel || slot % 2 == 0;
            if (step == 0) {
                const Point c = s->GetCenterPoint();
                from = Point(c.x, 600 - c.y);
                const Point m = mask;
                ASSERT_GE(m.x, 0) << region->GetRegionId();
                to = Point(m.x, 600 - m.y);
                if (firstPlace.x < 0) firstPlace = m;
                game.MoveMouse(from.x, from.y);
            } else if (step == 1) {
                game.Press(from.x, from.y);
            } else if (step == 2 && !drag) {
                game.Release(from.x, from.y);
            } else if (step >= 3 && step <= 10) {
                // Eight moves to the place.
                const int k = step - 2;
                game.MoveMouse(from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8);
                if (step == 10 && dragged.frame < 0) {
                    dragged.frame = frame + 12;
                    game.CaptureAt(dragged.frame);
                    wait = 14;
                }
            } else if (step == 11) {
                if (drag) {
                    game.Release(to.x, to.y);
                } else {
                    game.Press(to.x, to.y);
                }
            } else if (step == 12) {
                if (!drag) game.Release(to.x, to.y);
            } else if (step == 13) {
                if (!region->IsEnabled()) {
                    ++placed;
                    (drag ? byDrag : byClicks) += 1;
                }
                if (alive.frame < 0) {
                    alive.frame = frame + 60;
                    game.CaptureAt(alive.frame);
                }
                wait = 10;
                step = -1;
                ++slot;
            }
            ++step;
        });
    }
    game.Run(5200);
    statistics.frame = panel.pictureFrame;

    ASSERT_NE(field, nullptr);
    EXPECT_EQ(placed, 8) << "every artefact of the first stage";
    EXPECT_GE(byDrag, 1);
    EXPECT_GE(byClicks, 1);
    EXPECT_EQ(byDrag + byClicks, 8);
    EXPECT_GT(totalPieces, 2);
    EXPECT_EQ(pieces, totalPieces) << "every piece of the crystal, each with one click";
    EXPECT_EQ(showStatistics, 1);
    ASSERT_GE(statisticsAt, 0) << "the won level shows its statistics";
    EXPECT_EQ(panel.levelType, GameStatistics::TYPE_BONUS_QUEST);
    const std::vector<std::string> panelValues = StatValues(panel.lines);
    EXPECT_EQ(panelValues, panel.stateValues) << "artefacts placed, time, accuracy, its bonus, the level's score, the total";
    ASSERT_GE(panelValues.size(), 6u);
    EXPECT_NE(panelValues[1], "00:00") << "the level took its time";
    EXPECT_EQ(crossFadesAtPicture, 0) << "the crystal stays until the panel's Ok";
    EXPECT_EQ(crossFades, 1) << "the level is left once, when the crystal has flown away";
    EXPECT_TRUE(leftLevel) << "after the panel's Ok the crystal's departure leads back to the main menu";
    EXPECT_EQ(BonusReports(game.LogText()), 0) << game.LogText();

    for (Shot* shot : {&start, &dragged, &alive, &breaking, &scroll, &statistics}) {
        ASSERT_GE(shot->frame, 0) << shot->name;
        ASSERT_NE(game.Captured(shot->frame), nullptr) << shot->name;
        platform::gpu::WritePng(*game.Captured(shot->frame), OutputDir() + "/bonus-" + shot->name + ".png");
    }
    const platform::gpu::FrameImage& s = *game.Captured(start.frame);
    const platform::gpu::FrameImage& d = *game.Captured(dragged.frame);
    const platform::gpu::FrameImage& a = *game.Captured(alive.frame);
    const platform::gpu::FrameImage& b = *game.Captured(breaking.frame);
    const platform::gpu::FrameImage& o = *game.Captured(scroll.frame);
    // A painted shrine with the panel's artefacts drawn.
    EXPECT_GT(ColoursIn(s, 210, 100, 790, 590), 300);
    int looked = 0;
    // The dragged artefact shows at the mouse over its place, and the place's outline pulses under it.
    EXPECT_GT(ChangedIn(s, d, firstPlace.x - 25, firstPlace.y - 25, firstPlace.x + 25, firstPlace.y + 25, &looked) * 4,
              looked);
    // The place has come alive: its artefact stands there.
    EXPECT_GT(ChangedIn(s, a, firstPlace.x - 20, firstPlace.y - 20, firstPlace.x + 20, firstPlace.y + 20, &looked) * 4,
              looked);
    // The scene darkens behind the breaking crystal.
    EXPECT_LT(Brightness(b, 560, 100, 790, 250), Brightness(s, 560, 100, 790, 250) * 3 / 4);
    EXPECT_GT(ChangedIn(s, b, 480, 310, 560, 390, &looked) * 4, looked) << "the crystal in the middle";
    // The scroll shows the crystal where the god was.
    EXPECT_GT(ChangedIn(s, o, 30, 360, 210, 520, &looked) * 4, looked);
    // The statistics over the scene: every line's caption and figure on its row, and Ok.
    const platform::gpu::FrameImage& t = *game.Captured(statistics.frame);
    ExpectStatRowsDrawn(t, panel.lines);
    ExpectStatOkDrawn(t);
}

// The gallery's two entries into the first stage's bonus level, each run in a process of its own (the artefact
// catalogue is read once a process): a new player meets the tutorial's first window, a trained one places at
// once; every artefact of the stage is in the panel, ready to be taken; the menu button leads back to the gallery.
struct GalleryEntry {
    const char* name;
    int x, y;
    bool trained;
};

void RunGalleryEntry(const GalleryEntry& entry) {
    SCOPED_TRACE(entry.name);
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();
    game.OpenGalleryAt(5);  // the developer key: the gallery
    game.ClickAt(100, entry.x, entry.y);
    // After the cross-fade and the level's opening caption.
    game.CaptureAt(420);
    std::string top, player;
    int trainState = -1, gameState = -1, slots = 0, ready = 0;
    game.At(420, [&] {
        top = TopLayerName();
        player = gameInfo.getName();
        if (ISpyBonusField* field = Field()) {
            trainState = field->GetTrainState();
            gameState = field->GetGameState();
            slots = field->Assembled().SlotCount();
            for (int i = 0; i < slots; ++i)
                ready += field->Assembled().GetSlot(i)->_state == ISpyArtefactAssembled::STATE_NORMAL;
        }
    });
    game.ClickAt(440, 95, 600 - 38);
    std::string back;
    game.At(560, [&] { back = TopLayerName(); });
    game.Run(570);

    ASSERT_NE(game.Captured(420), nullptr);
    platform::gpu::WritePng(*game.Captured(420), OutputDir() + std::string("/bonus-gallery-") + entry.name + ".png");
    EXPECT_NE(player.find("Bonus"), std::string::npos) << player;
    EXPECT_EQ(slots, 8);
    if (entry.trained) {
        EXPECT_EQ(top, "ISpyBonusField");
        EXPECT_EQ(gameState, ISpyBonusField::STATE_PLAY);
        EXPECT_EQ(trainState, ISpyBonusField::TRAIN_ALL_MESSAGES_SHOWN);
        EXPECT_EQ(ready, 8) << "every artefact of the stage can be taken";
    } else {
        EXPECT_EQ(top, "Train-Bonus-Hello");
        EXPECT_EQ(trainState, ISpyBonusField::TRAIN_HELLO);
    }
    // The shrine is painted over the whole scene.
    EXPECT_GT(ColoursIn(*game.Captured(420), 210, 310, 790, 590), 200);
    EXPECT_EQ(back, "Gallery");
    EXPECT_EQ(BonusReports(game.LogText()), 0) << game.LogText();
}

TEST(BonusLevel, TheGalleryStartsTheFirstBonusLevelForANewPlayerWithTheTutorial) {
    RunGalleryEntry({"new", 240, 475, false});
}

TEST(BonusLevel, TheGalleryStartsTheFirstBonusLevelForATrainedPlayerInPlay) {
    RunGalleryEntry({"trained", 544, 475, true});
}

}  // namespace
