// The saved game as the start reads it: the input is the player's "GameInfo.xml" and its backup, the game
// state is loaded from them (the version rule, the default and the game's own tables included), saved twice
// and read back. Traps when the player's file is lost instead of read or kept aside, or when what was saved
// does not read back as it was written.
// Seeds: GameInfoDefault.xml
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "platform/paths/AtomicFile.h"
#include "state/GameInfo.h"

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Holds(const std::string& path, const std::string& content) {
    return std::filesystem::exists(path) && ReadWhole(path) == content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string user = fuzz::ScratchDir() + "/saved";
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string file = user + "/GameInfo.xml";
    fuzz::WriteInput(data, size, "saved/GameInfo.xml");
    fuzz::WriteInput(data, size, "saved/" + platform::BackupPath("GameInfo.xml"));
    {
        GameInfo info;
        info.SetFolders(fuzz::GameDir(), user);
        info.Load();
        // Read as it stands, or kept where no later save can overwrite it.
        if (!Holds(file, input) && !Holds(file + ".broken", input) && !Holds(file + ".old-version", input)) {
            __builtin_trap();
        }
        info.Save();
        info.Save();
        const std::string saved = ReadWhole(file);
        GameInfo again;
        again.SetFolders(fuzz::GameDir(), user);
        again.Load();
        if (again.SaveGameStateToText() != saved) __builtin_trap();
    }
    fuzz::EndInput();
    return 0;
}
