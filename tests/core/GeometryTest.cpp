/*
 * Checks the point, rectangle and vector types: reading from XML, range checks, arithmetic,
 * rounding to whole points and blending. A failed check is reported but does not stop the code, so
 * the tests look at two things, the count in the ReportLog and the value that comes out
 * regardless. FPoint checks its range when it is constructed, when arithmetic gives a new value
 * and again in ToPoint. The log has to exist before the first point that may report.
 */
#include "core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ReportLog.h"
#include "XmlText.h"

namespace {

// The text of the checked conditions, by which the log counts reports; a rewording in the geometry
// code has to be repeated here.
const char* const kXRange = "-INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE";
const char* const kYRange = "-INT_FLOAT_RANGE <= _y && _y <= INT_FLOAT_RANGE";

struct PointCase {
    const char* xml;
    Point expected;
    int reports;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.xml; }

class PointFromXml : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointFromXml, ReadsCoordinatesAndReportsEachUnreadableOne) {
    testing_support::ReportLog log;
    XmlText xml(GetParam().xml);
    Point p(xml.Root());
    EXPECT_EQ(p, GetParam().expected);
    EXPECT_EQ(log.Count("false"), GetParam().reports);
    EXPECT_EQ(log.Total(), GetParam().reports);
}

// A number may start with blanks and a sign and ends at the first character that is no digit: "
// +7" gives 7 and "12px" gives 12. Without a digit, or without the attribute, the value is 0 with
// one report. Names are case-sensitive, so X and Y count as missing.
INSTANTIATE_TEST_SUITE_P(Cases, PointFromXml,
                         ::testing::Values(PointCase{"<p x='3' y='-4'/>", Point(3, -4), 0},
                                           PointCase{"<p x='12px' y='5'/>", Point(12, 5), 0},
                                           PointCase{"<p x=' +7' y='5'/>", Point(7, 5), 0},
                                           PointCase{"<p x='px' y='5'/>", Point(0, 5), 1},
                                           PointCase{"<p x='9'/>", Point(9, 0), 1},
                                           PointCase{"<p X='9' Y='1'/>", Point(0, 0), 2},
                                           PointCase{"<p x='' y=''/>", Point(0, 0), 2}));

struct RectCase {
    const char* xml;
    Rect expected;
    int reports;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.xml; }

class RectFromXml : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectFromXml, ReadsFourFieldsEachLikeAPointCoordinate) {
    testing_support::ReportLog log;
    XmlText xml(GetParam().xml);
    Rect r(xml.Root());
    EXPECT_EQ(r, GetParam().expected);
    EXPECT_EQ(log.Count("false"), GetParam().reports);
}

// The fields are found by name, so their order does not matter, and an unreadable width leaves the
// other three intact.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectFromXml,
    ::testing::Values(RectCase{"<r x='1' y='2' width='30' height='40'/>", Rect(1, 2, 30, 40), 0},
                      RectCase{"<r x='1' y='2' width='30'/>", Rect(1, 2, 30, 0), 1},
                      RectCase{"<r width='abc' height='7' x='5' y='6'/>", Rect(5, 6, 0, 7), 1},
                      RectCase{"<r/>", Rect(0, 0, 0, 0), 4}));

