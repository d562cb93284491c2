#pragma once

#include <cstddef>
#include <string>

// Bitmap fonts keep one glyph per byte, in the Windows Cyrillic code page the
// game's fonts were drawn for; our texts are UTF-8. The font tool writes its
// glyphs under these codes and the text code maps every character it lays out
// to one of them.
namespace CodePage1251 {

// Unicode of the bytes 0x80..0xFF; 0 where the code page has no character.
constexpr char32_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The character a glyph code stands for (0 for none).
constexpr char32_t ToUnicode(int code) {
    if (code < 0 || code > 255) return 0;
    return code < 0x80 ? static_cast<char32_t>(code) : kHighHalf[code - 0x80];
}

// The glyph code of a character; 0 (no glyph) for one the code page lacks.
inline int FromUnicode(char32_t ch) {
    if (ch < 0x80) return static_cast<int>(ch);
    if (ch >= 0x0410 && ch <= 0x044F) return static_cast<int>(ch - 0x0410 + 0xC0);
    for (int i = 0; i < 0x40; ++i)
        if (kHighHalf[i] == ch) return 0x80 + i;
    return 0;
}

// The glyph code of the character at pos, and pos moved past it. A byte that
// does not start a well-formed UTF-8 sequence stands for itself, so texts
// written in the code page itself still show.
inline int NextCode(const std::string& text, size_t& pos) {
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    size_t length = 1;
    if (lead >= 0xC2 && lead < 0xE0)
        length = 2;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 3;
    else if (lead >= 0xF0 && lead < 0xF5)
        length = 4;
    if (length == 1 || pos + length > text.size()) {
        ++pos;
        return lead;
    }
    char32_t ch = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        ch = ch << 6 | (next & 0x3F);
    }
    // Over-long forms and surrogates are not characters.
    if ((length == 3 && ch < 0x800) || (length == 4 && (ch < 0x10000 || ch > 0x10FFFF)) ||
        (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++pos;
        return lead;
    }
    pos += length;
    return FromUnicode(ch);
}

}  // namespace CodePage1251
