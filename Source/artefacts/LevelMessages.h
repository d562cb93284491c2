#pragma once

#include <string>

// The artefacts tell their level what happened by handing a message straight to the level's widget
// "GameField". A layer or widget that is not there is reported (once per layer) and the message dropped.

// To "GameField" of the layer whose name the scripts' getCurrentLayer gives.
void SendToCurrentGameField(const std::string& publisher);
// To "GameField" of the layer just under the top one, when that layer has one (no report otherwise).
void SendToGameFieldUnderTop(const std::string& publisher);
