#include "fx/FxModule.h"

#include "fx/EffectsContainer.h"
#include "fx/MovieDemo.h"
#include "fx/MovieTestWidget.h"
#include "fx/MusicVolumeController.h"
#include "fx/SoundSystem.h"
#include "render/ResourceManager.h"
#include "ui/Factories.h"
#include "ui/UiHooks.h"

namespace Fx {

namespace {

std::unique_ptr<Ui::WidgetEffects> MakeEffectsContainer() { return std::make_unique<EffectsContainer>(); }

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
    Core::widgetFactory.Register<Test>("Test");
    Core::widgetFactory.Register<MovieDemo>("MovieDemo");
    MusicVolumeController::InstallHooks();
}

}  // namespace Fx
