// Every XML text the game reads goes through one parser call; TinyXML must never read past what it is given.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/KeyMap.h"
#include "core/XmlDocument.h"

using testing_support::FixturePath;

namespace {

const char* const kOverreadFixtures[] = {"tinyxml-overread-min.xml", "tinyxml-overread-decl.xml",
                                         "tinyxml-overread-gfxinfo.xml"};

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
    for (const char* fixture : kOverreadFixtures) {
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

TEST(XmlDocument, TheKeyMapReadsADocumentEndingInsideACharacterAsBroken) {
    for (const char* fixture : kOverreadFixtures) {
        SCOPED_TRACE(fixture);
        KeyMap keys;
        EXPECT_FALSE(keys.Load(FixturePath(std::string("hostile/") + fixture)));
    }
}

}  // namespace
