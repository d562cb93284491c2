#pragma once

// Makes the program's classes, functions and managers usable from the scripts, in the game Lua state.
void RegisterLuaApi();
