/*
 * Checks conversions between numbers and text, rounding, sign, boolean texts and string splitting,
 * mostly through tables of input and expected result. Strict parsers report a bad image by the
 * text of the check that failed, and ReportLog counts those reports; the lenient readers answer
 * without them. Most tables run in a plain loop that prints the failing input. The last fixture
 * switches the process to a German locale to show that number texts do not follow it.
 */
#include "core/Math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>

#include "ReportLog.h"
#include "TestSupport.h"
#include "core/Bool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(IntToString, WritesCanonicalImages) {
    struct Case {
        int value;
        const char* image;
    };
    // The smallest int has no positive counterpart, so a writer that negated the value first would
    // overflow on the last row.
    const Case cases[] = {{0, "0"},         {7, "7"},           {-7, "-7"},          {10, "10"},
                          {-15, "-15"},     {-10, "-10"},       {100, "100"},        {2147483647, "2147483647"},
                          {Int::MIN_VALUE, "-2147483648"}};
    for (const Case& c : cases) EXPECT_EQ(ToString(c.value), c.image);
}

TEST(IntParse, ReadsEveryCanonicalImage) {
    testing_support::ReportLog log;
    for (int v : {0, 42, -42, 9, -9, 10, -10, 2147483647, Int::MIN_VALUE, 1000000}) {
        EXPECT_EQ(Int::Parse(ToString(v)), v);
    }
    EXPECT_EQ(log.Total(), 0);
}

TEST(IntParse, ReportsEveryOtherImage) {
    struct Case {
        const char* image;
        const char* expression;
    };
    // Each row names the check that has to fail. For 2147483648 the value so far is 214748364 and
    // the next digit is 8; (2147483647 - 8) / 10 is 214748363, which is smaller, so the check
    // stops it before the overflow. A last digit of 7 gives 214748364 and passes.
    const Case cases[] = {
        {"", "i != image.end()"},
        {"-", "i != image.end()"},
        {"042", "image == ToString(value)"},
        {"+42", "'1' <= *i && *i <= '9'"},
        {"-0", "'1' <= *i && *i <= '9'"},
        {"4 2", "'0' <= *i && *i <= '9'"},
        {"12a", "'0' <= *i && *i <= '9'"},
        {" 5", "'1' <= *i && *i <= '9'"},
        {"2147483648", "value <= (MAX_VALUE - d) / 10"},
        {"99999999999999999999", "value <= (MAX_VALUE - d) / 10"},
        {"-2147483649", "value >= (MIN_VALUE + d) / 10"},
    };
    for (const Case& c : cases) {
        // A new log for each row keeps the reports of one image out of the counts of the next.
        testing_support::ReportLog log;
        Int::Parse(c.image);
        EXPECT_EQ(log.Count(c.expression), 1) << '"' << c.image << '"';
        // A bad image also fails the final comparison with its own canonical text, whichever check
        // caught it first. For "042" that comparison is the only one to fail.
        EXPECT_GE(log.Count("image == ToString(value)"), 1) << '"' << c.image << '"';
    }
}

TEST(FloatToString, WritesEightCharacterImages) {
    struct Case {
        float value;
        const char* image;
    };
    // An image has eight characters besides the sign, so decimals give way as the whole part
    // grows. 123.456 with six decimals is 123.456001, and its first eight characters are 123.4560.
    // Negative zero loses its sign.
    const Case cases[] = {
        {0.0f, "0.000000"},       {-0.0f, "0.000000"},        {1.0f, "1.000000"},   {0.5f, "0.500000"},
        {-1.5f, "-1.500000"},     {2.5f, "2.500000"},         {123.456f, "123.4560"}, {123456.7f, "123456.7"},
        {-0.25f, "-0.250000"},    {999999.9f, "999999.8"} /* 999999.875: cut, not rounded */,    {0.000001f, "0.000001"},
    };
    testing_support::ReportLog log;
    for (const Case& c : cases) EXPECT_EQ(ToString(c.value), c.image) << c.value;
    EXPECT_EQ(log.Total(), 0);
}

