/*
 * These tests read attributes of one small element through two families of readers. The optional
 * ones return whether the attribute exists and leave the caller's value alone when it does not;
 * the required ones log a missing attribute and set the value to zero. In both, a number that
 * cannot be parsed counts as present and reads as zero.
 */
#include "core/XmlAttributes.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "ReportLog.h"
#include "XmlText.h"

namespace {

const char* const kElement =
    "<item seven='7' word='abc' px='12px' neg=' -3' quarter='0.25' exp='1e-2' empty=''"
    " t='true' one='1' upper='TRUE' yes='yes' zero='0' Name='Upper'/>";

// One expectation: present is the reader's return value, and value is what the variable holds
// afterwards, which for a missing attribute is the start value.
template <class T>
struct OptionalCase {
    const char* name;
    bool present;
    T value;
};

// Each case starts from the same default, which a missing attribute must leave in place.
template <class T, class Reader>
void CheckOptionalReader(Reader read, T start, std::initializer_list<OptionalCase<T>> cases) {
    // The root pointer belongs to the document inside xml, so xml must live through the whole
    // loop.
    XmlText xml(kElement);
    for (const OptionalCase<T>& c : cases) {
        T value = start;
        EXPECT_EQ(read(xml.Root(), value, c.name), c.present) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(XmlIntAttribute, ReadsLikeScanfAndKeepsTheValueWhenMissing) {
    // Parsing stops at the first character that does not fit: "12px" gives 12 and "0.25" gives 0,
    // while the blank before -3 is skipped. No attribute here yields 99, so an untouched value is
    // told apart from a read one.
    CheckOptionalReader<int>(ReadXmlIntAttribute, 99,
                             {{"seven", true, 7}, {"word", true, 0}, {"px", true, 12}, {"neg", true, -3},
                              {"empty", true, 0}, {"quarter", true, 0}, {"missing", false, 99}, {"name", false, 99}});
}

TEST(XmlFloatAttribute, ReadsLikeScanfAndKeepsTheValueWhenMissing) {
    CheckOptionalReader<float>(ReadXmlFloatAttribute, -1.5f,
                               {{"quarter", true, 0.25f}, {"exp", true, 0.01f}, {"seven", true, 7.0f},
                                {"word", true, 0.0f}, {"px", true, 12.0f}, {"missing", false, -1.5f}});
}

TEST(XmlBoolAttribute, TrueOnlyForTrueOrOne) {
    // Starting from true, each expected false proves that the reader wrote it; "TRUE" is false
    // because case matters.
    CheckOptionalReader<bool>(ReadXmlBoolAttribute, true,
                              {{"t", true, true}, {"one", true, true}, {"upper", true, false}, {"yes", true, false},
                               {"zero", true, false}, {"empty", true, false}, {"missing", false, true}});
}

TEST(XmlStringAttribute, TakesTheTextItselfAndMatchesNamesExactly) {
    XmlText xml(kElement);
    std::string value = "default";
    EXPECT_TRUE(ReadXmlStringAttribute(xml.Root(), value, "empty"));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(ReadXmlStringAttribute(xml.Root(), value, "Name"));
    EXPECT_EQ(value, "Upper");
    // The value still holds "Upper" from the last read, so it is set back before checking that a
    // miss changes nothing.
    value = "default";
    EXPECT_FALSE(ReadXmlStringAttribute(xml.Root(), value, "name"));
    EXPECT_EQ(value, "default");
    EXPECT_FALSE(ReadXmlStringAttribute(nullptr, value, "Name"));
    EXPECT_EQ(value, "default");
}

TEST(XmlRequiredAttribute, ReadsPresentAttributesSilently) {
    testing_support::ReportLog log;
    XmlText xml(kElement);
    int i = 5;
    float f = 5.0f;
    GetXmlIntAttribute(xml.Root(), "seven", i);
    GetXmlFloatAttribute(xml.Root(), "quarter", f);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 0.25f);
    // Here i goes from 7 to 0 without a report, so only the log tells unreadable text from a
    // missing attribute.
    GetXmlIntAttribute(xml.Root(), "word", i);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(log.Text().find("Missing"), std::string::npos);
}

TEST(XmlRequiredAttribute, MissingIsLoggedAndGivesZero) {
    testing_support::ReportLog log;
    XmlText xml(kElement);
    int i = 5;
    float f = 5.0f;
    GetXmlIntAttribute(xml.Root(), "lives", i);
    GetXmlFloatAttribute(xml.Root(), "time", f);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    std::string text = log.Text();
    // The log stores messages escaped for HTML, so quotes and angle brackets are searched for as
    // entities.
    EXPECT_NE(text.find("Missing attribute &quot;lives&quot; in &lt;item&gt;"), std::string::npos);
    EXPECT_NE(text.find("Missing attribute &quot;time&quot; in &lt;item&gt;"), std::string::npos);

    // Without setting i back to 5, the zero left by the earlier read would let the null element
    // pass unnoticed.
    i = 5;
    GetXmlIntAttribute(nullptr, "lives", i);
    EXPECT_EQ(i, 0);
}

}  // namespace
