#include "JourneyScreens.h"

#include <tinyxml.h>

#include "GameDriver.h"
#include "StatisticsPanel.h"

#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/PrepareAltarEffects.h"
#include "map/Map.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

Map::Map* TheMap() {
    Layer* layer = Core::guiManager.getLayer("Map");
    return layer && layer->IsWidgetExists("Map") ? dynamic_cast<Map::Map*>(layer->getWidget("Map")) : nullptr;
}

HiddenObject::PrepareAltarEffects* AltarScreen() {
    Layer* layer = Core::guiManager.getLayer("AltarScreen");
    return layer && layer->IsWidgetExists("PrepareAltarEffects")
               ? dynamic_cast<HiddenObject::PrepareAltarEffects*>(layer->getWidget("PrepareAltarEffects"))
               : nullptr;
}

Point NextMapClick(const Map::Map& map, int& altarFor) {
    const int at = gameInfo.getCycle() * 10 + gameInfo.getStage();
    if (at != altarFor) {
        altarFor = at;
        return Point(kMapAltarX, kMapAltarY);
    }
    const Point target = map.FlagTarget();
    return Point(target.x + 18, 599 - (target.y + 26));
}

bool IsBetweenLevels(const std::string& top) {
    return top == "MyMainMenu" || top == "MultCountry" || top == "Statistics";
}

int ClickThroughScreen(GameDriver& game, int frame, const std::string& top, int since, bool& newGameClicked) {
    if (top == "MyMainMenu") {
        if (newGameClicked || since <= 30) return 0;
        newGameClicked = true;
        game.ClickAt(frame, kMenuButtonX, kNewGameY);
        return 10;
    }
    if (top == "MultCountry") {
        // The skip button: the intro jumps to its end, a story to its next scene.
        if (since <= 30) return 0;
        game.ClickAt(frame, kSkipX, kSkipY);
        return 60;
    }
    if (top == "Statistics" && since > 60) {
        game.ClickAt(frame, kStatisticsOkX, kStatisticsOkY);
        return 60;
    }
    return 0;
}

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

std::vector<std::string> ExpectedJourney(const std::string& levelsList, int lastStage, bool panelAfterScenes) {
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
            const bool panel = panelAfterScenes || std::string(slot->Attribute("type")) == "Match3";
            for (TiXmlElement* l = slot->FirstChildElement("level"); l; l = l->NextSiblingElement("level")) {
                screens.push_back(std::string("level ") + l->Attribute("id"));
                if (panel) screens.push_back("statistics");
                screens.push_back("map");
            }
        }
    }
    if (lastStage < stage) {
        // The next country's story and its altar; the run ends on the map before its first level.
        screens.insert(screens.end(), {"cut-scene", "map", "altar level", "altar screen", "map"});
    } else {
        // The seventh country won: the map of the second journey, whose altar rolls the final credits.
        screens.insert(screens.end(), {"altar level", "altar screen", "map"});
    }
    return screens;
}
