/*
 * Looks each key up before reading it, so that a missing setting ends in a fallback, a null layer
 * or an assertion instead of a failed read.
 */
#include "ui/TransitionSupport.h"

#include "core/Log.h"
#include "core/LuaCall.h"
#include "core/VariableSet.h"
#include "ui/GUIManager.h"

bool CallTransitionHandler(const std::string& name) {
    if (name.empty()) return true;
    std::string error;
    if (TryCallLuaFunction(name, error)) return true;
    Log::WriteError("LUA Error calling [" + name + "]", error);
    return false;
}

// The fallback stands in only for an absent key: a key that is present with an empty text gives
// the empty text.
std::string OptionalString(const VariableSet& settings, const std::string& key, const std::string& fallback) {
    return settings.findName(key) ? settings.getString(key) : fallback;
}

Layer* OptionalLayer(const VariableSet& settings, const std::string& key) {
    if (!settings.findName(key)) return nullptr;
    return Core::guiManager.getLayer(settings.getString(key));
}

Layer* RequiredLayer(const VariableSet& settings, const std::string& key) {
    if (!settings.findName(key)) {
        Assert(false);
        return nullptr;
    }
    return Core::guiManager.getLayer(settings.getString(key));
}
