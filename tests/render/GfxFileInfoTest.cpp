/*
 * Checks a cache of picture sizes that is kept by file name and stored as XML. The cache is
 * reached through static functions and shared by the whole process, so the fixture empties it
 * before and after each test and sends the log to a temporary folder where tests can read it.
 * Entries come in through Add or Load, are looked up with Find and go out through Save, which
 * keeps the previous file as a backup for Load to fall back on.
 */
#include "render/GfxFileInfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "core/Log.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

struct GfxFileInfoFixture : ::testing::Test {
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string path = dir / "GfxFileInfo.xml";
    void SetUp() override {
        Log::Init(dir / "log.htm", true);
        GfxFileInfo::Clear();
    }
    void TearDown() override {
        GfxFileInfo::Clear();
        // Points the log away from the temporary folder while dir still exists.
        Log::Init("");
    }
};

// Five numbers in a row are easily swapped: size, original size, then components.
GfxFileInfo::Entry MakeEntry(int w, int h, int ow, int oh, int c, bool alpha) {
    GfxFileInfo::Entry e;
    e.width = w;
    e.height = h;
    e.origWidth = ow;
    e.origHeight = oh;
    e.components = c;
    e.alphaChannel = alpha;
    return e;
}

}  // namespace

// The element's own name does not matter, so Other counts as well. Four elements give three
// entries because the second a.png is ignored.
TEST_F(GfxFileInfoFixture, ReadsEveryChildFirstEntryWins) {
    WriteFile(path,
              "<root>"
              "<File fileName=\"a.png\" width=\"100\" height=\"50\" origWidth=\"98\" origHeight=\"48\" "
              "alphaChannel=\"true\" components=\"4\" />"
              "<File fileName=\"a.png\" width=\"1\" height=\"1\" />"
              "<Other fileName=\"b.png\" width=\"x7\" alphaChannel=\"True\" components=\"3\" />"
              "<File fileName=\"c.png\" width=\"12abc\" alphaChannel=\"1\" />"
              "</root>");
    GfxFileInfo::Load(path);
    EXPECT_EQ(GfxFileInfo::Size(), 3u);
    GfxFileInfo::Entry e;
    ASSERT_TRUE(GfxFileInfo::Find("a.png", e));
    EXPECT_EQ(e.width, 100);
    EXPECT_EQ(e.height, 50);
    EXPECT_EQ(e.origWidth, 98);
    EXPECT_EQ(e.origHeight, 48);
    EXPECT_EQ(e.components, 4);
    EXPECT_TRUE(e.alphaChannel);
    // The same e is used again on purpose: height was 50 from a.png and must come back as 0, so
    // Find may leave nothing of the old entry.
    ASSERT_TRUE(GfxFileInfo::Find("b.png", e));
    EXPECT_EQ(e.width, 0) << "unreadable numbers are 0";
    EXPECT_EQ(e.height, 0) << "absent numbers are 0";
    EXPECT_EQ(e.components, 3);
    EXPECT_FALSE(e.alphaChannel) << "only the exact text \"true\" counts";
    ASSERT_TRUE(GfxFileInfo::Find("c.png", e));
    // Digits are read up to the first other character, so "12abc" gives 12 while "x7" gives 0.
    EXPECT_EQ(e.width, 12);
    EXPECT_FALSE(e.alphaChannel);
    EXPECT_FALSE(GfxFileInfo::Find("A.png", e)) << "names are case-sensitive";
}

// Even a load that finds no file drops the entries added before it.
TEST_F(GfxFileInfoFixture, LoadEmptiesTheCacheFirst) {
    GfxFileInfo::Add("old.png", MakeEntry(1, 2, 3, 4, 4, true));
    GfxFileInfo::Load(dir / "missing.xml");
    EXPECT_EQ(GfxFileInfo::Size(), 0u);
    EXPECT_EQ(ReadFile(dir / "log.htm"), "") << "a missing cache is normal";
}

TEST_F(GfxFileInfoFixture, SaveWritesEntriesInNameOrderAndReadsBack) {
    // Added before a.png, so the order checked below comes from the names and not from the order
    // of adding.
    GfxFileInfo::Add("b\\z.png", MakeEntry(16, 8, 15, 7, 4, true));
    GfxFileInfo::Add("a.png", MakeEntry(4, 2, 0, 0, 3, false));
    GfxFileInfo::Add("a.png", MakeEntry(9, 9, 9, 9, 9, true));  // the first stays
    ASSERT_TRUE(GfxFileInfo::Save(path));
    std::string text = ReadFile(path);
    EXPECT_EQ(text.find("<?xml"), std::string::npos) << "no declaration";
    // The match is on exact text, so the order of attributes and the space before the closing
    // slash are part of the format.
    size_t a = text.find("<File fileName=\"a.png\" width=\"4\" height=\"2\" origWidth=\"0\" origHeight=\"0\" "
                         "alphaChannel=\"false\" components=\"3\" />");
    size_t b = text.find("<File fileName=\"b\\z.png\" width=\"16\" height=\"8\" origWidth=\"15\" origHeight=\"7\" "
                         "alphaChannel=\"true\" components=\"4\" />");
    ASSERT_NE(a, std::string::npos) << text;
    ASSERT_NE(b, std::string::npos) << text;
    EXPECT_LT(a, b);
    EXPECT_LT(text.find("<root>"), a);

    GfxFileInfo::Clear();
    GfxFileInfo::Load(path);
    GfxFileInfo::Entry e;
    ASSERT_TRUE(GfxFileInfo::Find("b\\z.png", e));
    EXPECT_EQ(e.origWidth, 15);
    EXPECT_TRUE(e.alphaChannel);
    EXPECT_EQ(GfxFileInfo::Size(), 2u);
}

TEST_F(GfxFileInfoFixture, BrokenFileLeavesTheCacheEmptyUnlessTheBackupReads) {
    GfxFileInfo::Add("a.png", MakeEntry(4, 4, 0, 0, 4, true));
    ASSERT_TRUE(GfxFileInfo::Save(path));
    GfxFileInfo::Add("b.png", MakeEntry(8, 8, 0, 0, 4, true));
    ASSERT_TRUE(GfxFileInfo::Save(path));  // the first version is now the backup

    // Cut off inside an element, so the main file cannot be parsed and Load turns to the backup,
    // which holds a.png alone.
    WriteFile(path, "<root><File fileName=\"a.png\"");
    GfxFileInfo::Load(path);
    EXPECT_EQ(GfxFileInfo::Size(), 1u) << "the backup holds the version before the last save";
    EXPECT_NE(ReadFile(dir / "log.htm").find("Broken or unreadable file " + path), std::string::npos);

    std::remove((path + ".bak").c_str());
    // With the backup gone nothing can be read, and this entry shows that the failed load still
    // empties the cache: two entries before it, none after.
    GfxFileInfo::Add("stale.png", MakeEntry(8, 8, 0, 0, 4, true));
    GfxFileInfo::Load(path);
    EXPECT_EQ(GfxFileInfo::Size(), 0u);
}

// A failed save must both return false and name the path in the log.
TEST_F(GfxFileInfoFixture, FailedSaveIsReportedAndLogged) {
    GfxFileInfo::Add("a.png", MakeEntry(4, 4, 0, 0, 4, true));
    ::mkdir(path.c_str(), 0700);  // a folder where the file should be
    EXPECT_FALSE(GfxFileInfo::Save(path));
    EXPECT_NE(ReadFile(dir / "log.htm").find("Can't write " + path), std::string::npos);
}
