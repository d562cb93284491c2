#include <luabind/luabind.hpp>
#include <lua.hpp>

#include <boost/ref.hpp>

#include <cstdlib>
#include <functional>
#include <string>

#include "fx/EffectObserver.h"
#include "fx/FxModule.h"
#include "fx/MovieScript.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "fx/PlaneRain.h"
#include "sound/SoundSystem.h"
#include "ui/UiLua.h"
#include "ui/Widget.h"

namespace {

// Scripts hold a running effect by its number: once the observer has deleted it, every call on it
// does nothing and answers 0 or false.
float GetPosX(const EffectHandle& h) {
    ParticleEffect* e = h.Get();
    return e ? e->posX : 0.0f;
}
float GetPosY(const EffectHandle& h) {
    ParticleEffect* e = h.Get();
    return e ? e->posY : 0.0f;
}
void SetPosX(EffectHandle& h, float x) {
    if (ParticleEffect* e = h.Get()) e->posX = x;
}
void SetPosY(EffectHandle& h, float y) {
    if (ParticleEffect* e = h.Get()) e->posY = y;
}
bool ResetEffect(EffectHandle& h) {
    ParticleEffect* e = h.Get();
    if (e) e->Reset();
    return e != nullptr;
}

luabind::object AddWidgetEffect(lua_State* L, Widget& widget, const std::string& name) {
    ParticleEffect* effect = widget.AddEffect(name);
    return effect ? luabind::object(L, EffectHandle{effect->Id()}) : luabind::object();
}

void InitPlaneRain() { ThePlaneRain().Init(); }
void EnablePlaneRain() { ThePlaneRain().ToggleForced(); }

luabind::scope EffectClass() {
    return luabind::class_<EffectHandle>("Effect")
        .property("posX", &GetPosX, &SetPosX)
        .property("posY", &GetPosY, &SetPosY)
        .def("Reset", &ResetEffect);
}

luabind::scope EffectFunctions() {
    using luabind::def;
    return def("EnablePlaneRain", &EnablePlaneRain), def("InitPlaneRain", &InitPlaneRain),
           def("LoadEffects", &LoadEffectFile), def("LoadParticles", &LoadParticleSystemFile);
}

// A script has no window to give: the device opens on the window the program gave last.
void InitFromScript(Sound::SoundSystemImpl& sound) { sound.Init(sound.GetWindow()); }
void InitFromScriptWithHandle(Sound::SoundSystemImpl& sound, const luabind::object&) { InitFromScript(sound); }

luabind::scope SoundClass() {
    using Sound::SoundSystemImpl;
    return luabind::class_<SoundSystemImpl>("SoundSystem")
        .def("PlaySample", &SoundSystemImpl::PlaySample)
        .def("FadeInTrack", &SoundSystemImpl::FadeInTrack)
        .def("FadeInTrackContinue", &SoundSystemImpl::FadeInTrackContinue)
        .def("FadeOutTrack", &SoundSystemImpl::FadeOutTrack)
        .def("FadeOutAllTracks", &SoundSystemImpl::FadeOutAllTracks)
        .def("DelayPlayTrack", &SoundSystemImpl::DelayPlayTrack)
        .def("SetSoundVolume", &SoundSystemImpl::SetSoundVolume)
        .def("SetMusicVolume", &SoundSystemImpl::SetMusicVolume)
        .def("SetEnvironmentVolume", &SoundSystemImpl::SetEnvironmentVolume)
        .def("SetTrackScaleVolume", &SoundSystemImpl::SetTrackScaleVolume)
        .def("Release", &SoundSystemImpl::Release)
        .def("Init", &InitFromScript)
        .def("Init", &InitFromScriptWithHandle)
        .def("Reload", &SoundSystemImpl::Reload)
        .def("ReleaseAndInit", &SoundSystemImpl::ReleaseAndInit)
        .def("SaveState", &SoundSystemImpl::SaveState)
        .def("RestoreState", &SoundSystemImpl::RestoreState);
}

}  // namespace

