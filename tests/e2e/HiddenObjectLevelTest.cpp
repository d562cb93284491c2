// The first stage's hidden-object level in the running game: a bot finds every piece by pressing the mouse on
// its picture, the pieces fly into the assembling row, the artefacts into the panel, the level completes once,
// the progress moves on and is saved, the statistics panel counts the level and its "Ok" leads back; a new
// player's first visit walks the tutorial's windows; and a released level ignores the mouse. Pictures: the scene
// at its start, a piece in flight, the row with a whole artefact, the level complete, the statistics.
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
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/LuaState.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyPictures.h"
#include "render/RectangleTexture.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

using namespace testing_support;

namespace {

ISpyFieldControl* Field() {
    Layer* layer = Core::guiManager.getLayer("ISpyFieldControl");
    return layer && layer->IsWidgetExists("GameField") ? dynamic_cast<ISpyFieldControl*>(layer->getWidget("GameField"))
                                                       : nullptr;
}

// A point of the item's own opaque pixels near its centre, in game space; (-1, -1) when there is none.
Point OpaquePoint(const ISpyItem& item) {
    const ISpyPicture* picture = item.GetPicture();
    const Point c(static_cast<int>(picture->GetCenter()._x), static_cast<int>(picture->GetCenter()._y));
    for (int r = 0; r < 60; r += 2) {
        for (int dx = -r; dx <= r; dx += 2) {
            for (int dy = -r; dy <= r; dy += 2) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                const Point p(c.x + dx, c.y + dy);
                if (picture->HitTest(p)) return p;
            }
        }
    }
    return Point(-1, -1);
}

// Reports the level's own code makes (the field, its level file, the hit tests of its pictures).
int FieldReports(const std::string& log) {
    int count = 0;
    for (const char* source : {"ISpyFieldControl.cpp", "ISpyFieldFlow.cpp", "ISpyLevelFile.cpp", "RectangleTexture.cpp",
                               "ISpyTrainWindow.cpp", "ISpyConstants.cpp"})
        count += CountIn(log, source);
    return count;
}

// The first piece (in name order) still waiting to be found.
const ISpyItem* NextPiece(ISpyFieldControl& field) {
    if (!field.Items()) return nullptr;
    for (const auto& entry : field.Items()->Items()) {
        const ISpyItem* item = entry.second;
        if (item->IsElement() && item->HasTarget() && item->GetState() == ISpyItem::ITEM_ACTIVE) return item;
    }
    return nullptr;
}

// Runs a player's first-stage hidden-object level from the main menu: made afresh, standing on the
// stage's hidden-object slot, trained or not.
void StartLevelAt(GameDriver& game, int frame, const std::string& player, bool trained) {
    game.At(frame, [player, trained] {
        DoString("gameInfo:AddNewPlayer('" + player + "') gameInfo:setStage(1) gameInfo:setLevel(2) "
                 "gameInfo:setNumber(1)" + std::string(trained ? " gameInfo:SetTrainedISpy()" : "") +
                 " StartISpyLevel('MyMainMenu', 'StartCrossCycle')");
    });
}

// The saved "level" of the named player anywhere below the element; -1 when the player is not there.
int SavedLevel(const Xml::TiXmlElement* elem, const std::string& name) {
    for (const Xml::TiXmlElement* e = elem ? elem->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const char* player = e->Attribute("name");
        int level = -1;
        if (std::string(e->Value()) == "Player" && player && name == player && e->QueryIntAttribute("level", &level) == 0)
            return level;
        const int below = SavedLevel(e, name);
        if (below >= 0) return below;
    }
    return -1;
}

struct Shot {
    int frame = -1;
    const char* name;
};

