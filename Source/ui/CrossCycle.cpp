/*
 * Draws two full-screen transitions in which rings turn and shrink into place while a picture
 * closes in from the screen's edges. A "SetTime" message stores the phase, and PoseAt turns that
 * phase into scale, angle, alpha and frame size without touching any state. Draw and HidesOutside
 * both start from PoseAt, so the window reported as uncovered matches what is painted. The shared
 * base finds the textures, paints the frame and decides when the big ring lies wholly off the
 * screen.
 */
#include "ui/CrossCycle.h"

#include <algorithm>
#include <cmath>

#include "core/Interpolation.h"
#include "core/Math.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/ControlSupport.h"
#include "ui/TextureLookup.h"

namespace {

// The background pictures hold the 800 x 600 screen in a 1024 x 1024 texture.
const float kBackgroundTexels = 1024.0f;

float Clamp01(float value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

// 0 up to from, 1 from to on, linear between: exact at both ends, where
// (value - from) / (to - from) in floats can fall just short of 1.
float Ramp(float value, float from, float to) {
    // The end tests also keep the result within 0 to 1; from must be less than to.
    if (value <= from) return 0.0f;
    if (value >= to) return 1.0f;
    return (value - from) / (to - from);
}

float ReadTime(const Message& message) {
    float value = 0.0f;
    ScanFloat(message.getData().c_str(), value);
    return value;
}

// Turns a share into the frame's thickness: d at the left and right, e at the top and bottom. A
// share of 0.5 gives 175 and 125; 1 or more gives 350 and 250, which leaves a 100 x 100 window.
Ui::CrossCycleBase::FrameSize FrameOf(float share) {
    Ui::CrossCycleBase::FrameSize size;
    if (share >= 1.0f) share = 1.0f;
    size.d = static_cast<int>(share * 350.0f);
    size.e = static_cast<int>(share * 250.0f);
    return size;
}

// A ring centred on the current origin, dy further up. At rest (whole texels on whole pixels) the device leaves
// out the clear parts of the picture itself. Turned or scaled, the ring is drawn in four pieces round the square
// that its clear middle (`clearShare` of its width across, a texel and a half kept aside for filtering) holds,
// and no further than a texel past its picture (what a linear filter mixes into its edge): the clear middle and
// the texture's clear padding would otherwise be blended over up to the whole screen.
void DrawRing(const RectangleTexture* ring, bool atRest, float clearShare, float dy = 0.0f) {
    if (!ring) return;
    Texture::Bind(ring);
    RenderDevice& device = TheRenderDevice();
    // Integer division keeps the corner on whole pixels: a picture 301 wide starts at -150.
    const int x = -ring->_imageWidth / 2, y = -ring->_imageHeight / 2 + static_cast<int>(dy);
    const int tw = ring->_textureWidth, th = ring->_textureHeight;
    if (atRest || tw <= 0 || th <= 0) {
        device.DrawTexturedQuad(x, y, tw, th);
        return;
    }
    // Whole texels, so that every piece's edges stay on texel edges.
    const int right = std::min(tw, ring->_imageWidth + 1), top = std::min(th, ring->_imageHeight + 1);
    // A square inside a circle has half a side of radius / sqrt(2). For a picture 512 wide and a
    // share of 0.229 the radius is 117.2 - 1.5 = 115.7 and halfSide about 81.8, so the hole runs
    // from texel 175 to 337. Rounding inward keeps the hole within the clear circle.
    const float halfSide = (clearShare * ring->_imageWidth - 1.5f) / std::sqrt(2.0f);
    const int hx0 = static_cast<int>(std::ceil(ring->_imageWidth / 2.0f - halfSide));
    const int hx1 = static_cast<int>(std::floor(ring->_imageWidth / 2.0f + halfSide));
    const int hy0 = static_cast<int>(std::ceil(ring->_imageHeight / 2.0f - halfSide));
    const int hy1 = static_cast<int>(std::floor(ring->_imageHeight / 2.0f + halfSide));
    // Texel corners (left, bottom, right, top) of a piece, placed and mapped from the same whole numbers.
    auto piece = [&](int l, int b, int r, int t) {
        // Skips empty pieces, such as a side strip when the hole reaches the picture's edge.
        if (l >= r || b >= t) return;
        const float fx0 = static_cast<float>(x + l), fx1 = static_cast<float>(x + r);
        const float fy0 = static_cast<float>(y + b), fy1 = static_cast<float>(y + t);
        device.DrawTexturedQuadCorners(Vector3(fx0, fy0, 0.0f), Vector3(fx1, fy0, 0.0f), Vector3(fx0, fy1, 0.0f),
                                       Vector3(fx1, fy1, 0.0f), static_cast<float>(l) / tw,
                                       static_cast<float>(r) / tw, static_cast<float>(b) / th,
                                       static_cast<float>(t) / th);
    };
    // A clearShare of 0 makes halfSide negative, so the hole's edges cross and the ring is drawn
    // in one piece.
    if (hx0 >= hx1 || hy0 >= hy1) {
        piece(0, 0, right, top);
        return;
    }
    // The lower and upper strips take the full width and the side pieces just the height between
    // them. No texel is drawn twice, which would blend it twice.
    piece(0, 0, right, hy0);
    piece(0, hy1, right, top);
    piece(0, hy0, hx0, hy1);
    piece(hx1, hy0, right, hy1);
}

// A ring's turn and scale leave whole texels on whole pixels.
bool AtRest(float scale, float angle) { return scale == 1.0f && std::fmod(angle, 360.0f) == 0.0f; }

const Vector3 kZAxis(0.0f, 0.0f, 1.0f);

}  // namespace

Ui::CrossCycleBase::CrossCycleBase(const std::string& name, const char* background, const char* bigRing,
                               const char* middleRing)
    : Widget(name), _background(FindTexture(background)), _bigRing(FindTexture(bigRing)),
      _middleRing(FindTexture(middleRing)) {
    // A texture that was not found is null here, and the drawing functions leave it out.
    for (RectangleTexture* texture : {_background, _bigRing, _middleRing}) {
        if (texture) texture->_filter = 1;
    }
}

// Refuses every press, so the animation never claims a click.
bool Ui::CrossCycleBase::MouseDown(const Point& /*p*/) { return false; }

// The radius of each big ring's clear middle as a share of its picture's width. They must match
// the pictures: too large a value would cut away visible parts of the ring.
const float Ui::CrossCycleBase::kCrossRingClear = 0.229f;
const float Ui::CrossCycleBase::kStartRingClear = 0.226f;

// The ring is invisible when even the screen corner farthest from its centre lies inside the clear
// middle. For a picture 512 wide centred at (400, 300) that corner is 500 away: at scale 15 the
// clear radius is about 1736 and nothing shows, at scale 1 it is about 116 and the ring must be
// drawn.
bool Ui::CrossCycleBase::RingShows(const RectangleTexture* ring, float clearShare, float x, float y, float scale) {
    if (!ring) return false;
    const float clearRadius = (clearShare * ring->_imageWidth - 1.5f) * std::fabs(scale);
    const float dx = std::max(std::fabs(x), std::fabs(800.0f - x));
    const float dy = std::max(std::fabs(y), std::fabs(600.0f - y));
    // The second test is needed because squaring would hide a negative radius, which means there
    // is no clear middle.
    return dx * dx + dy * dy >= clearRadius * clearRadius || clearRadius <= 0.0f;
}

void Ui::CrossCycleBase::DrawFrame(const RectangleTexture* background, const FrameSize& size) {
    if (!background) return;
    const int d = size.d;
    const int e = size.e;
    // Four corners, then the upper and lower strips, then the sides, without overlap. With d = 175
    // and e = 125 the strips are 450 x 125, the sides 175 x 350, and the middle 450 x 350 stays
    // unpainted.
    const Rect pieces[8] = {
        {0, 600 - e, d, e},           {800 - d, 600 - e, d, e},    {0, 0, d, e},
        {800 - d, 0, d, e},           {d, 600 - e, 800 - 2 * d, e}, {d, 0, 800 - 2 * d, e},
        {0, e, d, 600 - 2 * e},       {800 - d, e, d, 600 - 2 * e},
    };
    Texture::Bind(background);
    for (const Rect& r : pieces) {
        // One texel covers one pixel, so screen coordinates divided by 1024 are the texture
        // coordinates. The picture therefore stands still while the frame grows over it.
        TheRenderDevice().DrawTexturedQuadUV(r, r.x / kBackgroundTexels, (r.x + r.width) / kBackgroundTexels,
                                             r.y / kBackgroundTexels, (r.y + r.height) / kBackgroundTexels);
    }
}

// Sets window to the part the frame leaves open, and leaves it untouched when the answer is false.
// Sizes 175 and 125 give the window (175, 125, 450, 350).
bool Ui::CrossCycleBase::FrameHides(bool hasFrame, const FrameSize& size, Rect& window) const {
    if (!hasFrame || size.d <= 0 || size.e <= 0) return false;
    // The frame covers everything outside the window only if its picture fills the whole screen;
    // another size or a missing picture promises nothing.
    if (!_background || _background->_imageWidth != 800 || _background->_imageHeight != 600) return false;
    window = Rect(size.d, size.e, 800 - 2 * size.d, 600 - 2 * size.e);
    return true;
}

CrossCycle::CrossCycle(const std::string& name)
    : Ui::CrossCycleBase(name, "#CrossBackground", "#CrossBigCycle", "#CrossMiddleCycle") {
    for (RectangleTexture* ring : {_bigRing, _middleRing}) {
        if (ring) ring->_addressMode = 1;
    }
}

void CrossCycle::AcceptMessage(const Message& message) {
    if (!message.is("SetTime")) return;
    float value = ReadTime(message);
    // Times from 1 to 2 play the movement backwards: 1.25 becomes 0.75. Clamping then holds times
    // outside 0 to 2 at phase 0.
    if (value > 1.0f) value = 2.0f - value;
    _phase = Clamp01(value);
}

CrossCycle::Pose CrossCycle::PoseAt(float phase) {
    Pose pose;
    const float a = ease(phase, 0.1f, 0.1f);
    // The frame appears in the second half of the eased movement: a = 0.75 gives a share of 0.25,
    // so 87 by 62 pixels, and a = 1 gives 175 by 125.
    const float b = a - 0.5f;
    if (b > 0.0f) {
        pose.hasFrame = true;
        pose.frame = FrameOf(b);
    }
    // Halfway, at a = 0.5, the scale is 8 and the angle 180. The ends are set as exact constants
    // because AtRest compares the scale with 1 exactly.
    pose.scale = a <= 0.0f ? 15.0f : a >= 1.0f ? 1.0f : 15.0f - 14.0f * a;
    pose.angle = a <= 0.0f ? 360.0f : a >= 1.0f ? 0.0f : 360.0f - 360.0f * a;
    // The middle ring stays clear until a = 0.9 and is about half visible at 0.95.
    pose.innerAlpha = Ramp(a, 0.9f, 1.0f);
    return pose;
}

bool CrossCycle::HidesOutside(Rect& window) const {
    const Pose pose = PoseAt(_phase);
    return FrameHides(pose.hasFrame, pose.frame, window);
}

void CrossCycle::Draw() {
    const Pose pose = PoseAt(_phase);
    RenderDevice& device = TheRenderDevice();
    // The frame is in screen coordinates, so it is drawn before the rings' transform is pushed.
    if (pose.hasFrame) DrawFrame(_background, pose.frame);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(400.0f, 300.0f, 0.0f);
    device.ScaleUniform(pose.scale);
    device.Rotate(kZAxis, pose.angle);
    const bool atRest = AtRest(pose.scale, pose.angle);
    if (RingShows(_bigRing, kCrossRingClear, 400.0f, 300.0f, pose.scale))
        DrawRing(_bigRing, atRest, kCrossRingClear);
    device.PushAlpha(pose.innerAlpha);
    // The middle ring has no clear share and is drawn whole, 5 units below the centre before
    // scaling.
    DrawRing(_middleRing, atRest, 0.0f, -5.0f);
    device.PopAlpha();
    device.PopMatrix();
}

StartCrossCycle::StartCrossCycle(const std::string& name)
    : Ui::CrossCycleBase(name, "#StartCrossBackground", "#StartCrossBigCycle", "#StartCrossMiddleCycle") {}

// The time is stored as it comes, neither mirrored nor clamped; PoseAt gives 0 to 1 and 1 to 2
// different meanings.
void StartCrossCycle::AcceptMessage(const Message& message) {
    if (message.is("SetTime")) _phase = ReadTime(message);
}

// Below 1 the closed picture fades in with the phase as its alpha. From 1 on the eased value b
// falls as the phase rises, so the rings grow and the frame withdraws.
StartCrossCycle::Pose StartCrossCycle::PoseAt(float phase) {
    Pose pose;
    if (phase < 1.0f) {
        pose.fadingIn = true;
        pose.alpha = phase;
        return pose;
    }
    const float b = ease(2.0f - phase, 0.0f, 1.0f);
    // The frame exists only while b is above 0.8; at 0.9 it has about half its full size.
    const float c = Ramp(b, 0.8f, 1.0f);
    if (c > 0.0f) {
        pose.hasFrame = true;
        pose.frame = FrameOf(c);
    }
    // At b = 0.5 the offset is 30, the angle 180 and the scale 9. At b = 1 no branch runs and the
    // Pose's initial values stand.
    if (b <= 0.0f) {
        pose.offset = 60.0f;
        pose.angle = 360.0f;
        pose.scale = 17.0f;
    } else if (b < 1.0f) {
        pose.offset = 60.0f - 60.0f * b;
        pose.angle = 360.0f - 360.0f * b;
        pose.scale = 17.0f - 16.0f * b;
    }
    pose.innerAlpha = Ramp(b, 0.9f, 1.0f);
    return pose;
}

bool StartCrossCycle::HidesOutside(Rect& window) const {
    const Pose pose = PoseAt(_phase);
    // During the fade the picture is still translucent, so what lies behind it has to be drawn.
    return !pose.fadingIn && FrameHides(pose.hasFrame, pose.frame, window);
}

void StartCrossCycle::Draw() {
    const Pose pose = PoseAt(_phase);
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    if (pose.fadingIn) {
        // One alpha covers the background and both rings, so they fade in together.
        device.PushAlpha(pose.alpha);
        DrawTextureAt(_background, 0, 0);
        device.PushMatrix();
        device.Translate(402.0f, 240.0f, 0.0f);
        // The transform here is only a whole-number translation, so the ring counts as at rest.
        DrawRing(_bigRing, true, kStartRingClear);
        device.PopMatrix();
        device.PushMatrix();
        device.Translate(404.0f, 242.0f, 0.0f);
        DrawRing(_middleRing, true, 0.0f);
        device.PopMatrix();
        device.PopAlpha();
        return;
    }
    if (pose.hasFrame) DrawFrame(_background, pose.frame);
    device.PushMatrix();
    device.Translate(402.0f, 240.0f + pose.offset, 0.0f);
    device.Rotate(kZAxis, pose.angle);
    device.ScaleUniform(pose.scale);
    // Both rings share this scale and angle, so one answer serves for the two.
    const bool atRest = AtRest(pose.scale, pose.angle);
    if (RingShows(_bigRing, kStartRingClear, 402.0f, 240.0f + pose.offset, pose.scale))
        DrawRing(_bigRing, atRest, kStartRingClear);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(404.0f, 242.0f + pose.offset, 0.0f);
    if (_middleRing) {
        const float halfW = _middleRing->_imageWidth / 2.0f;
        const float halfH = _middleRing->_imageHeight / 2.0f;
        // Moves the turning point half a picture right and up from the ring's centre, so the ring
        // swings along an arc; at 0 and 360 degrees the two translations cancel out.
        device.Translate(halfW, halfH, 0.0f);
        device.Rotate(kZAxis, pose.angle);
        device.Translate(-halfW, -halfH, 0.0f);
    }
    device.ScaleUniform(pose.scale);
    device.PushAlpha(pose.innerAlpha);
    DrawRing(_middleRing, atRest, 0.0f);
    device.PopAlpha();
    device.PopMatrix();
}