namespace Fx {

void RegisterLua(lua_State* L) {
    Ui::SetEffectBinder(&AddWidgetEffect);
    luabind::module(L)[EffectClass(), EffectFunctions(), SoundClass()];
    luabind::globals(L)["Sound"] = &Sound::soundSystem;
}

}  // namespace Fx

// ---- The cut-scene player's own Lua state ----

namespace {

std::string TakeError(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    std::string error = text ? text : "(an error that is no text)";
    lua_pop(L, 1);
    return error;
}

// The limits of one state, kept as its allocator's data so that the allocator and the hook find them.
struct ScriptLimits {
    enum class Overrun { None, Instructions, Memory };

    size_t used = 0;
    // Memory is refused and the hook raises only inside a protected call: outside one (pushing the arguments,
    // closing the state) a Lua error would have nowhere to land.
    bool inCall = false;
    long instructionsLeft = 0;
    // Memory was refused in this call; Lua may still find enough after a full collection.
    bool refused = false;
    Overrun overrun = Overrun::None;
};

// The hook runs every kHookStep instructions; once a limit is passed, at every instruction, so that a script
// which catches the error with pcall cannot go on.
constexpr int kHookStep = 1000;

ScriptLimits& LimitsOf(lua_State* L) {
    void* limits = nullptr;
    lua_getallocf(L, &limits);
    return *static_cast<ScriptLimits*>(limits);
}

void* LimitedAlloc(void* data, void* block, size_t oldSize, size_t newSize) {
    ScriptLimits& limits = *static_cast<ScriptLimits*>(data);
    // Without a block, oldSize tells the kind of the new object, not a size.
    const size_t old = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        limits.used -= old;
        return nullptr;
    }
    if (newSize > old && limits.inCall && limits.used - old + newSize > kMovieScriptMemory) {
        limits.refused = true;
        return nullptr;  // Lua collects, tries again and raises "not enough memory" inside the call
    }
    void* grown = std::realloc(block, newSize);
    if (grown) limits.used = limits.used - old + newSize;
    return grown;
}

// Called by Lua's interpreter in the middle of the script: luaL_error jumps out of here, so nothing in this
// frame may need a destructor.
void CountHook(lua_State* L, lua_Debug*) {
    ScriptLimits& limits = LimitsOf(L);
    if (!limits.inCall) return;
    limits.instructionsLeft -= kHookStep;
    if (limits.instructionsLeft <= 0 && limits.overrun == ScriptLimits::Overrun::None) {
        limits.overrun = ScriptLimits::Overrun::Instructions;
    }
    if (limits.overrun == ScriptLimits::Overrun::None) return;
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "the movie script ran past its limits");
}

// Under lua_pcall: the name is looked up there, since a metatable on the globals may run script code.
int CallGlobalByName(lua_State* L) {
    lua_getglobal(L, lua_tostring(L, 1));
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, 0);
    return 0;
}

// Calls the function under its nargs arguments on the stack, protected and within the limits.
bool LimitedCall(lua_State* L, int nargs, std::string& error) {
    ScriptLimits& limits = LimitsOf(L);
    limits.instructionsLeft = kMovieScriptInstructions;
    limits.refused = false;
    limits.inCall = true;
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, kHookStep);
    // The collector runs only inside a call, where running out of memory lands in lua_pcall.
    lua_gc(L, LUA_GCRESTART, 0);
    const int status = lua_pcall(L, nargs, 0, 0);
    lua_gc(L, LUA_GCSTOP, 0);
    limits.inCall = false;
    if (status == LUA_OK) return true;
    if (limits.refused && limits.overrun == ScriptLimits::Overrun::None) limits.overrun = ScriptLimits::Overrun::Memory;
    error = TakeError(L);
    return false;
}

