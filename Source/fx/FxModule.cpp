#include "fx/FxModule.h"

#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/MusicVolumeController.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "fx/PlaneRain.h"
#include "fx/RainView.h"
#include "fx/SoundSystem.h"
#include "render/ResourceManager.h"
#include "ui/Factories.h"
#include "ui/ScreenDebugInfo.h"
#include "ui/UiHooks.h"

namespace Fx {

namespace {

std::unique_ptr<Ui::WidgetEffects> MakeEffectsContainer() { return std::make_unique<EffectsContainer>(); }

std::vector<std::string> RunningEffectNames() { return Core::TheEffectObserver().Names(); }

void PlayControlSample(const std::string& id) { Sound::soundSystem.PlaySample(id); }

// Resource files name samples and tracks beside the pictures; the sound system keeps them.
class SoundResources : public Core::SoundResourceSink {
public:
    void AddSample(const std::string& id, const std::string& path, int mix, float volumeFactor, float freqFactor,
                   float freqFactorVariation, int pan) override {
        Sound::soundSystem.AddSample(id, path, mix, volumeFactor, freqFactor, freqFactorVariation, pan);
    }
    void AddTrack(const std::string& id, const std::string& tag, const std::string& path, bool useSoundVolume,
                  bool useMusicVolume, float scaleVolume) override {
        Sound::soundSystem.AddTrack(id, tag, path, useSoundVolume, useMusicVolume, scaleVolume);
    }
};

SoundResources g_soundResources;

}  // namespace

void RegisterTypes() {
    Ui::SetWidgetEffectsMaker(&MakeEffectsContainer);
    Ui::SetSamplePlayer(&PlayControlSample);
    Core::SetSoundResourceSink(&g_soundResources);
    ScreenDebugInfo::SetParticleEffectSource(&RunningEffectNames);
    // Tests install the floor more than once in a process; the factory takes each type once.
    if (!Core::widgetFactory.IsRegistered("PlaneRain")) Core::widgetFactory.Register<RainView>("PlaneRain");
    MusicVolumeController::InstallHooks();
}

void StartEffectObserver() { Core::StartEffectObserver(); }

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
