#pragma once

#include <memory>

#include <SDL.h>
#include <SDL_opengl.h>

namespace platform {

class Window;

namespace gpu {

// One OpenGL context, shared by the device and everything it made, so that it
// lives until the last of them is released. When the window goes first, the
// context goes with it and whatever is left turns inert.
// Told before a texture's pixels change or the texture goes, while draws that use it may still wait.
class TextureWatcher {
public:
    virtual void BeforeTextureChange(const void* texture) = 0;

protected:
    ~TextureWatcher() = default;
};

class GlContext {
public:
    // Null (and logged) when no OpenGL 2.1 context can be made on the window.
    static std::shared_ptr<GlContext> Create(Window* window);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // False once the window has gone, or the display under it: nothing more can be drawn or shown.
    bool MakeCurrent();
    bool Alive() const;
    SDL_Window* SdlWindow() const { return _sdlWindow; }
    Window* GetWindow() const { return _window; }
    int MaxTextureSize() const { return _maxTextureSize; }

    // Buffer objects are not part of the OpenGL 1.x entry points every library exports.
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;

    // Framebuffer objects (OpenGL 3.0, or the two EXT extensions of 2.1), for drawing into a picture of our
    // own that outlives the swap. All null when the driver has none.
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    bool HasFramebuffers() const { return BlitFramebuffer != nullptr; }

    // Counts texture binds made outside the device's draws (uploads, reads),
    // so that the device knows its stage binding must be sent again.
    unsigned textureBindsBehindDevice = 0;
    // The device drawing with the context, while it lives.
    TextureWatcher* watcher = nullptr;

    static int LiveCount();

private:
    GlContext() = default;
    void Abandon();
    void LoadFramebufferFunctions(int major);

    Window* _window = nullptr;
    SDL_Window* _sdlWindow = nullptr;
    SDL_GLContext _context = nullptr;
    int _maxTextureSize = 0;
};

}  // namespace gpu
}  // namespace platform
