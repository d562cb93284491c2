#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The built program as a child process, headless, with the user folders below home.
class ChildGame {
public:
    ChildGame(const std::string& program, const std::string& home);
    ~ChildGame();
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    // Before Start: the SDL video driver the child uses ("offscreen" unless told; "x11" takes $DISPLAY).
    void SetVideoDriver(const std::string& driver) { _videoDriver = driver; }
    // Before Start: the child's standard error goes into this file (else it shares the test's).
    void SetErrorFile(const std::string& path) { _errorFile = path; }
    bool Start(const std::vector<std::string>& args = {});
    // True once the file exists; false when the child ended first or seconds passed.
    bool WaitForFile(const std::string& path, double seconds);
    // Still running: not ended, not yet waited for.
    bool Running();
    // Asks it to end as the desktop asks a program to quit.
    void Terminate();
    // Ends it outright (SIGKILL: no shut-down, no save) and waits for it; true when the kill ended it.
    bool Kill();
    // The exit code; -1 when it ended by a signal or was still running after seconds (then it is killed).
    int Wait(double seconds);

    std::string LogPath() const;

private:
    std::string _program;
    std::string _home;
    std::string _videoDriver = "offscreen";
    std::string _errorFile;
    pid_t _pid = -1;
    int _status = 0;
    bool _ended = false;
};