TEST(HiddenObjectLevel, ABotFindsEveryPieceByClickingItsPictureAndTheLevelCompletesOnce) {
    GameDriver game(BuiltGameFolder());
    StartLevelAt(game, 5, "Finder", true);

    ISpyFieldControl* field = nullptr;
    int phase = 0, wait = 0, clicks = 0, found = 0, showStatistics = 0, completions = 0;
    int lastState = -1, levelAtCompletion = -1;
    Point press(-1, -1);
    Shot assembling{-1, "assembling"}, start{-1, "start"}, flight{-1, "piece-in-flight"}, whole{-1, "whole-artefact"}, complete{-1, "level-complete"};
    Shot statistics{-1, "statistics"};
    Point flightOrigin(-1, -1);
    std::string flyingName;
    FPoint flyingCorner;
    Point flyingSize;
    Point wholeCentre(-1, -1);
    bool leftLevel = false;
    // The statistics panel: when it came, what it counted, what the game state held then.
    int statisticsAt = -1, totalPieces = -1;
    ScenePanelSeen panel;

    for (int frame = 6; frame < 3200; ++frame) {
        game.At(frame, [&, frame] {
            for (const std::string& word : PeekQueue()) showStatistics += word == "ShowStatistics";
            if (!field) field = Field();
            if (!field) return;
            if (totalPieces < 0 && field->Items()) {
                totalPieces = 0;
                for (const auto& entry : field->Items()->Items())
                    totalPieces += entry.second->IsElement() && entry.second->HasTarget();
            }
            if (TopLayerName() == "Statistics" && statisticsAt < 0) {
                statisticsAt = frame;
                AnswerScenePanelByMouse(game, frame, panel, [&] {
                    return std::vector<std::string>{Menus::FormatLevelTime(gameInfo.GetISpyStat()->GetLevelTime()),
                                                    std::to_string(totalPieces)};
                });
            }
            const int state = field->GetGameState();
            if (state == ISpyFieldControl::STATE_LEVEL_COMPLETE && lastState == ISpyFieldControl::STATE_PLAY) {
                ++completions;
                levelAtCompletion = gameInfo.ActivePlayer().level;
                complete.frame = frame + 90;
                game.CaptureAt(complete.frame);
            }
            lastState = state;
            if (showStatistics > 0 && TopLayerName() == "MyMainMenu" && !leftLevel) {
                leftLevel = true;
                // Nothing more to see: the game ends as the user would end it.
                game.CloseWindow();
            }
            if (state != ISpyFieldControl::STATE_PLAY || TopLayerName() != "ISpyFieldControl") return;
            if (start.frame < 0) {
                // The cross-fade is over: the scene stands as the player first sees it.
                start.frame = frame + 2;
                game.CaptureAt(start.frame);
                wait = 6;
            }
            // The first artefact that is whole, pictured while it shows itself whole in the row.
            for (int i = 0; i < field->Assembling().Count() && whole.frame < 0; ++i) {
                ISpyArtefactsAssembling::Entry artefact = field->Assembling().GetArtefact(i);
                if (artefact && artefact->GetState() == ISpyArtefactAssembling::STATE_ASSEMBLE_EFFECT) {
                    // Its last piece has just landed; half a second later its pieces stand whole in colour.
                    assembling.frame = frame;
                    game.CaptureAt(assembling.frame);
                    whole.frame = frame + 45;
                    wholeCentre = Point(artefact->GetPos().x + artefact->GetArtefactCenter().x,
                                        artefact->GetPos().y + artefact->GetArtefactCenter().y);
                    game.CaptureAt(whole.frame);
                }
            }
            if (wait > 0) {
                --wait;
                return;
            }
            if (phase == 0) {
                const ISpyItem* piece = NextPiece(*field);
                if (!piece) return;
                const Point p = OpaquePoint(*piece);
                ASSERT_GE(p.x, 0) << piece->GetName() << " shows no opaque pixel";
                press = Point(p.x, 600 - p.y);
                game.MoveMouse(press.x, press.y);
                if (flight.frame < 0) {
                    flyingName = piece->GetName();
                    flightOrigin = p;
                }
                phase = 1;
            } else if (phase == 1) {
                game.Press(press.x, press.y);
                ++clicks;
                phase = 2;
            } else {
                game.Release(press.x, press.y);
                phase = 0;
                // Pieces a few frames apart: several are in the air at once, as a quick player makes them;
                // the first flies alone for its picture.
                wait = flight.frame < 0 ? 90 : 8;
                if (flight.frame < 0) {
                    // Half a second of pulse, then the flight: this is about its middle.
                    flight.frame = frame + 72;
                    game.CaptureAt(flight.frame);
                }
            }
        });
    }
    std::vector<Shot*> shots = {&start, &flight, &assembling, &whole, &complete, &statistics};
    // The flying piece's place just before its picture is taken.
    for (int frame = 6; frame < 3200; ++frame) {
        game.At(frame, [&, frame] {
            if (frame != flight.frame || !field || !field->Items()) return;
            if (ISpyItem* item = field->Items()->GetItem(flyingName)) {
                flyingCorner = item->GetDrawCorner();
                RectangleTexture* texture = item->GetPicture()->GetTexture();
                if (texture) flyingSize = Point(texture->_imageWidth, texture->_imageHeight);
                found = item->GetState();
            }
        });
    }
    game.Run(3200);
    statistics.frame = panel.pictureFrame;

    ASSERT_NE(field, nullptr);
    EXPECT_EQ(FieldReports(game.LogText()), 0) << game.LogText();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(levelAtCompletion, 3) << "the next slot of the first stage";
    EXPECT_EQ(showStatistics, 1);
    ASSERT_GE(statisticsAt, 0) << "the won level shows its statistics";
    EXPECT_EQ(panel.levelType, GameStatistics::TYPE_ISPY);
    EXPECT_GE(totalPieces, 16);
    const std::vector<std::string> panelValues = StatValues(panel.lines);
    EXPECT_EQ(panelValues, panel.stateValues) << "time, pieces, accuracy, its bonus, the level's score, the total";
    ASSERT_GE(panelValues.size(), 6u);
    EXPECT_NE(panelValues[0], "00:00") << "the level took its time";
    EXPECT_TRUE(leftLevel) << "the panel's Ok leads back to the main menu";
    EXPECT_GE(clicks, 16) << "four artefacts of four or more pieces";
    EXPECT_EQ(found, ISpyItem::ITEM_FOUND) << "the first piece is on its way when pictured";

    // The progress is in the saved game.
    Xml::TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile((game.UserDataFolder() + "/GameInfo.xml").c_str()));
    EXPECT_EQ(SavedLevel(saved.RootElement(), "Finder"), 3);

    for (Shot* shot : shots) {
        ASSERT_GE(shot->frame, 0) << shot->name;
        ASSERT_NE(game.Captured(shot->frame), nullptr) << shot->name;
        platform::gpu::WritePng(*game.Captured(shot->frame), OutputDir() + "/ispy-" + shot->name + ".png");
    }
    const platform::gpu::FrameImage& s = *game.Captured(start.frame);
    const platform::gpu::FrameImage& f = *game.Captured(flight.frame);
    const platform::gpu::FrameImage& w = *game.Captured(whole.frame);
    const platform::gpu::FrameImage& c = *game.Captured(complete.frame);
    const platform::gpu::FrameImage& t = *game.Captured(statistics.frame);

    // The scene is a painted place: many colours over the picture, and the left panel drawn beside it.
    EXPECT_GT(ColoursIn(s, 210, 10, 790, 590), 300);
    EXPECT_GT(ColoursIn(s, 5, 10, 195, 590), 20);
    // The first piece has left its place and is drawn where its flight has taken it.
    int looked = 0;
    EXPECT_GT(ChangedIn(s, f, flightOrigin.x - 6, flightOrigin.y - 6, flightOrigin.x + 6, flightOrigin.y + 6), 0)
        << "the piece is gone from its place";
    const int fx = static_cast<int>(flyingCorner._x), fy = static_cast<int>(flyingCorner._y);
    const int changedAtFlight = ChangedIn(s, f, fx, fy, fx + flyingSize.x, fy + flyingSize.y, &looked);
    EXPECT_GT(changedAtFlight * 10, looked) << "the flying piece shows at " << fx << "," << fy;
    // The whole artefact comes up in its place in the row over the empty shape its last piece landed on.
    ASSERT_NE(game.Captured(assembling.frame), nullptr);
    const platform::gpu::FrameImage& a = *game.Captured(assembling.frame);
    const int x0 = wholeCentre.x - 40, y0 = wholeCentre.y - 40, x1 = wholeCentre.x + 40, y1 = wholeCentre.y + 40;
    const int changedInRow = ChangedIn(a, w, x0, y0, x1, y1, &looked);
    EXPECT_GT(changedInRow * 8, looked) << "the row shows the artefact whole at " << wholeCentre.x << "," << wholeCentre.y;
    // The level-complete caption stands over the scene.
    const int changedForCaption = ChangedIn(w, c, 250, 250, 750, 350, &looked);
    EXPECT_GT(changedForCaption * 10, looked);
    // The statistics over the scene: every line's caption and figure on its row, and Ok.
    ExpectStatRowsDrawn(t, panel.lines);
    ExpectStatOkDrawn(t);
}

