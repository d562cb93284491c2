// The lettered country titles the build makes: stage n's picture names the country the game calls stage n.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

// A file that can't be opened gives an empty string, so callers must check for that before
// parsing.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(ORVANDEL_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CountryTitles, EachStagesPictureLettersTheStagesCountryName) {
    const std::string texts = ReadSource("data/Texts.xml");
    const std::string titles = ReadSource("tools/fontmaker/titles.txt");
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(titles.empty());
    std::map<int, std::string> names, lettered;
    const std::regex name("<string id=\"Country([1-7])\">([^<]*)</string>");
    for (std::sregex_iterator it(texts.begin(), texts.end(), name), end; it != end; ++it) {
        names[std::stoi((*it)[1])] = (*it)[2];
    }
    // The match stops short of the newline, leaving it to anchor the next line's title. The last
    // class drops trailing blanks: "country_name_3.png  Troy  " yields 3 and "Troy".
    const std::regex title("(^|\\n)country_name_([1-7])\\.png[ \\t]+([^\\n]*[^ \\t\\n])");
    for (std::sregex_iterator it(titles.begin(), titles.end(), title), end; it != end; ++it) {
        lettered[std::stoi((*it)[2])] = (*it)[3];
    }
    // Without this count, two empty maps would compare equal and patterns that match nothing would
    // pass.
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(lettered, names);
}

}  // namespace
