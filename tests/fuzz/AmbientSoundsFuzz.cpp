// A country's ambient-sound file given the input: it is read, its sounds switched on and run through a day
// in fixed steps, switched off and on again.
// Seeds: *.txt
#include <string>

#include "FuzzSupport.h"
#include "map/CountryAmbientSound.h"

namespace {

// The sound system is left out: the cycle's requests are only counted.
struct CountingOutput : AmbientSoundOutput {
    int requests = 0;
    void FadeInTrack(const std::string&, float) override { ++requests; }
    void FadeOutTrack(const std::string&, float) override { ++requests; }
    void SetTrackPan(const std::string&, float) override { ++requests; }
    void SetTrackScaleVolume(const std::string&, float) override { ++requests; }
    void SetSamplePan(const std::string&, float) override { ++requests; }
    void PlayEnvironmentSample(const std::string&, float) override { ++requests; }
    void ReloadSounds() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::WorkInScratch();
    fuzz::WriteInput(data, size, "Fuzzland.txt");
    std::vector<CountryAmbientSound> sounds = LoadAmbientSounds("Fuzzland");
    CountingOutput out;
    for (CountryAmbientSound& sound : sounds) sound.SetState(AmbientState::On, out);
    for (int step = 0; step < 96; ++step) {
        for (CountryAmbientSound& sound : sounds) sound.Update(0.25f, step / 4.0f, out);
        if (step == 48)
            for (CountryAmbientSound& sound : sounds) sound.SetState(AmbientState::Off, out);
        if (step == 60)
            for (CountryAmbientSound& sound : sounds) sound.SetState(AmbientState::On, out);
    }
    fuzz::EndInput();
    return 0;
}