TEST(HiddenObjectLevel, ANewPlayersFirstVisitWalksTheTutorialWindows) {
    GameDriver game(BuiltGameFolder());
    StartLevelAt(game, 5, "Newcomer", false);
    ISpyFieldControl* field = nullptr;
    std::vector<int> trainStates;
    std::vector<std::string> windows;
    int okWait = 0;
    bool trained = false;
    Point press(-1, -1);
    int phase = 0;
    for (int frame = 6; frame < 2400; ++frame) {
        game.At(frame, [&] {
            if (!field) field = Field();
            if (!field) return;
            const int train = field->GetTrainState();
            trained = gameInfo.IsTrainedISpy();
            if (trainStates.empty() || trainStates.back() != train) trainStates.push_back(train);
            const std::string top = TopLayerName();
            if (windows.empty() || windows.back() != top) windows.push_back(top);
            // The Hello and the artefacts' windows are answered with Enter once they have stood a while.
            if (top == "Train-ISpy-Hello" || top == "Train-ISpy-Show-Artefacts") {
                if (++okWait == 90) {
                    game.TapKey("Return");
                    okWait = 0;
                }
                return;
            }
            okWait = 0;
            // Asked to find the first piece: it is pressed through the open tip.
            if (train == ISpyFieldControl::TrainState::TRAIN_FIND_PIECE && top == "Train-ISpy-Find1") {
                const ISpyItem* piece = NextPiece(*field);
                if (!piece) return;
                if (phase == 0) {
                    const Point p = OpaquePoint(*piece);
                    press = Point(p.x, 600 - p.y);
                    game.MoveMouse(press.x, press.y);
                    phase = 1;
                } else if (phase == 1) {
                    game.Press(press.x, press.y);
                    phase = 2;
                } else if (phase == 2) {
                    game.Release(press.x, press.y);
                    phase = 3;
                }
            }
        });
    }
    game.Run(2400);
    ASSERT_NE(field, nullptr);
    using T = ISpyFieldControl::TrainState;
    const std::vector<int> expected = {T::TRAIN_NO_MESSAGES_SHOWN, T::TRAIN_HELLO,      T::TRAIN_SHOW_ARTEFACTS,
                                       T::TRAIN_ALL_MESSAGES_SHOWN, T::TRAIN_FIND_PIECE, T::TRAIN_ALL_MESSAGES_SHOWN};
    EXPECT_EQ(trainStates, expected);
    for (const char* layer : {"Train-ISpy-Hello", "Train-ISpy-Show-Artefacts", "Train-ISpy-Find1"})
        EXPECT_NE(std::find(windows.begin(), windows.end(), layer), windows.end()) << layer;
    EXPECT_EQ(windows.back(), "ISpyFieldControl") << "every tip closed";
    EXPECT_TRUE(trained) << "the tutorial is done for this player";
    EXPECT_EQ(FieldReports(game.LogText()), 0) << game.LogText();
}