TEST(FloatToString, OutOfRangeIsReported) {
    struct Case {
        float value;
        const char* expression;
    };
    // The upper bound holds for the magnitude, as -2.0e6 fails it too. 1.0e-8 stands twice because
    // it causes two reports: it is under the lower bound, and its image would be all zeros
    // although the value is not.
    const Case cases[] = {
        {1000000.0f, "value < 1000000.0f"},
        {-2.0e6f, "value < 1000000.0f"},
        {1.0e-8f, "value > 0.0000001f"},
        {1.0e-8f, "answer != \"0.000000\""},
    };
    for (const Case& c : cases) {
        testing_support::ReportLog log;
        ToString(c.value);
        EXPECT_EQ(log.Count(c.expression), 1) << c.value;
    }
}

TEST(FloatToString, FarOutOfRangeNeverOverflowsTheImageBuffer) {
    // Written out in full, 3.0e38 has 39 digits before the point, far more than an eight-character
    // image holds. Infinities, NaN and the smallest positive values go through the same path.
    const float cases[] = {3.0e38f, -3.0e38f, FLT_MAX, -FLT_MAX, 1.0e20f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), FLT_MIN, std::numeric_limits<float>::denorm_min()};
    for (float v : cases) {
        testing_support::ReportLog log;
        std::string image = ToString(v);
        // Which bound is reported depends on the value: large ones, infinities and NaN fail the
        // upper one, tiny ones the lower one. One of them must be reported.
        EXPECT_GE(log.Count("value < 1000000.0f") + log.Count("value > 0.0000001f"), 1) << v;
        // Nine is a sign and eight characters.
        EXPECT_LE(image.size(), 9u) << v;
        std::string oneDecimal = ToStringOneDecimal(v);
        EXPECT_LE(oneDecimal.size(), image.size()) << v;
    }
}

TEST(FloatToString, OneDecimalAndExponentForms) {
    EXPECT_EQ(ToStringOneDecimal(2.5f), "2.5");
    EXPECT_EQ(ToStringOneDecimal(-1.25f), "-1.2");
    EXPECT_EQ(ToStringOneDecimal(0.0f), "0.0");
    EXPECT_EQ(ToStringOneDecimal(123456.7f), "123456.7");
    EXPECT_EQ(ToStringE(1.5f), "1.500000e+00");
    EXPECT_EQ(ToStringE(-0.001f), "-1.000000e-03");
    // The exponent form has no range limit, so even the largest float is written without a report.
    EXPECT_EQ(ToStringE(FLT_MAX), "3.402823e+38");
}

TEST(FloatParse, ReadsFixedImages) {
    struct Case {
        const char* image;
        float value;
    };
    const Case cases[] = {{"1.0", 1.0f},        {"0.5", 0.5f},           {"-2.25", -2.25f},
                          {"123.4560", 123.456f}, {"0.000000", 0.0f},     {"999999.9", 999999.9f}};
    testing_support::ReportLog log;
    for (const Case& c : cases) EXPECT_EQ(Float::Parse(c.image), c.value) << c.image;
    // Every image the writer makes reads back without a report, to a value with the same image.
    for (float v : {0.5f, -1.5f, 123.456f, 123456.7f, 0.001f, -77.125f, 0.000002f}) {
        std::string image = ToString(v);
        // Images are compared and not values, since cutting the digits can lose part of the float.
        // Reading an image and writing it again must not change it further.
        EXPECT_EQ(ToString(Float::Parse(image)), image) << v;
    }
    EXPECT_EQ(log.Total(), 0);
}

