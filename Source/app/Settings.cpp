/*
 * Reads settings text into typed start values and holds the splash count. ReadSettingsFile gives
 * each line to ParseSettingsLine and gathers the pairs in a map, from which InterpretSettings
 * picks the keys it knows. Neither applies anything: the count stays 0 until SetNumOfSplashes is
 * called, and the path comes out as written, with WorkingFolderBelow as the separate step that
 * checks it.
 */
#include "app/Settings.h"

#include <cstdlib>
#include <fstream>

namespace {

bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

int g_numOfSplashes = 0;

}  // namespace

bool ParseSettingsLine(const std::string& line, std::string& key, std::string& value) {
    size_t keyStart = 0;
    while (keyStart < line.size() && !IsKeyChar(line[keyStart])) ++keyStart;
    if (keyStart == line.size()) return false;
    size_t keyEnd = keyStart;
    while (keyEnd < line.size() && IsKeyChar(line[keyEnd])) ++keyEnd;
    if (keyEnd == line.size()) return false;
    size_t equals = line.find('=', keyEnd);
    if (equals == std::string::npos) return false;
    size_t valueStart = line.find_first_not_of(" =", equals + 1);
    if (valueStart == std::string::npos) return false;
    // Both results are written only here, so a refused line leaves the caller's strings alone.
    // Blanks at the end stay in the value: "fullscreen = true " with a trailing blank gives "true
    // ", which SettingIsTrue does not accept.
    key = line.substr(keyStart, keyEnd - keyStart);
    value = line.substr(valueStart);
    return !value.empty();
}

namespace App {

std::map<std::string, std::string> ReadSettingsFile(const std::string& path) {
    std::map<std::string, std::string> pairs;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A file saved with Windows line ends reads as it did there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string key, value;
        if (ParseSettingsLine(line, key, value)) pairs.emplace(key, value);
    }
    return pairs;
}

bool SettingIsTrue(const std::string& value) { return value == "true" || value == "1"; }

int SettingNumber(const std::string& value) { return std::atoi(value.c_str()); }

StartSettings InterpretSettings(const std::map<std::string, std::string>& pairs) {
    StartSettings s;
    // Keys match exactly, case included, so one that differs in a letter leaves the default
    // standing. On false the output keeps its earlier text, so v may be read only after a true
    // result.
    auto find = [&pairs](const char* key, std::string& out) {
        auto it = pairs.find(key);
        if (it == pairs.end()) return false;
        out = it->second;
        return true;
    };
    std::string v;
    if (find("path", v)) {
        s.hasPath = true;
        s.path = v;
    }
    if (find("fullscreen", v)) s.fullscreen = SettingIsTrue(v);
    if (find("numOfSplashes", v)) s.numOfSplashes = SettingNumber(v);
    if (find("useComressedData", v)) s.useCompressedData = SettingIsTrue(v);
    if (find("reCreateLog", v)) s.reCreateLog = SettingIsTrue(v);
    if (find("verticalSync", v)) s.verticalSync = SettingIsTrue(v);
    if (find("devkestomi", v)) s.developer = SettingIsTrue(v);
    return s;
}

std::string WorkingFolderBelow(const std::string& programFolder, const std::string& value) {
    std::string relative = value;
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    if (relative.empty() || relative[0] == '/' || relative.find(':') != std::string::npos) return std::string();
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        // Whole steps are compared: "a/../b" is refused, while "a..b" is an ordinary name and
        // passes. Backslashes were turned into "/" above, so "a\..\b" is caught as well.
        if (relative.compare(start, end - start, "..") == 0 && end - start == 2) return std::string();
        start = end + 1;
    }
    std::string base = programFolder;
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + relative;
}

int GetNumOfSplashes() { return g_numOfSplashes; }
void SetNumOfSplashes(int count) { g_numOfSplashes = count; }

}  // namespace App
