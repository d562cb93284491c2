#include "HelpPictures.h"

#include <cmath>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "ArtefactPictures.h"
#include "Materials.h"
#include "Shapes.h"

namespace {

using Picture = std::unique_ptr<Canvas>;

constexpr float kPi = 3.14159265f;
// The page plates lie at (40, 90) in the screen, 720 by 400; the examples are drawn over them.
constexpr float kPageLeft = 40, kPageBottom = 90, kPageW = 720, kPageH = 400;

// A rectangle given in the screen's units (y up) on a page plate's canvas (y down).
Shape OnPage(float left, float bottom, float width, float height, float radius) {
    const float x = left - kPageLeft, top = kPageH - (bottom - kPageBottom) - height;
    return RoundRect(x, top, width, height, radius);
}

// A panel sunk into the parchment: a dark rim, a gilded edge and its inside.
void Panel(Canvas& c, float left, float bottom, float width, float height, const Canvas::Paint& inside) {
    c.Fill(OnPage(left - 6, bottom - 9, width + 12, height + 12, 12), Hex(0x000000, 0.35f), 6);
    c.Fill(OnPage(left - 5, bottom - 5, width + 10, height + 10, 11), Hex(0x2A1606));
    c.Fill(OnPage(left - 3, bottom - 3, width + 6, height + 6, 9), Gold(0, kPageH, 0.85f));
    c.Fill(OnPage(left, bottom, width, height, 7), inside);
}

Picture HallBackground(int seed, bool captionBand) {
    auto c = std::make_unique<Canvas>(800, 600);
    c->Fill(Everywhere(), Masonry(seed, 96, 40));
    c->Fill(Everywhere(), Vertical(0, 600, Hex(0x000000, 0.6f), Hex(0x000000, 0.3f)));
    for (float x : {14.0f, 762.0f}) c->Fill(Rectangle(x, 0, 24, 600), Gold(0, 600, 0.7f));
    c->Fill(RoundRect(30, 20, 740, 560, 18), Hex(0x2A1606));
    c->Fill(RoundRect(36, 26, 728, 548, 14), Parchment(seed + 5, 0.06f));
    if (captionBand) {
        c->Fill(RoundRect(230, 30, 340, 46, 14), Vertical(30, 76, Hex(0x6A3C18), Hex(0x3A2008)));
        c->Fill(Outline(RoundRect(230, 30, 340, 46, 14), 1.2f), Hex(0xD8A850, 0.8f));
    } else {
        // A gilded rule with a medallion where the page number stands.
        c->Fill(Rectangle(120, 81, 560, 3), Gold(81, 84, 0.9f));
        c->Fill(Circle(397, 82, 22), Hex(0x2A1606));
        c->Fill(Circle(397, 82, 20), Radial(392, 76, 26, Hex(0x7A4A20), Hex(0x3A2008)));
        c->Fill(Outline(Circle(397, 82, 20), 1.5f), GoldAround(397, 82, 1.1f));
    }
    for (float cx : {52.0f, 748.0f}) {
        for (float cy : {42.0f, 558.0f}) {
            c->Fill(Circle(cx, cy, 9), Hex(0x2A1606));
            c->Fill(Circle(cx, cy, 7), GoldAround(cx, cy, 1.1f));
        }
    }
    return c;
}

// A cut gem of the match-3 field, in one of six colours.
void Gem(Canvas& c, float cx, float cy, int kind) {
    static const std::uint32_t colours[] = {0xD83A2A, 0x2A7AE0, 0x38B048, 0xE8C030, 0x9A48D0, 0xE07A20};
    const Rgba base = Hex(colours[kind % 6]);
    c.Fill(Circle(cx + 1.5f, cy + 2, 12), Hex(0x000000, 0.35f), 3);
    const std::vector<float> shape = {cx, cy - 12, cx + 11, cy - 4, cx + 8, cy + 10, cx - 8, cy + 10, cx - 11, cy - 4};
    c.Fill(Polygon(shape), Radial(cx - 4, cy - 5, 18, Scaled(base, 1.5f), Scaled(base, 0.6f)));
    c.Fill(Polygon({cx - 5, cy - 7, cx + 2, cy - 8, cx - 2, cy - 2}), Hex(0xFFFFFF, 0.55f));
}

// Page 1: the match-3 field with its artefact pieces, the artefact's place, and the bonus button with the sun.
void FieldPage(Canvas& c) {
    Panel(c, 80, 280, 190, 180, [](float x, float y) {
        const int col = int(x) / 30, row = int(y) / 30;
        return Mix(Hex(0x1C2A3A), Hex(0x2A3C50), ((col + row) % 2) * 0.5f + 0.1f * Fractal(x * 0.05f, y * 0.05f, 4, 2));
    });
    int k = 0;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 6; ++col, ++k) {
            const float gx = 96 + 30.0f * col, gy = 296 + 30.0f * row;
            // The top row holds the artefact's pieces (drawn by the example); the framed cells stay empty.
            if (row == 4 && col >= 1 && col <= 4) continue;
            if (row == 0 && col >= 0 && col <= 2) continue;
            const float px = gx - kPageLeft, py = kPageH - (gy - kPageBottom);
            Gem(c, px, py, (k * 7 + row) % 6);
        }
    }
    Panel(c, 318, 282, 168, 168, Radial(84 + 318 - kPageLeft, kPageH - (366 - kPageBottom), 110, Hex(0x5A3A1A), Hex(0x24140A)));
    Panel(c, 530, 252, 180, 190, Vertical(0, kPageH, Hex(0x30203A), Hex(0x1A1024)));
}

