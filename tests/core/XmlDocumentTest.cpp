// Every XML text the game reads goes through one parser call; TinyXML must never read past what it is given.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "ReportLog.h"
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

// How deep the elements of what TinyXML built are nested, a lone element counting one.
size_t TreeDepth(const Xml::TiXmlNode* node) {
    size_t deepest = 0;
    for (const Xml::TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
        deepest = std::max(deepest, 1 + TreeDepth(child));
    }
    return deepest;
}

std::string Nested(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "<a>";
    for (size_t i = 0; i < depth; ++i) text += "</a>";
    return text;
}

struct DepthCase {
    const char* name;
    std::string text;
    size_t depth;     // as TinyXML nests it
    bool wellFormed;  // TinyXML reads it without an error
};

// Wherever TinyXML skips text, the scan must skip just as far: each case hides elements where a scan that
// reads byte by byte would count them, or shows elements such a scan would skip.
TEST(XmlDocument, TheDepthScanNestsAsTinyXmlDoes) {
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string legacy = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const DepthCase cases[] = {
        {"lone element", "<a/>", 1, true},
        {"nested", "<a><b><c/></b></a>", 3, true},
        {"siblings and roots", "<a></a><b><c></c><c/></b>", 2, true},
        {"blanks in tags", "<a  x = '1' ><b\n/></a >", 2, true},
        {"bare attribute value", "<a x=1><b/></a>", 2, true},
        {"comment", "<a><!-- <b><c><d> --></a>", 1, true},
        {"CDATA", "<a><![CDATA[<b><c><d>]]></a>", 1, true},
        {"quoted values", "<a x='<b>' y=\"/><c>\"><d/></a>", 2, true},
        {"quoted version in the declaration", "<?xml version=\"1.0>\"?><a/>", 1, true},
        {"other declaration words keep no quotes", "<?xml foo=\"a>\"?><a><b/></a>", 0, true},
        {"doctype ends at its first >", "<!DOCTYPE x [<!ENTITY y \"<c>\">]><a/>", 0, true},
        {"unknown tags", "< a><?pi x?></x><a/>", 1, true},
        {"hex reference runs to its ;", "<a>&#x<b><c>x41;</a>", 1, true},
        {"decimal reference runs to its ;", "<a x=\"&#\"<b>#65;\"><c/></a>", 2, true},
        {"named entities", "<a x=\"&lt;&quot;\">&amp;<b/>&gt;</a>", 2, true},
        {"UTF-8 character takes a <", utf8 + "<a>\xe0<b><c/></a>", 2, true},
        {"UTF-8 character takes a quote", utf8 + "<a x=\"\xe0\"><b>\"><c/></a>", 2, true},
        {"no encoding reads UTF-8", "<?xml version=\"1.0\"?><a>\xe0<b><c/></a>", 2, true},
        {"byte-order mark reads UTF-8", "\xef\xbb\xbf<a>\xe0<b><c/></a>", 2, true},
        {"other encodings read bytes", legacy + "<a>\xe0<b><c/></b></a>", 3, true},
        {"bytes before any declaration", "<a>\xe0<b><c/></b></a>", 3, true},
        {"end tag closes one", "<a><b></b><b><c/></b></a>", 3, true},
        {"text before the root ends the document", "x<a/>", 0, false},
        {"unclosed", "<a><b><c>", 3, false},
        {"unterminated comment", "<a><!-- <b><c>", 1, false},
        {"wrong end tag", "<a><b></a><c><d/></c>", 3, false},
        // Found by fuzzing: the library keeps an element whose start tag breaks off.
        {"start tag broken by its attributes", "<a*><b/></a>", 1, false},
        {"start tag broken inside", "<a><b x=\"1\" y><c/></b></a>", 2, false},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<char> padded = PaddedXmlText(c.text);
        EXPECT_EQ(XmlNestingDepth(padded.data()), c.depth);
        Xml::TiXmlDocument doc;
        doc.Parse(padded.data());
        EXPECT_EQ(!doc.Error(), c.wellFormed) << doc.ErrorDesc();
        if (c.wellFormed) {
            EXPECT_EQ(TreeDepth(&doc), c.depth);
        } else {
            EXPECT_LE(TreeDepth(&doc), c.depth);
        }
    }
}

TEST(XmlDocument, TheDepthScanStopsPastItsLimit) {
    EXPECT_EQ(XmlNestingDepth(Nested(10).c_str(), 20), 10u);
    EXPECT_EQ(XmlNestingDepth(Nested(30).c_str(), 20), 21u);
    EXPECT_EQ(XmlNestingDepth(Nested(300000).c_str()), kMaxXmlDepth + 1);
}

// TinyXML parses nesting by recursion: 300,000 levels overflow the stack.
TEST(XmlDocument, ADocumentNestedTooDeepIsRefusedAndLoggedOncePerFile) {
    testing_support::ReportLog log;
    Xml::TiXmlDocument fits;
    EXPECT_TRUE(ParseXmlDocument(Nested(kMaxXmlDepth), fits, "fits.xml"));
    EXPECT_EQ(TreeDepth(&fits), kMaxXmlDepth);

    const std::string deep = "<?xml version=\"1.0\"?>" + Nested(300000);
    for (int round = 0; round < 3; ++round) {
        Xml::TiXmlDocument doc;
        EXPECT_FALSE(ParseXmlDocument(deep, doc, "levelnew.xml"));
        EXPECT_TRUE(doc.Error());
        EXPECT_EQ(doc.FirstChild(), nullptr);
    }
    Xml::TiXmlDocument other;
    EXPECT_FALSE(ParseXmlDocument(Nested(kMaxXmlDepth + 1), other, "Sound.xml"));

    const auto entries = log.Entries();
    EXPECT_EQ(testing_support::CountMentions(entries, "levelnew.xml"), 1);
    EXPECT_EQ(testing_support::CountMentions(entries, "Sound.xml"), 1);
    EXPECT_EQ(testing_support::CountMentions(entries, "fits.xml"), 0);
}

TEST(XmlDocument, AKeyMapNestedTooDeepIsBroken) {
    testing_support::TempDir dir;
    // Start tags only: under 1 MB, within what an XML file may weigh.
    std::string deep = "<KeyMap>";
    for (int i = 0; i < 300000; ++i) deep += "<a>";
    testing_support::WriteFile(dir / "KeyMap.xml", deep);
    testing_support::ReportLog log;
    KeyMap keys;
    EXPECT_FALSE(keys.Load(dir / "KeyMap.xml"));
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "KeyMap.xml nests its elements deeper than"), 1);
}

}  // namespace
