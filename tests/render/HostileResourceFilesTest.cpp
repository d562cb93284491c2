// Resource files made to break the loader: a big picture cut into one-pixel chunks, a frame
// count at the bottom of the int range, and documents that end inside a UTF-8 character.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RecordingRender.h"
#include "TestSupport.h"
#include "render/BigTexture.h"
#include "render/GfxFileInfo.h"
#include "render/ResourceManager.h"

using testing_support::FixturePath;

namespace {

class HostileResourceFiles : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        std::filesystem::create_directories(folder / "textures");
        std::filesystem::copy_file(FixturePath("hostile/big4096.png"), folder / "textures/big4096.png");
    }
    void TearDown() override {
        Core::resourceManager.Release();
        RecordingRender::TearDown();
    }

    // The files name their pictures relative to the game folder.
    void Load(const std::string& fixture) {
        testing_support::ScopedWorkingDir cwd(folder.Path());
        Core::resourceManager.LoadResourceFile(FixturePath("hostile/" + fixture));
    }

    testing_support::TempDir folder;
};

TEST_F(HostileResourceFiles, OnePixelChunksOfABigPictureAreEnlarged) {
    Load("resources-bigtexture-chunk1x1.xml");
    const BigTexture* big = Core::resourceManager.BigTextures().Find("B");
    ASSERT_NE(big, nullptr);
    EXPECT_LE(big->Chunks().size(), 1024u) << "not 16.7 million textures";
    EXPECT_EQ(big->Chunks().size(), size_t(big->Rows()) * big->Columns());
    EXPECT_EQ(big->ChunkWidth() * big->Columns(), 4096) << "the chunks still cover the picture";
    EXPECT_EQ(big->ChunkHeight() * big->Rows(), 4096);
    EXPECT_TRUE(Reported("chunks of 1 x 1 enlarged to 128 x 128")) << reports->Text();
    Core::resourceManager.UploadResource("B");
    big->Draw(Point(0, 0));
}

TEST_F(HostileResourceFiles, FrameCountAtTheBottomOfTheIntRangeIsRefused) {
    Load("resources-animation-count-intmin.xml");
    EXPECT_EQ(Core::resourceManager.Animations().Find("X"), nullptr);
    EXPECT_TRUE(Reported("Animation \"#A\" not made: no frames")) << reports->Text();
}

// A document with a declaration whose last byte starts a multi-byte character: TinyXML steps
// past the end of what it is given. The resource file and the image-size cache read it as broken.
TEST_F(HostileResourceFiles, DocumentsEndingInsideACharacterAreReadAsBroken) {
    for (const char* fixture : {"tinyxml-overread-min.xml", "tinyxml-overread-decl.xml", "tinyxml-overread-gfxinfo.xml"}) {
        SCOPED_TRACE(fixture);
        ClearLog();
        const std::string path = FixturePath(std::string("hostile/") + fixture);
        Core::resourceManager.LoadResourceFile(path);
        EXPECT_EQ(testing_support::CountMentions(reports->Entries(), path), 1) << "a file that does not parse";
        GfxFileInfo::Load(path);
        EXPECT_EQ(GfxFileInfo::Size(), 0u);
    }
}

// A truncated, empty or missing sound list is told once by its name and what is wrong with it, however often
// the sound system reloads it; no nameless "Assertion failed: false".
TEST_F(HostileResourceFiles, ABrokenResourceFileIsNamedOnceWithWhatIsWrong) {
    struct Case {
        const char* name;
        const char* fixture;  // null: no file
        const char* what;
    };
    const Case cases[] = {
        {"Sound.xml", "Sound-truncated.xml", "the file is no well-formed XML"},
        {"Music.xml", "Music-truncated.xml", "the file is no well-formed XML"},
        {"Sound.xml", "GameConstants-empty.xml", "the file is empty"},
        {"Music.xml", nullptr, "the file is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.fixture ? c.fixture : "none"));
        ClearLog();
        std::filesystem::remove(folder / c.name);
        if (c.fixture) std::filesystem::copy_file(FixturePath(std::string("hostile/") + c.fixture), folder / c.name);
        testing_support::ScopedWorkingDir cwd(folder.Path());
        for (int reload = 0; reload < 3; ++reload) Core::resourceManager.LoadResourceFile(c.name);
        const auto entries = reports->Entries();
        ASSERT_EQ(entries.size(), 1u) << reports->Text();
        EXPECT_EQ(entries[0].title, c.name);
        EXPECT_NE(entries[0].text.find(c.what), std::string::npos) << entries[0].text;
        EXPECT_EQ(reports->Total(), 0);
    }
}

}  // namespace
