#include "fx/FxModule.h"

#include "core/FactoryTypes.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/EffectsDemo.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "fx/PlaneRain.h"
#include "fx/SoundSystem.h"
#include "ui/ScreenDebugInfo.h"

namespace Fx {

namespace {
std::unique_ptr<Ui::WidgetEffects> MakeEffectsContainer() { return std::make_unique<EffectsContainer>(); }
std::vector<std::string> RunningEffectNames() { return Core::TheEffectObserver().Names(); }
}  // namespace

void RegisterTypes() {
    Ui::SetWidgetEffectsMaker(&MakeEffectsContainer);
    ScreenDebugInfo::SetParticleEffectSource(&RunningEffectNames);
    if (!Core::widgetFactory.IsRegistered("EffectsDemo")) Core::widgetFactory.Register<EffectsDemo>("EffectsDemo");
}

void UpdateRainTrack(float dt) {
    const float level = ThePlaneRain().LowerAudibleLevel(dt);
    const float volume = static_cast<float>(Sound::soundSystem.GetEnvironmentVolume()) * level;
    Sound::soundSystem.SetEnvironmentTrackVolume("Rain", static_cast<int>(volume));
}

void Shutdown() {
    ThePlaneRain().Release();
    Core::TheEffectObserver().Clear();
    ReleaseEffectDefinitions();
    ReleaseParticleSystems();
}

}  // namespace Fx
