#include "core/SafeFileName.h"

#include <cstdint>

namespace {

// Leaves room for the prefix and extension the callers add within the usual 255-byte limit.
constexpr size_t kMaxEncoded = 160;

bool Kept(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string Hex(uint64_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 15];
    return out;
}

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string SafeFileName(const std::string& text) {
    // "%" alone is never produced by the encoding below, which always puts two digits after it.
    if (text.empty()) return "%";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (Kept(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex(c, 2);
        }
    }
    if (out.size() <= kMaxEncoded) return out;
    // Cut at a whole code so the kept part reads back, then tell the long names apart by their hash;
    // "%~" cannot come out of the encoding, so a cut name never equals a short one.
    size_t cut = kMaxEncoded - 20;
    if (cut >= 2 && out[cut - 2] == '%') cut -= 2;
    else if (cut >= 1 && out[cut - 1] == '%') cut -= 1;
    return out.substr(0, cut) + "%~" + Hex(Fnv1a(text), 16);
}
