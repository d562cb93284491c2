/*
 * Converts numbers to and from text and brings wide or fractional values into the int range. The
 * Parse functions expect the exact form that the matching ToString functions write; a deviation is
 * logged through Assert, and a value is still returned. ScanInt and ScanFloat are lenient instead:
 * they read a leading number, ignore what follows and report failure by their result. Float
 * formatting and scanning go through the "C" locale, so the decimal sign is a point whatever the
 * user's settings.
 */
#include "core/Math.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <locale.h>
#include <sstream>

#include "core/Log.h"

namespace {

// Created at the first call and kept for the whole run. It is null if newlocale fails, which
// callers have to check.
locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// printf-family formatting honours the thread's locale: switch to "C" for the call.
class CLocaleScope {
public:
    // uselocale affects the calling thread alone and returns the locale it replaces. A null _old
    // means that nothing was switched, so there is nothing to restore.
    CLocaleScope() : _old(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}
    ~CLocaleScope() {
        if (_old) uselocale(_old);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t _old;
};

const size_t kImageBufferSize = 32;

// Formats one float into the fixed-size image buffer; returns the full length printf wanted.
int FormatFloat(char (&buffer)[kImageBufferSize], const char* format, double value) {
    CLocaleScope scope;
    int length = std::snprintf(buffer, sizeof buffer, format, value);
    // snprintf returns the length it wanted, so a text cut to fit the buffer shows up here.
    Assert(0 <= length && length < static_cast<int>(kImageBufferSize));
    return length;
}

bool IsDigit(char c) { return '0' <= c && c <= '9'; }

}  // namespace

// Negative numbers are never negated as a whole, so the smallest int works too. For -123 the last
// digit comes from the remainder -3, then -12 gives the 2, and the one-digit case above writes
// "-1".
std::string ToString(int value) {
    if (-9 <= value && value <= -1) return std::string("-") + static_cast<char>('0' - value);
    if (value >= 10 || value <= -10) {
        int rest = value % 10;
        return ToString(value / 10) + static_cast<char>('0' + (rest < 0 ? -rest : rest));
    }
    return std::string(1, static_cast<char>('0' + value));
}

// Accepts the form ToString(int) writes: no plus sign, no leading zeros, no "-0". Reading stops at
// the first character that does not fit, so "12x" is logged and gives 12.
int Int::Parse(const std::string& image) {
    int value = 0;
    std::string::const_iterator i = image.begin();
    Assert(i != image.end());
    if (i != image.end()) {
        if (*i == '0') {
            value = 0;
        } else if (*i == '-') {
            ++i;
            Assert(i != image.end());
            if (i != image.end()) {
                Assert('1' <= *i && *i <= '9');
                if ('1' <= *i && *i <= '9') {
                    // Collected as a negative number, because the smallest int has no positive
                    // counterpart.
                    value = -(*i - '0');
                    for (++i; i != image.end(); ++i) {
                        Assert('0' <= *i && *i <= '9');
                        if (!IsDigit(*i)) break;
                        int d = *i - '0';
                        Assert(value >= (MIN_VALUE + d) / 10);
                        // Tests for overflow before it happens. With -214748364 read so far, an 8
                        // is accepted and gives -2147483648, while a 9 makes the limit -214748363
                        // and stops the loop.
                        if (value < (MIN_VALUE + d) / 10) break;
                        value = value * 10 - d;
                    }
                }
            }
        } else {
            Assert('1' <= *i && *i <= '9');
            if ('1' <= *i && *i <= '9') {
                value = *i - '0';
                for (++i; i != image.end(); ++i) {
                    Assert('0' <= *i && *i <= '9');
                    if (!IsDigit(*i)) break;
                    int d = *i - '0';
                    Assert(value <= (MAX_VALUE - d) / 10);
                    if (value > (MAX_VALUE - d) / 10) break;
                    value = value * 10 + d;
                }
            }
        }
    }
    // Writing the value back catches what the branches let through, such as "012", which was read
    // as 0.
    Assert(image == ToString(value));
    return value;
}

std::string ToString(float input) {
    // Zero of either sign is answered here, since the checks below demand a value whose text is
    // not all zeros.
    if (input == 0.0f) return "0.000000";
    float value = std::fabs(input);
    Assert(value < 1000000.0f);
    Assert(value > 0.0000001f);
    char buffer[kImageBufferSize];
    FormatFloat(buffer, "%.6f", value);
    std::string text = buffer;
    std::string::size_type dotPos = text.find('.');
    Assert(dotPos != std::string::npos);
    Assert(1 <= dotPos && dotPos <= 6);
    // Eight characters are seven digits and the point, so decimals give way to a longer whole
    // part: 1234.5 becomes "1234.500". The rest is cut, not rounded.
    std::string answer = text.substr(0, 8);
    Assert(answer.length() == 8);
    Assert(answer != "0.000000");
    return input < 0.0f ? "-" + answer : answer;
}

std::string ToStringOneDecimal(float value) {
    std::string image = ToString(value);
    std::string::size_type dotPos = image.find('.');
    Assert(dotPos != std::string::npos);
    if (dotPos == std::string::npos) return image;
    // Keeps the point and one digit, also without rounding: 2.97 gives "2.9".
    return image.substr(0, dotPos + 2);
}

std::string ToStringE(float value) {
    char buffer[kImageBufferSize];
    FormatFloat(buffer, "%e", value);
    return buffer;
}

unsigned int ParseHex(const std::string& image) {
    std::string::const_iterator i = image.begin();
    Assert(i != image.end());
    std::uint32_t value = 0;
    for (; i != image.end(); ++i) {
        // The top four bits must be free before the shift by 16, so at most eight significant
        // digits fit.
        Assert((value & 0xF0000000) == 0);
        std::uint32_t digit = 0;
        if ('0' <= *i && *i <= '9') {
            digit = *i - '0';
        } else if ('a' <= *i && *i <= 'f') {
            digit = *i - 'a' + 10;
        } else if ('A' <= *i && *i <= 'F') {
            digit = *i - 'A' + 10;
        } else {
            // An unknown character is logged and then counts as the digit 0.
            Assert(false);
        }
        value = value * 16 + digit;
    }
    return value;
}

// Gathers all digits in one integer and divides once by the power of ten: "-12.50" gives 1250 with
// two decimals, hence 12.5, and the sign is applied last.
float Float::ParseFixed(const std::string& image) {
    std::string::const_iterator i = image.begin();
    bool negative = i != image.end() && *i == '-';
    if (negative) ++i;
    // Each missing piece stops the read; what was read so far is the answer.
    std::int64_t digits = 0;
    int nDigits = 0;
    int nDecimals = 0;
    auto readDigits = [&](bool decimals) {
        Assert(i != image.end() && '0' <= *i && *i <= '9');
        bool any = false;
        for (; i != image.end() && IsDigit(*i); ++i) {
            any = true;
            // Eighteen digits fit in 64 bits. Decimals beyond them are not counted either, so the
            // divisor still matches the digits kept.
            if (++nDigits <= 18) {
                digits = digits * 10 + (*i - '0');
                if (decimals) ++nDecimals;
            }
        }
        return any;
    };
    bool complete = false;
    if (readDigits(false)) {
        Assert(i != image.end() && *i == '.');
        if (i != image.end() && *i == '.') {
            ++i;
            complete = readDigits(true);
        }
    }
    if (complete) {
        Assert(nDigits <= 7);
        Assert(i == image.end());
    }
    float answer = static_cast<float>(static_cast<double>(digits) / std::pow(10.0, nDecimals));
    if (negative) {
        Assert(answer != 0.0f);
        answer = -answer;
    }
    return answer;
}

// The text may carry the exact bits after a decimal form, as in "1.000000e+00/0x3f800000" for 1.
// The bits decide the result; the decimal part is merely compared with it.
float Float::Parse(const std::string& image) {
    std::string::size_type mark = image.find("/0x");
    if (mark == std::string::npos) return ParseFixed(image);
    std::string floatImage = image.substr(0, mark);
    std::uint32_t bits = ParseHex(image.substr(mark + 3));
    float value;
    static_assert(sizeof value == sizeof bits, "a float is 32 bits");
    std::memcpy(&value, &bits, sizeof value);
    Assert(floatImage == ToStringE(value));
    return value;
}

// A cast of NaN or of a value outside the int range is undefined in C++, so these get 0 or the
// nearer limit first.
int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(Int::MAX_VALUE)) return Int::MAX_VALUE;
    if (value <= static_cast<double>(Int::MIN_VALUE)) return Int::MIN_VALUE;
    return static_cast<int>(value);
}

