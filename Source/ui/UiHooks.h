#pragma once

// What the controls need from the floors above them, installed by those floors at start.
namespace Ui {

// Whether the game stands paused (its window inactive outside the splash pictures): the screen then
// veils itself. The application installs the question; without it the game never stands paused.
using PausedQuery = bool (*)();
void SetPausedQuery(PausedQuery query);
bool GamePaused();
bool PausedQueryInstalled();

// Whether the effects floor has given the widgets' Lua objects their "AddEffect" (ui/UiLua.h).
bool EffectBinderInstalled();

}  // namespace Ui
