// The ambience list "FonSound.xml" as the sound system reads it: every entry a sample and a track,
// then the first of them played, panned, faded and stepped by name as the country screens do.
// Seeds: FonSound.xml Sound.xml Music.xml SoundBonusEffects.xml
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "sound/SoundSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    Sound::SoundSystemImpl sound;
    sound.SetEnvironmentVolume(80);
    if (sound.LoadFonSoundFromText(std::string(reinterpret_cast<const char*>(data), size))) {
        std::vector<std::string> ids;
        for (const Sound::SoundSystemImpl::Track& track : sound.Tracks()) {
            if (ids.size() == 64) break;
            ids.push_back(track.id);
        }
        for (const std::string& id : ids) {
            sound.PlayEnvironmentSample(id, 0.5f);
            sound.SetSamplePan(id, -0.5f);
            sound.FadeInTrack(id, 0.2f, true);
            sound.SetTrackScaleVolume(id, 0.7f);
            sound.SetEnvironmentTrackVolume(id, 40);
        }
        for (int i = 0; i < 5; ++i) sound.Update(0.1f);
        sound.FadeOutAllTracks(0.1f);
        sound.Update(0.2f);
    }
    fuzz::EndInput();
    return 0;
}
