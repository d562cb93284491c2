#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Device.h"
#include "platform/gpu/FramePacer.h"
#include "platform/gpu/gl/GlContext.h"
#include "platform/gpu/gl/GlDrawList.h"
#include "platform/gpu/gl/TexelQuad.h"

namespace platform {
namespace gpu {

// The device model drawn with OpenGL 2.1's fixed pipeline. Never lost by
// itself; the projection is adjusted from depth 0..1 to OpenGL's -1..1, and
// viewports from top-down to bottom-up rows.
//
// Draws and clears are collected and sent when the frame is shown or read
// (or a texture they use changes). Frames are drawn into a picture of our own
// that outlives the swap and is copied to the window when shown: where the new
// frame draws what the last one drew, the picture still holds it, and only the
// area that changed is drawn again. The picture keeps its top row first, as
// the window's buffer does in a software driver, so that showing it is a plain
// copy of memory rather than a drawn quad. Draws of one state (or placed apart
// by their transforms alone) go as one wherever no draw between them touches
// their pixels, and OpenGL hears only the states that changed: in a software
// driver each change of state costs about what blending thousands of pixels
// does. No GPU here: every pixel is filled by the CPU, so a frame costs what
// it draws: a picture drawn texel for texel leaves out its clear tiles, its
// opaque ones (and any opaque picture) go without blending, alpha test or a
// depth test that cannot fail, and a draw under a later opaque part is not
// sent. A driver without framebuffer objects gets each frame drawn whole on
// the window.
//
// A frame whose top changes all over (rain, a veil, haze over a still scene)
// would be drawn whole every time. Such a frame is split before its first
// large draw that the last frame did not make: what the commands before it
// draw is kept in a second picture, the base, brought up to date only where
// those commands changed, copied into the frame's picture, and only the rest
// is drawn over the copy. The split is chosen where it costs least of all the
// ways to draw the frame, so a frame it would not pay for is drawn as before.
// Where the last frame was drawn over the base and this one brings a new large
// draw at the same place, the base is brought up to date at once: a software
// driver fills it on its own threads while the game makes the rest of the frame.
//
// Neither picture has a depth buffer: a software driver fills pictures without one by much faster means, and
// nothing in the game writes depth. A frame that tests depth is drawn from that draw on onto the frame's picture
// with a depth buffer beside it, and the next frame is drawn whole.
class GlDevice : public Device, private TextureWatcher {
public:
    // Null (logged) when no context can be made on the window.
    static GlDevice* Create(Window* window, const PresentParameters& params);

    Result TestCooperativeLevel() override;
    Result Reset(const PresentParameters& params) override;
    Result GetDeviceCaps(DeviceCaps& caps) override;

    void Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    void BeginScene() override {}
    void EndScene() override {}
    void Present() override;

    Texture* CreateTexture(int width, int height, gpu::Format format) override;
    VertexBuffer* CreateVertexBuffer(int bytes, std::uint32_t vertexFormat) override;

    void DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) override;
    void DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices, int stride) override;

    bool ReadBackBuffer(FrameImage& image) override;
    void Release() override { delete this; }
    void SetFramePacing(bool on) override { _pacer.SetEnabled(on); }
    void SetDrawingSkipped(bool on) override { _drawingSkipped = on; }
    void Finish() override;
    DrawStats LastFrameStats() const override { return _lastStats; }

private:
    GlDevice() = default;
    ~GlDevice() override;

    void ApplyPresentParameters(const PresentParameters& params);
    void ApplyFixedState();
    int DrawableHeight() const;
    void DrawableSize(int& width, int& height) const;

    void BeforeTextureChange(const void* texture) override;
    void Record(PrimitiveType type, int count, const void* vertices, int stride);
    // A blended quad drawn texel for texel, recorded without its clear parts and with its opaque ones unblended;
    // false when its picture or state does not allow it.
    bool RecordByAlpha(const DrawState& state, int count, const TexelMapping& mapping);
    // Sends every collected command not yet sent.
    void Flush();
    // The frame's first drawing: where it goes, and what of the last frame stays.
    void StartFrame();
    // Where the frame's first `count` commands differ from the first `previousCount` of the last frame's,
    // within the picture, in at most `most` areas, and how many pixels that is; false when it is most of the
    // picture or depth is written (a picture of the colour alone cannot stand for it).
    bool ChangedWithin(std::size_t count, std::size_t previousCount, int width, int height, std::size_t most,
                       std::vector<PixelRect>& areas, long long& pixels);
    // Draws the frame's first `count` commands again inside each area, each area on black first.
    void RedrawAreas(const std::vector<PixelRect>& areas, std::size_t count);
    // Black where the frame's first command does not clear the whole picture itself.
    void StartOnBlack(int width, int height);
    // About what drawing commands [from, to) costs: the pixels they touch, inside the areas where given.
    long long DrawCost(std::size_t from, std::size_t to, const std::vector<PixelRect>* areas);
    // Draws the frame over a copy of the base where that costs clearly less than `otherCost`; false, and
    // nothing drawn, where it does not.
    bool DrawOverBase(int width, int height, long long otherCost, bool baseKept);
    // Where the last frame was drawn over the base and the command just made at its split starts a new large
    // draw there, the frame is drawn over the base, which is brought up to date and sent at once.
    void SendBaseAhead();
    // Whether the frame, its base sent ahead, cost less than drawing only what changed since the last frame.
    bool AheadPaid(int width, int height);
    // Draws go to the frame's picture, or to the window where there can be none; false when there is no picture.
    bool StartOnTarget(int width, int height);
    // The base up to date with the frame's first `split` commands: only in the areas of _baseChanged where
    // `some`, all of it otherwise.
    void RedrawBase(int width, int height, std::size_t split, bool some, long long pixels);
    // The base copied into the frame's picture, which stays bound.
    void CopyBaseToTarget(int width, int height);
    // Draws go to the base of that size (made or remade as needed); false when there can be none.
    bool BindBase(int width, int height);
    void ReleaseBase();
    void Execute(std::size_t from, std::size_t to);
    // The commands by index, in order; draws of one state go as one where no draw of another state between
    // them touches their pixels.
    void ExecuteList(const std::vector<std::size_t>& commands);
    // The pixels command i of this frame can touch.
    const PixelRect& Bounds(std::size_t i);
    void ExecuteClear(const DrawList::Command& clear);
    // Draws from now on stay inside the rectangle; null lets them go anywhere again.
    void LimitDrawing(const PixelRect* area);
    // The scissor on a rectangle counted from the bottom of the picture, as the window counts.
    void Scissor(const PixelRect& area);
    GLenum GlBlendFactor(std::uint32_t blend) const;
    // Draws go to the kept picture of that size (made or remade as needed); false when they go to the window.
    bool BindTarget(int width, int height);
    void ReleaseTarget();
    // A picture kept between frames, with the window buffer's layout and no depth: a software driver fills
    // pictures without depth by much faster means. Bound.
    void NewPicture(int width, int height, GLuint& framebuffer, GLuint& colour);
    // Draws from now on go to the frame's picture with a depth (and stencil) buffer beside it, which holds what
    // the frame's first `from` commands' clears left there; false when there can be none.
    bool DrawWithDepth(std::size_t from);
    // Whether the bound framebuffer can be drawn in; reported where it cannot (what it was to keep, and what
    // is done instead).
    bool FramebufferComplete(const std::string& what, const std::string& instead);
    void ForgetFrames();

