#pragma once

#include <string>

class Layer;
class VariableSet;

// What the layer transitions and sliders share in reading their settings and
// calling their scripts.

// Calls the global Lua function that a transition's settings name for one of
// its moments (crossing, end), with no arguments. An empty name calls nothing.
// A failing call is logged under "LUA Error calling [name]" with Lua's message
// and the transition goes on; the result says whether the call succeeded.
bool CallTransitionHandler(const std::string& name);

// The text under key, or fallback when the settings lack it.
std::string OptionalString(const VariableSet& settings, const std::string& key, const std::string& fallback = "");

// The loaded layer named under key; null when the key is absent or the layer
// is not loaded (the GUI manager reports the latter).
Layer* OptionalLayer(const VariableSet& settings, const std::string& key);
// The same for a layer that must be named: an absent key is reported too.
Layer* RequiredLayer(const VariableSet& settings, const std::string& key);
