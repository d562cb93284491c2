#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "platform/gpu/Device.h"
#include "render/QuadBuffer.h"
#include "render/TexturedVertex.h"

struct Color;
class FontFile;
class RectangleTexture;
class Text;

namespace platform {
class Window;
}

// The rectangle of the back buffer, in pixels, that shows the logical screen.
// bottom and top are distances from the back buffer's top edge.
struct DrawRect {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

// The program's one renderer: the graphics device, the logical screen mapped
// onto the back buffer, the drawing state (matrix, colour and alpha stacks,
// blending) and the textured-quad drawing every picture goes through.
class RenderDevice {
public:
    // Takes the back end over; null means the game's own (OpenGL).
    explicit RenderDevice(platform::gpu::Backend* backend = nullptr);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // ---- The device and the logical screen ----

    // What the application tells the device before Init: its logical size
    // (800 x 600, or the preview window's client size), whether it starts
    // windowed, and the "verticalSync" setting.
    void SetLogicalSize(int width, int height);
    void SetStartWindowed(bool windowed) { _startWindowed = windowed; }
    void SetVerticalSync(bool on) { _verticalSync = on; }
    int LogicalWidth() const { return _logicalWidth; }
    int LogicalHeight() const { return _logicalHeight; }

    void EnumerateFullscreenModes();
    // The device on the window with a back buffer of width x height. False
    // (logged) when none can be made; every drawing operation then does nothing.
    bool Init(platform::Window* window, int width, int height);
    void Reset(int width, int height, bool windowed);
    // The window's drawable took another size without a mode change (a window manager that did or did
    // not carry out a full-screen request): the picture is placed in it from now on.
    void Resize(int width, int height);
    void RestoreLostDevice();
    bool IsDeviceLost();
    // The device and then the graphics system; a second call does nothing.
    void Release();

    platform::gpu::DisplayMode ChooseFullscreenMode(int width, int height) const;
    bool IsLetterboxed() const;
    bool IsPillarboxed() const;
    DrawRect GetDrawRect() const;
    // In logical units; y counts down from the top of the drawn rectangle.
    void SetViewport(int x, int y, int width, int height);
    void ResetViewport();
    // The device's viewport for a rectangle in logical units (as SetViewport takes it).
    platform::gpu::Viewport LogicalViewport(int x, int y, int width, int height) const;
    // Until EndClip, drawing shows only inside (x, y, width, height) (logical units, y counting down from the
    // top, as SetViewport), every point staying where it would be drawn: for a layer that what lies over it
    // hides elsewhere, so that its hidden pixels cost nothing. A viewport of the whole screen set meanwhile
    // stands for the clip's. Clips do not nest.
    void BeginClip(int x, int y, int width, int height);
    void EndClip();
    bool IsClipping() const { return _clipping; }
    void BeginFrame();
    void EndFrame();

