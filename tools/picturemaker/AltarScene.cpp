#include "AltarScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "ArtefactPictures.h"
#include "Materials.h"
#include "platform/image/PictureWriter.h"
#include "SceneKit.h"
#include "Shapes.h"

using namespace scenekit;

namespace {

using Picture = std::unique_ptr<Canvas>;

constexpr int kWidth = 532, kHeight = 600;  // the scene, left of the side panel
constexpr float kFloorTop = 478;
constexpr float kAltarTop = 318, kAltarLeft = 62, kAltarRight = 470;
constexpr float kApseX = 266, kApseTop = 40, kApseHalf = 150;
constexpr float kSocket = 31;       // a socket's radius
constexpr float kStoneZoom = 0.44f;  // a stone of 141 x 141 in its socket
constexpr int kAmuletSize = 200;
constexpr float kSectorRadius = 64;  // the gems of the amulet's ring, from its centre
constexpr int kSectorSize = 40;

// The stones' colours, stage by stage: the sea, wine, bronze, purple, the dye of Tyre's shore, lapis, turquoise.
Rgba StageGem(int stage) {
    static const std::uint32_t gems[] = {0x48B0F0, 0xC8303A, 0xE08A2A, 0x9A3AC0, 0x2AB0A0, 0x2A38B0, 0x8AD040};
    return Hex(gems[std::clamp(stage, 1, 7) - 1]);
}

struct Socket {
    float x, y;  // its centre, picture pixels
};

// Three sockets on the stele under the apse, four in the altar's face; the order is the elements file's.
std::vector<Socket> Sockets() {
    return {{166, 236}, {266, 206}, {366, 236}, {110, 404}, {212, 414}, {320, 414}, {422, 404}};
}

Rgba Stone(float shade) { return Scaled(Hex(0xB8A07A), shade); }

// A socket's area: where a stone is dropped.
Shape SocketArea(const Socket& s, float dx = 0, float dy = 0) { return Circle(s.x + dx, s.y + dy, kSocket + 3); }

void PaintBrazier(Canvas& c, float x, float ground) {
    // Warm light on the wall and floor first, then the tripod, the bowl and its fire.
    c.Fill(Everywhere(), Radial(x, ground - 120, 230, Hex(0xFF9A3A, 0.34f), Hex(0xFF7A20, 0.0f)));
    c.Fill(Ellipse(x + 6, ground + 3, 40, 8), Hex(0x000000, 0.45f), 8);
    for (float leg : {-26.0f, 0.0f, 26.0f})
        c.Fill(Stroke({x + leg, ground, x + leg * 0.4f, ground - 78}, 3.2f, 2.2f), Vertical(ground - 80, ground, Hex(0xC08A40), Hex(0x4A2A10)));
    c.Fill(Stroke({x - 22, ground - 40, x + 22, ground - 40}, 2, 2), Hex(0x7A5224));
    const float rim = ground - 96;
    c.Fill(Polygon({x - 44, rim, x + 44, rim, x + 30, rim + 22, x - 30, rim + 22}),
           Vertical(rim, rim + 22, Hex(0xD8A050), Hex(0x5A3414)));
    c.Fill(Ellipse(x, rim, 44, 7), Vertical(rim - 7, rim + 7, Hex(0x6A3A18), Hex(0xE8B060)));
    c.Fill(Ellipse(x, rim - 1, 38, 4.5f), Hex(0xFF6A18), 3);
    // The fire: tongues of flame, hot at the root.
    const float tongues[][3] = {{-20, 46, 11}, {-6, 70, 13}, {10, 58, 12}, {24, 40, 9}, {2, 86, 9}};
    for (const auto& t : tongues) {
        const float fx = x + t[0], h = t[1], w = t[2];
        c.Fill(Polygon({fx - w, rim, fx - w * 0.6f, rim - h * 0.5f, fx + w * 0.15f, rim - h, fx + w * 0.7f, rim - h * 0.45f, fx + w, rim}),
               Vertical(rim - h, rim, Hex(0xFF5A10, 0.7f), Hex(0xFFB030, 0.95f)), 3);
    }
    for (const auto& t : tongues) {
        const float fx = x + t[0] * 0.7f, h = t[1] * 0.55f, w = t[2] * 0.55f;
        c.Fill(Polygon({fx - w, rim, fx, rim - h, fx + w, rim}), Hex(0xFFF0A0, 0.9f), 2.5f);
    }
    c.Fill(Circle(x, rim - 30, 50), Hex(0xFFC060, 0.18f), 40);
}

void PaintSocket(Canvas& c, const Socket& s) {
    c.Fill(Circle(s.x, s.y, kSocket + 8), GoldAround(s.x - 8, s.y - 8, 0.85f));
    c.Fill(Outline(Circle(s.x, s.y, kSocket + 8), 0.8f), Hex(0x3A2410, 0.8f));
    for (int k = 0; k < 16; ++k) {
        const float a = k * kPi / 8;
        c.Fill(Circle(s.x + (kSocket + 4.5f) * std::cos(a), s.y + (kSocket + 4.5f) * std::sin(a), 1.6f), Hex(0xFFE8A0));
    }
    c.Fill(Circle(s.x, s.y, kSocket), Radial(s.x + 6, s.y + 8, kSocket * 1.3f, Hex(0x2A1E14), Hex(0x0C0806)));
    c.Fill(Ring(Circle(s.x, s.y, kSocket), Circle(s.x + 3, s.y + 4, kSocket - 2)), Hex(0x000000, 0.6f), 2);
}

// A lid of carved stone that closes a socket until its stone is brought: a boss with a rosette.
Picture PaintLid(int n) {
    const int size = int(2 * kSocket + 14);
    auto c = std::make_unique<Canvas>(size, size);
    const float m = size / 2.0f;
    c->Fill(Circle(m + 2, m + 3, kSocket + 4), Hex(0x000000, 0.45f), 4);
    c->Fill(Circle(m, m, kSocket + 3), [m, n](float x, float y) {
        const float lit = 1.15f - 0.4f * ((x - m) + (y - m)) / (2 * kSocket);
        return Scaled(Stone(0.82f), lit * (0.92f + 0.14f * Fractal(x / 6.0f, y / 6.0f, 700 + n, 3)));
    });
    c->Fill(Outline(Circle(m, m, kSocket - 4), 1.0f), Hex(0x4A3A28, 0.7f));
    for (int petal = 0; petal < 8; ++petal) {
        const float a = petal * kPi / 4 + n * 0.2f;
        const float px = m + 13 * std::cos(a), py = m + 13 * std::sin(a);
        c->Fill(Ellipse(px + 1, py + 1, 5.5f, 5.5f), Hex(0x2A1E10, 0.45f), 2);
        c->Fill(Circle(px, py, 5.5f), Radial(px - 2, py - 2, 7, Stone(1.15f), Stone(0.7f)));
    }
    c->Fill(Circle(m, m, 6), Radial(m - 2, m - 2, 8, Hex(0xF0D08A), Hex(0x8A5A24)));
    return c;
}

// A soft light that rises behind a stone when it is set.
Picture PaintSocketGlow(const Rgba& light) {
    auto c = std::make_unique<Canvas>(140, 140);
    c->Fill(Everywhere(), [light](float x, float y) {
        const float d = std::min(1.0f, std::hypot(x - 70, y - 70) / 69.0f);
        return WithAlpha(Mix(light, Hex(0xFFFFFF), 0.3f), 0.8f * (1 - d) * (1 - d));
    });
    return c;
}

struct Box {
    float left, top;
    int width, height;
};

Box SocketBox(const Socket& s, float margin) {
    const float r = kSocket + 3 + margin;
    return {s.x - r, s.y - r, int(std::ceil(2 * r)), int(std::ceil(2 * r))};
}

Picture PaintMask(const Socket& s) {
    const Box box = SocketBox(s, 2);
    auto c = std::make_unique<Canvas>(box.width, box.height);
    c->Fill(SocketArea(s, -box.left, -box.top), Hex(0xFFFFFF));
    return c;
}

Picture PaintOutline(const Socket& s) {
    const Box box = SocketBox(s, 12);
    auto c = std::make_unique<Canvas>(box.width, box.height);
    const Shape area = SocketArea(s, -box.left, -box.top);
    c->Fill(Outline(area, 5), Hex(0xFFD890, 0.45f), 7);
    c->Fill(Outline(area, 1.6f), Hex(0xFFF0D0));
    return c;
}

// ---- The amulet

Picture PaintAmulet(bool shade) {
    auto c = std::make_unique<Canvas>(kAmuletSize, kAmuletSize);
    const float m = kAmuletSize / 2.0f;
    if (shade) {
        c->Fill(Circle(m, m, 92), Hex(0x000000, 0.55f), 14);
        return c;
    }
    c->Fill(Circle(m, m, 90), GoldAround(m - 30, m - 30, 0.95f));
    c->Fill(Outline(Circle(m, m, 90), 1.0f), Hex(0x5A3410));
    c->Fill(Outline(Circle(m, m, 82), 1.2f), Hex(0x7A4A18, 0.8f));
    c->Fill(Circle(m, m, 40), Radial(m - 8, m - 8, 48, Hex(0x3A2A50), Hex(0x120A1C)));
    c->Fill(Outline(Circle(m, m, 40), 2.0f), GoldAround(m + 10, m + 10, 1.1f));
    // An eight-rayed sun in the middle, the sockets of the eight gems round it.
    for (int k = 0; k < 8; ++k) {
        const float a = k * kPi / 4;
        c->Fill(Polygon({m + 8 * std::cos(a - 0.35f), m + 8 * std::sin(a - 0.35f), m + 34 * std::cos(a),
                         m + 34 * std::sin(a), m + 8 * std::cos(a + 0.35f), m + 8 * std::sin(a + 0.35f)}),
                Hex(0xE8C070));
        const float sx = m + kSectorRadius * std::cos(a), sy = m + kSectorRadius * std::sin(a);
        c->Fill(Circle(sx, sy, 15), Hex(0x4A2A0C));
        c->Fill(Circle(sx, sy, 13), Radial(sx + 3, sy + 3, 16, Hex(0x2A2030), Hex(0x0A0610)));
    }
    c->Fill(Circle(m, m, 9), Radial(m - 3, m - 3, 10, Hex(0xFFF4C0), Hex(0xC88A30)));
    return c;
}

// The eight gems run round the ring in the colours of a dawn: from deep red to violet.
Rgba SectorGem(int k) {
    static const std::uint32_t gems[] = {0xE8302A, 0xF07A20, 0xF0C830, 0x8AD040, 0x30C0A0, 0x3090E8, 0x5A50E0, 0xB050E0};
    return Hex(gems[k % 8]);
}

Picture PaintSector(int k) {
    auto c = std::make_unique<Canvas>(kSectorSize, kSectorSize);
    const float m = kSectorSize / 2.0f;
    const Rgba gem = SectorGem(k);
    c->Fill(Circle(m, m, 19), WithAlpha(Mix(gem, Hex(0xFFFFFF), 0.3f), 0.5f), 8);
    c->Fill(Circle(m, m, 12.5f), Radial(m - 4, m - 4, 15, Mix(gem, Hex(0xFFFFFF), 0.55f), Scaled(gem, 0.55f)));
    c->Fill(Polygon({m - 6, m - 2, m - 2, m - 7, m + 2, m - 5, m - 3, m}), Hex(0xFFFFFF, 0.75f), 1.5f);
    return c;
}

// ---- The altar stones

// Each stage's sign, in the journey's order: Rome's laurel, the Greeks' sea, Troy's tower, the Phoenicians' ships,
// Babylon's star, Egypt's eye and Carthage's crescent.
void StoneSign(Canvas& c, int stage, float m) {
    const Rgba gold = Hex(0xF0C860);
    constexpr int kSign[8] = {0, 2, 1, 3, 5, 6, 7, 4};
    switch (kSign[std::clamp(stage, 0, 7)]) {
    case 1:  // waves
        for (float row : {-8.0f, 2.0f, 12.0f}) {
            std::vector<float> wave;
            for (float x = -18; x <= 18; x += 3) wave.insert(wave.end(), {m + x, m + row + 3 * std::sin(x / 3.5f)});
            c.Fill(Stroke(wave, 1.6f, 1.6f), gold);
        }
        break;
    case 2:  // a laurel crown
        for (int leaf = 0; leaf < 10; ++leaf) {
            const float a = kPi * (0.15f + 0.7f * leaf / 9.0f);
            c.Fill(Ellipse(m + 16 * std::cos(a), m + 16 * std::sin(a), 3.5f, 2), gold);
        }
        break;
    case 3:  // a tower
        c.Fill(Outline(Rectangle(m - 9, m - 12, 18, 26), 1.4f), gold);
        for (float x : {-9.0f, -3.0f, 3.0f}) c.Fill(Rectangle(m + x, m - 17, 4, 5), gold);
        break;
    case 4:  // a crescent over a disc
        c.Fill(Ring(Circle(m, m - 4, 13), Circle(m, m - 9, 11)), gold);
        c.Fill(Circle(m, m + 9, 5), gold);
        break;
    case 5:  // a ship's prow and waves
        c.Fill(Stroke({m - 16, m + 4, m - 10, m + 12, m + 12, m + 12, m + 18, m - 6}, 1.5f, 1.5f), gold);
        c.Fill(Stroke({m - 2, m + 12, m - 2, m - 14}, 1.3f, 1.3f), gold);
        c.Fill(Polygon({m, m - 14, m + 12, m - 2, m, m + 6}), WithAlpha(gold, 0.9f));
        break;
    case 6:  // an eight-pointed star
        for (int k = 0; k < 8; ++k) {
            const float a = k * kPi / 4;
            c.Fill(Stroke({m, m, m + 18 * std::cos(a), m + 18 * std::sin(a)}, 2.4f, 0.6f), gold);
        }
        break;
    default:  // an eye over a line
        c.Fill(Ring(Ellipse(m, m, 16, 8), Ellipse(m, m, 13, 5.5f)), gold);
        c.Fill(Circle(m, m, 4), gold);
        c.Fill(Stroke({m + 6, m + 8, m + 6, m + 17, m + 13, m + 17}, 1.3f, 1.3f), gold);
        break;
    }
}

// The seal that presses the stage's sign onto its socket: a bronze boss with the sign raised in gold.
Picture PaintPress(int stage) {
    auto c = std::make_unique<Canvas>(84, 84);
    const float m = 42;
    c->Fill(Circle(m + 2, m + 3, 39), Hex(0x000000, 0.45f), 5);
    c->Fill(Circle(m, m, 38), GoldAround(m - 14, m - 14, 0.8f));
    c->Fill(Outline(Circle(m, m, 38), 0.8f), Hex(0x3A2410));
    c->Fill(Circle(m, m, 30), Radial(m - 8, m - 8, 40, Hex(0x8A5A2A), Hex(0x3A2010)));
    c->Fill(Outline(Circle(m, m, 30), 1.2f), WithAlpha(StageGem(stage), 0.9f));
    StoneSign(*c, stage, m);
    return c;
}

// ---- The frame round the level: it slides in from the screen's edges, the shade fades in under it.

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kFrameBottom = 18, kFrameTop = 31, kFrameLeft = 14, kPanelLeft = 511;

// Dark carved wood with a gilded edge along the given sides.
void FramePiece(Canvas& c, int seed, bool alongX) {
    c.Fill(Everywhere(), Wood(seed, alongX, 0.55f));
    c.Fill(Everywhere(), Hex(0x1A0C04, 0.35f));
}

Picture PaintFrameShade() {
    auto c = std::make_unique<Canvas>(kScreenW, kScreenH);
    c->Fill(Everywhere(), [](float x, float y) {
        const float d = std::hypot((x - 266) / 420.0f, (y - 300) / 380.0f);
        return Rgba{0.02f, 0.01f, 0.0f, std::clamp(0.15f + d * d * 0.5f, 0.0f, 0.7f)};
    });
    return c;
}

Picture PaintFrameBar(int height, int seed, bool gildTop, bool gildBottom) {
    auto c = std::make_unique<Canvas>(kScreenW, height);
    FramePiece(*c, seed, true);
    if (gildTop) c->Fill(Rectangle(0, 0, kScreenW, 3), Gold(0, 3, 0.9f));
    if (gildBottom) c->Fill(Rectangle(0, float(height - 3), kScreenW, 3), Gold(float(height - 3), float(height), 0.9f));
    for (float x = 24; x < kScreenW; x += 48) c->Fill(Circle(x, height / 2.0f, 2.5f), GoldAround(x - 1, height / 2.0f - 1, 1.0f));
    return c;
}

Picture PaintFrameLeft() {
    auto c = std::make_unique<Canvas>(kFrameLeft, kScreenH - kFrameBottom - kFrameTop);
    FramePiece(*c, 61, false);
    c->Fill(Rectangle(kFrameLeft - 3, 0, 3, float(c->Height())), Gold(0, 1, 0.9f));
    return c;
}

// The side panel: dark wood with a gilded border and a recessed field for the stones' cells.
Picture PaintFrameRight() {
    const int w = kScreenW - kPanelLeft, h = kScreenH - kFrameBottom - kFrameTop;
    auto c = std::make_unique<Canvas>(w, h);
    FramePiece(*c, 62, false);
    c->Fill(Rectangle(0, 0, 4, float(h)), Gold(0, 1, 0.9f));
    c->Fill(Rectangle(4, 0, 8, float(h)), Hex(0x000000, 0.35f), 6);
    // The field behind the cells (game y 40..234 → picture rows from the panel's top at game y 569).
    const float top = 569 - 236, bottom = 569 - 40;
    const Shape field = RoundRect(55, top, 194, bottom - top, 12);
    c->Fill(Grown(field, 4), Gold(top - 4, bottom + 4, 0.8f));
    c->Fill(field, Radial(152, (top + bottom) / 2, 160, Hex(0x3A2414), Hex(0x1A0E06)));
    c->Fill(Ring(field, Grown(field, -6)), Hex(0x000000, 0.4f), 6);
    return c;
}

// The small amulet over the text of the side panel's scroll. The scroll hangs its picture from the paper's top,
// behind the upper roll, and starts the text over the picture's lowest rows: both margins stay clear.
Picture ScrollAmulet() {
    constexpr int kSize = 64, kTop = 30, kBottom = 22;
    const Picture amulet = Downscaled(*PaintAmulet(false), kSize, kSize);
    auto c = std::make_unique<Canvas>(kSize, kTop + kSize + kBottom);
    c->Fill(Rectangle(0, kTop, kSize, kSize), [&](float x, float y) {
        return amulet->At(std::clamp(int(x), 0, kSize - 1), std::clamp(int(y) - kTop, 0, kSize - 1));
    });
    return c;
}

}  // namespace

