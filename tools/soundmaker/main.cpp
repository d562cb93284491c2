// Makes the game folder's sounds: soundmaker <output folder> <file name>...
// Names ending in ".wav" are the interface's sounds, names ending in ".ogg" music and ambience.
#include <cstdio>
#include <string>

#include "OggFile.h"
#include "Sounds.h"
#include "Tracks.h"
#include "WavFile.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// 0 done, 1 unknown name, 2 not written.
int Make(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    if (EndsWith(name, ".ogg")) {
        StereoWave track = MakeTrack(name);
        if (track.Frames() == 0) return 1;
        return WriteOgg(path, track.Interleaved(), 2, kSampleRate) ? 0 : 2;
    }
    Wave wave = MakeSound(name);
    if (wave.empty()) return 1;
    return WriteWav(path, wave, kSampleRate) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundmaker <output folder> <file name>...\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        switch (Make(folder, name)) {
        case 1:
            std::fprintf(stderr, "soundmaker: no sound is called %s\n", name.c_str());
            return 1;
        case 2:
            std::fprintf(stderr, "soundmaker: can't write %s/%s\n", folder.c_str(), name.c_str());
            return 1;
        default:
            break;
        }
    }
    return 0;
}