TEST(FloatParse, ReportsMalformedFixedImages) {
    struct Case {
        const char* image;
        const char* expression;
        float value;
    };
    // A malformed image is reported and still answers with what was read up to the fault: "1." and
    // "1,5" both give 1. "-0.0" is refused because the writer gives negative zero no sign and so
    // never makes this image.
    const Case cases[] = {
        {"2", "i != image.end() && *i == '.'", 2.0f},
        {"-3", "i != image.end() && *i == '.'", -3.0f},
        {"12345678.0", "nDigits <= 7", 12345678.0f},
        {"", "i != image.end() && '0' <= *i && *i <= '9'", 0.0f},
        {".5", "i != image.end() && '0' <= *i && *i <= '9'", 0.0f},
        {"1.", "i != image.end() && '0' <= *i && *i <= '9'", 1.0f},
        {"1.5x", "i == image.end()", 1.5f},
        {"1,5", "i != image.end() && *i == '.'", 1.0f},
        {"-0.0", "answer != 0.0f", 0.0f},
    };
    for (const Case& c : cases) {
        testing_support::ReportLog log;
        float value = Float::Parse(c.image);
        EXPECT_EQ(log.Count(c.expression), 1) << '"' << c.image << '"';
        EXPECT_EQ(value, c.value) << '"' << c.image << '"';
    }
}

TEST(FloatParse, ExactFormRestoresTheBits) {
    testing_support::ReportLog log;
    // The exact form is the exponent image, a slash and the float's bits in hexadecimal. Six
    // decimals alone cannot restore every float, the bits can.
    for (float v : {0.1f, -3.3e-20f, 1.0e30f, 123.456f, FLT_MIN}) {
        std::uint32_t bits;
        // Copying the bytes is the defined way to look at a float's bits; reading it through an
        // integer pointer is not.
        std::memcpy(&bits, &v, 4);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", bits);
        float back = Float::Parse(ToStringE(v) + "/0x" + hex);
        // The bytes are compared, so a result that is merely close would fail.
        EXPECT_EQ(std::memcmp(&back, &v, 4), 0) << v;
    }
    EXPECT_EQ(log.Total(), 0);

    // The two halves disagree here: 0x40000000 holds the bits of 2.0. The bits decide the answer,
    // and the differing decimal image is reported.
    float mismatch = Float::Parse("1.000000e+00/0x40000000");
    EXPECT_EQ(mismatch, 2.0f);
    EXPECT_EQ(log.Count("floatImage == ToStringE(value)"), 1);
}

TEST(ParseHex, ReadsBothCasesAndReportsOverflowAndJunk) {
    testing_support::ReportLog log;
    EXPECT_EQ(ParseHex("FF"), 255u);
    EXPECT_EQ(ParseHex("ff"), 255u);
    EXPECT_EQ(ParseHex("0"), 0u);
    EXPECT_EQ(ParseHex("DeadBeef"), 0xDEADBEEFu);
    EXPECT_EQ(log.Total(), 0);

    // After eight digits the value is 0x12345678 and its top four bits are in use, so a ninth
    // digit would push the 1 out.
    ParseHex("123456789");
    EXPECT_EQ(log.Count("(value & 0xF0000000) == 0"), 1);
    ParseHex("");
    EXPECT_EQ(log.Count("i != image.end()"), 1);
    ParseHex("1G");
    EXPECT_EQ(log.Count("false"), 1);
    // The three bad images caused one report each and nothing besides.
    EXPECT_EQ(log.Total(), 3);
}

TEST(Rounding, HalvesAwayFromZeroFloorAndClampsToInt) {
    struct Case {
        float value;
        int round, floor;
    };
    // Adding a half and flooring would turn -2.5 into -2, where Round gives -3. Values beyond int
    // are clamped and NaN gives 0, because C++ leaves such a conversion undefined.
    const Case cases[] = {
        {2.5f, 3, 2}, {-2.5f, -3, -3}, {2.49f, 2, 2}, {-2.49f, -2, -3}, {0.0f, 0, 0}, {-0.1f, 0, -1},
        {1.0e20f, Int::MAX_VALUE, Int::MAX_VALUE}, {-1.0e20f, Int::MIN_VALUE, Int::MIN_VALUE},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.value), c.round) << c.value;
        EXPECT_EQ(FloorToInt(c.value), c.floor) << c.value;
    }
}

