#pragma once

#include <map>
#include <string>

// "settings.ini" beside the program: lines of a key, "=" and a value.

// The line parser: true with the key and the value when the line holds a pair.
// The key is the first run of letters, digits and "_"; anything before it is
// skipped and anything between it and the first "=" after it is ignored. The
// value starts after that "=" and any blanks or further "=", and runs to the
// end of the line.
bool ParseSettingsLine(const std::string& line, std::string& key, std::string& value);

namespace App {

// Every pair of the file; the first pair of a key wins. A missing or unreadable
// file reads as empty, so every setting keeps its default.
std::map<std::string, std::string> ReadSettingsFile(const std::string& path);

// What the start-up takes from the file.
struct StartSettings {
    bool hasPath = false;
    std::string path;
    bool fullscreen = false;
    int numOfSplashes = 0;
    bool useCompressedData = false;
    bool reCreateLog = false;
    bool verticalSync = false;
    bool developer = false;  // "devkestomi"
};

StartSettings InterpretSettings(const std::map<std::string, std::string>& pairs);

// "true" (lower case only) or "1".
bool SettingIsTrue(const std::string& value);
// The leading decimal number; 0 when the text starts with none.
int SettingNumber(const std::string& value);

// The folder "path" moves the working folder to: the program's folder and the
// value. A value that could lead out of the program's folder (an absolute
// path, a drive, a ".." step) is refused: empty result.
std::string WorkingFolderBelow(const std::string& programFolder, const std::string& value);

// How many splash pictures the splash screen shows; 0 until the settings say.
int GetNumOfSplashes();
void SetNumOfSplashes(int count);

}  // namespace App