    bool IsReady() const { return _ready; }
    bool IsWindowed() const { return _windowed == 1; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const platform::gpu::DisplayMode& DesktopMode() const { return _desktopMode; }
    const std::vector<platform::gpu::DisplayMode>& FullscreenModes() const { return _fsModes; }
    const platform::gpu::PresentParameters& PresentParameters() const { return _presentParams; }
    // The graphics device itself, for code that fills vertex buffers of its
    // own; null before Init and after Release.
    platform::gpu::Device* GetDevice() const { return _d3dDevice; }

    // The two batches made by Init: particles (300 quads) and the effects of
    // the match-3 field (500 quads).
    QuadBuffer& ParticleBuffer() { return _particleBuffer; }
    QuadBuffer& EffectsBuffer() { return _effectsBuffer; }

    // ---- Drawing state: matrices ----

    enum MatrixMode { MATRIX_WORLD = 1, MATRIX_PROJECTION = 2, MATRIX_TEXTURE = 3 };
    void SetMatrixMode(int mode);
    int GetMatrixMode() const { return _matrixMode; }
    void PushMatrix();
    void PopMatrix();
    void LoadIdentity();
    void Translate(const Vector3& v);
    void Translate(float x, float y, float z);
    void Scale(float x, float y, float z);
    void ScaleUniform(float s);
    void Rotate(const Vector3& axis, float degrees);
    void SetOrthoProjection(float width, float height, float zNear, float zFar);
    void Begin2D();
    void End2D();
    void Begin2DViewport(int x, int y, int width, int height);
    void CheckMatrixStacksEmpty();

    // ---- Drawing state: colour, alpha, blending ----

    enum BlendMode { BLEND_DEFAULT = 0, BLEND_NORMAL = 1, BLEND_ADD = 2 };
    void SetColor(const Color& color);
    void ResetColor();
    void SetAlpha(int alpha);
    void PushAlpha(float multiplier);
    void PopAlpha();
    void PushColor(const Color& color);
    void PopColor();
    void SetBlendMode(int mode);
    // The colour every quad takes, 0xAARRGGBB.
    std::uint32_t GetCurrentColor() const { return _color; }
    platform::gpu::Texture* GetCurrentTexture() const { return _currentTexture; }
    // Stage 0 gets the texture; Texture::Bind and BindAlpha go through here.
    void SetCurrentTexture(platform::gpu::Texture* texture);

    // ---- Textured quads ----

    void DrawTexturedQuad(int x, int y, int width, int height);
    void DrawTexturedQuadF(float x, float y, float width, float height);
    void DrawTexturedQuadUV(const Rect& rect, float uLeft, float uRight, float vBottom, float vTop);
    void DrawTexturedQuadUVF(float x, float y, float width, float height, float uLeft, float uRight, float vBottom,
                             float vTop);
    void DrawTexturedQuadPart(int x, int y, int width, int height, float uMax, float vMax);
    void DrawTexturedQuadInset(float x, float y, float width, float height, float margin);
    void DrawTexturedQuadCorners(const Vector3& bottomLeft, const Vector3& bottomRight, const Vector3& topLeft,
                                 const Vector3& topRight, float uLeft, float uRight, float vBottom, float vTop);
    void DrawTexturedQuadUVOriented(const Rect& rect, float uLeft, float uRight, float vBottom, float vTop,
                                    int orientation);
    // The bound texture over (x, y, width, height) as DrawTexturedQuadF draws it, but only around the hole
    // (x0, y0)-(x1, y1): for a picture whose middle a later opaque one hides, so that the hidden pixels are not
    // blended for nothing. A hole outside the quad draws the whole quad.
    void DrawTexturedQuadAround(float x, float y, float width, float height, float holeX0, float holeY0, float holeX1,
                                float holeY1);
    void DrawGradientQuad(const Vector3& bottomLeft, const Vector3& bottomRight, const Vector3& topLeft,
                          const Vector3& topRight, const Color& cBottomLeft, const Color& cBottomRight,
                          const Color& cTopLeft, const Color& cTopRight, float uLeft, float uRight, float vBottom,
                          float vTop);
    void DrawShineStrips(float width, float height, float textureWidth, float textureHeight, int strips,
                         float position);
    void DrawShineCell(RectangleTexture* texture, float a, float b, int maxAlpha, std::uint32_t color);
    void DrawStripWithDepthTest(const TexturedVertex* vertices, int primitiveCount);

    // ---- Bitmap fonts and text (RenderDeviceText.cpp) ----

    void AddFont(const FontFile& file);
    void BindFont(const std::string& name);
    // Glyph shapes from the page's alpha, their colour from the current colour.
    void BindFontAlpha(const std::string& name);
    void FillStringBuffer(const std::string& text);
    // alignment 1: the string ends at x; 2: it is centred on x; else it starts at x.
    void DrawString(int x, int y, const std::string& text, float scale, bool dropHalfLine, int alignment);
    // The last laid-out string again, elsewhere.
    void DrawStringBuffer(int alignment, int x, int y, float scale);
    // verticalAlignment 0: point is the top of the block, 1: its middle, 2: its bottom;
    // horizontalAlignment 2 centres every line on the point's x.
    void DrawText(const Point& point, const Text& text, int verticalAlignment, int horizontalAlignment);
    int GetStringWidth(const std::string& text, const std::string& fontName);
    int GetTextWidth(const std::string& text);
    int GetFontHeight(const std::string& fontName);
    int GetCurrentFontHeight();
    int GetSpaceWidth(const std::string& fontName);
    void WrapString(const std::string& fontName, int width, const std::string& text, std::vector<std::string>& out);

private:
    void FillPresentParameters(bool windowed);
    void SetDefaultRenderStates();
    void SetIdentityTransforms();
    void ReadDesktopSize();
    platform::gpu::TransformState CurrentTransformState() const;
    platform::gpu::Matrix CurrentTransform() const;
    void SetCurrentTransform(const platform::gpu::Matrix& m);
    void MultiplyCurrent(const platform::gpu::Matrix& m);
    void SetAlphaByte(int alpha);
    // Saves both transforms and sets a y-up projection of width x height.
    void BeginOrtho(float width, float height);

    // The four corners in strip order, drawn from memory.
    void DrawStrip(const TexturedVertex (&quad)[4]);

    platform::gpu::Backend* _d3d = nullptr;
    platform::gpu::DisplayMode _desktopMode;
    int _windowed = 1;
    platform::gpu::PresentParameters _presentParams;
    platform::gpu::Device* _d3dDevice = nullptr;
    bool _ready = false;
    platform::Window* _hwnd = nullptr;

    std::vector<platform::gpu::Matrix> _viewMatrixStack;
    std::vector<platform::gpu::Matrix> _textureMatrixStack;
    std::vector<platform::gpu::Matrix> _projectMatrixStack;
    std::vector<platform::gpu::Matrix>* _currentMatrixStack = nullptr;
    int _matrixMode = MATRIX_WORLD;
    std::uint32_t _color = 0xFFFFFFFF;
    platform::gpu::Texture* _currentTexture = nullptr;
    std::deque<float> _alphaStack;
    std::deque<std::uint32_t> _colorStack;
    std::deque<bool> _alphaUseStack;
    int _desktopWidth = 0;
    int _desktopHeight = 0;
    std::vector<platform::gpu::DisplayMode> _fsModes;
    int _width = 0;
    int _height = 0;

    int _logicalWidth = 800;
    int _logicalHeight = 600;
    bool _startWindowed = true;
    bool _verticalSync = false;
    bool _clipping = false;
    int _clip[4] = {0, 0, 0, 0};
    QuadBuffer _particleBuffer;
    QuadBuffer _effectsBuffer;
};

// The program's one device. The start-up makes it in its place among the
// global objects and registers it; tests register one over a recording back
// end. Without a registration a device over the game's back end is made on
// first use.
RenderDevice& TheRenderDevice();
// Null goes back to the made-on-first-use device.
void SetTheRenderDevice(RenderDevice* device);
