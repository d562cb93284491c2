#pragma once

// What whole-journey runs share: the screens of the journey by the top layer, the order the levels list gives
// them, and the map's and the altar screen's widgets and buttons they press.

#include <string>
#include <vector>

#include "core/Geometry.h"

namespace Map { class Map; }
namespace HiddenObject { class PrepareAltarEffects; }

// The altar screen's map button and the map's altar button, window pixels from the top-left.
constexpr int kMapAltarX = 432, kMapAltarY = 568;
constexpr int kAltarMapX = 288, kAltarMapY = 577;
// The cut-scenes' skip button in the lower right corner; during a story a click anywhere skips.
constexpr int kSkipX = 750, kSkipY = 551;

// The map's widget and the altar screen's, or null.
Map::Map* TheMap();
HiddenObject::PrepareAltarEffects* AltarScreen();

// Where to click on the map at rest, window pixels: a country newly reached has its altar visited first (altarFor:
// the country, cycle * 10 + stage, whose altar was visited last; updated), then the flag starts the level it stands on.
Point NextMapClick(const Map::Map& map, int& altarFor);

class GameDriver;
// The screens a journey's run clicks through between the levels: the menu, the cut-scenes, the statistics.
bool IsBetweenLevels(const std::string& top);
// The hand on them: "New Game" on the menu once (newGameClicked), the cut-scenes' skip button, the statistics
// panel's Ok (the first click hurries the count, the next one is Ok), each once the screen has stood `since`
// frames. Returns the frames to wait after the click, 0 when it is not yet time.
int ClickThroughScreen(GameDriver& game, int frame, const std::string& top, int since, bool& newGameClicked);

// What the player sees, by the top layer: the screens of the journey get a name of their own, a level its
// file's name; the windows over them (tutorials, the new journey's word) are not screens and give none.
std::string ScreenOf(const std::string& top);

// The journey as the levels list and the stories make it: each country's levels in the list's order, each
// followed by its statistics (after a scene level only when panelAfterScenes) and the map; a new country's story
// and its altar before its first level. Up to lastStage's countries, then the next country's story and altar; with
// all seven, the second journey's map, its altar with the final credits, and the map again.
std::vector<std::string> ExpectedJourney(const std::string& levelsList, int lastStage, bool panelAfterScenes);

// What a run saw: the screens in order, each with the frame it came on, and the windows over them.
struct JourneySeen {
    std::vector<std::string> screens;
    std::vector<int> frames;
    std::vector<std::string> windows;

    void Top(const std::string& top, int frame) {
        const std::string screen = ScreenOf(top);
        if (screen.empty()) {
            if (windows.empty() || windows.back() != top) windows.push_back(top);
        } else if (screens.empty() || screens.back() != screen) {
            screens.push_back(screen);
            frames.push_back(frame);
        }
    }
    // Did the statistics panel come after the first hidden-object level?
    bool PanelAfterScenes() const {
        for (size_t i = 0; i + 1 < screens.size(); ++i)
            if (screens[i].rfind("level ISpy_", 0) == 0) return screens[i + 1] == "statistics";
        return false;
    }
    std::string Text() const {
        std::string text;
        for (size_t i = 0; i < screens.size(); ++i) text += std::to_string(frames[i]) + " " + screens[i] + "\n";
        text += "windows:";
        for (const std::string& w : windows) text += " " + w;
        return text;
    }
};