std::unique_ptr<Canvas> PaintAltarStone(int stage) {
    auto c = std::make_unique<Canvas>(141, 141);
    const float m = 70.5f;
    const Rgba gem = StageGem(stage);
    c->Fill(Circle(m, m, 68), [&](float x, float y) {
        const float lit = 1.2f - 0.5f * ((x - m) + (y - m)) / 136.0f;
        return Scaled(Hex(0x4A4440), lit * (0.85f + 0.3f * Fractal(x / 9.0f, y / 9.0f, 900 + stage, 4)));
    });
    c->Fill(Outline(Circle(m, m, 66), 1.2f), Hex(0x1A1410, 0.8f));
    c->Fill(Outline(Circle(m, m, 58), 2.2f), GoldAround(m - 20, m - 20, 1.0f));
    for (int k = 0; k < 24; ++k) {
        const float a = k * kPi / 12;
        c->Fill(Circle(m + 62 * std::cos(a), m + 62 * std::sin(a), 2), Hex(0xD8B060));
    }
    // The gem, cut with facets, and the stage's sign gilded on it.
    c->Fill(Circle(m, m, 44), Hex(0x000000, 0.5f), 6);
    c->Fill(Circle(m, m, 42), Radial(m - 14, m - 14, 60, Mix(gem, Hex(0xFFFFFF), 0.45f), Scaled(gem, 0.35f)));
    for (int k = 0; k < 8; ++k) {
        const float a = k * kPi / 4 + kPi / 8;
        c->Fill(Stroke({m + 24 * std::cos(a), m + 24 * std::sin(a), m + 41 * std::cos(a), m + 41 * std::sin(a)}, 0.6f, 0.6f),
                WithAlpha(Mix(gem, Hex(0xFFFFFF), 0.6f), 0.5f));
    }
    c->Fill(Outline(Circle(m, m, 24), 0.6f), WithAlpha(Mix(gem, Hex(0xFFFFFF), 0.6f), 0.5f));
    StoneSign(*c, stage, m);
    c->Fill(Ellipse(m - 16, m - 20, 10, 5), Hex(0xFFFFFF, 0.5f), 4);
    return c;
}

