#include <luabind/luabind.hpp>
#include <lua.hpp>

#include <boost/ref.hpp>

#include "fx/EffectObserver.h"
#include "fx/FxModule.h"
#include "fx/MovieScript.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "fx/PlaneRain.h"
#include "fx/SoundSystem.h"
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

}  // namespace

lua_State* OpenMovieScriptState() {
    lua_State* L = luaL_newstate();
    if (!L) return nullptr;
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
    if (L) lua_close(L);
}

bool RunMovieScript(lua_State* L, const std::string& text, const std::string& name, std::string& error) {
    // Text only: precompiled chunks can break the interpreter.
    if (luaL_loadbufferx(L, text.data(), text.size(), ("@" + name).c_str(), "t") != LUA_OK ||
        lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
        error = TakeError(L);
        return false;
    }
    lua_settop(L, 0);
    return true;
}

namespace {

// A call into the script that may raise an error: false with Lua's message.
template <class Call>
bool Guarded(Call call, std::string& error) {
    try {
        call();
        return true;
    } catch (const luabind::error& e) {
        error = TakeError(e.state());
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

}  // namespace

bool CallMovieScriptInit(lua_State* L, std::string& error) {
    return Guarded([L] { luabind::call_function<void>(L, "Init"); }, error);
}

bool CallMovieObjectFunction(lua_State* L, const std::string& name, MoviePlayerLuaObject& object, float progress,
                             std::string& error) {
    return Guarded([&] { luabind::call_function<void>(L, name.c_str(), boost::ref(object), progress); }, error);
}
