#include "app/Program.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/CrashHandler.h"
#include "app/FrameTimeRecord.h"
#include "core/FilePath.h"
#include "app/GraphicsCheck.h"
#include "app/Registration.h"
#include "core/Log.h"
#include "app/Settings.h"
#include "platform/paths/AtomicFile.h"
#include "platform/dialog/MessageBox.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/RaiseRequest.h"
#include "platform/paths/Folders.h"
#include "platform/registry/RegistryKey.h"
#include "platform/window/Window.h"
#include "render/ImageLoader.h"
#include "state/GameInfo.h"
#include "state/UsersGameExp.h"

namespace App {

namespace {

const char kInstanceName[] = "Orvandel-94D7159F-AC7A-4f66-8A1B-EFF7E0EAAA2F";

bool ChangeFolder(const std::string& folder, std::string& problem) {
    if (::chdir(folder.c_str()) == 0) return true;
    problem = "Can't make " + folder + " the working folder: " + std::strerror(errno);
    return false;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

int RunProgram(const ProgramOptions& options) {
    CommandLine command = ParseCommandLine(options.args);
    if (command.mode == CommandLine::Configure) {
        platform::ShowMessageBox("Please open the game Orvandel Quest to configure this screensaver.",
                                 "Orvandel Quest Screensaver");
        return 0;
    }

    // The lock lives as long as this run; the preview runs beside the game and never takes it.
    platform::InstanceLock instanceLock;
    platform::RaiseRequestListener raiseListener;
    // Without a runtime folder the lock lives beside the saves; without a home folder there is no place for it.
    std::string lockFolder = platform::RuntimeFolder();
    if (lockFolder.empty() && !platform::DataHome().empty()) {
        lockFolder = platform::DataHome() + "/Kestomi Entertainment/Orvandel Quest";
    }
    if (command.mode != CommandLine::Preview && !lockFolder.empty()) {
        if (instanceLock.AnotherInstanceRunning(kInstanceName, lockFolder)) {
            platform::SendRaiseRequest(platform::RaiseSocketPath(instanceLock.FilePath()));
            return 0;
        }
        if (instanceLock.Held()) raiseListener.Listen(platform::RaiseSocketPath(instanceLock.FilePath()));
    }

    if (options.installCrashHandler) CrashHandler::Install();
    FilePath::InitUserDataPath();

    // Every data file is named relative to the game's folder.
    std::string programFolder = options.programFolder;
    if (programFolder.empty()) programFolder = platform::ProgramFolder();
    if (programFolder.empty() && !options.args.empty()) programFolder = FolderOf(options.args[0]);
    std::string folderProblem;
    ChangeFolder(programFolder, folderProblem);

    App::StartSettings settings = App::InterpretSettings(App::ReadSettingsFile("settings.ini"));
    if (settings.hasPath) {
        std::string folder = App::WorkingFolderBelow(programFolder, settings.path);
        if (folder.empty()) {
            folderProblem = "The settings.ini path \"" + settings.path + "\" leads out of the game's folder: ignored";
        } else {
            ChangeFolder(folder, folderProblem);
        }
    }
    App::SetNumOfSplashes(settings.numOfSplashes);
    ImageLoader::SetUseCompressedData(settings.useCompressedData);

    // Before any state is read: a profile loaded without its hooks would lose what they keep.
    InstallProgramSeams();
    std::string userData = FilePath::GetUserDataPath();
    FilePath::CreateDirectories(userData + "/Log");
    // The game still plays, but the player must know that nothing of it will be kept.
    if (command.mode == CommandLine::Game && !(platform::CanWriteIn(userData) && platform::CanWriteIn(userData + "/Log"))) {
        platform::ShowWarning("The game can't write into the folder " + userData +
                                  ": your progress will not be saved and no log is kept.",
                              "Orvandel Quest");
    }
    Log::Init(userData + "/Log/log.htm", settings.reCreateLog);
    if (!folderProblem.empty()) Log::WriteError("settings.ini", folderProblem);
    // A run killed in the middle of a save left its unfinished file. Only the one copy of the game writes
    // here (the screensaver saves nothing), so what it finds is nobody's any more.
    if (command.mode == CommandLine::Game && instanceLock.Held()) {
        platform::RemoveUnfinishedWrites(userData);
        platform::RemoveUnfinishedWrites(userData + "/Log");
    }

    // After the log opens, so that a broken copy is reported.
    usersGameExp.Load();

    gameInfo.Load();
    gameInfo.LoadLevelsList();
    gameInfo.LoadAllMatch3Stats();
    gameInfo.LoadAllButtonClickStats();

    gameInfo.setVerticalSync(settings.verticalSync);
    gameInfo.setDeveloper(settings.developer);
    bool fullscreen = settings.fullscreen ? true : gameInfo.getFullscreen();

    if (command.mode == CommandLine::Screensaver) {
        fullscreen = true;
        gameInfo.setScreensaver();
    } else if (command.mode == CommandLine::Preview) {
        gameInfo.setScreensaver();
        gameInfo.setScreensaverPreview(true);
        fullscreen = false;
    }

    if (gameInfo.isScreensaver()) {
        uint32_t enabled = 0;
        if (!platform::RegistryKey::GameKey().ReadNumber(platform::kScreenSaverValue, enabled) || enabled == 0) {
            return 0;
        }
        // Only some displays let a program draw inside another's window.
        if (gameInfo.isScreensaverPreview() && !platform::Window::CanDrawInsideOtherWindows()) {
            Log::WriteError("Screensaver", "The preview inside window " + std::to_string(command.hostWindow) +
                                               " is not available on this display");
            return 0;
        }
    }

    if (!CheckGraphicsVersion()) return 0;

    // A developer's measure of every screen's frame time (scripts/frametable), asked for in the environment.
    std::unique_ptr<FrameTimeRecord> frameTimes;
    const std::string frameTimesFile = FrameTimeRecord::FileFromEnvironment();
    if (!frameTimesFile.empty()) frameTimes.reset(new FrameTimeRecord(frameTimesFile));
    Application app(fullscreen, command.hostWindow, &raiseListener, frameTimes.get());
    // A hook left out would leave a feature silently doing nothing: better no game than that.
    const std::vector<std::string> missing = MissingProgramSeams();
    for (const std::string& seam : missing) Log::WriteError("Start", "The program did not install the " + seam);
    if (!missing.empty()) {
        app.Shutdown();
        return 1;
    }
    app.Run();
    app.Shutdown();
    if (frameTimes) frameTimes->Write();
    return 0;
}

}  // namespace App
