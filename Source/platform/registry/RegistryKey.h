#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Value names the game keeps under its key.
constexpr const char* kScreenSaverValue = "ScreenSaver";  // a 32-bit number; 0 keeps the screensaver off
constexpr const char* kInstallPathValue = "InstallPath";  // text

// One key of typed values, kept in a small key=value file that is written
// atomically with a backup. Every call reads the file afresh, so a value
// written by another copy of the program (game or screensaver) is seen.
// A broken file is logged and reads as its backup, else as empty.
class RegistryKey {
public:
    explicit RegistryKey(std::string filePath);

    // The game's own key, Software\Kestomi Entertainment\Orvandel. Without a
    // home folder its file path is empty: nothing reads, every write fails.
    static RegistryKey GameKey();

    const std::string& FilePath() const { return _filePath; }

    // False when the value is missing or of the other type.
    bool ReadNumber(const std::string& name, uint32_t& value) const;
    bool ReadText(const std::string& name, std::string& value) const;

    // Creates the key's folder (private to the user) when needed. False, and
    // logged, when the name is unusable or the file cannot be written.
    bool WriteNumber(const std::string& name, uint32_t value);
    bool WriteText(const std::string& name, const std::string& value);

private:
    std::string _filePath;
};

}  // namespace platform
