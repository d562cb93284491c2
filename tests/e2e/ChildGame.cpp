/*
 * Runs a program as a child process in an environment built for it, and follows it until it has
 * ended. Start spawns the child and leaves its pid, on which the other methods act. The flag
 * _ended records that waitpid has collected the child; from then on the system may reuse the pid,
 * so signals and waits check the flag first. Running does the collecting without blocking, and the
 * timed waits poll through it.
 */
#include "ChildGame.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TestSupport.h"

extern char** environ;

namespace {

// Waiting only guards against a child that hangs; no test depends on how long anything takes.
bool PollUntil(double seconds, const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds succeeds even with zero
    // seconds.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

ChildGame::ChildGame(const std::string& program, const std::string& home) : _program(program), _home(home) {}

ChildGame::~ChildGame() {
    if (_pid > 0 && !_ended) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, &_status, 0);
    }
}

std::string ChildGame::LogPath() const { return _home + "/data/Kestomi Entertainment/Orvandel Quest/Log/log.htm"; }

bool ChildGame::Start(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    const char* replaced[] = {"XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER=",
                              "SDL_AUDIODRIVER=", "ASAN_OPTIONS="};
    // Inherited values of the replaced names are left out, so that no name appears twice. The "="
    // belongs to the compared prefix: "XDG_DATA_HOME=" does not match a longer name such as
    // "XDG_DATA_HOMES=".
    for (char** e = environ; *e; ++e) {
        bool drop = false;
        for (const char* r : replaced) drop = drop || std::strncmp(*e, r, std::strlen(r)) == 0;
        if (!drop) env.push_back(*e);
    }
    env.push_back("XDG_DATA_HOME=" + _home + "/data");
    env.push_back("XDG_CONFIG_HOME=" + _home + "/config");
    env.push_back("XDG_RUNTIME_DIR=" + _home + "/runtime");
    env.push_back("SDL_VIDEODRIVER=" + _videoDriver);
    env.push_back("SDL_AUDIODRIVER=dummy");
    // A leak of ours fails the run: the sanitizer build's exit status says so.
    env.push_back("ASAN_OPTIONS=detect_leaks=1");
    std::vector<std::string> argv = {_program};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv and env, so neither vector may change before
    // the spawn.
    std::vector<char*> argp, envp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The runtime folder must be there before the first copy starts: where it is missing the
    // lock goes elsewhere, and a later copy that finds it would not see the first one's lock.
    std::filesystem::create_directories(_home + "/runtime");
    ::chmod((_home + "/runtime").c_str(), 0700);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!_errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, _errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool started = ::posix_spawn(&_pid, _program.c_str(), &actions, nullptr, argp.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

bool ChildGame::Running() {
    if (_pid <= 0 || _ended) return false;
    // With WNOHANG the result is 0 while the child runs and its pid once it has ended. A child can
    // be collected only once, so _status keeps the result for a later Wait.
    pid_t got = ::waitpid(_pid, &_status, WNOHANG);
    if (got == _pid) _ended = true;
    return !_ended;
}

bool ChildGame::WaitForFile(const std::string& path, double seconds) {
    // The poll also stops when the child ends; the second look tells the two cases apart.
    return PollUntil(seconds, [&] { return testing_support::FileExists(path) || !Running(); }) &&
           testing_support::FileExists(path);
}

void ChildGame::Terminate() {
    if (_pid > 0 && !_ended) ::kill(_pid, SIGTERM);
}

bool ChildGame::Kill() {
    if (_pid <= 0 || _ended || ::kill(_pid, SIGKILL) != 0) return false;
    ::waitpid(_pid, &_status, 0);
    _ended = true;
    // A child that exited just before the signal still accepts it, but its status shows a normal
    // exit, giving false.
    return WIFSIGNALED(_status) && WTERMSIG(_status) == SIGKILL;
}

int ChildGame::Wait(double seconds) {
    if (_pid <= 0) return -1;
    if (!PollUntil(seconds, [&] { return !Running(); })) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, &_status, 0);
        _ended = true;
        return -1;
    }
    return WIFEXITED(_status) ? WEXITSTATUS(_status) : -1;
}
