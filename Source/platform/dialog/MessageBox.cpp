#include "platform/dialog/MessageBox.h"

#include <cstdio>

#include <SDL.h>

namespace platform {

void ShowMessageBox(const std::string& text, const std::string& caption, bool error) {
    Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // Without a display (a server, a test run) the box cannot appear; the
    // terminal still hears it.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    bool headless = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (headless || SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}

}  // namespace platform
