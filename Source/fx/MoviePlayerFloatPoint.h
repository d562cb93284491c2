#pragma once

#include "core/Geometry.h"

// The cut-scene player's point. Every coordinate must lie where a float still holds each whole unit
// (INT_FLOAT_RANGE): each construction and sum checks it, reports a value outside and keeps it as computed.
struct MoviePlayerFloatPoint {
    float x = 0.0f;
    float y = 0.0f;

    MoviePlayerFloatPoint(int x, int y);
    MoviePlayerFloatPoint(float x, float y);

    MoviePlayerFloatPoint operator+(const MoviePlayerFloatPoint& a) const;
    MoviePlayerFloatPoint operator-(const MoviePlayerFloatPoint& a) const;
};