std::unique_ptr<Canvas> PaintAltarBackground() {
    auto c = std::make_unique<Canvas>(kWidth, kHeight);
    const float w = float(kWidth), h = float(kHeight);
    // The walls of dressed stone, and the apse behind the altar with its starred vault.
    c->Fill(Rectangle(0, 0, w, kFloorTop), Bricks(Hex(0x7A6650), 811, 64, 30, 0.62f));
    const Shape apse = Union(Rectangle(kApseX - kApseHalf, kApseTop + kApseHalf, 2 * kApseHalf, kAltarTop - kApseTop - kApseHalf),
                             Circle(kApseX, kApseTop + kApseHalf, kApseHalf));
    c->Fill(Grown(apse, 14), Vertical(kApseTop, kAltarTop, Hex(0xC8A87A), Hex(0x8A7050)));
    c->Fill(Outline(Grown(apse, 14), 0.8f), Hex(0x2A1C10, 0.6f));
    c->Fill(apse, Vertical(kApseTop, kAltarTop, Hex(0x1C2240), Hex(0x3A2C30)));
    Dice dice(33);
    for (int star = 0; star < 46; ++star) {
        const float sx = dice.Between(kApseX - kApseHalf + 8, kApseX + kApseHalf - 8), sy = dice.Between(kApseTop + 10, 170);
        if (std::hypot(sx - kApseX, sy - kApseTop - kApseHalf) > kApseHalf - 8) continue;
        const float r = dice.Between(1.2f, 2.6f);
        c->Fill(Polygon({sx, sy - 2 * r, sx + r * 0.6f, sy, sx, sy + 2 * r, sx - r * 0.6f, sy}), Hex(0xF0D080, 0.9f));
        c->Fill(Polygon({sx - 2 * r, sy, sx, sy - r * 0.6f, sx + 2 * r, sy, sx, sy + r * 0.6f}), Hex(0xF0D080, 0.9f));
    }
    // The stele in the apse that holds the upper sockets.
    const Shape stele = Union(RoundRect(kApseX - 140, 172, 280, kAltarTop - 172, 10), Circle(kApseX, 200, 58));
    c->Fill(Grown(stele, 4), Hex(0x000000, 0.4f), 8);
    c->Fill(stele, [](float x, float y) {
        return Scaled(Stone(1.0f), (1.08f - 0.25f * (y - 170) / 150) * (0.9f + 0.16f * Fractal(x / 11.0f, y / 11.0f, 820, 4)));
    });
    c->Fill(Rectangle(kApseX - 140, 288, 280, 3), Hex(0xE0C070, 0.8f));
    // Columns either side, fluted.
    for (float cx : {34.0f, 498.0f}) {
        c->Fill(Rectangle(cx - 22, 0, 44, kFloorTop), [cx](float x, float) {
            const float flute = 0.5f + 0.5f * std::cos((x - cx) * 0.9f);
            return Scaled(Stone(1.0f), 0.7f + 0.45f * std::cos((x - cx) / 26.0f) - 0.1f * flute);
        });
        c->Fill(Rectangle(cx - 30, 40, 60, 16), Vertical(40, 56, Stone(1.2f), Stone(0.75f)));
        c->Fill(Rectangle(cx - 30, kFloorTop - 22, 60, 22), Vertical(kFloorTop - 22, kFloorTop, Stone(1.1f), Stone(0.7f)));
    }
    // The frieze under the roof.
    c->Fill(Rectangle(0, 0, w, 34), Vertical(0, 34, Hex(0x5A2A1A), Hex(0x3A1A10)));
    for (float x = 6; x < w; x += 22)
        c->Fill(Stroke({x, 26, x, 10, x + 14, 10, x + 14, 20, x + 7, 20}, 1.4f, 1.4f), Hex(0xD8B060));
    c->Fill(Rectangle(0, 34, w, 5), Stone(1.2f));
    c->Fill(Rectangle(0, 39, w, 6), Hex(0x000000, 0.35f), 6);
    // The floor: polished flags going back into the dark.
    c->Fill(Rectangle(0, kFloorTop, w, h - kFloorTop), [](float x, float y) {
        const float rowH = 22 + (y - kFloorTop) * 0.15f;
        const int row = int((y - kFloorTop) / rowH);
        const float shifted = x + (row % 2 ? 40.0f : 0.0f);
        const int col = int(shifted / 80);
        const float bx = shifted - col * 80, by = (y - kFloorTop) - row * rowH;
        const float edge = std::min(std::min(bx, 80 - bx), std::min(by, rowH - by));
        const Rgba base = (row + col) % 2 ? Hex(0x8A7458) : Hex(0x6A5844);
        return Scaled(base, (0.9f + 0.15f * Noise(col * 1.7f, row * 3.1f, 44)) * (0.72f + 0.28f * std::clamp(edge / 1.6f, 0.0f, 1.0f)));
    });
    c->Fill(Rectangle(0, kFloorTop, w, 10), Hex(0x000000, 0.35f), 8);
    // The altar: a wide step, the body with a carved band, and its top slab.
    c->Fill(Rectangle(kAltarLeft - 30, 458, kAltarRight - kAltarLeft + 60, 28), Vertical(458, 486, Stone(1.1f), Stone(0.7f)));
    c->Fill(Rectangle(kAltarLeft - 30, 484, kAltarRight - kAltarLeft + 60, 8), Hex(0x000000, 0.4f), 6);
    c->Fill(Rectangle(kAltarLeft, kAltarTop + 16, kAltarRight - kAltarLeft, 458 - kAltarTop - 16), [](float x, float y) {
        return Scaled(Stone(0.95f), (1.05f - 0.2f * (y - 334) / 124) * (0.9f + 0.15f * Fractal(x / 10.0f, y / 10.0f, 830, 4)));
    });
    c->Fill(Rectangle(kAltarLeft + 10, 348, kAltarRight - kAltarLeft - 20, 2), Hex(0xD8B060, 0.9f));
    c->Fill(Rectangle(kAltarLeft + 10, 446, kAltarRight - kAltarLeft - 20, 2), Hex(0xD8B060, 0.9f));
    c->Fill(Rectangle(kAltarLeft - 12, kAltarTop, kAltarRight - kAltarLeft + 24, 18), Vertical(kAltarTop, kAltarTop + 18, Stone(1.3f), Stone(0.85f)));
    c->Fill(Rectangle(kAltarLeft - 12, kAltarTop + 18, kAltarRight - kAltarLeft + 24, 6), Hex(0x000000, 0.35f), 5);
    // The corners of the hall fall into shadow.
    c->Fill(Everywhere(), [](float x, float y) {
        const float d = std::hypot((x - 266) / 330.0f, (y - 300) / 380.0f);
        return Rgba{0.05f, 0.02f, 0.0f, std::clamp(d * d * 0.8f, 0.0f, 0.6f)};
    });
    for (const Socket& s : Sockets()) PaintSocket(*c, s);
    PaintBrazier(*c, 46, 574);
    PaintBrazier(*c, 486, 574);
    return c;
}

