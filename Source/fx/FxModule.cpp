/*
 * Connects the effects to the widgets and the debug screen through registered functions, passes
 * the rain's level on to the sound system, and takes the shared effect data down at the end of the
 * run.
 */
#include "fx/FxModule.h"

#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/MusicVolumeController.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "fx/PlaneRain.h"
#include "fx/RainView.h"
#include "sound/SoundSystem.h"
#include "render/ResourceManager.h"
#include "ui/Factories.h"
#include "ui/ScreenDebugInfo.h"
#include "ui/UiHooks.h"

namespace Fx {

namespace {

std::unique_ptr<Ui::WidgetEffects> MakeEffectsContainer() { return std::make_unique<EffectsContainer>(); }

std::vector<std::string> RunningEffectNames() { return Core::TheEffectObserver().Names(); }

}  // namespace

void RegisterTypes() {
    Ui::SetWidgetEffectsMaker(&MakeEffectsContainer);
    ScreenDebugInfo::SetParticleEffectSource(&RunningEffectNames);
    // Tests install the floor more than once in a process; the factory takes each type once.
    if (!Core::widgetFactory.IsRegistered("PlaneRain")) Core::widgetFactory.Register<Fx::RainView>("PlaneRain");
    MusicVolumeController::InstallHooks();
}

void StartEffectObserver() { Core::StartEffectObserver(); }

void UpdateRainTrack(float dt) {
    const float level = ThePlaneRain().LowerAudibleLevel(dt);
    const float volume = static_cast<float>(Sound::soundSystem.GetEnvironmentVolume()) * level;
    // The product is cut to a whole number: an environment volume of 50 at level 0.25 gives 12.5
    // and sets 12.
    Sound::soundSystem.SetEnvironmentTrackVolume("Rain", static_cast<int>(volume));
}

void Shutdown() {
    ThePlaneRain().Release();
    // Running effects are built from the definitions, so they are cleared before those are
    // released.
    Core::TheEffectObserver().Clear();
    ReleaseEffectDefinitions();
    ReleaseParticleSystems();
}

}  // namespace Fx
