#include <luabind/luabind.hpp>

#include "fx/EffectObserver.h"
#include "fx/FxModule.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "fx/PlaneRain.h"
#include "fx/SoundSystem.h"
#include "platform/window/Window.h"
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
        .def("Init", &SoundSystemImpl::Init)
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