TEST(HiddenObjectLevel, AReleasedLevelIgnoresTheMouseAndDrawsNothing) {
    GameDriver game(BuiltGameFolder());
    StartLevelAt(game, 5, "Leaver", true);
    ISpyFieldControl* field = nullptr;
    int releasedAt = -1;
    int hitsBefore = -1, hitsAfter = -1, missedBefore = -1, missedAfter = -1, stateAfter = -1;
    for (int frame = 6; frame < 400; ++frame) {
        game.At(frame, [&, frame] {
            if (!field) field = Field();
            if (!field || releasedAt >= 0) return;
            if (field->GetGameState() == ISpyFieldControl::STATE_PLAY && TopLayerName() == "ISpyFieldControl") {
                field->AcceptMessage(Message("ReleaseResources"));
                releasedAt = frame;
                hitsBefore = gameInfo.GetISpyStat()->GetHits();
                missedBefore = gameInfo.GetISpyStat()->GetMissed();
                game.CaptureAt(frame + 12);
            }
        });
    }
    // Over the scene: moves, presses and releases on where the pieces were and on empty scenery.
    for (int frame = 6; frame < 400; ++frame) {
        game.At(frame, [&, frame] {
            if (releasedAt < 0 || frame < releasedAt + 1 || frame > releasedAt + 10) return;
            const int x = 250 + 50 * (frame - releasedAt), y = 300;
            game.MoveMouse(x, y);
            game.Press(x, y);
            game.Release(x, y);
            if (frame == releasedAt + 10) {
                hitsAfter = gameInfo.GetISpyStat()->GetHits();
                missedAfter = gameInfo.GetISpyStat()->GetMissed();
                stateAfter = field->GetGameState();
            }
        });
    }
    game.Run(400);
    ASSERT_GE(releasedAt, 0);
    EXPECT_EQ(stateAfter, ISpyFieldControl::STATE_DIE);
    EXPECT_EQ(hitsAfter, hitsBefore);
    EXPECT_EQ(missedAfter, missedBefore);
    const std::string log = game.LogText();
    for (const char* what : {"mouse move", "mouse press", "mouse release"})
        EXPECT_EQ(CountIn(log, std::string(what) + " on a released hidden-object level"), 1) << what;
    // The released level draws nothing of its scene: its layer shows only what lies under the field.
    const platform::gpu::FrameImage* frame = game.Captured(releasedAt + 12);
    ASSERT_NE(frame, nullptr);
    platform::gpu::WritePng(*frame, OutputDir() + "/ispy-released.png");
    EXPECT_LT(ColoursIn(*frame, 210, 10, 700, 590), 4) << "no scene drawn";
}

}  // namespace

