#pragma once

#include <string>
#include <sys/types.h>

// An X server of the test's own (Xvfb), for the runs that need X11 itself: drawing inside another
// program's window, losing the display. Machines without Xvfb skip those runs.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Whether this machine has Xvfb at all.
    static bool Available();
    // Starts it and waits until it takes connections; false when it did not come up.
    // screen: the display's one mode, "WIDTHxHEIGHTxDEPTH".
    bool Start(const std::string& screen = "800x600x24");
    // ":N", for $DISPLAY.
    const std::string& Display() const { return _display; }
    // Ends it at once, as a crashed or killed server ends.
    void Kill();

private:
    pid_t _pid = -1;
    std::string _display;
};
