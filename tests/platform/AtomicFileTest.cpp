/*
 * Puts the saving, loading and tidying of files through their paces in a real temporary folder,
 * checking both what is on disk and what is reported. A write replaces the file and keeps the
 * version before it as a .bak; a read takes the main file if it passes the caller's check and
 * otherwise turns to that backup. A separate sweep removes temporary files left by writes that
 * never finished. The reported text accumulates, so tests with several cases clear it before each
 * one.
 */
#include "platform/paths/AtomicFile.h"

#include <algorithm>
#include <memory>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "ReportCapture.h"

using namespace testing_support;
using platform::ReadSource;

namespace {

// file and backup are made from dir, so dir must stay declared before them. The capture is new for
// each test and is dropped in TearDown, before the members are destroyed.
struct AtomicFileFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<ReportCapture> reports;
    std::string file = dir / "GameInfo.xml";
    std::string backup = dir / "GameInfo.xml.bak";
    void SetUp() override { reports.reset(new ReportCapture); }
    void TearDown() override { reports.reset(); }
    std::string LogText() { return ReportCapture::Text(); }

    // Lists everything in the folder, so a stray temporary file shows up as well. readdir promises
    // no order, hence the sort; a folder that cannot be opened gives an empty list.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.Path().c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Searching backwards from position 0 can match only at the very start. Only these five characters
// count, so a text cut off later still passes and an empty one does not.
bool StartsWithXml(const std::string& text) { return text.rfind("<?xml", 0) == 0; }

}  // namespace

TEST_F(AtomicFileFixture, EachWriteKeepsThePreviousVersionAsBackup) {
    ASSERT_TRUE(platform::WriteFileAtomically(file, "one"));
    EXPECT_EQ(ReadFile(file), "one");
    EXPECT_EQ(Names(), (std::vector<std::string>{"GameInfo.xml"})) << "no backup before a second version, no leftovers";

    ASSERT_TRUE(platform::WriteFileAtomically(file, "two"));
    // The length is given because the text holds a zero byte, at which a plain literal would end
    // after "thr". The backup then holds "two"; "one" is gone, as a single older version is kept.
    ASSERT_TRUE(platform::WriteFileAtomically(file, std::string("thr\0ee", 6)));
    EXPECT_EQ(ReadFile(file), std::string("thr\0ee", 6));
    EXPECT_EQ(ReadFile(backup), "two");
    EXPECT_EQ(Names(), (std::vector<std::string>{"GameInfo.xml", "GameInfo.xml.bak"}));
    EXPECT_EQ(LogText().find("Can't write"), std::string::npos);
}

TEST_F(AtomicFileFixture, WrittenFileIsPrivate) {
    ASSERT_TRUE(platform::WriteFileAtomically(file, "x"));
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // 077 selects the rights of group and others: mode 0600 leaves 0, while 0644 would leave 044.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(AtomicFileFixture, EmptyContentIsAValidWrite) {
    // This version was put there without the atomic write, yet it becomes the backup all the same.
    WriteFile(file, "old");
    ASSERT_TRUE(platform::WriteFileAtomically(file, ""));
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(ReadFile(backup), "old");
}

