// The registry file that stands for the game's registry key: its values read, one
// written back (atomically, with the old file as the backup) and read again.
// Seeds: (the game's own key, made at start)
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "platform/paths/AtomicFile.h"
#include "platform/registry/RegistryKey.h"

// The key as the game leaves it once installed and switched to the screensaver.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string seeds = fuzz::SeedDir();
    if (seeds.empty()) return 0;
    fuzz::Start();
    platform::RegistryKey key(seeds + "/Orvandel");
    key.WriteText(platform::kInstallPathValue, fuzz::GameDir());
    key.WriteNumber(platform::kScreenSaverValue, 1);
    std::remove(platform::BackupPath(key.FilePath()).c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string path = fuzz::WriteInput(data, size, "registry/Orvandel");
    // The backup a write leaves would stand in for the next input's broken file.
    std::remove(platform::BackupPath(path).c_str());
    platform::RegistryKey key(path);
    uint32_t number = 0;
    std::string text;
    key.ReadNumber(platform::kScreenSaverValue, number);
    key.ReadText(platform::kInstallPathValue, text);
    key.ReadText(platform::kScreenSaverValue, text);
    key.WriteNumber(platform::kScreenSaverValue, number + 1);
    key.ReadNumber(platform::kScreenSaverValue, number);
    key.ReadText(platform::kInstallPathValue, text);
    fuzz::EndInput();
    return 0;
}
