// Resource files made to break the loader: a big picture cut into one-pixel chunks, a frame
// count at the bottom of the int range, and documents that end inside a UTF-8 character.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../render/RecordingRender.h"
#include "TestSupport.h"
#include "core/KeyMap.h"
#include "core/ResourceManager.h"
#include "core/XmlDocument.h"
#include "render/BigTexture.h"
#include "render/GfxFileInfo.h"
#include "ui/GUIManager.h"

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
// past the end of what it is given. Each game loader reads such files; none may read past its buffer.
TEST_F(HostileResourceFiles, DocumentsEndingInsideACharacterAreReadWithinTheirBuffer) {
    for (const char* fixture : {"tinyxml-overread-min.xml", "tinyxml-overread-decl.xml", "tinyxml-overread-gfxinfo.xml"}) {
        SCOPED_TRACE(fixture);
        const std::string path = FixturePath(std::string("hostile/") + fixture);
        Xml::TiXmlDocument doc;
        ParseXmlDocument(testing_support::ReadFile(path), doc);
        EXPECT_TRUE(doc.Error()) << "the document is not well-formed";
        Core::resourceManager.LoadResourceFile(path);
        Core::GUIManager gui;
        gui.LoadLayers(path);
        gui.LoadText(path);
        KeyMap keys;
        keys.Load(path);
        GfxFileInfo::Load(path);
        EXPECT_EQ(GfxFileInfo::Size(), 0u);
    }
}

// Bytes placed so that the last one lies right before a page that cannot be read: a read
// past them faults at once, even inside a library the sanitizer does not see.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<char>& bytes) {
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        _size = (bytes.size() / page + 2) * page;
        _base = static_cast<char*>(::mmap(nullptr, _size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (_base == MAP_FAILED) throw std::runtime_error("mmap failed");
        char* guard = _base + _size - page;
        ::mprotect(guard, page, PROT_NONE);
        _data = guard - bytes.size();
        std::memcpy(_data, bytes.data(), bytes.size());
    }
    ~GuardedBytes() { ::munmap(_base, _size); }
    const char* Data() const { return _data; }

private:
    char* _base = nullptr;
    char* _data = nullptr;
    size_t _size = 0;
};

TEST(XmlDocument, TheBufferTinyXmlIsGivenOutlastsItsReads) {
    for (const char* fixture : {"tinyxml-overread-min.xml", "tinyxml-overread-decl.xml", "tinyxml-overread-gfxinfo.xml"}) {
        SCOPED_TRACE(fixture);
        const std::string text = testing_support::ReadFile(FixturePath(std::string("hostile/") + fixture));
        GuardedBytes padded(PaddedXmlText(text));
        Xml::TiXmlDocument doc;
        doc.Parse(padded.Data());
        EXPECT_TRUE(doc.Error());
        // The same text with nothing but its terminator is read past: the fault the padding prevents.
        std::vector<char> terminated(text.begin(), text.end());
        terminated.push_back('\0');
        EXPECT_DEATH(
            {
                GuardedBytes bare(terminated);
                Xml::TiXmlDocument unpadded;
                unpadded.Parse(bare.Data());
            },
            "");
    }
}

TEST(XmlDocument, ParsesWhatIsGivenUpToItsOwnEnd) {
    // A string that owns exactly its bytes and its terminator: any read past them is caught.
    const std::string text = "<?xml version=\"1.0\"?><root a=\"1\"><b>x\xc3\xa9</b></root>";
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(ParseXmlDocument(text, doc));
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_STREQ(doc.RootElement()->Attribute("a"), "1");
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("b")->GetText(), "x\xc3\xa9");

    Xml::TiXmlDocument broken;
    EXPECT_FALSE(ParseXmlDocument("<?xml version=\"1.0\"?><t>\xde", broken));
    Xml::TiXmlDocument missing;
    EXPECT_FALSE(LoadXmlDocument("no/such/file.xml", missing));
}

}  // namespace
