#include <luabind/luabind.hpp>

#include "core/LuaApiParts.h"
#include "fx/ParticleEffect.h"
#include "fx/SoundSystem.h"
#include "platform/window/Window.h"

namespace LuaApi {

luabind::scope EffectClass() {
    return luabind::class_<ParticleEffect>("Effect")
        .def_readwrite("posX", &ParticleEffect::posX)
        .def_readwrite("posY", &ParticleEffect::posY)
        .def("Reset", &ParticleEffect::Reset);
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

void SoundGlobals(lua_State* L) { luabind::globals(L)["Sound"] = &Sound::soundSystem; }

}  // namespace LuaApi