bool CallByName(lua_State* L, const char* name, const std::function<int(lua_State*)>& pushArguments,
                std::string& error) {
    if (MovieScriptOverrun(L, &error)) return false;
    const int top = lua_gettop(L);
    lua_pushcfunction(L, &CallGlobalByName);
    lua_pushstring(L, name);
    int nargs = 1;
    try {
        if (pushArguments) nargs += pushArguments(L);
    } catch (const std::exception& e) {
        error = e.what();
        lua_settop(L, top);
        return false;
    }
    const bool ok = LimitedCall(L, nargs, error);
    lua_settop(L, top);
    return ok;
}

}  // namespace

lua_State* OpenMovieScriptState() {
    ScriptLimits* limits = new ScriptLimits;
    lua_State* L = lua_newstate(&LimitedAlloc, limits);
    if (!L) {
        delete limits;
        return nullptr;
    }
    lua_gc(L, LUA_GCSTOP, 0);
    const luaL_Reg libraries[] = {{"_G", luaopen_base},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_MATHLIBNAME, luaopen_math}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    // A movie's script moves its objects; reading files or loading code is no business of it.
    for (const char* name : {"dofile", "loadfile", "load", "loadstring"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    // Lua runs finalizers with the hooks off: one that never ends could not be cut off, so a script may set
    // none, on its tables or on the binding library's objects.
    luaL_dostring(L, R"(
        local setmetatable, getmetatable, rawget, type, error = setmetatable, getmetatable, rawget, type, error
        _G.setmetatable = function(t, mt)
            if type(mt) == "table" and rawget(mt, "__gc") ~= nil then
                error("a movie script may not set finalizers", 2)
            end
            return setmetatable(t, mt)
        end
        _G.getmetatable = function(v)
            if type(v) ~= "table" then return nil end
            return getmetatable(v)
        end
    )");
    luabind::open(L);
    luabind::module(L)[luabind::class_<MoviePlayerLuaObject>("Object")
                           .def_readwrite("x", &MoviePlayerLuaObject::x)
                           .def_readwrite("y", &MoviePlayerLuaObject::y)
                           .def_readwrite("xZoom", &MoviePlayerLuaObject::xZoom)
                           .def_readwrite("yZoom", &MoviePlayerLuaObject::yZoom)
                           .def_readwrite("angle", &MoviePlayerLuaObject::angle)
                           .def_readonly("id", &MoviePlayerLuaObject::id)];
    return L;
}

void CloseMovieScriptState(lua_State* L) {
    if (!L) return;
    ScriptLimits* limits = &LimitsOf(L);
    lua_close(L);
    delete limits;
}

bool MovieScriptOverrun(lua_State* L, std::string* why) {
    if (!L) return false;
    switch (LimitsOf(L).overrun) {
        case ScriptLimits::Overrun::None: return false;
        case ScriptLimits::Overrun::Instructions:
            if (why) *why = "ran past " + std::to_string(kMovieScriptInstructions) + " instructions in one call";
            return true;
        case ScriptLimits::Overrun::Memory:
            if (why) *why = "asked for more than " + std::to_string(kMovieScriptMemory >> 20) + " MB";
            return true;
    }
    return false;
}

bool RunMovieScript(lua_State* L, const std::string& text, const std::string& name, std::string& error) {
    if (MovieScriptOverrun(L, &error)) return false;
    // Text only: precompiled chunks can break the interpreter.
    if (luaL_loadbufferx(L, text.data(), text.size(), ("@" + name).c_str(), "t") != LUA_OK) {
        error = TakeError(L);
        return false;
    }
    const bool ok = LimitedCall(L, 0, error);
    lua_settop(L, 0);
    return ok;
}

bool CallMovieScriptInit(lua_State* L, std::string& error) { return CallByName(L, "Init", nullptr, error); }

bool CallMovieObjectFunction(lua_State* L, const std::string& name, MoviePlayerLuaObject& object, float progress,
                             std::string& error) {
    return CallByName(
        L, name.c_str(),
        [&object, progress](lua_State* state) {
            luabind::object(state, boost::ref(object)).push(state);
            lua_pushnumber(state, progress);
            return 2;
        },
        error);
}