// Page 2: the hidden-object scene and, on the right, the hint button's corner.
void ScenePage(Canvas& c) {
    Panel(c, 80, 262, 220, 200, [](float x, float y) {
        const float sky = std::clamp((y - 130) / 180.0f, 0.0f, 1.0f);
        Rgba ground = Mix(Hex(0x6A5030), Hex(0x3A2A18), 0.5f * Fractal(x * 0.03f, y * 0.03f, 8, 3));
        return Mix(Hex(0xC8A878), ground, sky);
    });
    // A column and an arch in the scene.
    c.Fill(OnPage(100, 300, 22, 150, 3), Vertical(0, kPageH, Hex(0xE8D8B8), Hex(0x9A8868)));
    c.Fill(OnPage(250, 300, 22, 150, 3), Vertical(0, kPageH, Hex(0xE8D8B8), Hex(0x9A8868)));
    c.Fill(OnPage(94, 440, 184, 16, 3), Hex(0xD8C8A0));
    Panel(c, 318, 282, 172, 176, [](float x, float y) {
        return Mix(Hex(0x3A2A1A), Hex(0x5A4028), 0.6f * Fractal(x * 0.02f, y * 0.02f, 12, 3));
    });
    Panel(c, 530, 262, 180, 226, Vertical(0, kPageH, Hex(0x2A3A30), Hex(0x142018)));
}

// Page 3: the helmet on its stand, and the crystal's place.
void CrystalPage(Canvas& c) {
    Panel(c, 76, 284, 191, 183, Radial(172 - kPageLeft, kPageH - (376 - kPageBottom), 130, Hex(0x4A3A2A), Hex(0x1A120A)));
    Panel(c, 535, 286, 173, 181, Radial(621 - kPageLeft, kPageH - (376 - kPageBottom), 120, Hex(0x2A3A5A), Hex(0x0A1020)));
    // The stand under the helmet.
    c.Fill(OnPage(120, 300, 120, 18, 6), Vertical(0, kPageH, Hex(0xB89060), Hex(0x604020)));
}

// Page 4: the altar with its sockets; page 5: the panel of artefacts gathered.
void AltarPage(Canvas& c) {
    Panel(c, 150, 270, 500, 200, Vertical(0, kPageH, Hex(0x2A1A30), Hex(0x120A18)));
    c.Fill(OnPage(250, 285, 300, 60, 8), Masonry(31, 60, 20));
    c.Fill(OnPage(300, 345, 200, 70, 10), Masonry(33, 50, 18));
    for (int i = 0; i < 7; ++i) {
        const float cx = 200 + i * 66.0f - kPageLeft, cy = kPageH - (440 - kPageBottom);
        c.Fill(Circle(cx, cy, 20), Hex(0x120A06));
        c.Fill(Outline(Circle(cx, cy, 20), 2.5f), GoldAround(cx, cy, 1.0f));
        // The first four are already in place, lit from within.
        if (i < 4) {
            c.Fill(Circle(cx, cy, 34), Radial(cx, cy, 34, Hex(0xFFE8A0, 0.5f), Hex(0xFFE8A0, 0.0f)));
            c.Fill(Circle(cx, cy, 15), Radial(cx - 5, cy - 5, 20, Hex(0xF8E0A0), Hex(0x9A6A24)));
        }
    }
    // The flame on the altar's top.
    const float fx = 400 - kPageLeft, fy = kPageH - (415 - kPageBottom);
    c.Fill(Circle(fx, fy - 10, 40), Radial(fx, fy - 10, 40, Hex(0xFFC060, 0.6f), Hex(0xFF8020, 0.0f)));
    c.Fill(Polygon({fx, fy - 42, fx + 14, fy - 10, fx + 8, fy, fx - 8, fy, fx - 14, fy - 10}),
           Vertical(fy - 42, fy, Hex(0xFFF0B0), Hex(0xE06010)));
}

