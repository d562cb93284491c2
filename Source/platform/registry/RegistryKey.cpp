/*
 * Keeps typed values in a text file that is parsed into a map and formatted back. A read loads the
 * whole file and picks one value; a write loads it, replaces one entry and writes everything out
 * again, so the other values survive. The object holds only its path, never values. Parse is also
 * the check given to ReadFileOrBackup, so one bad line rejects the whole file and the backup is
 * tried.
 */
#include "platform/registry/RegistryKey.h"

#include <cstdio>
#include <map>

#include "platform/report/Report.h"
#include "platform/paths/AtomicFile.h"
#include "platform/paths/Folders.h"

namespace platform {

// File format, one value a line: name=dword:0000002a or name=sz:text, where the
// text escapes "\" as "\\", line breaks as "\n" and "\r", a zero byte as "\0".

namespace {

// The flag tells which member counts: number when isNumber is true, otherwise text.
struct Value {
    bool isNumber = false;
    uint32_t number = 0;
    std::string text;
};

using Values = std::map<std::string, Value>;

const std::string kNumberTag = "dword:";
const std::string kTextTag = "sz:";

bool IsUsableName(const std::string& name) {
    // The explicit length 4 keeps the zero byte in the set. Any of these characters would break
    // the line format: a name "a=b" would be read back as "a".
    return !name.empty() && name.find_first_of(std::string("=\n\r\0", 4)) == std::string::npos;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly eight digits fill 32 bits, so no overflow test is needed: "0000002a" gives 42. After a
// failure number may hold a partial value.
bool ParseNumber(const std::string& digits, uint32_t& number) {
    if (digits.size() != 8) return false;
    number = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return false;
        number = number << 4 | static_cast<uint32_t>(d);
    }
    return true;
}

bool Unescape(const std::string& escaped, std::string& text) {
    text.clear();
    for (size_t i = 0; i < escaped.size(); ++i) {
        char c = escaped[i];
        // Escape never leaves a raw carriage return, so a file converted to Windows line ends is
        // rejected.
        if (c == '\r') return false;
        if (c != '\\') {
            text += c;
            continue;
        }
        // Steps onto the escaped character; a backslash that ends the line has none and fails.
        if (++i == escaped.size()) return false;
        switch (escaped[i]) {
            case '\\': text += '\\'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case '0': text += '\0'; break;
            default: return false;
        }
    }
    return true;
}

// The inverse of Unescape. Escaping the backslash too keeps a backslash followed by the letter n
// distinct from a line break.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            default: out += c;
        }
    }
    return out;
}

// Empty content is valid and gives an empty map. On false, values may hold the lines read before
// the bad one, which Load clears.
bool Parse(const std::string& content, Values& values) {
    values.clear();
    if (content.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // Only the first "=" separates, so a text may contain more of them.
        size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) return false;
        std::string name = line.substr(0, equals);
        std::string rest = line.substr(equals + 1);
        Value value;
        // compare shortens its range to what rest holds, so a rest shorter than the tag is simply
        // unequal.
        if (rest.compare(0, kNumberTag.size(), kNumberTag) == 0) {
            value.isNumber = true;
            if (!ParseNumber(rest.substr(kNumberTag.size()), value.number)) return false;
        } else if (rest.compare(0, kTextTag.size(), kTextTag) == 0) {
            if (!Unescape(rest.substr(kTextTag.size()), value.text)) return false;
        } else {
            return false;
        }
        values.emplace(name, value);  // a repeated name keeps its first value
    }
    return true;
}

std::string Format(const Values& values) {
    std::string out;
    // The map iterates in name order, so the lines come out sorted whatever the order of the
    // writes.
    for (const auto& [name, value] : values) {
        out += name + "=";
        if (value.isNumber) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value.number));
            out += kNumberTag + digits;
        } else {
            out += kTextTag + Escape(value.text);
        }
        out += "\n";
    }
    return out;
}

Values Load(const std::string& path) {
    Values values;
    if (path.empty()) return values;
    std::string content;
    // The check fills values as a side effect. Parse clears the map first, so nothing of a
    // rejected main file mixes with its backup; the clear below removes what a last failed parse
    // left.
    if (ReadFileOrBackup(path, content, [&](const std::string& text) { return Parse(text, values); }) ==
        ReadSource::None)
        values.clear();
    return values;
}

// The pointer leads into the map, so callers keep the map in a local variable while they use it.
const Value* Find(const Values& values, const std::string& name) {
    auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
}

bool Store(const std::string& path, const std::string& name, const Value& value) {
    if (path.empty()) {
        platform::ReportError("Registry", "No folder for the value \"" + name + "\"");
        return false;
    }
    if (!IsUsableName(name)) {
        platform::ReportError("Registry", "Unusable value name \"" + name + "\" for " + path);
        return false;
    }
    size_t slash = path.rfind('/');
    // A file directly under "/" needs no folder made. The result is not tested because the write
    // itself fails when the folder is missing.
    if (slash != std::string::npos && slash > 0) CreatePrivateFolders(path.substr(0, slash));
    Values values = Load(path);
    // Replaces the whole entry, so a write may also change the type of a value.
    values[name] = value;
    return WriteFileAtomically(path, Format(values));
}

}  // namespace

RegistryKey::RegistryKey(std::string filePath) : _filePath(std::move(filePath)) {}

RegistryKey RegistryKey::GameKey() {
    // The key lives in the file $XDG_CONFIG_HOME/Kestomi Entertainment/Orvandel.
    std::string config = ConfigHome();
    return RegistryKey(config.empty() ? std::string() : config + "/Kestomi Entertainment/Orvandel");
}

// On false number is untouched, so a default set by the caller beforehand stays.
bool RegistryKey::ReadNumber(const std::string& name, uint32_t& number) const {
    Values values = Load(_filePath);
    const Value* value = Find(values, name);
    if (!value || !value->isNumber) return false;
    number = value->number;
    return true;
}

bool RegistryKey::ReadText(const std::string& name, std::string& text) const {
    Values values = Load(_filePath);
    const Value* value = Find(values, name);
    if (!value || value->isNumber) return false;
    text = value->text;
    return true;
}

bool RegistryKey::WriteNumber(const std::string& name, uint32_t number) {
    Value value;
    value.isNumber = true;
    value.number = number;
    return Store(_filePath, name, value);
}

bool RegistryKey::WriteText(const std::string& name, const std::string& text) {
    Value value;
    value.text = text;
    return Store(_filePath, name, value);
}

}  // namespace platform
