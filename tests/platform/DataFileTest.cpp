#include "platform/paths/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"

using namespace testing_support;

TEST(DataFile, BackslashesBecomeSlashes) {
    EXPECT_EQ(platform::DataFilePath("Levels\\PrepareAltar.xml"), "Levels/PrepareAltar.xml");
    EXPECT_EQ(platform::DataFilePath("a\\b\\c"), "a/b/c");
    EXPECT_EQ(platform::DataFilePath("plain.xml"), "plain.xml");
}

TEST(DataFile, ReadsThroughWindowsStyleName) {
    TempDir dir;
    ::mkdir((dir / "sub").c_str(), 0700);
    WriteFile(dir / "sub/x.txt", std::string("ab\0c", 4));
    std::string text;
    ASSERT_TRUE(platform::ReadDataFile(dir.Path() + "\\sub\\x.txt", text));
    EXPECT_EQ(text, std::string("ab\0c", 4));
    EXPECT_TRUE(platform::DataFileExists(dir.Path() + "\\sub\\x.txt"));
    EXPECT_FALSE(platform::DataFileExists(dir.Path() + "\\sub"));
}

TEST(DataFile, MissingFileReadsNothing) {
    std::vector<unsigned char> bytes{1, 2};
    EXPECT_FALSE(platform::ReadDataFile("/nonexistent/zz", bytes));
    EXPECT_TRUE(bytes.empty());
}
