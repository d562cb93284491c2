#include <cmath>
#include <string>

#include <luabind/luabind.hpp>

#include "core/LuaApiParts.h"

namespace {

// Kept for the scripts that set them; the game itself never asks.
bool g_needGetScreensaver = false;
bool g_resetSplash = true;

void NeedGetScreensaver() { g_needGetScreensaver = true; }
void ResetSplash() { g_resetSplash = false; }

// The remainder of a by b with the sign of a. Without a period (b = 0) there is nothing to wrap: a stays.
float GetPeriod(float a, float b) {
    double quotient = static_cast<double>(a) / b;
    if (b == 0 || !std::isfinite(quotient)) return a;
    return static_cast<float>(a - static_cast<double>(b) * std::trunc(quotient));
}

float Lerp(float a, float b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return a + t * (b - a);
}

void CurrentTimeLogWrite(const std::string&) {}

}  // namespace

namespace LuaApi {

luabind::scope CoreValueClasses() { return luabind::scope(); }

luabind::scope ModuleFunctions() {
    using luabind::def;
    return def("NeedGetScreensaver", &NeedGetScreensaver),
           def("ResetSplash", &ResetSplash),
           def("getPeriod", &GetPeriod),
           def("lerp", &Lerp),
           def("CurrentTimeLogWrite", &CurrentTimeLogWrite);
}

luabind::scope MessageQueueClass() { return luabind::scope(); }

}  // namespace LuaApi
