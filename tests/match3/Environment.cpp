#include <gtest/gtest.h>

#include <string>

#include "PictureFiles.h"
#include "TestSupport.h"
#include "artefacts/Artefacts.h"
#include "render/ResourceManager.h"

namespace {

// The field asks the controls' view of the game state (hint marks) as the running game does, and finds its
// level's artefact in the catalogue, which the program reads once: every artefact of the fixture's levels
// list has two pieces side by side, 20 by 20 each (half that as small pictures), in a picture of 40 by 20.
// Their pictures lie below the working folder as "art/<id>_..."; a test that draws them writes them there.
// The panels' own pictures (the 40-unit box round the assembling artefact, the slots) are known resources.
class Match3Environment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string catalogue = "<Artefacts>";
        for (char stage : {'a', 'b', 'c'}) {
            for (int n = 1; n <= 8; ++n) {
                const std::string id = std::string(1, stage) + std::to_string(n);
                catalogue += "<Artefact idArtefact=\"" + id + "\" path=\"art\\" + id +
                             "_\" hasSmallElements=\"true\" isPrepareLevel=\"false\" cx=\"20\" cy=\"10\">"
                             "<element x=\"0\" y=\"0\" cx=\"10\" cy=\"10\" small_cx=\"5\" small_cy=\"5\">"
                             "<Points><Point x=\"10\" y=\"10\"/></Points></element>"
                             "<element x=\"20\" y=\"0\" cx=\"10\" cy=\"10\" small_cx=\"5\" small_cy=\"5\"/></Artefact>";
            }
        }
        ASSERT_TRUE(artefacts.LoadFromText(catalogue + "</Artefacts>"));
        static testing_support::TempDir shared;
        std::string resources = "<Resources><Textures2D>";
        for (const char* id : {"BackIncomplete", "BackComplete", "Cell", "CellOff"}) {
            picture_files::WritePng(shared / (std::string(id) + ".png"), picture_files::Pattern(40, 40, true),
                                    picture_files::PngKind::Rgba);
            resources += std::string("<texture2D id=\"") + id + "\" path=\"" + id + ".png\" group=\"Match3Tests\"/>";
        }
        testing_support::WriteFile(shared / "Resources.xml", resources + "</Textures2D></Resources>");
        // The pictures are named from their own game folder, and uploaded as they are read.
        testing_support::ScopedWorkingDir cwd(shared.Path());
        Core::resourceManager.LoadResourceFile("Resources.xml");
    }
};

::testing::Environment* const environment [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new Match3Environment);

}  // namespace
