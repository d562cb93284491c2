/*
 * Runs a private Xvfb as a child process and learns its display number through a pipe. Start finds
 * the program in PATH, spawns it and blocks until a number arrives; Kill ends the child and reaps
 * it, and the destructor goes through Kill too. A _pid of -1 means there is no child, which makes
 * a repeated Kill harmless.
 */
#include "XServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string XvfbPath() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // An empty entry has end equal to start and is skipped: in "/a::/b" only /a/Xvfb and /b/Xvfb
    // are tried.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/Xvfb";
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

}  // namespace

bool XServer::Available() { return !XvfbPath().empty(); }

XServer::~XServer() { Kill(); }

bool XServer::Start(const std::string& screen) {
    const std::string program = XvfbPath();
    if (program.empty()) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // The server writes the number it chose to the pipe once it takes connections; it must not start
    // afresh when its last client leaves, or a program that connects twice finds it away.
    std::vector<std::string> args = {program, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                     "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool spawned = ::posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (!spawned) {
        _pid = -1;
        ::close(fds[0]);
        return false;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // Our write end is closed by now, so a server that dies early ends the read at once instead of
    // using up the 30 seconds.
    while (::poll(&wait, 1, 30000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        Kill();
        return false;
    }
    _display = ":" + number;
    return true;
}

void XServer::Kill() {
    // kill with 0 or -1 would signal a whole group of processes, not one child.
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    int status = 0;
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _pid = -1;
}
