#include "HeadlessGame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/Application.h"
#include "app/Program.h"

bool RunGameInOwnHome(const std::string& gameFolder, FrameHook& hook) {
    // Short names: the instance's socket lives below the home, and socket paths are short.
    char pattern[] = "/tmp/gb-XXXXXX";
    const char* home = ::mkdtemp(pattern);
    if (!home) return false;
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", "c"}, {"XDG_RUNTIME_DIR", "r"}};
    for (const auto& folder : folders) {
        const std::string dir = std::string(home) + "/" + folder.second;
        std::filesystem::create_directories(dir);
        ::chmod(dir.c_str(), 0700);
        ::setenv(folder.first, dir.c_str(), 1);
    }
    Application::SetFrameHook(&hook);
    App::ProgramOptions options;
    options.args = {gameFolder + "/orvandel"};
    options.programFolder = gameFolder;
    options.installCrashHandler = false;
    App::RunProgram(options);
    Application::SetFrameHook(nullptr);
    std::filesystem::remove_all(home);
    return true;
}
