/*
 * Checks how a Color is read from text and from XML, how it lies in memory, how it is blended and
 * how a random one is drawn. The parsing tests run over tables: a case holds the input, the
 * expected colour and the number of reports, so bad input must give both a defined colour and a
 * report. The ReportLog is made before the call under test and counts reports by the text of the
 * failed condition. The random tests seed the shared generator first, which makes their draws
 * repeatable.
 */
#include "core/Color.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ReportLog.h"
#include "XmlText.h"
#include "core/Random.h"

namespace {

struct StringCase {
    const char* text;
    Color expected;
    int lengthReports;
    int hashReports;
    int digitReports;
};

// GoogleTest finds this through the namespace of its argument and then prints the input text of a
// failing case instead of its raw bytes.
void PrintTo(const StringCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ColorFromString : public ::testing::TestWithParam<StringCase> {};

TEST_P(ColorFromString, ReadsHashAndSixHexDigits) {
    const StringCase& c = GetParam();
    testing_support::ReportLog log;
    Color color = Color::FromString(c.text);
    EXPECT_EQ(color, c.expected) << c.text;
    EXPECT_EQ(log.Count("value.length() == 7"), c.lengthReports);
    EXPECT_EQ(log.Count("value[0] == '#'"), c.hashReports);
    EXPECT_EQ(log.Count("false"), c.digitReports);
}

// Fields sit at fixed places after the first character. "#FF80" has FF and 80 whole, giving 255
// and 128, and nothing for blue; "#GG0000" has the right length and hash but two bad digits, so
// red is 0 with two reports.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorFromString,
    ::testing::Values(StringCase{"#FF8000", Color(255, 128, 0), 0, 0, 0},
                      StringCase{"#ff8000", Color(255, 128, 0), 0, 0, 0},
                      StringCase{"#0a0B0c", Color(10, 11, 12), 0, 0, 0},
                      // Too short: whole fields are read, a field that is not all there stays 0.
                      StringCase{"#FF80", Color(255, 128, 0), 1, 0, 0},
                      StringCase{"#F", Color(0, 0, 0), 1, 0, 0},
                      StringCase{"#", Color(0, 0, 0), 1, 0, 0},
                      StringCase{"", Color(0, 0, 0), 1, 1, 0},
                      // Without the "#" the fields stay where they are: "F8", "00" and a half field.
                      StringCase{"FF8000", Color(0xF8, 0, 0), 1, 1, 0},
                      StringCase{"#FF8000AA", Color(255, 128, 0), 1, 0, 0},
                      StringCase{"#GG0000", Color(0, 0, 0), 0, 0, 2}));

TEST(ColorLayout, BytesAreBlueGreenRedAlphaAndFormTheDeviceValue) {
    Color c = Color::FromString("#FF8000");
    unsigned char bytes[4];
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF);

    Color d(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(d.ToArgb(), 0x44112233u);
    std::uint32_t word;
    std::memcpy(&word, &d, 4);
    // The bytes in memory are 33, 22, 11, 44; only a little-endian machine reads them back as
    // 0x44112233.
    EXPECT_EQ(word, d.ToArgb());
    EXPECT_EQ(Color(1, 2, 3).alpha, 255);
}

struct XmlCase {
    const char* xml;
    Color expected;
    int falseReports;
    int alphaReports;
};

void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.xml; }

class ColorFromXml : public ::testing::TestWithParam<XmlCase> {};

TEST_P(ColorFromXml, ReadsChannelAttributes) {
    const XmlCase& c = GetParam();
    testing_support::ReportLog log;
    XmlText xml(c.xml);
    Color color = Color::FromXml(xml.Root());
    EXPECT_EQ(color, c.expected) << c.xml;
    EXPECT_EQ(log.Count("false"), c.falseReports);
    EXPECT_EQ(log.Count("elem->Attribute(\"a\") == NULL"), c.alphaReports);
    EXPECT_EQ(log.Total(), c.falseReports + c.alphaReports);
}

