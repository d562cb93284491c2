// Paints the game folder's pictures: picturemaker <output folder> <file name>...
// With --all <output folder> <list file> it paints every picture it knows and lists them in the list file;
// --list prints their names; --map-layout prints the map's section of "MenuEffect.xml" and its crystals;
// --map-preview <file> <country> <round> lays the map out as the game shows it (without its texts).
// With --artefacts <game folder> it paints every artefact and writes their catalogue beside them.
// With --scenes <game folder> [<preview folder>] it paints the hidden-object scenes and writes their level files;
// with --bonus <game folder> [<preview folder>] the bonus scenes with their level and region files; with --altar
// <game folder> [<preview folder>] the altar level's scene, its region, elements and amulet files; with --countries
// <preview folder> each later country's scene laid together by day and by night.
// With --menu <textures folder> <folder of the faces> <list file> [<preview folder>] it paints the main menu and its
// scene below "MainMenu", lettering the captions with those faces, and lists them in the list file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../OutputList.h"
#include "AltarScene.h"
#include "ArtefactPictures.h"
#include "BonusScenes.h"
#include "CountryScenes.h"
#include "MenuScene.h"
#include "platform/image/PictureWriter.h"
#include "MapLayout.h"
#include "MapPictures.h"
#include "Pictures.h"
#include "ScenePictures.h"

namespace {

// 0 done, 1 unknown name, 2 not written.
int Paint(const std::string& folder, const std::string& name) {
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
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The map's section of "MenuEffect.xml" and the crystals of its "Mult" section, from the chart's layout.
    if (argc == 2 && std::string(argv[1]) == "--map-layout") {
        maplayout::WriteSection(std::cout);
        maplayout::WriteCrystals(std::cout);
        return 0;
    }
    if (argc == 5 && std::string(argv[1]) == "--map-preview") {
        std::unique_ptr<Canvas> screen = MapPreview(std::atoi(argv[3]), std::atoi(argv[4]));
        return platform::image::WriteRgbaPng(argv[2], screen->Width(), screen->Height(), screen->ToBytes()) ? 0 : 1;
    }
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const std::string& name : GamePictureNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: picturemaker <output folder> <file name>...\n"
                             "       picturemaker --all <output folder> <list of outputs>\n"
                             "       picturemaker --list\n"
                             "       picturemaker --artefacts <game folder>\n"
                             "       picturemaker --scenes <game folder> [<preview folder>]\n"
                             "       picturemaker --bonus <game folder> [<preview folder>]\n"
                             "       picturemaker --altar <game folder> [<preview folder>]\n"
                             "       picturemaker --countries <preview folder>\n"
                             "       picturemaker --menu <textures folder> <faces folder> <list> [<preview folder>]\n");
        return 2;
    }
    if (std::string(argv[1]) == "--artefacts") return WriteGameArtefacts(argv[2]) ? 0 : 1;
    if (std::string(argv[1]) == "--scenes") return WriteHiddenObjectScenes(argv[2], 7, argc > 3 ? argv[3] : "") ? 0 : 1;
    if (std::string(argv[1]) == "--bonus") return WriteBonusScenes(argv[2], argc > 3 ? argv[3] : "") ? 0 : 1;
    if (std::string(argv[1]) == "--countries") return WriteCountryPreviews(argv[2]) ? 0 : 1;
    if (std::string(argv[1]) == "--altar") return WriteAltarScene(argv[2], argc > 3 ? argv[3] : "") ? 0 : 1;
    if (std::string(argv[1]) == "--menu") {
        if (argc < 5) {
            std::fprintf(stderr, "usage: picturemaker --menu <textures folder> <faces folder> <list> [<preview folder>]\n");
            return 2;
        }
        return WriteMenuPictures(argv[2], argv[3], argv[4], argc > 5 ? argv[5] : "") ? 0 : 1;
    }
    if (std::string(argv[1]) == "--all") {
        if (argc != 4) {
            std::fprintf(stderr, "usage: picturemaker --all <output folder> <list of outputs>\n");
            return 2;
        }
        const std::vector<std::string> names = GamePictureNames();
        for (const std::string& name : names)
            if (Paint(argv[2], name) != 0) return 1;
        if (WriteOutputList(argv[3], names)) return 0;
        std::fprintf(stderr, "picturemaker: can't write %s\n", argv[3]);
        return 1;
    }
    for (int i = 2; i < argc; ++i)
        if (Paint(argv[1], argv[i]) != 0) return 1;
    return 0;
}
