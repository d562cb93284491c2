/*
 * Checks how data files named in Windows style are found, read and opened on a POSIX system, and
 * which names count as lying in the game folder. Most tests build real files, pipes, folders and
 * links in a temporary folder and pass their names to the platform functions. Reads fill a string
 * or a byte vector, and the checks after a failed read expect that output to be empty. The game
 * folder test also changes the working folder, since relative names are resolved from there.
 */
#include "platform/paths/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // The length is given because a plain C string would end at the zero byte. All four bytes must
    // come back, so reading may not treat the content as text that ends there.
    WriteFile(dir / "sub/x.txt", std::string("ab\0c", 4));
    std::string text;
    ASSERT_TRUE(platform::ReadDataFile(dir.Path() + "\\sub\\x.txt", text));
    EXPECT_EQ(text, std::string("ab\0c", 4));
    EXPECT_TRUE(platform::DataFileExists(dir.Path() + "\\sub\\x.txt"));
    // A folder is there but is no data file.
    EXPECT_FALSE(platform::DataFileExists(dir.Path() + "\\sub"));
}

TEST(DataFile, MissingFileReadsNothing) {
    // The vector starts filled to show that a failed read empties it rather than leaving old
    // content.
    std::vector<unsigned char> bytes{1, 2};
    EXPECT_FALSE(platform::ReadDataFile("/nonexistent/zz", bytes, platform::kMaxPictureFileBytes));
    EXPECT_TRUE(bytes.empty());
}

// A data file may name "/dev/zero": read whole, it never ends.
TEST(DataFile, OnlyRegularFilesAreOpened) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    for (const std::string& name : {std::string("/dev/zero"), dir / "pipe", dir / "folder"}) {
        SCOPED_TRACE(name);
        std::string text;
        EXPECT_FALSE(platform::ReadDataFile(name, text));
        std::vector<unsigned char> bytes;
        EXPECT_FALSE(platform::ReadDataFile(name, bytes, 1u << 20));
        EXPECT_EQ(platform::OpenDataFile(name, "rb"), nullptr) << "a pipe would wait for a writer";
    }
}

TEST(DataFile, AWholeFileReadStopsAtItsKindsLimit) {
    TempDir dir;
    WriteFile(dir / "ten.bin", "0123456789");
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(platform::ReadDataFile(dir / "ten.bin", bytes, 10));
    EXPECT_EQ(bytes.size(), 10u);
    // The limit is inclusive: ten bytes pass at 10 and fail at 9. The vector still holds the ten
    // from the read before, so it must be cleared, not cut to nine.
    EXPECT_FALSE(platform::ReadDataFile(dir / "ten.bin", bytes, 9));
    EXPECT_TRUE(bytes.empty());

    std::string text;
    // The string overload takes no limit and uses the XML one, again inclusive.
    WriteFile(dir / "big.xml", std::string(platform::kMaxXmlFileBytes, ' '));
    EXPECT_TRUE(platform::ReadDataFile(dir / "big.xml", text));
    WriteFile(dir / "big.xml", std::string(platform::kMaxXmlFileBytes + 1, ' '));
    EXPECT_FALSE(platform::ReadDataFile(dir / "big.xml", text)) << "an XML file larger than any of ours";
    EXPECT_TRUE(text.empty());
}

// The game folder is the working folder; a link inside it may lead anywhere.
TEST(DataFile, APathLeadingOutOfTheGameFolderIsNoGameFolderPath) {
    TempDir dir;
    ::mkdir((dir / "game").c_str(), 0700);
    ::mkdir((dir / "game/pics").c_str(), 0700);
    WriteFile(dir / "outside.png", "x");
    WriteFile(dir / "game/pics/inside.png", "x");
    // A link's relative target starts at the link's own folder, so this one climbs from game/pics
    // to the file beside game.
    ASSERT_EQ(::symlink("../../outside.png", (dir / "game/pics/out.png").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "game/pics/zero.png").c_str()), 0);
    ASSERT_EQ(::symlink("inside.png", (dir / "game/pics/in.png").c_str()), 0);
    // Here the folder itself is the link: up\outside.png has no dots in its name and still ends
    // outside, so checking the text of a path is not enough.
    ASSERT_EQ(::symlink("..", (dir / "game/up").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Path().c_str(), (dir / "game/root").c_str()), 0);
    ScopedWorkingDir cwd(dir / "game");
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"pics\\inside.png", true},  {"pics\\in.png", true},         {"pics\\missing.png", true},
        {"pics", true},              {"pics\\out.png", false},       {"pics\\zero.png", false},
        {"up\\outside.png", false},  {"root\\outside.png", false},   {"..\\outside.png", false},
        {"/dev/zero", false},        {"C:\\outside.png", false},     {"", false},
    };
    // A missing file may count as inside, as only the place matters, while an empty name does not.
    for (const auto& c : cases) EXPECT_EQ(platform::IsGameFolderPath(c.path), c.inside) << c.path;
    const std::string absoluteInside = dir / "game/pics/inside.png";
    EXPECT_FALSE(platform::IsGameFolderPath(absoluteInside)) << "named from the root, even where it lies inside";
}
