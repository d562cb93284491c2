// Makes the game folder's sounds: soundmaker <output folder> <file name>...
// With --all <output folder> <list file> it makes every sound it knows and lists them in the list file;
// --list prints their names.
// Names ending in ".wav" are the interface's sounds, names ending in ".ogg" music and ambience.
#include <cstdio>
#include <string>
#include <vector>

#include "OggFile.h"
#include "OutputList.h"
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

// Every sound this program makes: the interface's sounds, then the music and ambience.
std::vector<std::string> AllNames() {
    std::vector<std::string> names = SoundNames();
    const std::vector<std::string> tracks = TrackNames();
    names.insert(names.end(), tracks.begin(), tracks.end());
    return names;
}

bool MakeAll(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        switch (Make(folder, name)) {
        case 1:
            std::fprintf(stderr, "soundmaker: no sound is called %s\n", name.c_str());
            return false;
        case 2:
            std::fprintf(stderr, "soundmaker: can't write %s/%s\n", folder.c_str(), name.c_str());
            return false;
        default:
            break;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const std::string& name : AllNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--all") {
        const std::vector<std::string> names = AllNames();
        if (!MakeAll(argv[2], names)) return 1;
        if (WriteOutputList(argv[3], names)) return 0;
        std::fprintf(stderr, "soundmaker: can't write %s\n", argv[3]);
        return 1;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundmaker <output folder> <file name>...\n"
                             "       soundmaker --all <output folder> <list of outputs>\n"
                             "       soundmaker --list\n");
        return 2;
    }
    return MakeAll(argv[1], std::vector<std::string>(argv + 2, argv + argc)) ? 0 : 1;
}
