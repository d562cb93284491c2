/*
 * Creates the OpenGL context for a window, checks its version and looks up the entry points that
 * drawing needs. Create makes the context current before any GL query or lookup, then registers
 * with the window so that the window's destruction reaches Abandon. Abandon is the single place
 * where the context is torn down, whether the window or the last shared owner goes first. From
 * then on Alive and MakeCurrent answer false.
 */
#include "platform/gpu/gl/GlContext.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/report/Report.h"
#include "platform/window/Window.h"
#include "platform/window/X11Watch.h"

namespace platform {
namespace gpu {

namespace {
// Raised once SDL has made a context and lowered in Abandon, so contexts that later fail a check
// in Create are balanced too.
int liveContexts = 0;

#if defined(__SANITIZE_ADDRESS__)
// The GL driver holds a few blocks from its own globals and is unloaded before the leak check at exit runs:
// the blocks then look leaked, from frames without a name. In the sanitizer build nothing loaded by the time
// a context exists is unloaded, so the check still sees who holds them and reports only what is really lost.
void KeepLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name and has nothing to pin, so it is
            // skipped.
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD finds only what is already loaded, and RTLD_NODELETE marks it to stay. The
    // handles are deliberately not closed.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepLoadedLibraries() {}
#endif
}  // namespace

int GlContext::LiveCount() { return liveContexts; }

std::shared_ptr<GlContext> GlContext::Create(Window* window) {
    if (!window || !window->NativeHandle()) {
        platform::ReportError("OpenGL", "no window to draw on");
        return nullptr;
    }
    // The constructor is private, which rules out make_shared. Holding the object from the start
    // means every early return below runs the destructor, which deletes a context already made.
    std::shared_ptr<GlContext> ctx(new GlContext());
    ctx->_window = window;
    ctx->_sdlWindow = static_cast<SDL_Window*>(window->NativeHandle());
    ctx->_context = SDL_GL_CreateContext(ctx->_sdlWindow);
    if (!ctx->_context) {
        platform::ReportError("OpenGL", std::string("SDL_GL_CreateContext: ") + SDL_GetError());
        return nullptr;
    }
    ++liveContexts;
    KeepLoadedLibraries();
    SDL_GL_MakeCurrent(ctx->_sdlWindow, ctx->_context);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // The version becomes one number: "2.1" gives 21 and passes, "1.5" gives 15 and is refused. A
    // string that does not begin with digits, as OpenGL ES reports it, fails the scan and is
    // refused too.
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21) {
        platform::ReportError("OpenGL", std::string("version 2.1 needed, got ") + (version ? version : "none"));
        return nullptr;
    }
    ctx->GenBuffers = reinterpret_cast<PFNGLGENBUFFERSPROC>(SDL_GL_GetProcAddress("glGenBuffers"));
    ctx->DeleteBuffers = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteBuffers"));
    ctx->BindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(SDL_GL_GetProcAddress("glBindBuffer"));
    ctx->BufferData = reinterpret_cast<PFNGLBUFFERDATAPROC>(SDL_GL_GetProcAddress("glBufferData"));
    ctx->BufferSubData = reinterpret_cast<PFNGLBUFFERSUBDATAPROC>(SDL_GL_GetProcAddress("glBufferSubData"));
    if (!ctx->GenBuffers || !ctx->DeleteBuffers || !ctx->BindBuffer || !ctx->BufferData || !ctx->BufferSubData) {
        platform::ReportError("OpenGL", "buffer objects are missing");
        return nullptr;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &ctx->_maxTextureSize);
    ctx->LoadFramebufferFunctions(major);

    GlContext* raw = ctx.get();
    // The listener holds a plain pointer, since a shared one would keep the context alive as long
    // as the window. The destructor must therefore remove it.
    window->AddDestroyListener(raw, [raw] { raw->Abandon(); });
    return ctx;
}

void GlContext::LoadFramebufferFunctions(int major) {
    // OpenGL 3.0 has them under their own names; a 2.1 driver may have them as extensions.
    const bool core = major >= 3;
    if (!core && !(SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object") &&
                   SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit")))
        return;
    auto load = [core](const char* name, auto& function) {
        using Function = std::remove_reference_t<decltype(function)>;
        const std::string full = core ? std::string(name) : std::string(name) + "EXT";
        function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(full.c_str()));
        return function != nullptr;
    };
    // The single & is intended: unlike &&, it evaluates every load, so one missing function does
    // not stop the others from being looked up.
    const bool all = load("glGenFramebuffers", GenFramebuffers) & load("glDeleteFramebuffers", DeleteFramebuffers) &
                     load("glBindFramebuffer", BindFramebuffer) &
                     load("glFramebufferTexture2D", FramebufferTexture2D) &
                     load("glFramebufferRenderbuffer", FramebufferRenderbuffer) &
                     load("glCheckFramebufferStatus", CheckFramebufferStatus) &
                     load("glGenRenderbuffers", GenRenderbuffers) & load("glDeleteRenderbuffers", DeleteRenderbuffers) &
                     load("glBindRenderbuffer", BindRenderbuffer) &
                     load("glRenderbufferStorage", RenderbufferStorage) & load("glBlitFramebuffer", BlitFramebuffer);
    // HasFramebuffers tests this pointer alone, so clearing it turns the whole group off. Other
    // pointers may stay set, so callers must ask HasFramebuffers first.
    if (!all) BlitFramebuffer = nullptr;
}

GlContext::~GlContext() {
    // If the window went first, Abandon has already cleared both pointers and there is no listener
    // to remove.
    if (_context && _window) _window->RemoveDestroyListener(this);
    Abandon();
}

bool GlContext::Alive() const { return _context != nullptr && !x11::DisplayLost(); }

bool GlContext::MakeCurrent() {
    if (!Alive()) return false;
    // Switching contexts is costly, so SDL is asked only when another context, or none, is
    // current.
    if (SDL_GL_GetCurrentContext() != _context) SDL_GL_MakeCurrent(_sdlWindow, _context);
    return true;
}

void GlContext::Abandon() {
    // Makes a second call harmless: the destructor calls this again after the window's listener
    // has, and the count must drop only once.
    if (!_context) return;
    // The context is released from this thread before it is deleted, while the window handle is
    // still at hand.
    if (SDL_GL_GetCurrentContext() == _context) SDL_GL_MakeCurrent(_sdlWindow, nullptr);
    SDL_GL_DeleteContext(_context);
    _context = nullptr;
    _window = nullptr;
    _sdlWindow = nullptr;
    --liveContexts;
}

}  // namespace gpu
}  // namespace platform
