// Resource files made to break the loader: a big picture cut into one-pixel chunks, a frame
// count at the bottom of the int range, and documents that end inside a UTF-8 character.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PictureFiles.h"
#include "RecordingRender.h"
#include "TestSupport.h"
#include "render/BigTexture.h"
#include "render/FontFile.h"
#include "render/FrameAnimation.h"
#include "render/GfxFileInfo.h"
#include "render/ResourceManager.h"
#include "render/TextureSequence.h"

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

// Pictures, sheets, frames and fonts that a resource file leads out of the game folder: each is refused unread,
// told once with the id that named it, and its resource is missing. Outside lie real files that would load.
class ResourcesOutsideTheGameFolder : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        namespace fs = std::filesystem;
        for (const char* sub : {"game/textures", "game/frames", "game/font"}) fs::create_directories(folder / sub);
        const auto picture = picture_files::Pattern(8, 8);
        for (const char* name : {"outside.png", "outside00.png", "game/textures/inside.png", "game/frames/f00.png",
                                 "game/font/inside.png", "game/font/link.png"})
            picture_files::WritePng(folder / name, picture, picture_files::PngKind::Rgba);
        const std::string metrics = "ascent = 10\ndescent = 2\nheight = 12\nxOffset = 1\nyOffset = 0\nnumChars = 0\n";
        for (const char* name : {"outside.txt", "game/font/inside.txt"}) testing_support::WriteFile(folder / name, metrics);
        fs::create_symlink("../../outside.png", folder / "game/textures/link.png");
        fs::create_symlink("../../outside.png", folder / "game/frames/f01.png");
        fs::create_symlink("../../outside.txt", folder / "game/font/link.txt");
    }
    void TearDown() override {
        Core::resourceManager.Release();
        RecordingRender::TearDown();
    }

    bool HasFont(const std::string& name) const {
        for (const FontFile* file : Core::resourceManager.FontFiles())
            if (file->name == name) return true;
        return false;
    }

    testing_support::TempDir folder;
};

TEST_F(ResourcesOutsideTheGameFolder, AreRefusedToldOnceAndMissing) {
    const std::string file = FixturePath("hostile/resources-outside-game-folder.xml");
    {
        testing_support::ScopedWorkingDir cwd(folder / "game");
        // Read twice: a second read tells nothing new.
        Core::resourceManager.LoadResourceFile(file);
        Core::resourceManager.LoadResourceFile(file);
    }
    const Core::ResourceManagerImpl& resources = Core::resourceManager;
    struct Case {
        const char* id;
        bool (*present)(const Core::ResourceManagerImpl&, const std::string&);
    };
    const auto texture = [](const Core::ResourceManagerImpl& r, const std::string& id) {
        return r.Textures().Find(id) != nullptr;
    };
    const auto texture2D = [](const Core::ResourceManagerImpl& r, const std::string& id) {
        return r.Textures2D().Find(id) != nullptr;
    };
    const auto big = [](const Core::ResourceManagerImpl& r, const std::string& id) {
        return r.BigTextures().Find(id) != nullptr;
    };
    const auto sheet = [](const Core::ResourceManagerImpl& r, const std::string& id) {
        return r.Animations().Find(id) != nullptr;
    };
    const auto frames = [](const Core::ResourceManagerImpl& r, const std::string& id) {
        return r.FrameAnimations().Find(id) != nullptr;
    };
    const Case refused[] = {
        {"TextureUp", texture},     {"TextureDevice", texture},     {"TextureLink", texture},
        {"Texture2DUp", texture2D}, {"Texture2DDevice", texture2D}, {"Texture2DLink", texture2D},
        {"BigUp", big},             {"BigDevice", big},             {"BigLink", big},
        {"SheetUp", sheet},         {"SheetDevice", sheet},         {"SheetLink", sheet},
        {"FramesUp", frames},       {"FramesLink", frames},
    };
    const auto entries = reports->Entries();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(c.present(resources, c.id));
        int told = 0;
        for (const auto& entry : entries) {
            if (!entry.Mentions("\"" + std::string(c.id) + "\"") || !entry.Mentions("outside the game folder")) continue;
            ++told;
            EXPECT_EQ(entry.title, file) << "the resource file is named";
        }
        EXPECT_EQ(told, 1) << reports->Text();
    }
    const Case kept[] = {{"TextureInside", texture}, {"Texture2DInside", texture2D}, {"BigInside", big},
                         {"SheetInside", sheet},     {"FramesInside", frames}};
    for (const Case& c : kept) EXPECT_TRUE(c.present(resources, c.id)) << c.id;
    EXPECT_EQ(testing_support::CountMentions(entries, "Inside\""), 0) << reports->Text();

    // Fonts are named by a font name, from which their files' names are made.
    EXPECT_TRUE(HasFont("inside"));
    EXPECT_FALSE(HasFont("link"));
    EXPECT_FALSE(HasFont("..\\..\\outside"));
    for (const char* name : {"\"link\"", "\"..\\..\\outside\""})
        EXPECT_EQ(testing_support::CountMentions(entries, name), 1) << name << "\n" << reports->Text();
}

}  // namespace
