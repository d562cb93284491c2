// Encodes the game folder's clips: videomaker <output folder> <file name>...
#include <cstdio>
#include <string>
#include <vector>

#include "ClipEncoder.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: videomaker <output folder> <file name>...\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name != "intro_clip.ogv" && name != "mult_voyage.ogv") {
            std::fprintf(stderr, "videomaker: no clip is called %s\n", name.c_str());
            return 1;
        }
        ClipSpec spec = GameClipSpec();
        if (name == "mult_voyage.ogv") {
            // The voyage to Phoenicia fills the cut-scene's frame for twelve seconds; the slow sea needs no more
            // than 15 pictures a second, which keeps the build quick.
            spec.width = 576;
            spec.height = 384;
            spec.fpsNumerator = 15;
            spec.frames = 180;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        const bool voyage = name == "mult_voyage.ogv";
        auto paint = [&spec, voyage](int n, std::vector<std::uint8_t>& rgb) {
            (voyage ? PaintVoyageClip : PaintGameClip)(n, spec.frames, spec.width, spec.height, rgb);
        };
        if (!EncodeClip(spec, paint, nullptr, bytes, error)) {
            std::fprintf(stderr, "videomaker: %s: %s\n", name.c_str(), error.c_str());
            return 1;
        }
        const std::string path = folder + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file && std::fclose(file) != 0) return 1;
        if (!written) {
            std::fprintf(stderr, "videomaker: can't write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
