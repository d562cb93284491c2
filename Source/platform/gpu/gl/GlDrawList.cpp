/*
 * Records a frame's draws and clears as self-contained commands and works out which pixel
 * rectangles can differ between two such recordings. A DrawState copies the device state into one
 * block that is compared byte by byte, and a DrawList keeps the commands with their vertex bytes
 * in a single shared buffer. To compare frames, MatchInOrder pairs equal commands through
 * DrawList::Same, and ChangedAreas turns each leftover into its screen bounds, leaves out draws
 * hidden under later opaque covers, and merges the rest into a few rectangles. UnmatchedCommands
 * uses the same walk but returns command positions instead of pixels.
 */
#include "platform/gpu/gl/GlDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform {
namespace gpu {

namespace {

// The position here is the slot in DrawState::render, used by both the constructor and the
// lookups. A render state left out of this list takes no part in comparisons, so two draws
// differing in that alone count as equal.
constexpr RenderState kRenderStates[] = {
    RenderState::ZEnable,  RenderState::ZWriteEnable, RenderState::AlphaTestEnable,  RenderState::SrcBlend,
    RenderState::DestBlend, RenderState::CullMode,    RenderState::ZFunc,            RenderState::AlphaRef,
    RenderState::AlphaFunc, RenderState::AlphaBlendEnable};
constexpr TextureStageState kStageStates[] = {
    TextureStageState::ColorOp,   TextureStageState::ColorArg1, TextureStageState::ColorArg2,
    TextureStageState::AlphaOp,   TextureStageState::AlphaArg1, TextureStageState::AlphaArg2,
    TextureStageState::AddressU,  TextureStageState::AddressV,  TextureStageState::MagFilter,
    TextureStageState::MinFilter, TextureStageState::TextureTransformFlags};

// A state added to the list without widening the array, or the reverse, stops the build here
// instead of reading past the end of one of them.
static_assert(sizeof kRenderStates / sizeof kRenderStates[0] == sizeof DrawState::render / sizeof(std::uint32_t),
              "one slot a render state");
static_assert(sizeof kStageStates / sizeof kStageStates[0] == sizeof DrawState::stage / sizeof(std::uint32_t),
              "one slot a stage state");

// Linear search for the slot of a state, giving -1 for one that is not recorded. The getters turn
// that into 0 and the setters ignore it, so asking for an unrecorded state is harmless but tells
// nothing.
template <class Enum, std::size_t N>
int SlotOf(const Enum (&list)[N], Enum which) {
    for (std::size_t i = 0; i < N; ++i)
        if (list[i] == which) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Zeroing the whole object also fills the unused member and whatever the other constructor leaves
// alone, so that the byte comparisons never meet indeterminate memory.
DrawState::DrawState() { std::memset(this, 0, sizeof *this); }

DrawState::DrawState(const DeviceState& device, std::uint64_t content) : DrawState() {
    texture = device.texture;
    // Without a texture the content number is dropped, otherwise two untextured draws could differ
    // by a number that affects neither.
    textureContent = texture ? content : 0;
    world = device.Get(TransformState::World);
    view = device.Get(TransformState::View);
    projection = device.Get(TransformState::Projection);
    // The texture matrix is copied only when the stage applies it. Otherwise it stays all zero, so
    // a leftover matrix in the device does not make equal draws look different.
    if (device.Get(TextureStageState::TextureTransformFlags) == TransformCount2)
        texture0 = device.Get(TransformState::Texture0);
    viewport[0] = device.viewport.x;
    viewport[1] = device.viewport.y;
    viewport[2] = device.viewport.width;
    viewport[3] = device.viewport.height;
    depthRange[0] = device.viewport.minZ;
    depthRange[1] = device.viewport.maxZ;
    for (std::size_t i = 0; i < sizeof render / sizeof render[0]; ++i) render[i] = device.Get(kRenderStates[i]);
    for (std::size_t i = 0; i < sizeof stage / sizeof stage[0]; ++i) stage[i] = device.Get(kStageStates[i]);
    vertexFormat = device.vertexFormat;
    stride = device.streamStride;
}

// Bytes are compared, not values: 0.0f and -0.0f count as different. That can only cost a missed
// match, not a false one.
bool DrawState::operator==(const DrawState& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }

bool DrawState::SameButPlacement(const DrawState& other) const {
    // The two comparisons below skip world and view as one gap, which works only while these
    // matrices sit side by side with projection after them.
    static_assert(offsetof(DrawState, view) == offsetof(DrawState, world) + sizeof(Matrix), "world, then view");
    constexpr std::size_t before = offsetof(DrawState, world);
    constexpr std::size_t after = offsetof(DrawState, projection);
    // Covers the members ahead of world: the texture and its content number.
    if (std::memcmp(this, &other, before) != 0) return false;
    // Covers everything from projection to the end of the struct, including viewport, render
    // states and stride.
    if (std::memcmp(&projection, &other.projection, sizeof *this - after) != 0) return false;
    return Affine(Placement()) && Affine(other.Placement());
}

// The fourth column must be exactly 0, 0, 0, 1, so that a placed point keeps w = 1 and can be
// stored as plain x, y, z. There is no tolerance: a column off by rounding is refused.
bool DrawState::Affine(const Matrix& m) {
    return m.m[0][3] == 0.0f && m.m[1][3] == 0.0f && m.m[2][3] == 0.0f && m.m[3][3] == 1.0f;
}

std::uint32_t DrawState::Get(RenderState s) const {
    const int slot = SlotOf(kRenderStates, s);
    return slot < 0 ? 0 : render[slot];
}

std::uint32_t DrawState::Get(TextureStageState s) const {
    const int slot = SlotOf(kStageStates, s);
    return slot < 0 ? 0 : stage[slot];
}

void DrawState::Set(RenderState s, std::uint32_t value) {
    const int slot = SlotOf(kRenderStates, s);
    if (slot >= 0) render[slot] = value;
}

void DrawState::Set(TextureStageState s, std::uint32_t value) {
    const int slot = SlotOf(kStageStates, s);
    if (slot >= 0) stage[slot] = value;
}

// Both states are needed, since with the depth test off nothing is written to depth even when
// ZWriteEnable is set.
bool DrawState::DepthWrites() const { return Get(RenderState::ZEnable) && Get(RenderState::ZWriteEnable); }

// Both vectors go together because commands hold offsets into the vertex bytes. Their capacity
// remains, so refilling the list need not allocate again.
void DrawList::Clear() {
    _commands.clear();
    _vertices.clear();
}

void DrawList::Swap(DrawList& other) {
    _commands.swap(other._commands);
    _vertices.swap(other._vertices);
}

// The source must hold vertexCount times state.stride bytes and must not point into this list's
// own buffer, which may move while it grows.
void DrawList::AddDraw(const DrawState& state, PrimitiveType type, int vertexCount, const std::uint8_t* vertices,
                       const PixelRect& covers, bool opaqueBlended) {
    Command c;
    c.covers = covers;
    c.opaqueBlended = opaqueBlended;
    c.kind = Kind::Draw;
    c.type = type;
    c.vertexCount = vertexCount;
    // Taken before the bytes are appended, so it marks where they start. With a stride of 24, a
    // first draw of 4 vertices gets offset 0 and the next one 96. An offset, unlike a pointer,
    // survives growth of the buffer.
    c.vertexOffset = _vertices.size();
    c.state = state;
    _vertices.insert(_vertices.end(), vertices, vertices + static_cast<std::size_t>(vertexCount) * state.stride);
    _commands.push_back(c);
}

void DrawList::AddClear(const DrawState& state, std::uint32_t flags, std::uint32_t color, float z,
                        std::uint32_t stencil) {
    Command c;
    c.kind = Kind::Clear;
    // A clear adds no vertex bytes, and its covers stay empty, so it does not serve as an opaque
    // cover later.
    c.vertexOffset = _vertices.size();
    c.clearFlags = flags;
    c.clearColor = color;
    c.clearZ = z;
    c.clearStencil = stencil;
    c.state = state;
    _commands.push_back(c);
}

// Compares the pointer without following it. Clears are passed over because their recorded state
// may name a texture they do not draw with.
bool DrawList::Uses(const Texture* texture, std::size_t from) const {
    for (std::size_t i = from; i < _commands.size(); ++i)
        if (_commands[i].kind == Kind::Draw && _commands[i].state.texture == texture) return true;
    return false;
}

// The covers and opaqueBlended fields are not compared. Both indices must be in range, as neither
// is checked.
bool DrawList::Same(std::size_t i, const DrawList& other, std::size_t j) const {
    const Command& a = _commands[i];
    const Command& b = other._commands[j];
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::Clear)
        return a.clearFlags == b.clearFlags && a.clearColor == b.clearColor &&
               std::memcmp(&a.clearZ, &b.clearZ, sizeof a.clearZ) == 0 && a.clearStencil == b.clearStencil &&
               a.state == b.state;
    // Equal counts and strides also guarantee that both vertex ranges have the same length, which
    // the memcmp below relies on.
    if (a.type != b.type || a.vertexCount != b.vertexCount || a.state.stride != b.state.stride) return false;
    // The vertices first: far fewer bytes than the state, and where a frame moves, what differs.
    return std::memcmp(Vertices(a), other.Vertices(b), static_cast<std::size_t>(a.vertexCount) * a.state.stride) == 0 &&
           a.state == b.state;
}

// Stops at the first difference without looking ahead, unlike MatchInOrder, so one inserted
// command ends the prefix.
std::size_t DrawList::CommonPrefix(const DrawList& other, std::size_t limit) const {
    std::size_t n = 0;
    while (n < limit && n < Size() && n < other.Size() && Same(n, other, n)) ++n;
    return n;
}

// Clears are not counted, even ones that reset depth. A count beyond the end of the list is cut to
// its size.
bool DrawList::WritesDepth(std::size_t count) const {
    for (std::size_t i = 0; i < count && i < _commands.size(); ++i)
        if (_commands[i].kind == Kind::Draw && _commands[i].state.DepthWrites()) return true;
    return false;
}

bool DrawList::TestsDepth(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to && i < _commands.size(); ++i)
        if (_commands[i].kind == Kind::Draw && _commands[i].state.Get(RenderState::ZEnable)) return true;
    return false;
}

void PixelRect::Add(const PixelRect& other) {
    // An empty rectangle must not stretch the union: adding the default 0,0,0,0 to 10,10,20,20
    // would otherwise give 0,0,20,20.
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

PixelRect PixelRect::Intersect(const PixelRect& other) const {
    PixelRect r;
    r.x0 = std::max(x0, other.x0);
    r.y0 = std::max(y0, other.y0);
    r.x1 = std::min(x1, other.x1);
    r.y1 = std::min(y1, other.y1);
    // Rectangles that merely share an edge have no common pixel: x ranges 0 to 10 and 10 to 20
    // give x0 = x1 = 10. Such results become the plain zero rectangle.
    return r.Empty() ? PixelRect() : r;
}

PixelRect ViewportBounds(const DrawState& state, int drawableHeight) {
    const std::int32_t* v = state.viewport;
    PixelRect view;
    view.x0 = v[0];
    // The viewport counts y from the top and PixelRect from the bottom. On a height of 480, a
    // viewport at y 100 and 200 high gets y0 = 480 - 100 - 200 = 180 and y1 = 380.
    view.y0 = drawableHeight - v[1] - v[3];
    view.x1 = view.x0 + v[2];
    view.y1 = view.y0 + v[3];
    return view;
}

PixelRect CommandBounds(const DrawList& list, std::size_t i, int drawableHeight) {
    const DrawList::Command& c = list[i];
    // The clear flags are not looked at, so a clear of depth alone also reports its whole
    // viewport.
    if (c.kind == DrawList::Kind::Clear) return ViewportBounds(c.state, drawableHeight);
    return DrawBounds(c.state, list.Vertices(c), c.vertexCount, drawableHeight);
}

// Transforms each vertex to pixels and takes the bounding box, falling back to the whole viewport
// as soon as one vertex cannot be placed. Each vertex must begin with its position as three
// floats.
PixelRect DrawBounds(const DrawState& state, const std::uint8_t* vertices, int vertexCount, int drawableHeight) {
    const PixelRect view = ViewportBounds(state, drawableHeight);
    const std::int32_t* v = state.viewport;
    if (vertexCount == 0) return PixelRect();
    const Matrix m = state.world * state.view * state.projection;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int k = 0; k < vertexCount; ++k) {
        float p[3];
        // Copied out because the vertices are raw bytes with no promise of float alignment.
        std::memcpy(p, vertices + static_cast<std::size_t>(k) * state.stride, sizeof p);
        float out[4];
        m.Transform(p[0], p[1], p[2], out);
        // Written as a negation so that a NaN w also lands here. Dividing by a w that is zero,
        // tiny or negative would give a box that does not enclose the drawn shape.
        if (!(out[3] > 1e-6f)) return view;
        // Maps -1..1 to the viewport: 0.5 in one 640 wide starting at 0 gives 1.5 * 0.5 * 640 =
        // 480. The y line below needs no flip, since view.y0 is already the bottom edge.
        const float x = view.x0 + (out[0] / out[3] + 1.0f) * 0.5f * v[2];
        const float y = view.y0 + (out[1] / out[3] + 1.0f) * 0.5f * v[3];
        // A NaN would fail the comparisons below and silently drop out of the box.
        if (!std::isfinite(x) || !std::isfinite(y)) return view;
        if (k == 0 || x < minX) minX = x;
        if (k == 0 || y < minY) minY = y;
        if (k == 0 || x > maxX) maxX = x;
        if (k == 0 || y > maxY) maxY = y;
    }
    // A pixel more each way: the rasteriser's rules at the edges.
    const float limit = 1e6f;
    PixelRect r;
    // With the margin and the exclusive upper edge, a span from 10.4 to 20.3 becomes 9 to 23, so
    // pixels 9 to 22.
    r.x0 = static_cast<int>(std::floor(std::max(-limit, minX))) - 1;
    r.y0 = static_cast<int>(std::floor(std::max(-limit, minY))) - 1;
    r.x1 = static_cast<int>(std::ceil(std::min(limit, maxX))) + 2;
    r.y1 = static_cast<int>(std::ceil(std::min(limit, maxY))) + 2;
    // Clipping makes a draw wholly outside the viewport come out empty.
    return r.Intersect(view);
}

namespace {

// Joins areas that overlap, then the two whose joining adds the fewest pixels, until at most `most` are left
// and no joining adds fewer than `joinBelow` pixels.
void JoinAreas(std::vector<PixelRect>& areas, std::size_t most, long long joinBelow) {
    // Each round of the loop below tries every pair again, so its cost grows with the cube of the
    // count. Longer lists are thinned first.
    constexpr std::size_t kManyAreas = 64;
    constexpr int kNear = 16;
    if (areas.size() > kManyAreas) {
        // Many small changes (sparks, a field in motion): first each joins an area it touches or nearly does.
        std::vector<PixelRect> joined;
        for (const PixelRect& r : areas) {
            // The widened copy only serves the touch test. The area itself is added without the
            // margin.
            PixelRect near = r;
            near.x0 -= kNear;
            near.y0 -= kNear;
            near.x1 += kNear;
            near.y1 += kNear;
            auto into = std::find_if(joined.begin(), joined.end(),
                                     [&](const PixelRect& q) { return !q.Intersect(near).Empty(); });
            if (into != joined.end()) into->Add(r);
            else joined.push_back(r);
        }
        areas.swap(joined);
    }
    // Still too many scattered areas, so one box around them all replaces the search.
    if (areas.size() > kManyAreas) {
        PixelRect all;
        for (const PixelRect& r : areas) all.Add(r);
        areas.assign(1, all);
        return;
    }
    for (;;) {
        std::size_t bestA = 0, bestB = 0;
        long long bestGrowth = 0;
        bool found = false;
        for (std::size_t a = 0; a < areas.size(); ++a)
            for (std::size_t b = a + 1; b < areas.size(); ++b) {
                PixelRect joined = areas[a];
                joined.Add(areas[b]);
                // Pixels the joined box has beyond the two areas' sum. Two 10 by 10 squares
                // sharing 5 columns give 150 - 200 = -50, while squares at 0,0 and 20,20 give 900
                // - 200 = 700.
                const long long growth = joined.Area() - areas[a].Area() - areas[b].Area();
                if (!found || growth < bestGrowth) {
                    found = true;
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        if (!found) return;
        const bool overlap = !areas[bestA].Intersect(areas[bestB]).Empty();
        // Stops only when the count fits, the cheapest pair is apart, and joining it costs at
        // least joinBelow. A pair with zero growth is joined even when joinBelow is 0, because the
        // box adds nothing.
        if (areas.size() <= most && !overlap && bestGrowth > 0 && bestGrowth >= joinBelow) return;
        areas[bestA].Add(areas[bestB]);
        // bestB is greater than bestA, so the erase does not shift the area just enlarged.
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

}  // namespace

namespace {

// The opaque covers of a list's first `count` draws, with the place of each; none where a draw writes depth (the
// order of draws then decides what is hidden, not only what comes last).
std::vector<std::pair<std::size_t, PixelRect>> Covers(const DrawList& list, std::size_t count) {
    std::vector<std::pair<std::size_t, PixelRect>> covers;
    // Returning no covers makes Hidden answer false for the whole list.
    if (list.WritesDepth(count)) return covers;
    for (std::size_t i = 0; i < count; ++i) {
        const DrawList::Command& c = list[i];
        if (c.kind == DrawList::Kind::Draw && !c.covers.Empty()) covers.emplace_back(i, c.covers);
    }
    return covers;
}

// Whether draw i lies wholly under a later draw's opaque cover: then it leaves no pixel of its own.
bool Hidden(const DrawList& list, std::size_t i, const PixelRect& bounds,
            const std::vector<std::pair<std::size_t, PixelRect>>& covers) {
    if (list[i].kind != DrawList::Kind::Draw) return false;
    // The cover must come strictly later, and a single one must hold all the bounds. A draw hidden
    // by two covers together still counts as visible, which merely enlarges the changed areas.
    for (const auto& cover : covers)
        if (cover.first > i && cover.second.Contains(bounds)) return true;
    return false;
}

}  // namespace

namespace {

// Walks the two lists in order, matching equal commands (a few commands added to one side or left out of it
// keep the rest matched), and tells of every command of either side that has no equal on the other.
template <class FrameUnmatched, class PreviousUnmatched>
void MatchInOrder(const DrawList& frame, std::size_t count, const DrawList& previous, std::size_t previousCount,
                  FrameUnmatched frameUnmatched, PreviousUnmatched previousUnmatched) {
    // How far either side is searched after a mismatch. A longer insertion is reported as replaced
    // commands until the lists line up again.
    constexpr std::size_t kLookAhead = 8;
    if (count > frame.Size()) count = frame.Size();
    const std::size_t m = std::min(previousCount, previous.Size());
    std::size_t i = 0, j = 0;
    while (i < count && j < m) {
        if (frame.Same(i, previous, j)) {
            ++i;
            ++j;
            continue;
        }
        std::size_t added = 0, dropped = 0;
        // The shortest skip wins, and at equal distance the frame side is tried first. For A B X C
        // against A B C, X meets C, then d = 1 finds C in the frame, so X alone is reported.
        for (std::size_t d = 1; d <= kLookAhead && !added && !dropped; ++d) {
            if (i + d < count && frame.Same(i + d, previous, j)) added = d;
            else if (j + d < m && frame.Same(i, previous, j + d)) dropped = d;
        }
        if (added) {
            for (; added > 0; --added) frameUnmatched(i++, j);
        } else if (dropped) {
            for (; dropped > 0; --dropped) previousUnmatched(j++);
        } else {
            // No partner nearby: treated as one command replaced by another. Both sides advance,
            // so the walk always ends.
            frameUnmatched(i++, j);
            previousUnmatched(j++);
        }
    }
    // One list has run out, so whatever remains of the other has no partner.
    for (; i < count; ++i) frameUnmatched(i, j);
    for (; j < m; ++j) previousUnmatched(j);
}

}  // namespace

std::vector<PixelRect> ChangedAreas(const DrawList& frame, std::size_t count, const DrawList& previous,
                                    int drawableHeight, std::size_t most, long long joinBelow) {
    return ChangedAreas(frame, count, previous, previous.Size(), drawableHeight, most, joinBelow);
}

std::vector<PixelRect> ChangedAreas(const DrawList& frame, std::size_t count, const DrawList& previous,
                                    std::size_t previousCount, int drawableHeight, std::size_t most,
                                    long long joinBelow) {
    // MatchInOrder cuts the counts too, but Covers indexes the lists without checking and runs
    // first.
    if (count > frame.Size()) count = frame.Size();
    if (previousCount > previous.Size()) previousCount = previous.Size();
    std::vector<PixelRect> changed;
    // A changed draw under an opaque picture drawn after it in its own frame changes no pixel: that picture
    // (matched, or changed and counted itself) decides them in both frames.
    const auto frameCovers = Covers(frame, count), previousCovers = Covers(previous, previousCount);
    auto addOf = [&](const DrawList& list, std::size_t i, const std::vector<std::pair<std::size_t, PixelRect>>& covers) {
        const PixelRect bounds = CommandBounds(list, i, drawableHeight);
        if (!bounds.Empty() && !Hidden(list, i, bounds, covers)) changed.push_back(bounds);
    };
    // Both sides report, so a draw that moved contributes its old place from the previous list and
    // its new place from the frame. Each is tested against the covers of its own list.
    MatchInOrder(
        frame, count, previous, previousCount, [&](std::size_t i, std::size_t) { addOf(frame, i, frameCovers); },
        [&](std::size_t j) { addOf(previous, j, previousCovers); });
    JoinAreas(changed, most < 1 ? 1 : most, joinBelow);
    return changed;
}

// For A X B against A B the result is 1, with 1 in previousAt, as A alone was passed before X.
// Commands found only in the previous frame are not reported.
std::vector<std::size_t> UnmatchedCommands(const DrawList& frame, std::size_t count, const DrawList& previous,
                                           std::vector<std::size_t>* previousAt) {
    std::vector<std::size_t> unmatched;
    // Cleared first so that its entries stay in step with the returned positions, whatever the
    // caller left in it.
    if (previousAt) previousAt->clear();
    MatchInOrder(
        frame, count, previous, previous.Size(),
        [&](std::size_t i, std::size_t j) {
            unmatched.push_back(i);
            if (previousAt) previousAt->push_back(j);
        },
        [](std::size_t) {});
    return unmatched;
}

}  // namespace gpu
}  // namespace platform