int ClampToInt(long long value) {
    if (value > Int::MAX_VALUE) return Int::MAX_VALUE;
    if (value < Int::MIN_VALUE) return Int::MIN_VALUE;
    return static_cast<int>(value);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(float value) { return value >= 0.0f ? TruncateToInt(value + 0.5f) : TruncateToInt(value - 0.5f); }

// Differs from TruncateToInt below zero: -1.5 gives -2 here and -1 there.
int FloorToInt(float value) { return TruncateToInt(std::floor(value)); }

int Sign(float value) {
    if (value < 0.0f) return -1;
    if (value > 0.0f) return 1;
    // NaN fails both comparisons above; it is logged here and gives 0.
    Assert(value == 0);
    return 0;
}

int Abs(int value) {
    Assert(value != Int::MIN_VALUE);
    if (value == Int::MIN_VALUE) return Int::MAX_VALUE;
    return value < 0 ? -value : value;
}

template <class T>
std::string StreamToString(const T& value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// The template's body is in this file, so a further value type needs its own line here or its
// callers do not link.
template std::string StreamToString<int>(const int&);
template std::string StreamToString<float>(const float&);
template std::string StreamToString<char>(const char&);

std::string ToDecimalDigits(int value) {
    // Ends the recursion, and also makes 0 and negative numbers an empty text.
    if (value <= 0) return std::string();
    return ToDecimalDigits(value / 10) + static_cast<char>('0' + value % 10);
}

std::string CharToString(char c) { return std::string(1, c); }

bool ScanInt(const char* text, int& value) {
    if (!text) return false;
    char* end = nullptr;
    long long read = std::strtoll(text, &end, 10);
    // No number at the start: value keeps what the caller put there, which is how StringToInt
    // comes to return 0.
    if (end == text) return false;
    // strtoll itself stops at the limits of long long, so a number of any length ends at the
    // nearer int limit.
    if (read > Int::MAX_VALUE) read = Int::MAX_VALUE;
    if (read < Int::MIN_VALUE) read = Int::MIN_VALUE;
    value = static_cast<int>(read);
    return true;
}

bool ScanFloat(const char* text, float& value) {
    if (!text || !CLocale()) return false;
    char* end = nullptr;
    float read = strtof_l(text, &end, CLocale());
    if (end == text) return false;
    value = read;
    return true;
}

int StringToInt(const std::string& text) {
    int value = 0;
    ScanInt(text.c_str(), value);
    return value;
}

float StringToFloat(const std::string& text) {
    float value = 0.0f;
    ScanFloat(text.c_str(), value);
    return value;
}

// Runs of delimiters count as one and give no empty pieces: ",a,,b" split at "," adds "a" and "b".
// The pieces are appended to what out already holds.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out) {
    std::string::size_type start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        std::string::size_type end = text.find_first_of(delimiters, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = text.find_first_not_of(delimiters, end);
    }
}