namespace {

std::string TextureLine(const std::string& id, const std::string& path) {
    return "        <texture2D id=\"" + id + "\" path=\"" + path + "\"/>\n";
}

bool WriteText(const std::string& file, const std::string& text) {
    FILE* out = std::fopen(file.c_str(), "wb");
    const bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out && std::fclose(out) != 0) return false;
    if (!ok) std::fprintf(stderr, "picturemaker: can't write %s\n", file.c_str());
    return ok;
}

// A picture's centre in game space from its centre in the scene's pixels.
void At(Placement& p, float x, float y) {
    p.x = x;
    p.y = float(kHeight) - y;
}

// Lays a placed picture over the preview; the scene starts at the left edge, not right of a panel.
void Preview(Canvas& view, const Canvas& sprite, Placement p) {
    p.x += kSceneLeft;
    Compose(view, sprite, p);
}

}  // namespace

bool WriteAltarScene(const std::string& folder, const std::string& previewFolder) {
    const std::string dir = folder + "/Levels/PrepareAltar";
    const std::string prefix = "Levels\\PrepareAltar\\";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::map<std::string, Picture> sprites;
    std::ostringstream resources;
    auto keep = [&](const std::string& id, Picture picture) {
        if (!picture || !WritePng(dir + "/" + id + ".png", *picture)) return false;
        resources << TextureLine(id, prefix + id + ".png");
        sprites[id] = std::move(picture);
        return true;
    };
    Picture background = PaintAltarBackground();
    if (!platform::image::WriteRgbaJpeg(dir + "/background.jpg", background->Width(), background->Height(),
                                         background->ToBytes(), 92)) {
        std::fprintf(stderr, "picturemaker: can't write %s/background.jpg\n", dir.c_str());
        return false;
    }
    resources << TextureLine("Background", prefix + "background.jpg");

    const std::vector<Socket> sockets = Sockets();
    std::vector<Placement> closed, placed, regions;
    std::ostringstream actions, elements;
    for (size_t i = 0; i < sockets.size(); ++i) {
        const Socket& s = sockets[i];
        const int stage = int(i) + 1;
        const std::string k = std::to_string(stage);
        const std::string stone = "Altar_" + k;
        resources << TextureLine(stone, "artefacts\\" + stone + "\\1.png");
        sprites[stone] = PaintAltarStone(stage);
        if (!keep("lid_" + k, PaintLid(stage)) || !keep("glow_" + k, PaintSocketGlow(StageGem(stage))) ||
            !keep("mask_" + k, PaintMask(s)) || !keep("outline_" + k, PaintOutline(s)))
            return false;
        Placement lid;
        lid.texture = "lid_" + k;
        lid.objectId = "lid_" + k;
        At(lid, s.x, s.y);
        closed.push_back(lid);
        Placement glow;
        glow.texture = glow.objectId = "glow_" + k;
        At(glow, s.x, s.y);
        placed.push_back(glow);
        Placement set;
        set.texture = stone;
        set.objectId = "stone_" + k;
        set.zoom = kStoneZoom;
        At(set, s.x, s.y);
        placed.push_back(set);
        const Box maskBox = SocketBox(s, 2), outlineBox = SocketBox(s, 12);
        Placement mask, outline;
        mask.texture = mask.objectId = "mask_" + k;
        At(mask, maskBox.left + maskBox.width / 2.0f, maskBox.top + maskBox.height / 2.0f);
        outline.texture = outline.objectId = "outline_" + k;
        At(outline, outlineBox.left + outlineBox.width / 2.0f, outlineBox.top + outlineBox.height / 2.0f);
        regions.push_back(outline);
        regions.push_back(mask);

        // Setting a stone: the lid is lifted away, the stone's light comes up, the stone fades in with sparks.
        actions << "    <region idRegion=\"region_" << k << "\" idArtefact=\"" << stone << "\">\n"
                << "        <action type=\"sound\" sampleId=\"place_alive\" start=\"0\"/>\n"
                << "        <action type=\"hide\" objectId=\"lid_" << k << "\" start=\"0\" duration=\"0.5\"/>\n"
                << "        <action type=\"show\" objectId=\"glow_" << k << "\" start=\"0.1\" duration=\"1.2\"/>\n"
                << "        <action type=\"show\" objectId=\"stone_" << k << "\" start=\"0.2\" duration=\"0.8\"/>\n"
                << "        <action type=\"effect\" effectId=\"PlaceSparkle\" x=\"" << int(std::lround(set.x)) << "\" y=\""
                << int(std::lround(set.y)) << "\" start=\"0.3\" drawAfter=\"stone_" << k << "\"/>\n"
                << "        <scoreShift x=\"0\" y=\"40\"/>\n"
                << "    </region>\n";
        // The side panel's cells: three columns below the scroll (which hangs over the panel's upper half), the
        // seventh alone in the middle under them.
        const int cellX = i == 6 ? 635 : 574 + 61 * int(i % 3), cellY = 170 - 61 * int(i / 3);
        elements << "    <element x=\"" << cellX << "\" y=\"" << cellY << "\" artefactId=\"" << stone << "\"/>\n";
    }

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The sanctuary's altar: seven sockets closed by carved"
           " lids, one for the stone of each stage. Made with its pictures by the picture tool. -->\n<Level>\n"
           "    <Resources>\n"
        << resources.str() << "    </Resources>\n    <objects>\n";
    Placement back;
    back.texture = "Background";
    back.objectId = "background";
    At(back, kWidth / 2.0f, kHeight / 2.0f);
    WritePicture(xml, back, false, true);
    for (size_t i = 0; i < closed.size(); ++i)
        WritePicture(xml, closed[i], false, true, "blockId=\"" + std::to_string(i) + "\"");
    for (const Placement& p : placed) WritePicture(xml, p, false, false);
    for (const Placement& p : regions) {
        const std::string k = p.objectId.substr(p.objectId.find('_') + 1);
        const bool isMask = p.objectId.rfind("mask_", 0) == 0;
        WritePicture(xml, p, false, false, "regionId=\"region_" + k + "\" type=\"" + (isMask ? "mask" : "outline") + "\"");
    }
    xml << "    </objects>\n</Level>\n";
    if (!WriteText(folder + "/Levels/PrepareAltar.xml", xml.str())) return false;
    if (!WriteText(folder + "/Levels/PrepareAltarActions.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The altar's sockets: which stone belongs where,"
                   " and how a socket takes its stone. Made by the picture tool with the scene. -->\n<AltarActions>\n"
                   "    <defaultAction start=\"0\" duration=\"1\"/>\n" + actions.str() + "</AltarActions>\n"))
        return false;
    if (!WriteText(folder + "/Levels/PrepareAltarElements.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The altar's stones in the side panel's cells,"
                   " in the order of the sockets. -->\n<Elements>\n" + elements.str() + "</Elements>\n"))
        return false;

    // The amulet and its eight gems: the game's resources name them, the level's layer places the gems round its
    // middle, so they are no textures of the level file.
    auto keepShared = [&](const std::string& id, Picture picture) {
        if (!picture || !WritePng(dir + "/" + id + ".png", *picture)) return false;
        sprites[id] = std::move(picture);
        return true;
    };
    if (!keepShared("amulet", PaintAmulet(false)) || !keepShared("amulet_shade", PaintAmulet(true))) return false;
    for (int k = 0; k < 8; ++k)
        if (!keepShared("sector_" + std::to_string(k + 1), PaintSector(k))) return false;
    // The frame and the side panel, and the small amulet beside the altar's text on the panel's scroll.
    if (!keepShared("frame_shade", PaintFrameShade()) || !keepShared("frame_left", PaintFrameLeft()) ||
        !keepShared("frame_right", PaintFrameRight()) || !keepShared("frame_top", PaintFrameBar(kFrameTop, 63, false, true)) ||
        !keepShared("frame_bottom", PaintFrameBar(kFrameBottom, 64, true, false)) ||
        !keepShared("scroll_amulet", ScrollAmulet()))
        return false;
    // The seal presses of the sequence on the altar, and the light under each socket's fire.
    for (int stage = 1; stage <= 7; ++stage) {
        const std::string k = std::to_string(stage);
        if (!keepShared("press_" + k, PaintPress(stage)) || !keepShared("press_back_" + k, PaintSocketGlow(StageGem(stage))))
            return false;
    }
    constexpr float kCentreX = 282, kCentreY = 380;  // where the amulet hangs while it charges

    if (!previewFolder.empty()) {
        Picture view = PaintAltarBackground();
        for (size_t i = 0; i < closed.size(); ++i) {
            // The light under each socket's fire, as the level draws it under the lid.
            Placement back = closed[i];
            back.texture = "press_back_" + std::to_string(i + 1);
            Preview(*view, *sprites[back.texture], back);
            Preview(*view, *sprites[closed[i].texture], closed[i]);
        }
        if (!WritePng(previewFolder + "/PrepareAltar_start.png", *view)) return false;
        // The seal sequence: every press over its socket.
        Picture seals = PaintAltarBackground();
        for (size_t i = 0; i < closed.size(); ++i) {
            Placement press = closed[i];
            press.texture = "press_" + std::to_string(i + 1);
            Preview(*seals, *sprites[press.texture], press);
        }
        if (!WritePng(previewFolder + "/PrepareAltar_seals.png", *seals)) return false;
        // The whole screen with the frame in place, as the level shows it once the frame has slid in.
        Canvas screen(kScreenW, kScreenH);
        auto lay = [&](const Canvas& picture, int left, int bottom) {  // game space: lower-left corner
            Placement p;
            p.x = kSceneLeft + left + picture.Width() / 2.0f;
            p.y = bottom + picture.Height() / 2.0f;
            Compose(screen, picture, p);
        };
        lay(*view, 0, 0);
        lay(*sprites["frame_shade"], 0, 0);
        lay(*sprites["frame_left"], 0, kFrameBottom);
        lay(*sprites["frame_top"], 0, kScreenH - kFrameTop);
        lay(*sprites["frame_bottom"], 0, 0);
        lay(*sprites["frame_right"], kPanelLeft, kFrameBottom);
        for (int i = 0; i < 7; ++i) {
            const Picture small = Downscaled(*PaintAltarStone(i + 1), 56, 56);
            lay(*small, i == 6 ? 635 : 605 + 61 * (i % 2), 300 - 61 * (i / 2));
        }
        if (!WritePng(previewFolder + "/PrepareAltar_screen.png", screen)) return false;
        view = PaintAltarBackground();
        for (const Placement& p : placed) Preview(*view, *sprites[p.texture], p);
        Placement a;
        a.texture = "amulet";
        At(a, kCentreX, float(kHeight) - kCentreY);
        Preview(*view, *sprites["amulet_shade"], a);
        Preview(*view, *sprites["amulet"], a);
        for (int k = 0; k < 8; ++k) {
            const float ang = kPi / 2 - k * kPi / 4;
            Placement s;
            At(s, kCentreX + kSectorRadius * std::cos(ang), float(kHeight) - (kCentreY + kSectorRadius * std::sin(ang)));
            Preview(*view, *sprites["sector_" + std::to_string(k + 1)], s);
        }
        if (!WritePng(previewFolder + "/PrepareAltar_done.png", *view)) return false;
    }
    return true;
}
