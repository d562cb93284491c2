/*
 * Runs the real game for a benchmark in a throwaway home and lets a frame hook drive it.
 * RunGameInOwnHome prepares the folders and the environment, then stays in RunProgram until the
 * game ends. The helpers for starting, closing and taking a picture act on the running game, so
 * they belong in the hook's calls during that time.
 */
#include "HeadlessGame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"
#include "render/RenderDevice.h"

bool RunGameInOwnHome(const std::string& gameFolder, FrameHook& hook) {
    // Short names: the instance's socket lives below the home, and socket paths are short.
    char pattern[] = "/tmp/gb-XXXXXX";
    // mkdtemp writes the unique name into pattern itself and returns a pointer to it, so home is
    // valid only as long as that array.
    const char* home = ::mkdtemp(pattern);
    if (!home) return false;
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", "c"}, {"XDG_RUNTIME_DIR", "r"}};
    // The variables must be set before RunProgram, or the game could pick the user's own folders;
    // mode 0700 is what a runtime folder requires.
    for (const auto& folder : folders) {
        const std::string dir = std::string(home) + "/" + folder.second;
        std::filesystem::create_directories(dir);
        ::chmod(dir.c_str(), 0700);
        ::setenv(folder.first, dir.c_str(), 1);
    }
    // Only the hook's address is handed over, so it is taken back after the run, before the
    // caller's object can go away.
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

void StartAsBenchPlayer() {
    DoString("if not gameInfo:isPlayerExist('Bench') then gameInfo:AddNewPlayer('Bench') end "
             "gameInfo:setActivePlayer('Bench')");
    Core::messageManager.putMessage(Message("Start"));
}

void CloseGame() {
    if (application && application->GetMainWindow())
        application->GetMainWindow()->Window().InjectEvent(platform::WindowEvent::Make(platform::WindowEvent::Close));
}

void WriteBenchPicture(const std::string& name) {
    const char* folder = std::getenv("ORVANDEL_BENCH_PICTURES");
    platform::gpu::Device* device = TheRenderDevice().GetDevice();
    platform::gpu::FrameImage image;
    if (folder && device && device->ReadBackBuffer(image)) platform::gpu::WritePng(image, std::string(folder) + "/" + name);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