void ArtefactsPage(Canvas& c) {
    Panel(c, 120, 290, 560, 160, Vertical(0, kPageH, Hex(0x3A2412), Hex(0x1E1208)));
    for (int i = 0; i < 6; ++i) {
        const float cx = 175 + i * 90.0f - kPageLeft, cy = kPageH - (370 - kPageBottom);
        c.Fill(Circle(cx, cy, 34), Hex(0x120A06));
        c.Fill(Outline(Circle(cx, cy, 34), 3), GoldAround(cx, cy, 1.0f));
        if (i >= 4) continue;
        // The first four hold artefacts already made whole: a coin, an amphora, a helmet, an amulet.
        ArtefactDesign d;
        d.stage = i + 1;
        d.n = 1;
        const std::unique_ptr<Canvas> small = Downscaled(*PaintArtefact(d).whole, 56, 56);
        c.Fill(Circle(cx, cy, 33), Radial(cx, cy, 33, Hex(0x5A3A18), Hex(0x1A1008)));
        const int left = int(cx) - 28, top = int(cy) - 28;
        c.Fill(Circle(cx, cy, 30), [&](float x, float y) {
            const int px = int(x) - left, py = int(y) - top;
            if (px < 0 || py < 0 || px >= small->Width() || py >= small->Height()) return Rgba();
            return small->At(px, py);
        });
    }
}

Picture Page(int index) {
    auto c = std::make_unique<Canvas>(int(kPageW), int(kPageH));
    switch (index) {
    case 1: FieldPage(*c); break;
    case 2: ScenePage(*c); break;
    case 3: CrystalPage(*c); break;
    case 4: AltarPage(*c); break;
    default: ArtefactsPage(*c); break;
    }
    // The text's field under the pictures.
    c->Fill(OnPage(70, 100, 660, 150, 12), Hex(0x6A4218, 0.12f));
    c->Fill(Outline(OnPage(70, 100, 660, 150, 12), 1.0f), Hex(0x6A4218, 0.5f));
    return c;
}

// A round bronze button with an arrow pointing left or right, or a back sign; lit or pressed.
Picture RoundButton(int sign, int state) {
    auto c = std::make_unique<Canvas>(64, 64);
    const float light = state == 1 ? 1.3f : state == 2 ? 0.8f : 1.0f;
    c->Fill(Circle(32, 33, 30), Hex(0x000000, 0.4f), 3);
    c->Fill(Circle(32, 32, 29), Hex(0x2A1606));
    c->Fill(Circle(32, 32, 27), GoldAround(26, 24, light));
    c->Fill(Circle(32, 32, 21), Radial(28, 26, 26, Scaled(Hex(0x7A3A18), light), Scaled(Hex(0x3A1808), light)));
    const float d = state == 2 ? 1 : 0;
    std::vector<float> arrow;
    if (sign == 0) arrow = {22, 32, 38, 20, 38, 28, 44, 28, 44, 36, 38, 36, 38, 44};
    if (sign == 1) arrow = {42, 32, 26, 20, 26, 28, 20, 28, 20, 36, 26, 36, 26, 44};
    if (sign == 2) arrow = {20, 30, 32, 19, 32, 26, 44, 26, 44, 42, 38, 42, 38, 33, 32, 33, 32, 41};
    c->Fill(Polygon(Placed(arrow, 1.0f, d, d)), Scaled(Hex(0xF4D890), light));
    return c;
}

Picture BonusButton() {
    auto c = std::make_unique<Canvas>(64, 64);
    c->Fill(RoundRect(3, 4, 58, 58, 12), Hex(0x000000, 0.4f), 3);
    c->Fill(RoundRect(2, 2, 58, 58, 12), Hex(0x2A1606));
    c->Fill(RoundRect(4, 4, 54, 54, 10), Gold(4, 58, 1.0f));
    c->Fill(RoundRect(9, 9, 44, 44, 8), Radial(28, 26, 34, Hex(0x4A90E0), Hex(0x102A5A)));
    // A lightning bolt.
    c->Fill(Polygon({34, 12, 20, 34, 30, 34, 25, 51, 42, 26, 32, 26, 38, 12}), Vertical(12, 51, Hex(0xFFF6C0), Hex(0xF0B020)));
    return c;
}

