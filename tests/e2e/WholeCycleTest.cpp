// The developer's fast path through the journey: a new player from the menu's "New Game", the intro and the stories
// skipped by the skip button and clicks, every level won by the developer key "+", the statistics, the map and its
// flag, each new country's altar and the altar screen; after the seventh country, the final credits. Every screen
// must come in the order the levels list gives and the log must stay clean.
#include <gtest/gtest.h>

#include <string>
#include <tinyxml.h>
#include <vector>

#include "GameDriver.h"
#include "StatisticsPanel.h"
#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/PrepareAltarEffects.h"
#include "map/Map.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;
using HiddenObject::PrepareAltarEffects;

namespace {

// The altar screen's map button and the map's altar button, window pixels from the top-left.
const int kMapAltarX = 432, kMapAltarY = 568;
const int kAltarMapX = 288, kAltarMapY = 577;
// The cut-scenes' skip button in the lower right corner; during a story a click anywhere skips.
const int kSkipX = 750, kSkipY = 551;

Map::Map* TheMap() {
    Layer* layer = Core::guiManager.getLayer("Map");
    return layer && layer->IsWidgetExists("Map") ? dynamic_cast<Map::Map*>(layer->getWidget("Map")) : nullptr;
}

PrepareAltarEffects* AltarScreen() {
    Layer* layer = Core::guiManager.getLayer("AltarScreen");
    return layer && layer->IsWidgetExists("PrepareAltarEffects")
               ? dynamic_cast<PrepareAltarEffects*>(layer->getWidget("PrepareAltarEffects"))
               : nullptr;
}

// What the player sees, by the top layer: the screens of the journey get a name of their own, a level its
// file's name; the windows over them (tutorials, the new journey's word) are not screens and give none.
std::string ScreenOf(const std::string& top) {
    if (top == "MyMainMenu") return "menu";
    if (top == "MultCountry") return "cut-scene";
    if (top == "Statistics") return "statistics";
    if (top == "Map") return "map";
    if (top == "AltarScreen") return "altar screen";
    if (top == "PrepareAltar") return "altar level";
    // After its statistics the won bonus level's crystal flies off over the scene: the level's end, no new level.
    if (top == "ISpyBonusField") {
        Layer* layer = Core::guiManager.getLayer(top);
        auto* field = layer && layer->IsWidgetExists("GameField") ? dynamic_cast<ISpyBonusField*>(layer->getWidget("GameField")) : nullptr;
        if (field && field->GetGameState() == ISpyBonusField::STATE_STATISTICS) return std::string();
    }
    if (top.rfind("StageLayer_", 0) == 0 || top == "ISpyFieldControl" || top == "ISpyBonusField")
        return "level " + gameInfo.getLevelFileName();
    return std::string();
}

// The journey as the levels list and the stories make it: each country's levels in the list's order, each
// followed by its statistics and the map; a new country's story and its altar before its first level; the
// altar screen of the second journey at the end.
// Up to lastStage's countries; with all seven, on to the second journey's altar.
std::vector<std::string> ExpectedJourney(const std::string& levelsList, int lastStage) {
    std::vector<std::string> screens{"menu", "cut-scene"};
    TiXmlDocument doc;
    if (!doc.LoadFile(levelsList.c_str())) return {};
    int stage = 0;
    for (TiXmlElement* s = doc.RootElement()->FirstChildElement("Stage"); s; s = s->NextSiblingElement("Stage")) {
        if (++stage > lastStage) break;
        if (stage > 1) {
            // The won bonus level opened this country: its story, the map, its altar.
            screens.insert(screens.end(), {"cut-scene", "map", "altar level", "altar screen", "map"});
        }
        for (TiXmlElement* slot = s->FirstChildElement("Levels"); slot; slot = slot->NextSiblingElement("Levels")) {
            for (TiXmlElement* l = slot->FirstChildElement("level"); l; l = l->NextSiblingElement("level")) {
                screens.push_back(std::string("level ") + l->Attribute("id"));
                screens.push_back("statistics");
                screens.push_back("map");
            }
        }
    }
    if (lastStage < stage) {
        // The next country's story and its altar; the run ends on the map before its first level.
        screens.insert(screens.end(), {"cut-scene", "map", "altar level", "altar screen", "map"});
    } else {
        // The seventh country won: the second journey begins at the altar, whose screen rolls the final credits.
        screens.insert(screens.end(), {"altar level", "altar screen"});
    }
    return screens;
}

// Plays from the menu's "New Game" until the map of the country after lastStage (its altar visited), or with
// lastStage 7 until the final credits; checks the screens seen and the log.
void PlayJourney(int lastStage, int frameBudget) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();
    std::vector<std::string> screens, others;
    std::string last;
    int since = 0, wait = 0, altarFor = 11, finalFrame = -1;
    // Where the run ends: the map of the next country, or the second journey's altar screen.
    const int endAt = lastStage < 7 ? 10 + lastStage + 1 : 21;
    bool newGame = false, creditsRolling = false;

