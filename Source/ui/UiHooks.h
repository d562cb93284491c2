#pragma once

#include <string>

// What the controls need from the floors above them, installed by those floors at start.
namespace Ui {

// The shared tuning values of the game's constants file ("Common" section), read by the level constants;
// until they install their reader every value is the caller's fallback.
using CommonConstantReader = float (*)(const std::string& name, float fallback);
void SetCommonConstantReader(CommonConstantReader reader);
float CommonConstant(const std::string& name, float fallback);
bool CommonConstantReaderInstalled();

// Whether the game stands paused (its window inactive outside the splash pictures): the screen then
// veils itself. The application installs the question; without it the game never stands paused.
using PausedQuery = bool (*)();
void SetPausedQuery(PausedQuery query);
bool GamePaused();
bool PausedQueryInstalled();

// Whether the effects floor has given the widgets' Lua objects their "AddEffect" (ui/UiLua.h).
bool EffectBinderInstalled();

}  // namespace Ui
