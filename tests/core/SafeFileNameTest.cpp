/*
 * Checks the encoding of arbitrary names as file names: letters, digits, underscore and hyphen
 * stay, and the other bytes tried become a percent sign with two hex digits.
 */
#include "core/SafeFileName.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The empty name becomes a lone "%", which cannot clash with the name "%", since that gives "%25".
TEST(SafeFileNameTest, KeepsPlainNamesAndEncodesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"Abe", "Abe"},           {"ok_name-1", "ok_name-1"}, {"../../x", "%2E%2E%2F%2E%2E%2Fx"},
        {"   ", "%20%20%20"},     {"a\\b", "a%5Cb"},          {"%", "%25"},
        {"\x01", "%01"},          {"", "%"},                  {"\xCE\xA9", "%CE%A9"}};
    for (const auto& [name, file] : cases) EXPECT_EQ(SafeFileName(name), file) << name;
}

TEST(SafeFileNameTest, DifferentNamesNeverShareAFile) {
    // The long pairs differ only in their last character, so merely cutting names to the
    // 160-character limit would make them collide.
    const std::string names[] = {"",          "%",           "%25",         "_",          "-",
                                 " ",         "%20",         "..",          ".",          std::string(400, 'a'),
                                 std::string(399, 'a') + "b", std::string(400, '.'), std::string(399, '.') + "a"};
    std::set<std::string> files;
    for (const std::string& name : names) {
        const std::string file = SafeFileName(name);
        EXPECT_TRUE(files.insert(file).second) << name;
        EXPECT_LE(file.size(), 160u);
        EXPECT_EQ(file.find('/'), std::string::npos);
        EXPECT_NE(file, ".");
        EXPECT_NE(file, "..");
        for (unsigned char c : file) EXPECT_GE(c, 0x20) << name;
    }
}

}  // namespace
