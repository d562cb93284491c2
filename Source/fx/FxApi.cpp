#include <luabind/luabind.hpp>

#include "fx/FxModule.h"
#include "fx/ParticleEffect.h"
#include "fx/SoundSystem.h"
#include "ui/UiLua.h"
#include "ui/Widget.h"

namespace {

luabind::object AddWidgetEffect(lua_State* L, Widget& widget, const std::string& name) {
    ParticleEffect* effect = widget.AddEffect(name);
    return effect ? luabind::object(L, effect) : luabind::object();
}

luabind::scope EffectClass() {
    return luabind::class_<ParticleEffect>("Effect")
        .def_readwrite("posX", &ParticleEffect::posX)
        .def_readwrite("posY", &ParticleEffect::posY)
        .def("Reset", &ParticleEffect::Reset);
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
    luabind::module(L)[EffectClass(), SoundClass()];
    luabind::globals(L)["Sound"] = &Sound::soundSystem;
}

}  // namespace Fx
