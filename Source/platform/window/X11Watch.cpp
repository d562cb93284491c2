/*
 * Turns Xlib's fatal errors into flags that callers poll, and asks the display itself for the
 * window's size. WatchRequests clears the flags and installs the process-wide handlers;
 * WatchConnection then replaces the exit step of one connection and remembers it for Settle, until
 * Forget drops it. The size functions go through X11Window, which refuses once the display is
 * lost. Without ORVANDEL_HAVE_X11 the functions that need Xlib are stubs.
 */
#include "platform/window/X11Watch.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/report/Report.h"

#if defined(ORVANDEL_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace platform {
namespace x11 {

namespace {
// Atomic because Xlib calls the handlers on whichever thread is using the connection.
std::atomic<bool> g_displayLost{false};
std::atomic<bool> g_hostGone{false};
std::atomic<unsigned long> g_hostWindow{0};
}  // namespace

// SDL has no driver name until video has started, so before that this is false and WatchRequests
// installs nothing.
bool IsX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

bool DisplayLost() { return g_displayLost; }
bool HostWindowGone() { return g_hostGone; }

#if defined(ORVANDEL_HAVE_X11)

namespace {

// Owned by SDL: Forget has to clear it before SDL closes the connection, or Settle would sync a
// dead one.
Display* g_watched = nullptr;

// Runs inside Xlib: no requests to the server from here.
int OnProtocolError(Display*, XErrorEvent* error) {
    const unsigned long host = g_hostWindow;
    if (host != 0 && error->resourceid == host && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        g_hostGone = true;
        return 0;
    }
    // Counts for the life of the process, so a stream of errors gives one report.
    static std::atomic<int> reported{0};
    if (reported++ == 0) {
        platform::ReportError("Window", "The display refused a request (error " + std::to_string(error->error_code) +
                                            ", request " + std::to_string(error->request_code) + ")");
    }
    return 0;
}

// Returning does not save the process by itself: Xlib goes on to the connection's exit handler,
// which exits unless WatchConnection has put KeepRunning there.
int OnConnectionLost(Display*) {
    g_displayLost = true;
    return 0;
}

// Instead of Xlib's exit: the game leaves its main loop and shuts down as after a close.
void KeepRunning(Display*, void*) { g_displayLost = true; }

}  // namespace

void WatchRequests(unsigned long hostWindow) {
    if (!IsX11()) return;
    // Set before the handlers go in, so that the first error is judged by this host.
    g_hostWindow = hostWindow;
    g_hostGone = false;
    g_displayLost = false;
    // SDL puts its own handlers in place when video starts; these come after them.
    XSetErrorHandler(OnProtocolError);
    XSetIOErrorHandler(OnConnectionLost);
}

void WatchConnection(SDL_Window* window) {
    if (!window || !IsX11()) return;
    SDL_SysWMinfo info;
    // SDL fails the query unless the caller's version is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
    XSetIOErrorExitHandler(info.info.x11.display, KeepRunning, nullptr);
    g_watched = info.info.x11.display;
}

void Settle() {
    // Errors of requests still on their way are handled here, by these handlers, and not later by
    // whatever handler is in place when SDL closes the connection.
    if (g_watched && !g_displayLost) XSync(g_watched, False);
}

void Forget() { g_watched = nullptr; }

namespace {

bool X11Window(SDL_Window* window, Display*& display, ::Window& handle) {
    if (!window || !IsX11() || g_displayLost) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    display = info.info.x11.display;
    handle = info.info.x11.window;
    return true;
}

}  // namespace

bool WindowSize(SDL_Window* window, int& width, int& height) {
    Display* display = nullptr;
    ::Window handle = 0;
    if (!X11Window(window, display, handle)) return false;
    XWindowAttributes attributes;
    // A round trip to the server; the outputs are written only once both sides are known to be
    // positive.
    if (!XGetWindowAttributes(display, handle, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

void WatchResizes() {
    if (IsX11()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool ResizeOf(const void* sdlEvent, SDL_Window* window, int& width, int& height) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    Display* display = nullptr;
    ::Window handle = 0;
    // Events of other windows can arrive here too, so the handle has to match.
    if (x.type != ConfigureNotify || !X11Window(window, display, handle) || x.xconfigure.window != handle) return false;
    width = x.xconfigure.width;
    height = x.xconfigure.height;
    return true;
}

#else

void WatchRequests(unsigned long) {}
void WatchConnection(SDL_Window*) {}
void Settle() {}
void Forget() {}
bool WindowSize(SDL_Window*, int&, int&) { return false; }
void WatchResizes() {}
bool ResizeOf(const void*, SDL_Window*, int&, int&) { return false; }

#endif

}  // namespace x11
}  // namespace platform