// Numbers keep their low eight bits without a report: 300 - 256 = 44, -1 becomes 255 and 256
// becomes 0. A missing or unreadable r, g or b becomes 255 and is reported; a missing alpha is
// silently 255, and only an unreadable one is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorFromXml,
    ::testing::Values(XmlCase{"<c r='300' g='0' b='0'/>", Color(44, 0, 0, 255), 0, 0},
                      XmlCase{"<c r='1' g='2' b='3' a='4'/>", Color(1, 2, 3, 4), 0, 0},
                      XmlCase{"<c r='-1' g='2' b='3' a='256'/>", Color(255, 2, 3, 0), 0, 0},
                      XmlCase{"<c/>", Color(255, 255, 255, 255), 3, 0},
                      XmlCase{"<c r='10' b='30'/>", Color(10, 255, 30, 255), 1, 0},
                      XmlCase{"<c r='10' g='20' b='30' a='half'/>", Color(10, 20, 30, 255), 0, 1},
                      XmlCase{"<c r='12px' g='x' b='7'/>", Color(12, 255, 7, 255), 1, 0}));

TEST(ChannelLerp, CutsTheFractionTowardTheSmallerValue) {
    struct Case {
        unsigned char a, b;
        float t;
        unsigned char expected;
    };
    // 10 + 5.5 = 15.5 gives 15 and 20 - 5.5 = 14.5 gives 14: the blended value is cut, not the
    // step.
    const Case cases[] = {
        {10, 20, 0.55f, 15}, {20, 10, 0.55f, 14}, {10, 20, 0.0f, 10}, {10, 20, -3.0f, 10},
        {10, 20, 1.0f, 20},  {10, 20, 9.0f, 20},  {0, 255, 0.5f, 127}, {255, 0, 0.5f, 127},
        {7, 7, 0.3f, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lerp(c.a, c.b, c.t), c.expected) << int(c.a) << "->" << int(c.b) << " at " << c.t;
    }
}

TEST(ColorLerp, InterpolatesEveryChannelAndClampsT) {
    Color a(10, 20, 200, 0);
    Color b(20, 10, 100, 255);
    EXPECT_EQ(lerp(a, b, 0.55f), Color(15, 14, 145, 140));
    EXPECT_EQ(lerp(a, b, 0.0f), a);
    EXPECT_EQ(lerp(a, b, -0.5f), a);
    EXPECT_EQ(lerp(a, b, 1.0f), b);
}

TEST(RandomColor, EqualBoundsGiveTheBoundExactly) {
    Color c(12, 34, 56, 78);
    for (unsigned seed : {1u, 2u, 77u, 123456u}) {
        RandomSeed(seed);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomColor(c, c), c);
    }
}

TEST(RandomColor, DrawsAlphaBlueGreenRedFromOneGeneratorEach) {
    RandomSeed(99);
    double u[4];
    for (double& v : u) v = RandomUnit();
    // The same seed replays the four numbers just noted, so a changed order of draws shows up as
    // wrong channels. With u = 0.5, alpha would be 30 + int(49.9995) = 79.
    RandomSeed(99);
    Color lo(0, 10, 20, 30);
    Color hi(100, 110, 120, 130);
    Color c = RandomColor(lo, hi);
    EXPECT_EQ(c.alpha, 30 + int(u[0] * (100 - 0.001)));
    EXPECT_EQ(c.blue, 20 + int(u[1] * (100 - 0.001)));
    EXPECT_EQ(c.green, 10 + int(u[2] * (100 - 0.001)));
    EXPECT_EQ(c.red, 0 + int(u[3] * (100 - 0.001)));
}

TEST(RandomColor, StaysBelowTheUpperBound) {
    RandomSeed(5);
    Color lo(0, 0, 0, 0);
    Color hi(2, 2, 2, 2);
    // Without this, a generator that gives nothing but 0 would pass the bound check too.
    bool sawOne = false;
    for (int i = 0; i < 2000; ++i) {
        Color c = RandomColor(lo, hi);
        for (unsigned char ch : {c.red, c.green, c.blue, c.alpha}) {
            EXPECT_LE(ch, 1);
            sawOne = sawOne || ch == 1;
        }
    }
    EXPECT_TRUE(sawOne);
}

}  // namespace
