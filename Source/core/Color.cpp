/*
 * Builds colours from hex text, XML attributes, interpolation and random draws. The parsers work
 * channel by channel through small helpers, and a channel that fails falls back to a fixed value
 * instead of stopping the rest.
 */
#include "core/Color.h"

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/Xml.h"

namespace {

// Reads two digits starting at the given index: in "#FF8000", index 3 takes "80" and gives 128.
unsigned char HexChannel(const std::string& value, std::string::size_type at) {
    if (value.length() < at + 2) return 0;
    return static_cast<unsigned char>(ParseHex(value.substr(at, 2)));
}

// The low 8 bits of a channel attribute; false when it is missing or does not parse.
bool ReadChannel(const TiXmlElement* elem, const char* name, unsigned char& channel) {
    int value = 0;
    const char* text = elem ? elem->Attribute(name) : nullptr;
    if (!text || !ScanInt(text, value)) return false;
    // Values outside a byte wrap rather than clamp: 300 becomes 44 and -1 becomes 255. On failure
    // the channel is left untouched, which is how FromXml keeps its 255.
    channel = static_cast<unsigned char>(value & 0xFF);
    return true;
}

unsigned char RandomChannel(unsigned char lo, unsigned char hi) {
    double u = RandomUnit();
    // The 0.001 keeps hi out of reach: with 10 and 20, even u = 1 gives 9.999, cut to 9, so 19.
    // With equal bounds the product lies just below zero and truncates to 0, leaving lo.
    int value = lo + TruncateToInt(u * (static_cast<double>(hi) - lo - 0.001));
    return static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

Color Color::FromString(const std::string& value) {
    Assert(value.length() == 7);
    Assert(value[0] == '#');
    return Color(HexChannel(value, 1), HexChannel(value, 3), HexChannel(value, 5));
}

Color Color::FromXml(const TiXmlElement* elem) {
    Color color(255, 255, 255, 255);
    if (!ReadChannel(elem, "r", color.red)) Assert(false);
    if (!ReadChannel(elem, "g", color.green)) Assert(false);
    if (!ReadChannel(elem, "b", color.blue)) Assert(false);
    // A missing alpha means opaque; only one that is present but unreadable is a fault.
    if (!ReadChannel(elem, "a", color.alpha) && elem) Assert(elem->Attribute("a") == NULL);
    return color;
}

template <>
Color lerp<Color>(const Color& a, const Color& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return Color(lerp(a.red, b.red, t), lerp(a.green, b.green, t), lerp(a.blue, b.blue, t),
                 lerp(a.alpha, b.alpha, t));
}

Color RandomColor(const Color& lo, const Color& hi) {
    // Separate statements fix which random draw each channel gets; as constructor arguments the
    // calls could run in any order.
    Color color;
    color.alpha = RandomChannel(lo.alpha, hi.alpha);
    color.blue = RandomChannel(lo.blue, hi.blue);
    color.green = RandomChannel(lo.green, hi.green);
    color.red = RandomChannel(lo.red, hi.red);
    return color;
}
