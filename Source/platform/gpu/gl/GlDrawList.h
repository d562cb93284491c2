#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gpu/Device.h"

namespace platform {
namespace gpu {

// A rectangle of back-buffer pixels as OpenGL counts them (x from the left, y from the bottom), x1 and y1 not
// included.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    // The smallest rectangle holding both.
    void Add(const PixelRect& other);
    PixelRect Intersect(const PixelRect& other) const;
    bool Contains(const PixelRect& other) const {
        return !Empty() && other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1;
    }
};

// Everything besides its vertices that decides what one draw or clear puts on the screen. Two draws with
// equal states and equal vertices leave the same pixels; two consecutive draws with equal states can go
// to OpenGL as one.
struct DrawState {
    DrawState();
    DrawState(const DeviceState& device, std::uint64_t textureContent);

    // Every byte of the struct takes part (no padding), so that equality is one comparison.
    bool operator==(const DrawState& other) const;
    bool operator!=(const DrawState& other) const { return !(*this == other); }

    // Equal but for where the world and view transforms place the vertices, and those place them without
    // perspective: the draws can go as one with their vertices placed beforehand.
    bool SameButPlacement(const DrawState& other) const;
    // World times view, and whether it keeps w (no perspective).
    Matrix Placement() const { return world * view; }
    static bool Affine(const Matrix& m);

    std::uint32_t Get(RenderState s) const;
    std::uint32_t Get(TextureStageState s) const;
    void Set(RenderState s, std::uint32_t value);
    void Set(TextureStageState s, std::uint32_t value);
    bool DepthWrites() const;

    Texture* texture;
    // Changes whenever the texture's pixels change, and differs between textures.
    std::uint64_t textureContent;
    Matrix world;
    Matrix view;
    Matrix projection;
    Matrix texture0;
    std::int32_t viewport[4];
    float depthRange[2];
    std::uint32_t render[10];  // in the order of kRenderStates
    std::uint32_t stage[11];   // in the order of kStageStates
    std::uint32_t vertexFormat;
    std::int32_t stride;
    std::uint32_t unused;  // keeps the size a multiple of 8, so that there is no padding
};

// One frame's draws and clears, each with its state and its own copy of the vertices (taken when the draw
// is made, so that a batch refilled later in the frame does not change it), colours already in OpenGL's
// byte order.
class DrawList {
public:
    enum class Kind : std::uint8_t { Draw, Clear };
    struct Command {
        Kind kind = Kind::Draw;
        PrimitiveType type = PrimitiveType::TriangleList;
        int vertexCount = 0;
        std::size_t vertexOffset = 0;
        std::uint32_t clearFlags = 0;
        std::uint32_t clearColor = 0;
        float clearZ = 0.0f;
        std::uint32_t clearStencil = 0;
        DrawState state;
        // Pixels the draw gives an opaque colour whatever lies under them; empty when not known.
        PixelRect covers;
        // Blended, yet every fragment it draws has alpha 1: it may go unblended where that pays.
        bool opaqueBlended = false;
    };

    void Clear();
    void Swap(DrawList& other);
    void AddDraw(const DrawState& state, PrimitiveType type, int vertexCount, const std::uint8_t* vertices,
                 const PixelRect& covers = PixelRect(), bool opaqueBlended = false);
    void AddClear(const DrawState& state, std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil);

    std::size_t Size() const { return _commands.size(); }
    const Command& operator[](std::size_t i) const { return _commands[i]; }
    const std::uint8_t* Vertices(const Command& c) const { return _vertices.data() + c.vertexOffset; }
    // Whether any command from `from` on draws with the texture.
    bool Uses(const Texture* texture, std::size_t from) const;

    // Whether command i of this list puts the same pixels on the same picture as command j of the other.
    bool Same(std::size_t i, const DrawList& other, std::size_t j) const;
    // How many leading commands, up to limit, the two lists share.
    std::size_t CommonPrefix(const DrawList& other, std::size_t limit) const;
    // Whether a draw among the first `count` writes depth: a picture of the colour alone then does not
    // hold all the frame left behind.
    bool WritesDepth(std::size_t count) const;
    // Whether a draw among commands [from, to) tests depth (and so may write it): only those need a depth buffer.
    bool TestsDepth(std::size_t from, std::size_t to) const;

private:
    std::vector<Command> _commands;
    std::vector<std::uint8_t> _vertices;
};


// The viewport's pixels on a back buffer of that height.
PixelRect ViewportBounds(const DrawState& state, int drawableHeight);
// The pixels a command can touch on a back buffer of that height: its viewport for a clear, a little more
// than its vertices' bounds for a draw (the whole viewport when a vertex lies behind the eye).
PixelRect CommandBounds(const DrawList& list, std::size_t i, int drawableHeight);
// The same for a draw of that state and those vertices.
PixelRect DrawBounds(const DrawState& state, const std::uint8_t* vertices, int vertexCount, int drawableHeight);

// Where the first `count` commands of a frame can show anything else than the whole previous frame showed:
// the two lists are matched command by command in order (a few commands added or left out are passed over),
// and every command without its equal on the other side adds the pixels it touches. Outside those areas
// each pixel met the same commands in the same order in both frames, so it holds the same colour. A draw
// wholly under the opaque cover of a later draw of its own list adds nothing: that draw decides those pixels. Areas
// near each other are joined, to at most `most` of them, and any two whose joining adds fewer than
// `joinBelow` pixels (drawing an area again has a cost of its own, whatever its size).
std::vector<PixelRect> ChangedAreas(const DrawList& frame, std::size_t count, const DrawList& previous,
                                    int drawableHeight, std::size_t most, long long joinBelow = 0);
// The same against the first `previousCount` commands of the previous frame alone.
std::vector<PixelRect> ChangedAreas(const DrawList& frame, std::size_t count, const DrawList& previous,
                                    std::size_t previousCount, int drawableHeight, std::size_t most,
                                    long long joinBelow);
// The places, in order, of the first `count` commands of a frame without their equal in the previous frame,
// matched as ChangedAreas matches them; with, for each, how many commands of the previous frame came before it.
std::vector<std::size_t> UnmatchedCommands(const DrawList& frame, std::size_t count, const DrawList& previous,
                                           std::vector<std::size_t>* previousAt = nullptr);

}  // namespace gpu
}  // namespace platform
