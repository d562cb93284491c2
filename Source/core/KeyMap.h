#pragma once

#include <array>
#include <string>

// The developer key map of "KeyMap.xml": a Lua text for each key from
// character code 0 to 90, so that upper-case letters and digits name the
// keys A-Z and 0-9.
class KeyMap {
public:
    static constexpr int kSize = 91;

    // Every "Key" element under the root: the first character of "key"
    // chooses the slot (an empty attribute slot 0), "script" fills it; a later
    // element for the same key replaces an earlier one. False when the file
    // cannot be read, with every slot empty.
    bool Load(const std::string& fileName);

    // "" for a code outside 0..90 or a key without a script.
    const std::string& Script(int code) const;

private:
    std::array<std::string, kSize> _scripts;
};