TEST(FPointRange, EveryConstructionChecksAndKeepsTheValue) {
    struct Case {
        float x, y;
        int xReports, yReports;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first row is still within the limits on both sides. NaN fails any comparison, so it is
    // reported like a value out of range.
    const Case cases[] = {
        {16777216.0f, -16777216.0f, 0, 0}, {3.0e7f, 0.0f, 1, 0}, {0.0f, -3.0e7f, 0, 1},
        {nan, 1.0f, 1, 0},                 {-4.0e7f, 4.0e7f, 1, 1},
    };
    for (const Case& c : cases) {
        testing_support::ReportLog log;
        FPoint p(c.x, c.y);
        EXPECT_EQ(log.Count(kXRange), c.xReports) << c.x << "," << c.y;
        EXPECT_EQ(log.Count(kYRange), c.yReports) << c.x << "," << c.y;
        // NaN is not equal to itself, so a NaN that was kept would fail this comparison.
        if (!std::isnan(c.x)) {
            EXPECT_EQ(p._x, c.x);
        }
        EXPECT_EQ(p._y, c.y);
    }
}

TEST(FPointRange, ResultsOfArithmeticAreCheckedToo) {
    testing_support::ReportLog log;
    FPoint big(10000000.0f, 0.0f);
    FPoint sum = big + big;
    EXPECT_EQ(log.Count(kXRange), 1);
    EXPECT_EQ(sum._x, 20000000.0f);
    // The counts add up over the test: the sum gave the first x report, this gives the second, and
    // the scaled point adds a third for x and the first for y.
    big += big;
    EXPECT_EQ(log.Count(kXRange), 2);
    FPoint scaled = FPoint(1, 1) * 3.0e7f;
    EXPECT_EQ(log.Count(kXRange), 3);
    EXPECT_EQ(log.Count(kYRange), 1);
    EXPECT_EQ(scaled._y, 3.0e7f);
}

TEST(FPointArithmetic, IntConstructorSumAndDifference) {
    testing_support::ReportLog log;
    FPoint a(3, -4);
    EXPECT_EQ(a._x, 3.0f);
    EXPECT_EQ(a._y, -4.0f);
    FPoint b = a + FPoint(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(b._x, 3.5f);
    EXPECT_FLOAT_EQ(b._y, -3.75f);
    FPoint c = b - a;
    EXPECT_FLOAT_EQ(c._x, 0.5f);
    EXPECT_FLOAT_EQ(c._y, 0.25f);
    // Comes after the difference, which needs the old value of a.
    a += FPoint(1.0f, 1.0f);
    EXPECT_EQ(a._x, 4.0f);
    EXPECT_EQ(a._y, -3.0f);
    EXPECT_EQ(log.Total(), 0);
}

TEST(FPointArithmetic, DivisionMultipliesByTheReciprocal) {
    testing_support::ReportLog log;
    FPoint p = FPoint(3.0f, -6.0f) / 3.0f;
    // 3 * (1/3) in float is exactly 1, which a true division would give as well; 1/3 of 0.3 shows the method.
    EXPECT_EQ(p._x, 3.0f * (1.0f / 3.0f));
    EXPECT_EQ(p._y, -6.0f * (1.0f / 3.0f));
    FPoint q = FPoint(0.3f, 0.0f) / 3.0f;
    EXPECT_EQ(q._x, 0.3f * (1.0f / 3.0f));
    EXPECT_EQ(log.Total(), 0);
}

TEST(FPointArithmetic, DivisionByZeroIsReportedAndTheResultCheckedAgain) {
    testing_support::ReportLog log;
    // One division gives three reports: the zero scale, then x = 1 * infinity and y = 0 *
    // infinity, both outside the range.
    FPoint p = FPoint(1.0f, 0.0f) / 0.0f;
    EXPECT_EQ(log.Count("scale != 0"), 1);
    EXPECT_TRUE(std::isinf(p._x));
    EXPECT_EQ(log.Count(kXRange), 1);
    EXPECT_EQ(log.Count(kYRange), 1) << "0 * infinity is NaN, which fails the check";
}

TEST(FPointToPoint, RoundsHalvesAwayFromZero) {
    struct Case {
        float x, y;
        Point expected;
    };
    const Case cases[] = {
        {2.5f, -2.5f, Point(3, -3)}, {2.49f, -2.49f, Point(2, -2)}, {0.0f, -0.4f, Point(0, 0)},
        {-0.5f, 0.5f, Point(-1, 1)}, {799.7f, 600.2f, Point(800, 600)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FPoint(c.x, c.y).ToPoint(), c.expected) << c.x << "," << c.y;
    }
}

TEST(FPointToPoint, OutOfRangeIsReportedAndStillGivesAnInt) {
    testing_support::ReportLog log;
    FPoint p(0.0f, 0.0f);
    // Written straight into the fields, because the constructor would report these values itself;
    // the counts below then belong to ToPoint.
    p._x = 1.0e30f;
    p._y = std::numeric_limits<float>::quiet_NaN();
    Point q = p.ToPoint();
    EXPECT_EQ(log.Count(kXRange), 1);
    EXPECT_EQ(log.Count(kYRange), 1);
    // A plain cast of 1e30 or NaN to int is undefined in C++, so these results need explicit
    // handling: the largest int and 0.
    EXPECT_EQ(q.x, 2147483647);
    EXPECT_EQ(q.y, 0);
}

TEST(GeometryLerp, ClampsAndInterpolatesEachType) {
    // Halfway from 0 to 5 is 2.5, which a Point cuts to 2; FPoint and Vector3 below keep the
    // fraction.
    EXPECT_EQ(lerp(Point(0, 10), Point(5, 0), 0.5f), Point(2, 5));
    EXPECT_EQ(lerp(Point(0, 10), Point(5, 0), -1.0f), Point(0, 10));
    EXPECT_EQ(lerp(Point(0, 10), Point(5, 0), 1.0f), Point(5, 0));

    FPoint f = lerp(FPoint(0.0f, 2.0f), FPoint(10.0f, 4.0f), 0.25f);
    EXPECT_FLOAT_EQ(f._x, 2.5f);
    EXPECT_FLOAT_EQ(f._y, 2.5f);
    EXPECT_EQ(lerp(FPoint(1.0f, 1.0f), FPoint(2.0f, 2.0f), 7.0f)._x, 2.0f);

    Vector3 v = lerp(Vector3(0, 0, 0), Vector3(4, -8, 2), 0.75f);
    EXPECT_EQ(v, Vector3(3, -6, 1.5f));
    EXPECT_EQ(lerp(Vector3(1, 2, 3), Vector3(4, 5, 6), 0.0f), Vector3(1, 2, 3));
}

}  // namespace
