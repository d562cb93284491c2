#pragma once

#include <string>
#include <vector>

// Two styles of number text. The strict one writes a single canonical image and
// reads back only that form, reporting every deviation: it is for texts the game
// writes and reads itself. The lenient one reads whatever sscanf would accept and
// is for data files. Both work in the "C" locale whatever the user's locale is.

namespace Int {
constexpr int MIN_VALUE = -2147483647 - 1;
constexpr int MAX_VALUE = 2147483647;

int Parse(const std::string& image);
}  // namespace Int

namespace Float {
// Either the fixed image of ToString(float) or the exact form "<ToStringE image>/0x<bits>".
float Parse(const std::string& image);
float ParseFixed(const std::string& image);
}  // namespace Float

std::string ToString(int value);
// Eight characters, seven of them digits, plus the sign of a negative value.
std::string ToString(float value);
std::string ToStringOneDecimal(float value);
std::string ToStringE(float value);
unsigned int ParseHex(const std::string& image);

// Halves round away from zero.
int Round(float value);
int FloorToInt(float value);
int Sign(float value);
int Abs(int value);

// A float beyond the int range clamps to its end and NaN gives 0: a cast would be undefined.
int TruncateToInt(double value);
// A wide sum brought back into the int range, its ends where it passes them.
int ClampToInt(long long value);

// What a default std::ostringstream writes (instantiated for int, float and char).
template <class T>
std::string StreamToString(const T& value);

// Empty for 0.
std::string ToDecimalDigits(int value);
std::string CharToString(char c);

// Lenient: sscanf "%d" / "%f" of the text; 0 when it does not begin with a number.
int StringToInt(const std::string& text);
float StringToFloat(const std::string& text);
// The same scans reporting whether a number was read; value is untouched when not.
bool ScanInt(const char* text, int& value);
bool ScanFloat(const char* text, float& value);

// Appends the maximal runs of characters not in delimiters.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