// The piece the hint shows: a small golden coin.
Picture HintedPiece() {
    auto c = std::make_unique<Canvas>(36, 36);
    c->Fill(Circle(19, 20, 15), Hex(0x000000, 0.35f), 3);
    c->Fill(Circle(18, 18, 15), GoldAround(13, 12, 1.1f));
    c->Fill(Outline(Circle(18, 18, 11), 1.2f), Hex(0x8A5A1C, 0.8f));
    c->Fill(Polygon({18, 10, 21, 17, 27, 18, 21, 20, 18, 27, 15, 20, 9, 18, 15, 17}), Hex(0xFFF0C0, 0.9f));
    return c;
}

Picture HelmetGleam() {
    auto c = std::make_unique<Canvas>(128, 128);
    c->Fill(Everywhere(), [](float x, float y) {
        const float dx = (x - 64) / 64, dy = (y - 64) / 40;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::max(0.0f, 1 - d);
        return Rgba{1.0f, 0.92f, 0.7f, 0.8f * a * a};
    });
    return c;
}

// The carved frame over the crystal's window: a stone arch with an open middle.
Picture CrystalFrame() {
    auto c = std::make_unique<Canvas>(210, 230);
    const Shape outer = RoundRect(0, 0, 210, 230, 18);
    const Shape window = RoundRect(20, 20, 172, 180, 10);
    c->Fill(Ring(outer, window), Masonry(41, 70, 24));
    c->Fill(Outline(window, 2.0f), Gold(0, 230, 0.9f));
    c->Fill(Outline(outer, 2.0f), Hex(0x2A1606));
    for (float x : {10.0f, 200.0f}) {
        for (float y : {10.0f, 220.0f}) c->Fill(Circle(x, y, 6), GoldAround(x, y, 1.1f));
    }
    return c;
}

Picture MoreGamesBackground() { return HallBackground(61, false); }

// The frame every game's picture of the more-games page sits in.
Picture GameFrame() {
    auto c = std::make_unique<Canvas>(180, 140);
    const Shape outer = RoundRect(0, 0, 180, 140, 12);
    const Shape window = RoundRect(12, 12, 156, 116, 6);
    c->Fill(Ring(outer, window), Gold(0, 140, 1.0f));
    c->Fill(Outline(window, 1.5f), Hex(0x2A1606));
    c->Fill(Outline(outer, 1.5f), Hex(0x2A1606));
    return c;
}

const std::map<std::string, std::function<Picture()>>& Painters() {
    static const std::map<std::string, std::function<Picture()>> painters = [] {
        std::map<std::string, std::function<Picture()>> p = {
            {"Help/help_background.jpg", [] { return HallBackground(53, true); }},
            {"Help/help_bonus.png", BonusButton},
            {"Help/art_for_hint.png", HintedPiece},
            {"Help/helmet_light.png", HelmetGleam},
            {"Help/help3_frame.png", CrystalFrame},
            {"MoreGames/more_games_back.jpg", MoreGamesBackground},
            {"MoreGames/more_games_frame.png", GameFrame},
        };
        for (int i = 1; i <= 5; ++i) p["Help/help_page" + std::to_string(i) + ".png"] = [i] { return Page(i); };
        const char* signs[] = {"left", "right", "back"};
        const char* states[] = {"normal", "active", "pressed"};
        for (int s = 0; s < 3; ++s) {
            for (int t = 0; t < 3; ++t) {
                p[std::string("Help/help_") + signs[s] + "_" + states[t] + ".png"] = [s, t] { return RoundButton(s, t); };
                p[std::string("MoreGames/more_") + signs[s] + "_" + states[t] + ".png"] = [s, t] { return RoundButton(s, t); };
            }
        }
        return p;
    }();
    return painters;
}

}  // namespace

std::unique_ptr<Canvas> PaintHelpPicture(const std::string& name) {
    auto it = Painters().find(name);
    return it == Painters().end() ? nullptr : it->second();
}

std::vector<std::string> HelpPictureNames() { return NamesOf(Painters()); }