    // A new player who has turned the tutorials off.
    game.At(1, [] {
        gameInfo.AddNewPlayer("Voyager");
        gameInfo.setHintsEnabled(false);
    });
    for (int frame = 2; frame < frameBudget; ++frame) {
        game.At(frame, [&, frame] {
            const std::string top = TopLayerName();
            if (top != last) {
                last = top;
                since = 0;
                const std::string screen = ScreenOf(top);
                if (screen.empty()) {
                    if (others.empty() || others.back() != top) others.push_back(top);
                } else if (screens.empty() || screens.back() != screen) {
                    screens.push_back(screen);
                }
            }
            ++since;
            if (wait > 0) {
                --wait;
                return;
            }
            if (finalFrame >= 0) return;
            if (top == "MyMainMenu") {
                if (!newGame && since > 30) {
                    newGame = true;
                    game.ClickAt(frame, kMenuButtonX, kNewGameY);
                    wait = 10;
                }
            } else if (top == "MultCountry") {
                // The skip button: the intro jumps to its end, a story to its next scene.
                if (since > 30) {
                    game.ClickAt(frame, kSkipX, kSkipY);
                    wait = 60;
                }
            } else if (top.rfind("StageLayer_", 0) == 0 || top == "ISpyFieldControl" || top == "ISpyBonusField" ||
                       top == "PrepareAltar") {
                // The developer key: a match-3 level is won at once, a scene gives up one more find each time.
                if (since > 30) {
                    game.TypeText("+");
                    wait = 20;
                }
            } else if (top == "Statistics") {
                // A click on the panel's "Ok": the first shows the whole count at once, the next, the pointer unmoved,
                // is "Ok".
                if (since > 60) {
                    game.ClickAt(frame, kStatisticsOkX, kStatisticsOkY);
                    wait = 60;
                }
            } else if (top == "Map") {
                Map::Map* map = TheMap();
                if (!map || map->FlagMoving() || since < 60) return;
                // A country newly reached has its altar visited first; the flag then starts its first level.
                const int at = gameInfo.getCycle() * 10 + gameInfo.getStage();
                if (at == endAt && altarFor == endAt && endAt < 20) {
                    finalFrame = frame;
                    game.CloseWindow();
                    return;
                }
                if (at != altarFor) {
                    altarFor = at;
                    game.ClickAt(frame, kMapAltarX, kMapAltarY);
                } else {
                    const Point target = map->FlagTarget();
                    game.ClickAt(frame, target.x + 18, 599 - (target.y + 26));
                }
                wait = 120;
            } else if (top == "AltarScreen") {
                PrepareAltarEffects* screen = AltarScreen();
                if (!screen || screen->IsNewArtefactRunning() || since < 60) return;
                if (gameInfo.getCycle() > 1 && endAt > 20) {
                    // The end of the first journey: its credits roll on the altar screen.
                    finalFrame = frame + 300;
                    game.At(finalFrame, [&] {
                        creditsRolling = AltarScreen()->IsCreditsActive() && TopLayerName() == "AltarScreen";
                        game.CloseWindow();
                    });
                    return;
                }
                game.ClickAt(frame, kAltarMapX, kAltarMapY);
                wait = 120;
            } else if (since > 60) {
                // A window over a screen (a tutorial's word, a new journey's): read a while, closed with Enter.
                game.TapKey("Return");
                wait = 30;
            }
        });
    }
    EXPECT_EQ(game.Run(frameBudget), 0);
    std::string seen;
    for (const std::string& s : screens) seen += s + "\n";
    std::string windows;
    for (const std::string& s : others) windows += s + " ";
    EXPECT_GE(finalFrame, 0) << "the run stalled after:\n" << seen << "windows: " << windows;
    if (lastStage == 7) EXPECT_TRUE(creditsRolling) << "the second journey's altar screen rolls the final credits";
    EXPECT_EQ(screens, ExpectedJourney(BuiltGameFolder() + "/LevelsList.xml", lastStage)) << seen;
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    for (const LogEntry& entry : game.LogEntries()) EXPECT_FALSE(entry.IsError()) << entry.title << ": " << entry.text;
}

TEST(WholeCycle, TheFirstCountryFromNewGameToTheSecondCountrysMap) { PlayJourney(1, 12000); }

}  // namespace
