/*
 * Answers display mode queries from SDL's display 0 and hands device creation to GlDevice. The
 * constructor starts SDL video, and its outcome decides whether later mode queries reach SDL or
 * give empty answers.
 */
#include "platform/gpu/gl/GlBackend.h"

#include <SDL.h>

#include "platform/report/Report.h"
#include "platform/gpu/gl/GlContext.h"
#include "platform/gpu/gl/GlDevice.h"
#include "platform/window/Window.h"

namespace platform {
namespace gpu {

namespace {

DisplayMode FromSdl(const SDL_DisplayMode& m) {
    DisplayMode mode;
    mode.width = m.w;
    mode.height = m.h;
    mode.refreshRate = m.refresh_rate;
    switch (m.format) {
    case SDL_PIXELFORMAT_RGB565: mode.format = Format::R5G6B5; break;
    case SDL_PIXELFORMAT_RGB555: mode.format = Format::X1R5G5B5; break;
    // Every other SDL format, 32-bit or not, is reported as X8R8G8B8.
    default: mode.format = Format::X8R8G8B8; break;
    }
    return mode;
}

}  // namespace

GlBackend::GlBackend() {
    _video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!_video) platform::ReportError("OpenGL", std::string("SDL video: ") + SDL_GetError());
}

GlBackend::~GlBackend() {
    // SDL counts subsystem starts, so only a successful one is paired with a quit.
    if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DisplayMode GlBackend::GetAdapterDisplayMode() {
    SDL_DisplayMode m;
    // On failure the caller gets a mode with zero sizes and Format::Unknown.
    if (!_video || SDL_GetDesktopDisplayMode(0, &m) != 0) return DisplayMode();
    return FromSdl(m);
}

int GlBackend::GetAdapterModeCount() {
    if (!_video) return 0;
    const int n = SDL_GetNumDisplayModes(0);
    // SDL reports an error as a negative count, which becomes 0 here.
    return n > 0 ? n : 0;
}

bool GlBackend::EnumAdapterModes(int index, DisplayMode& mode) {
    SDL_DisplayMode m;
    if (!_video || SDL_GetDisplayMode(0, index, &m) != 0) return false;
    mode = FromSdl(m);
    return true;
}

Device* GlBackend::CreateDevice(Window* window, const PresentParameters& params) {
    return GlDevice::Create(window, params);
}

bool IsOpenGLAvailable() {
    // The window is declared before the context so that the context is destroyed first, while its
    // window still exists.
    Window probe;
    if (!probe.Create("probe", 64, 64, false, false)) return false;
    std::shared_ptr<GlContext> context = GlContext::Create(&probe);
    return context != nullptr;
}

}  // namespace gpu
}  // namespace platform
