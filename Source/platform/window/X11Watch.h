#pragma once

struct SDL_Window;

namespace platform {
namespace x11 {

// Keeps the X connection under the game's window from ending the process. Xlib's own answer to a
// lost server is to exit at once, under a running main loop; its answer to a request on a window
// that is gone is the same. Watched, a lost display and a host window that went away become flags
// that the window turns into a close of its own; other protocol errors are reported and let pass.
// Does nothing where SDL does not draw through X11.
// Once video has started, before any window is made (a host window that is not there is found here).
void WatchRequests(unsigned long hostWindow = 0);
// Once the window is made: its connection's loss no longer ends the process.
void WatchConnection(SDL_Window* window);
// Waits until the display has answered every request sent so far (and its errors are handled).
void Settle();
// The window that was watched is gone.
void Forget();
bool DisplayLost();
bool HostWindowGone();
// The SDL video driver draws through X11.
bool IsX11();

// The size the display gives the window. SDL takes a full-screen request as done at once, but
// where no window manager carries it out (or there is none) the window keeps its old size.
// False where the window is not drawn through X11.
bool WindowSize(SDL_Window* window, int& width, int& height);
// From then on the display's own window events reach the SDL event queue.
void WatchResizes();
// Whether an SDL system event is the display giving that window a size (any size: SDL only
// passes on those that differ from what it believes).
bool ResizeOf(const void* sdlEvent, SDL_Window* window, int& width, int& height);

}  // namespace x11
}  // namespace platform