TEST_F(AtomicFileFixture, FailedWritesAreLoggedAndChangeNothing) {
    struct Case {
        const char* what;
        std::string path;
    };
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0700), 0);
    const Case cases[] = {
        {"missing folder", dir / "missing/file.xml"},
        {"a folder in the way", dir / "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Text() hands out the collected text itself, so clearing it leaves only this case's
        // report to search.
        ReportCapture::Text().clear();
        EXPECT_FALSE(platform::WriteFileAtomically(c.path, "new"));
        EXPECT_NE(LogText().find("Can't write " + c.path), std::string::npos) << LogText();
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder"})) << "no temporary file left behind";
    struct stat st;
    ASSERT_EQ(::stat((dir / "folder").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << "the folder was not moved away as a backup";
}

TEST_F(AtomicFileFixture, ReadPrefersMainFile) {
    WriteFile(file, "<?xml main");
    WriteFile(backup, "<?xml old");
    std::string out;
    EXPECT_EQ(platform::ReadFileOrBackup(file, out, StartsWithXml), ReadSource::Main);
    EXPECT_EQ(out, "<?xml main");
    EXPECT_EQ(LogText().find("backup"), std::string::npos);
}

TEST_F(AtomicFileFixture, ReadFallsBackToBackup) {
    struct Case {
        const char* what;
        void (*makeMain)(const std::string& path);
        // Whether the main file's state must be reported: a missing file is passed over silently,
        // an unusable one is not.
        bool logged;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, false},
        {"broken", [](const std::string& p) { WriteFile(p, "garbage"); }, true},
        {"empty", [](const std::string& p) { WriteFile(p, ""); }, true},
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, since the main file or directory made by one would stand
        // in the way of the next.
        TempDir place;
        std::string path = place / "GameInfo.xml";
        c.makeMain(path);
        WriteFile(platform::BackupPath(path), "<?xml old");
        ReportCapture::Text().clear();
        std::string out = "stale";
        EXPECT_EQ(platform::ReadFileOrBackup(path, out, StartsWithXml), ReadSource::Backup);
        EXPECT_EQ(out, "<?xml old");
        EXPECT_EQ(LogText().find("Broken or unreadable file " + path) != std::string::npos, c.logged) << LogText();
    }
}

TEST_F(AtomicFileFixture, NothingUsableReadsEmpty) {
    std::string out = "stale";
    EXPECT_EQ(platform::ReadFileOrBackup(file, out, StartsWithXml), ReadSource::None);
    EXPECT_EQ(out, "");
    EXPECT_EQ(LogText().find("Broken"), std::string::npos) << "a first start is no error";

    // Both files exist and both fail the check, so the result is empty and the report names the
    // backup too.
    WriteFile(file, "junk");
    WriteFile(backup, "junk too");
    out = "stale";
    EXPECT_EQ(platform::ReadFileOrBackup(file, out, StartsWithXml), ReadSource::None);
    EXPECT_EQ(out, "");
    EXPECT_NE(LogText().find("Broken or unreadable file " + backup), std::string::npos);
}

TEST_F(AtomicFileFixture, WithoutCheckAnyReadableFileCounts) {
    // With StartsWithXml an empty file is refused, as above; with no check it is a valid main
    // file.
    WriteFile(file, "");
    std::string out = "stale";
    EXPECT_EQ(platform::ReadFileOrBackup(file, out), ReadSource::Main);
    EXPECT_EQ(out, "");
}

TEST_F(AtomicFileFixture, WrittenFileReadsBackAndOldVersionIsTheFallback) {
    ASSERT_TRUE(platform::WriteFileAtomically(file, "<?xml first"));
    ASSERT_TRUE(platform::WriteFileAtomically(file, "<?xml second"));
    // Writing directly leaves the backup at "first". Only when the start of the file is damaged
    // too, as below, does the read turn to it.
    WriteFile(file, "<?xml trunc");  // a later damage the check does not see
    std::string out;
    EXPECT_EQ(platform::ReadFileOrBackup(file, out, StartsWithXml), ReadSource::Main);
    EXPECT_EQ(out, "<?xml trunc");
    WriteFile(file, std::string("\0\1", 2));
    EXPECT_EQ(platform::ReadFileOrBackup(file, out, StartsWithXml), ReadSource::Backup);
    EXPECT_EQ(out, "<?xml first");
}

// A game killed in the middle of a save leaves the temporary file; the next start takes it away and nothing else.
TEST_F(AtomicFileFixture, UnfinishedWritesAreRemovedAndEverythingElseStays) {
    ASSERT_TRUE(platform::WriteFileAtomically(file, "one"));
    ASSERT_TRUE(platform::WriteFileAtomically(file, "two"));
    // A leftover ends in .tmp and exactly six more characters. The names kept below have none,
    // three or seven after it, or lack that ending.
    const std::vector<std::string> leftovers = {"GameInfo.xml.tmpa1B2c3", "users_game_exp.xml.tmpXXXXXX"};
    for (const std::string& name : leftovers) WriteFile(dir / name, "<GameInfo><Pro");
    const std::vector<std::string> kept = {"GameInfo.xml.tmp", "GameInfo.xml.tmpabc", "GameInfo.xml.tmpabcdefg",
                                           "notes.tmp.txt", "tmpabcdef"};
    for (const std::string& name : kept) WriteFile(dir / name, "mine");
    // Only files: a folder of that name is someone's own.
    ASSERT_EQ(::mkdir((dir / "Log.tmpABCDEF").c_str(), 0700), 0);

    // The result counts the files removed; a folder that does not exist gives 0.
    EXPECT_EQ(platform::RemoveUnfinishedWrites(dir.Path()), 2);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"GameInfo.xml", "GameInfo.xml.bak", "Log.tmpABCDEF"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(ReadFile(file), "two");
    for (const std::string& name : leftovers) EXPECT_NE(LogText().find(dir / name), std::string::npos) << LogText();
    EXPECT_EQ(platform::RemoveUnfinishedWrites(dir / "missing"), 0);
}
