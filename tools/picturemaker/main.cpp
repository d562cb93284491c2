// Paints the game folder's pictures: picturemaker <output folder> <file name>...
// With --artefacts <game folder> it paints every artefact and writes their catalogue beside them.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "ArtefactPictures.h"
#include "platform/image/PictureWriter.h"
#include "Pictures.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picturemaker <output folder> <file name>...\n");
        return 2;
    }
    if (std::string(argv[1]) == "--artefacts") return WriteGameArtefacts(argv[2]) ? 0 : 1;
    std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        std::unique_ptr<Canvas> canvas = PaintPicture(name);
        if (!canvas) {
            std::fprintf(stderr, "picturemaker: no picture is called %s\n", name.c_str());
            return 1;
        }
        std::string path = folder + "/" + name;
        // Some pictures live in a folder of their own below the output folder.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        bool ok = jpeg ? platform::image::WriteRgbaJpeg(path, canvas->Width(), canvas->Height(), canvas->ToBytes(), 90)
                       : platform::image::WriteRgbaPng(path, canvas->Width(), canvas->Height(), canvas->ToBytes());
        if (!ok) {
            std::fprintf(stderr, "picturemaker: can't write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