TEST(SignAndAbs, ReportTheValuesTheyCannotAnswer) {
    testing_support::ReportLog log;
    EXPECT_EQ(Sign(-3.0f), -1);
    EXPECT_EQ(Sign(0.0f), 0);
    EXPECT_EQ(Sign(-0.0f), 0);
    EXPECT_EQ(Sign(5.0f), 1);
    EXPECT_EQ(Abs(-5), 5);
    EXPECT_EQ(Abs(5), 5);
    EXPECT_EQ(log.Total(), 0);
    // NaN is neither above nor below zero, so it falls through to the zero case, where the check
    // reports it and the answer is 0.
    EXPECT_EQ(Sign(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(log.Count("value == 0"), 1);
    // The true result, 2147483648, is one more than an int can hold, so the largest int is the
    // answer.
    EXPECT_EQ(Abs(Int::MIN_VALUE), Int::MAX_VALUE);
    EXPECT_EQ(log.Count("value != Int::MIN_VALUE"), 1);
}

TEST(OtherConversions, StreamDigitsAndCharacters) {
    EXPECT_EQ(StreamToString<int>(42), "42");
    EXPECT_EQ(StreamToString<int>(-7), "-7");
    EXPECT_EQ(StreamToString<float>(0.5f), "0.5");
    EXPECT_EQ(StreamToString<float>(1.0f), "1");
    // A stream writes six significant digits by default and changes to the exponent form when the
    // whole part needs more.
    EXPECT_EQ(StreamToString<float>(1234567.0f), "1.23457e+06");
    EXPECT_EQ(StreamToString<char>('x'), "x");
    // Zero has no digits here, unlike in ToString, so a caller that needs "0" must handle it.
    EXPECT_EQ(ToDecimalDigits(0), "");
    EXPECT_EQ(ToDecimalDigits(7), "7");
    EXPECT_EQ(ToDecimalDigits(1204), "1204");
    EXPECT_EQ(CharToString('#'), "#");
}

TEST(LenientConversions, ReadWhatSscanfReads) {
    struct IntCase {
        const char* text;
        int value;
    };
    // Leading space and a sign are accepted, reading stops at the first character that does not
    // fit, and text without a number gives 0. Numbers too large for int end at its limits.
    const IntCase ints[] = {{"12abc", 12}, {"abc", 0}, {" -5", -5}, {"+8", 8}, {"", 0}, {"-", 0},
                            {"99999999999", Int::MAX_VALUE}, {"-99999999999", Int::MIN_VALUE}};
    for (const IntCase& c : ints) EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';

    struct FloatCase {
        const char* text;
        float value;
    };
    const FloatCase floats[] = {{"0.25", 0.25f}, {"1e-2", 0.01f}, {"3.5kg", 3.5f}, {"abc", 0.0f}, {" -2", -2.0f}, {"", 0.0f}};
    for (const FloatCase& c : floats) EXPECT_EQ(StringToFloat(c.text), c.value) << '"' << c.text << '"';

    // The Scan functions tell failure by their result and leave the variable as it was, so a
    // caller can put its default there first. A null text counts as a failure.
    int kept = 17;
    EXPECT_FALSE(ScanInt("px", kept));
    EXPECT_FALSE(ScanInt(nullptr, kept));
    EXPECT_EQ(kept, 17);
    float keptFloat = 1.5f;
    EXPECT_FALSE(ScanFloat("x1", keptFloat));
    EXPECT_EQ(keptFloat, 1.5f);
}

TEST(BoolTexts, TrueAndStrictParse) {
    for (const char* t : {"true", "1"}) EXPECT_TRUE(StringIsTrue(t)) << t;
    // The match is exact in case and length, so a trailing space is enough to make a text untrue.
    for (const char* t : {"True", "TRUE", "yes", "0", "", "true "}) EXPECT_FALSE(StringIsTrue(t)) << t;

    testing_support::ReportLog log;
    EXPECT_TRUE(ParseBool("true"));
    EXPECT_FALSE(ParseBool("false"));
    EXPECT_EQ(log.Total(), 0);
    EXPECT_FALSE(ParseBool("True"));
    // StringIsTrue accepts "1", the strict parser does not: it reports the text and answers false.
    EXPECT_FALSE(ParseBool("1"));
    EXPECT_EQ(log.Count("false"), 2);
    EXPECT_NE(log.Text().find("Bool"), std::string::npos);
}

TEST(SplitString, TakesRunsBetweenDelimiters) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    };
    // Delimiters side by side, or at either end, produce no empty tokens. Each character of the
    // second string is a delimiter of its own, and without any the whole text is one token.
    const Case cases[] = {
        {"a b  c", " ", {"a", "b", "c"}},
        {"   ", " ", {}},
        {"", " ", {}},
        {" lead", " ", {"lead"}},
        {"trail ", " ", {"trail"}},
        {"a,b;;c", ",;", {"a", "b", "c"}},
        {"word", "", {"word"}},
    };
    for (const Case& c : cases) {
        // The vector starts with an entry to show that tokens are appended and earlier content
        // stays.
        std::vector<std::string> out{"kept"};
        SplitString(c.text, c.delimiters, out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(out, expected) << '"' << c.text << '"';
    }
}

// Numbers keep the "C" form while the user's locale writes a decimal comma.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        std::string command = "localedef -i de_DE -f UTF-8 '" + (_dir / "de_DE.UTF-8") + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the Debian package locales is needed";
        // glibc looks for locales in LOCPATH, so it must point at the compiled one before
        // setlocale asks for it by name.
        _locpath.reset(new testing_support::ScopedEnv("LOCPATH", _dir.Path()));
#if defined(__SANITIZE_ADDRESS__)
        // glibc keeps the search path it builds from LOCPATH for good: not ours to free.
        __lsan::ScopedDisabler libraryAllocations;
#endif
        // The C locale governs printf and scanf, while the C++ global locale on the next line is
        // what new streams pick up. Both are set because the conversions could go through either.
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
        std::locale::global(std::locale("de_DE.UTF-8"));
        // If the locale had no effect, the tests would pass without showing anything, so the comma
        // is confirmed first.
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5") << "the locale is not in force";
    }
    // Locales belong to the whole process, so without this later tests would format their numbers
    // the German way.
    void TearDown() override {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }

private:
    // Members are destroyed in reverse order, so the environment variable is dealt with before the
    // folder it names is removed.
    testing_support::TempDir _dir;
    std::unique_ptr<testing_support::ScopedEnv> _locpath;
};

TEST_F(CommaLocale, ImagesAndScansStayInCForm) {
    EXPECT_EQ(ToString(2.5f), "2.500000");
    EXPECT_EQ(ToStringOneDecimal(2.5f), "2.5");
    EXPECT_EQ(ToStringE(1.5f), "1.500000e+00");
    EXPECT_EQ(StreamToString<float>(0.5f), "0.5");
    // This locale also groups thousands, so a stream that followed it would write 1.234.567.
    EXPECT_EQ(StreamToString<int>(1234567), "1234567");
    EXPECT_EQ(StringToFloat("0.25"), 0.25f);
    // The comma ends the number here as any other letter would, which leaves 1.
    EXPECT_EQ(StringToFloat("1,5"), 1.0f);
    EXPECT_EQ(Float::Parse(ToStringE(0.1f) + "/0x3dcccccd"), 0.1f);
}

}  // namespace
