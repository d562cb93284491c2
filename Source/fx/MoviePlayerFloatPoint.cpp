/*
 * Builds, adds and subtracts two-float points while asserting that every coordinate lies within
 * plus or minus INT_FLOAT_RANGE, both limits included; a NaN fails these checks too.
 */
#include "fx/MoviePlayerFloatPoint.h"

#include "core/Log.h"

// Converts first and then delegates, so integer coordinates meet the same range check.
MoviePlayerFloatPoint::MoviePlayerFloatPoint(int ix, int iy)
    : MoviePlayerFloatPoint(static_cast<float>(ix), static_cast<float>(iy)) {}

MoviePlayerFloatPoint::MoviePlayerFloatPoint(float fx, float fy) : x(fx), y(fy) {
    Assert(-INT_FLOAT_RANGE <= x && x <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= y && y <= INT_FLOAT_RANGE);
}

// Operands are checked before the sum, so a failed assertion tells a bad input from two good ones
// whose sum leaves the range.
MoviePlayerFloatPoint MoviePlayerFloatPoint::operator+(const MoviePlayerFloatPoint& a) const {
    Assert(-INT_FLOAT_RANGE <= x && x <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= y && y <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= a.x && a.x <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= a.y && a.y <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= x + a.x && x + a.x <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= y + a.y && y + a.y <= INT_FLOAT_RANGE);
    return MoviePlayerFloatPoint(x + a.x, y + a.y);
}

// Two valid points can fail here when their signs differ, as the distance between them may exceed
// the range.
MoviePlayerFloatPoint MoviePlayerFloatPoint::operator-(const MoviePlayerFloatPoint& a) const {
    Assert(-INT_FLOAT_RANGE <= x && x <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= y && y <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= a.x && a.x <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= a.y && a.y <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= x - a.x && x - a.x <= INT_FLOAT_RANGE);
    Assert(-INT_FLOAT_RANGE <= y - a.y && y - a.y <= INT_FLOAT_RANGE);
    return MoviePlayerFloatPoint(x - a.x, y - a.y);
}
