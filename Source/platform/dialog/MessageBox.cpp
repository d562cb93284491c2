#include "platform/dialog/MessageBox.h"

#include <cstdio>

#include <SDL.h>

namespace platform {

namespace {

// False where no box could be shown: without a display (a server, a test run) it cannot appear.
bool ShowBox(const std::string& text, const std::string& caption, Uint32 flags) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    bool headless = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    return !headless && SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0;
}

void WriteLine(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption, bool error) {
    // The terminal still hears what no box could show.
    if (!ShowBox(text, caption, error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION)) WriteLine(text, caption);
}

void ShowWarning(const std::string& text, const std::string& caption) {
    WriteLine(text, caption);
    ShowBox(text, caption, SDL_MESSAGEBOX_WARNING);
}

}  // namespace platform
