// Makes the game folder's sounds: soundmaker <output folder> <file name>...
#include <cstdio>
#include <string>

#include "Sounds.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundmaker <output folder> <file name>...\n");
        return 2;
    }
    std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        Wave wave = MakeSound(name);
        if (wave.empty()) {
            std::fprintf(stderr, "soundmaker: no sound is called %s\n", name.c_str());
            return 1;
        }
        std::string path = folder + "/" + name;
        if (!WriteWav(path, wave, kSampleRate)) {
            std::fprintf(stderr, "soundmaker: can't write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
