#pragma once

#include <string>

#include "core/Geometry.h"
#include "match3/Match3.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

// A stage's match-3 field of a running game, or null.
inline Match3* StageField(int stage = 1) {
    Layer* layer = Core::guiManager.getLayer("StageLayer_" + std::to_string(stage));
    return layer && layer->IsWidgetExists("GameField") ? dynamic_cast<Match3*>(layer->getWidget("GameField")) : nullptr;
}

// A cell's centre in window pixels.
inline Point CellPixel(const Match3& field, const Point& cell) {
    const Point& origin = field.Grid().Origin();
    return Point(origin.x + 40 * cell.x + 20, 600 - (origin.y + 40 * cell.y + 20));
}

// A new player "Tester" at the first level of the stage, without hints: "Play" opens that level.
inline void MakeTesterAtStage(int stage) {
    gameInfo.AddNewPlayer("Tester");
    gameInfo.setHintsEnabled(false);
    PlayerInfo& player = gameInfo.ActivePlayer();
    player.stage = stage;
    player.level = 1;
    player.number = 1;
}
