#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "PictureFiles.h"
#include "artefacts/Artefacts.h"

// The artefact catalogue of this test program. The game has one catalogue, read once per program, so every
// test here that needs artefacts reads this one: Artefact_1_3 .. Artefact_1_6 of two pieces each (50 x 100,
// side by side, centres (25, 50)), the other ids of stage 1 without pictures, and the stage's crystal.
namespace test_catalogue {

// The pictures the catalogue names ("pics/<id>_..."), into the folder the test reads from.
inline void WritePictures(const std::string& folder) {
    ::mkdir((folder + "/pics").c_str(), 0700);
    for (int n = 3; n <= 6; ++n) {
        const std::string prefix = folder + "/pics/Artefact_1_" + std::to_string(n) + "_";
        for (const char* part : {"full", "substr", "small", "smallSubstr", "1", "2"}) {
            const bool whole = std::string(part) != "1" && std::string(part) != "2";
            picture_files::WritePng(prefix + part + ".png", picture_files::Pattern(whole ? 100 : 50, 100, true),
                                    picture_files::PngKind::Rgba);
        }
    }
}

// Reads the catalogue unless the program has read it already.
inline void Load() {
    if (artefacts.IsLoaded()) return;
    std::string text = "<Artefacts>";
    for (int n = 1; n <= 8; ++n) {
        const std::string id = "Artefact_1_" + std::to_string(n);
        if (n < 3 || n > 6) {
            text += "<Artefact idArtefact=\"" + id + "\" hasSmallElements=\"false\" isPrepareLevel=\"true\"/>";
            continue;
        }
        text += "<Artefact idArtefact=\"" + id + "\" path=\"pics/" + id +
                "_\" hasSmallElements=\"false\" isPrepareLevel=\"false\" cx=\"50\" cy=\"50\">"
                "<element x=\"0\" y=\"0\" cx=\"25\" cy=\"50\" small_cx=\"12\" small_cy=\"25\"/>"
                "<element x=\"50\" y=\"0\" cx=\"25\" cy=\"50\" small_cx=\"12\" small_cy=\"25\"/></Artefact>";
    }
    text += "<Artefact idArtefact=\"Crystal_1\" hasSmallElements=\"false\" isPrepareLevel=\"true\"/></Artefacts>";
    ASSERT_TRUE(artefacts.LoadFromText(text));
}

}  // namespace test_catalogue