namespace {

// The gallery's two entries into the first stage's scene: a new player meets the tutorial's first window, a
// trained one plays at once; both lead back to the gallery with the player who was active before.
struct GalleryEntry {
    const char* name;
    int x, y;
    bool trained;
};

// Each run of the game in a process of its own: the artefact catalogue is read once a process.
void RunGalleryEntry(const GalleryEntry& entry) {
    {
        SCOPED_TRACE(entry.name);
        GameDriver game(BuiltGameFolder());
        game.SetDevOption();
        game.OpenGalleryAt(5);  // the developer key: the gallery
        game.CaptureAt(90);
        game.ClickAt(100, entry.x, entry.y);
        // After the cross-fade and the level's opening caption.
        game.CaptureAt(420);
        std::string top, player;
        int trainState = -1, gameState = -1;
        bool trained = !entry.trained;
        game.At(420, [&] {
            top = TopLayerName();
            player = gameInfo.getName();
            trained = gameInfo.IsTrainedISpy();
            if (ISpyFieldControl* field = Field()) {
                trainState = field->GetTrainState();
                gameState = field->GetGameState();
            }
        });
        // The menu button leads back to the gallery.
        game.ClickAt(440, 95, 600 - 38);
        std::string back, playerBack;
        game.At(560, [&] {
            back = TopLayerName();
            playerBack = gameInfo.getName();
        });
        game.Run(570);

        ASSERT_NE(game.Captured(90), nullptr);
        platform::gpu::WritePng(*game.Captured(90), OutputDir() + "/ispy-gallery.png");
        ASSERT_NE(game.Captured(420), nullptr);
        platform::gpu::WritePng(*game.Captured(420), OutputDir() + std::string("/ispy-gallery-") + entry.name + ".png");
        EXPECT_EQ(trained, entry.trained);
        EXPECT_NE(player.find("Scene"), std::string::npos) << player;
        if (entry.trained) {
            EXPECT_EQ(top, "ISpyFieldControl");
            EXPECT_EQ(gameState, ISpyFieldControl::STATE_PLAY);
            EXPECT_EQ(trainState, ISpyFieldControl::TrainState::TRAIN_ALL_MESSAGES_SHOWN);
        } else {
            EXPECT_EQ(top, "Train-ISpy-Hello");
            EXPECT_EQ(trainState, ISpyFieldControl::TrainState::TRAIN_HELLO);
        }
        // The scene is painted and the panel stands at its left.
        EXPECT_GT(ColoursIn(*game.Captured(420), 210, 310, 790, 590), 200);
        EXPECT_EQ(back, "Gallery");
        EXPECT_EQ(FieldReports(game.LogText()), 0) << game.LogText();
        EXPECT_EQ(playerBack, "") << "the game had no player before";
    }
}

TEST(HiddenObjectLevel, TheGalleryStartsTheFirstSceneForANewPlayerWithTheTutorial) {
    RunGalleryEntry({"new", 130, 47, false});
}

TEST(HiddenObjectLevel, TheGalleryStartsTheFirstSceneForATrainedPlayerInPlay) {
    RunGalleryEntry({"trained", 660, 47, true});
}

}  // namespace