    // OpenGL is told only what differs from what it was told last.
    void Apply(const DrawState& state);
    void ApplyTransforms(const DrawState& state);
    void ApplyRenderState(const DrawState& state, RenderState which);
    void ApplyStage(const DrawState& state);
    void BindArrays(const std::uint8_t* base, int stride, std::uint32_t vertexFormat);
    void ForgetApplied();

    std::shared_ptr<GlContext> _context;
    std::vector<std::uint8_t> _scratch;
    std::vector<std::uint8_t> _merged;
    TexelQuadParts _parts;
    std::vector<std::size_t> _order;
    std::vector<PixelRect> _bounds;  // of the frame's commands, as far as asked
    struct Run {
        std::size_t first, last;  // positions in the list executed
        PixelRect bounds;
    };
    std::vector<Run> _runs;
    std::vector<std::size_t> _nextInRun;
    std::vector<bool> _hidden;       // by position in the list executed
    std::vector<PixelRect> _covers;  // opaque pictures later in that list
    // Where the depth buffer holds the far plane's depth this frame (cleared to it, never written since).
    PixelRect _depthAtFar;
    FramePacer _pacer;
    bool _verticalSync = false;

    DrawList _frame;
    DrawList _previous;
    std::size_t _sent = 0;
    bool _decided = false;
    bool _frameCut = false;
    PixelRect _limit;
    bool _limited = false;

    GLuint _target = 0;
    GLuint _targetColour = 0;  // a texture
    GLuint _targetDepth = 0;      // depth and stencil, for frames that test depth
    GLuint _targetWithDepth = 0;  // the frame's picture with that depth beside it
    bool _depthFailed = false;
    bool _drawingWithDepth = false;  // this frame, from a draw that tests depth on
    int _targetWidth = 0;
    int _targetHeight = 0;
    int _depthBits = 0;    // of the window's buffer, and so of the pictures kept
    int _stencilBits = 0;
    bool _targetFailed = false;
    bool _drawingToTarget = false;  // this frame
    bool _flipped = false;          // the states OpenGL holds are those for the target's upside-down rows
    bool _windowAlpha = true;       // the window's buffer keeps alpha; without, what a draw finds there is opaque
    bool _keptValid = false;        // the target holds what _previous draws on black
    bool _drawingSkipped = false;   // this frame's draws are forgotten; target and _previous stay as they are

    // The base: what the frame's still commands draw, kept apart.
    GLuint _base = 0;
    GLuint _baseColour = 0;  // a texture
    int _baseWidth = 0;
    int _baseHeight = 0;
    bool _baseFailed = false;
    bool _baseValid = false;     // the base holds what the first _baseCount commands of _previous draw on black
    std::size_t _baseCount = 0;
    std::size_t _bestSplit = 0;  // the split the last frame found best, used or not
    bool _aheadLooked = false;   // this frame's command at the base's split was looked at
    bool _baseCopyDue = false;   // the base went ahead; its copy in the frame's picture is still to be made
    bool _aheadPays = true;      // the last frame whose base went ahead cost less so than drawing only what changed
    long long _aheadCost = 0;    // what bringing the base up to date and copying it cost, this frame
    std::vector<PixelRect> _changed;
    std::vector<PixelRect> _baseChanged;
    std::vector<std::size_t> _unmatched;
    std::vector<std::size_t> _previousAt;

    DrawState _applied;
    bool _appliedKnown = false;
    int _appliedDrawableHeight = -1;
    unsigned _appliedBinds = 0;
    bool _texturing = false;
    bool _combinerKnown = false;
    std::uint32_t _combiner[6] = {};
    int _colourArray = -1;  // -1: not known
    int _texCoordArray = -1;

    DrawStats _stats;
    DrawStats _lastStats;
};

}  // namespace gpu
}  // namespace platform
