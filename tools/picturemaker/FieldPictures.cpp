/*
 * Computes small sprites pixel by pixel from formulas, with no image files read. Painters() maps
 * each picture name to a function without arguments, often a small lambda that fixes the size,
 * colour or index of a shared painter such as Glow or Band. PaintFieldPicture looks the name up
 * and runs that function, which hands a per-pixel formula to Painted and returns the new canvas.
 * The table is the only lasting state, so a picture is painted afresh at each request.
 */
#include "FieldPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "EffectPictures.h"

namespace {

using Picture = std::unique_ptr<Canvas>;
constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A soft disc of the colour: full in the middle, gone at the rim.
Picture Glow(int size, std::uint32_t colour, float power) {
    const float r = size / 2.0f;
    return Painted(size, size, [=](float x, float y) {
        // In the corners the distance exceeds the radius. Without the clamp 1 - d would turn
        // negative there, and pow with a fractional power such as 1.5 would give NaN.
        const float d = Clamp01(std::hypot(x - r, y - r) / r);
        // A higher power draws the light inwards: halfway to the rim, 1.5 leaves an alpha of about
        // 0.35 and 3.0 only 0.125.
        return Hex(colour, std::pow(1 - d, power));
    });
}

// The bar's fill: a glassy red-to-green column with a bright streak down its left side.
Picture TimeFill() {
    return Painted(14, 460, [](float x, float y) {
        const float across = std::fabs(x - 7) / 7.0f;
        const float shine = std::exp(-(x - 4) * (x - 4) / 3.0f);
        // Green is at the top (y = 0) and red at the bottom.
        const Rgba body = Mix(Hex(0x30C040), Hex(0xE03020), Clamp01(y / 460.0f));
        return WithAlpha(Mix(body, Hex(0xFFFFFF), 0.5f * shine), Clamp01(1.2f - across * across));
    });
}

// The frame round the bar: a dark wooden tube with a slot.
Picture TimeFrame(int h) {
    return Painted(30, h, [h](float x, float y) {
        // Only the slot's length follows h; its width stays 16 pixels, two more than TimeFill's
        // picture.
        const bool slot = x > 6 && x < 22 && y > 4 && y < h - 4;
        if (slot) return Hex(0x000000, 0.0f);
        const float grain = 0.5f + 0.5f * std::sin(y * 0.7f + std::sin(x * 0.9f) * 2);
        return Mix(Hex(0x5A3A1C), Hex(0x8C6234), grain * 0.6f);
    });
}

// The sun meter's disc and the seven coloured rays round it.
Picture SunBack() {
    // Only the disc is painted here, darkening from radius 24 to 30; the seven colours are in
    // SunSymbol.
    return Painted(64, 64, [](float x, float y) {
        const float d = std::hypot(x - 32, y - 32);
        if (d > 30) return Hex(0x000000, 0.0f);
        const float rim = Clamp01((d - 24) / 6);
        return Mix(Hex(0x6A4A20), Hex(0x3A2410), rim);
    });
}

Picture SunFull() {
    return Painted(64, 64, [](float x, float y) {
        const float d = std::hypot(x - 32, y - 32);
        // Solid to a radius of 4.8 and gone at 28.8, so the glow ends inside the picture's 32.
        return Hex(0xFFE070, Clamp01(1.2f - d / 24));
    });
}

// k indexes the colours unchecked and must be 0 to 6; the table passes the file's number less one.
Picture SunSymbol(int k) {
    static const std::uint32_t kColours[7] = {0xFFDF00, 0x3E80FF, 0xFFD300, 0xFF6B43, 0xFE5EEB, 0x64FF8C, 0x00C2FF};
    return Painted(20, 20, [k](float x, float y) {
        const float d = std::hypot(x - 10, y - 10);
        // The falloff is raised by 1.4 and capped at 1: at d = 4.5 the alpha is 0.7, and within
        // about 2.5 pixels it is full.
        return Hex(kColours[k], Clamp01(1.0f - d / 9.0f) * 1.4f > 1 ? 1.0f : Clamp01(1.0f - d / 9.0f) * 1.4f);
    });
}

// A ring image: a thin glowing circle with a wobble of its own.
Picture SunRing(int k) {
    return Painted(128, 128, [k](float x, float y) {
        const float a = std::atan2(y - 64, x - 64);
        // The radius swings between 38 and 42 in 3 + k waves. The count must be whole, or the ring
        // would break where atan2 jumps from pi to -pi.
        const float r = 40 + 2 * std::sin(a * (3 + k) + k);
        const float d = std::fabs(std::hypot(x - 64, y - 64) - r);
        return Hex(0xFFFFFF, std::exp(-d * d / 6.0f));
    });
}

// A band for the rays: bright streaks along its length, soft across.
Picture Band(std::uint32_t colour, float streaks) {
    return Painted(128, 32, [=](float x, float y) {
        const float across = std::fabs(y - 16) / 16.0f;
        // A whole number of streaks brings the sine back to its starting phase at x = 128, so the
        // band can repeat lengthwise without a seam.
        const float along = 0.6f + 0.4f * std::sin(x / 128.0f * 2 * kPi * streaks);
        return Hex(colour, Clamp01((1 - across * across) * along));
    });
}

// The lightning: a jagged white bolt across a band.
Picture Bolt() {
    return Painted(128, 32, [](float x, float y) {
        // Two sines of unrelated pitch make the path look irregular; their heights, 6 and 3, keep
        // it between rows 7 and 25.
        const float centre = 16 + 6 * std::sin(x * 0.31f) + 3 * std::sin(x * 1.13f);
        const float d = std::fabs(y - centre);
        return Mix(Hex(0x80B0FF, Clamp01(1 - d / 10)), Hex(0xFFFFFF, 1), Clamp01(1 - d / 2));
    });
}

// Shards of a broken chip: eight pieces per row, rows of colours.
Picture Shards(int rows, bool ice) {
    return Painted(256, 256, [=](float x, float y) {
        const int cellX = int(x) / 32;
        const int row = int(y) * rows / 256;
        // ly is stretched to -16..16 whatever the row's height, so one outline serves both sheets:
        // 32 rows give cells 8 pixels high, 4 rows give 64.
        const float lx = std::fmod(x, 32.0f) - 16, ly = std::fmod(y, 256.0f / rows) / (256.0f / rows) * 32 - 16;
        // The weight on ly grows from 0.7 in the first column to 1.4 in the last, so the pieces
        // get flatter from left to right.
        const float edge = std::fabs(lx) + std::fabs(ly) * (0.7f + 0.1f * cellX);
        const Rgba colour = ice ? Hex(0xC0E8FF) : Mix(Hex(0xFF6040), Hex(0x4060FF), float(row % 8) / 7.0f);
        return WithAlpha(colour, Clamp01((12 - edge) / 2));
    });
}

// The hint frame's piece: a small soft square.
Picture FramePiece() {
    return Painted(8, 8, [](float x, float y) {
        // Taking the larger of the two distances makes the outline square; it is solid to 2.5
        // pixels from the middle and fades out at 4.
        const float d = std::max(std::fabs(x - 4), std::fabs(y - 4));
        return Hex(0xFFFFFF, Clamp01((4 - d) / 1.5f));
    });
}

// A chain's medal: a star of k + 4 points on a golden disc with a bright rim; larger chains, more points.
Picture ChainMedal(int k) {
    return Painted(128, 128, [k](float x, float y) {
        const float dx = x - 64, dy = y - 64;
        const float d = std::hypot(dx, dy);
        const float a = std::atan2(dy, dx);
        // The absolute cosine peaks k + 4 times round the circle, and cubing it sharpens the peaks
        // into points reaching from radius 30 to 52. It also lets odd counts, such as 5 for k = 1,
        // close without a seam.
        const float star = 30 + 22 * std::pow(std::fabs(std::cos(a * float(k + 4) / 2)), 3.0f);
        const float rim = std::exp(-(d - 58) * (d - 58) / 6.0f);
        if (d > 62) return Hex(0xFFF0A0, Clamp01(rim));
        const Rgba disc = Mix(Hex(0xB07010), Hex(0xF0C040), Clamp01(1 - d / 60));
        // The star's cream blends into the disc over its last 8 pixels and equals it at the
        // outline, so no hard edge shows.
        const Rgba body = d < star ? Mix(Hex(0xFFF8D0), disc, Clamp01((d - star + 8) / 8)) : disc;
        return Mix(body, Hex(0xFFFFE0), Clamp01(rim));
    });
}

const std::map<std::string, std::function<Picture()>>& Painters() {
    static const std::map<std::string, std::function<Picture()>> painters = {
        {"Match3/time.png", TimeFill},
        {"Match3/bubble.png", [] { return Glow(16, 0xFFFFFF, 1.5f); }},
        {"Match3/time_srez.png", [] { return Painted(20, 24, [](float x, float y) {
             // An ellipse 10 by 6 in half-axes, solid for the inner two thirds.
             const float d = std::hypot((x - 10) / 10, (y - 12) / 6);
             return Hex(0xFFFFFF, Clamp01((1 - d) * 3)); }); }},
        {"Match3/time_srez_blick.png", [] { return Glow(16, 0xFFFFFF, 3.0f); }},
        {"Match3/time_fix.png", [] { return TimeFrame(60); }},
        {"Match3/time_fix_top.png", [] { return TimeFrame(40); }},
        {"Match3/time_relaxed.png", [] { return Painted(64, 32, [](float, float y) {
             return Hex(0x80FFC0, Clamp01(0.6f - std::fabs(y - 16) / 32)); }); }},
        {"Match3/sun_back.png", SunBack},
        {"Match3/sun_full.png", SunFull},
        {"Match3/sun_simvol1.png", [] { return SunSymbol(0); }},
        {"Match3/sun_simvol2.png", [] { return SunSymbol(1); }},
        {"Match3/sun_simvol3.png", [] { return SunSymbol(2); }},
        {"Match3/sun_simvol4.png", [] { return SunSymbol(3); }},
        {"Match3/sun_simvol5.png", [] { return SunSymbol(4); }},
        {"Match3/sun_simvol6.png", [] { return SunSymbol(5); }},
        {"Match3/sun_simvol7.png", [] { return SunSymbol(6); }},
        {"Match3/sun_ring.png", [] { return SunRing(0); }},
        {"Match3/sun_burner.png", [] { return Glow(64, 0xFFD040, 1.2f); }},
        {"Match3/energy.png", [] { return Band(0xFFE080, 3); }},
        {"Match3/energy2.png", [] { return Band(0xFFFFFF, 7); }},
        {"Match3/energy3.png", [] { return Band(0xFFC060, 4); }},
        {"Match3/flash.png", Bolt},
        {"Match3/flash_ball.png", [] { return Glow(64, 0xE0F0FF, 1.3f); }},
        {"Match3/dot.jpg", [] { return Glow(32, 0xFFFFFF, 2.0f); }},
        {"Match3/square_pieces.png", [] { return Shards(32, false); }},
        {"Match3/square_pieces2.png", [] { return Shards(4, true); }},
        {"Match3/frame_piece.png", FramePiece},
        {"Match3/chain1.png", [] { return ChainMedal(1); }},
        {"Match3/chain2.png", [] { return ChainMedal(2); }},
        {"Match3/chain3.png", [] { return ChainMedal(3); }},
    };
    return painters;
}

}  // namespace

std::vector<std::string> FieldPictureNames() { return NamesOf(Painters()); }

std::unique_ptr<Canvas> PaintFieldPicture(const std::string& name) {
    // Both calls to Painters() return the same static map, which is what makes comparing these
    // iterators valid.
    auto it = Painters().find(name);
    if (it == Painters().end()) return nullptr;
    return it->second();
}
