#include "LevelPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "Materials.h"
#include "Shapes.h"

namespace {

using Picture = std::unique_ptr<Canvas>;

const float kPanelWidth = 200, kPanelHeight = 600;

// A recessed plate of dark wood inside a gilded rim: the score and lives plates.
void Plate(Canvas& c, float cx, float cy, float w, float h) {
    const float left = cx - w / 2, top = cy - h / 2;
    c.Fill(RoundRect(left + 1.5f, top + 2, w, h, 10), Hex(0x000000, 0.45f), 3.0f);
    c.Fill(RoundRect(left, top, w, h, 10), Hex(0x1A120A));
    c.Fill(RoundRect(left + 1, top + 1, w - 2, h - 2, 9), Gold(top + 1, top + h - 1));
    c.Fill(RoundRect(left + 4, top + 4, w - 8, h - 8, 7), Hex(0x1A120A));
    const Shape inside = RoundRect(left + 5, top + 5, w - 10, h - 10, 6);
    c.Fill(inside, Wood(131, true, 0.6f));
    c.Fill(inside, Vertical(top + 5, top + h * 0.6f, Hex(0x000000, 0.55f), Hex(0x000000, 0.0f)));
}

// The left panel: a dark wooden column edged with gold, parchment at its head for the title, the two
// plates, a socket for the hint button and a ledge for the menu button.
Picture LeftPanel(bool second) {
    auto c = std::make_unique<Canvas>(int(kPanelWidth), int(kPanelHeight));
    const float w = kPanelWidth - 6, h = kPanelHeight;
    c->Fill(Rectangle(w - 2, 0, 8, h), Hex(0x000000, 0.45f), 5.0f);
    c->Fill(Rectangle(0, 0, w, h), Hex(0x1A120A));
    c->Fill(Rectangle(0, 0, w - 2, h), second ? Masonry(141, 48, 26) : Wood(137, false, 0.9f));
    c->Fill(Rectangle(w - 9, 0, 5, h), Gold(0, h));
    c->Fill(Rectangle(w - 10, 0, 1, h), Hex(0x1A120A));
    c->Fill(Rectangle(w - 4, 0, 1, h), Hex(0x1A120A));
    // The title's parchment, its lower edge rolled.
    const Shape paper = RoundRect(10, 8, w - 28, 62, 8);
    c->Fill(Grown(paper, 2), Hex(0x1A120A));
    c->Fill(paper, Parchment(149));
    c->Fill(Outline(RoundRect(15, 13, w - 38, 52, 4), 0.6f), Hex(palette::kGoldDeep, 0.8f));
    c->Fill(RoundRect(6, 64, w - 20, 12, 6), Vertical(64, 76, Hex(palette::kParchmentLight), Hex(0x8A6A3A)));
    Plate(*c, 95, 100, 150, 52);
    Plate(*c, 95, 170, 110, 48);
    // The lives plate's emblem: a small gilded laurel on either side.
    for (float side : {-1.0f, 1.0f}) {
        for (int leaf = 0; leaf < 4; ++leaf) {
            const float x = 95 + side * (62 + leaf * 2.0f), y = 158 + leaf * 8.0f;
            c->Fill(Ellipse(x, y, 3.2f, 5.2f), Gold(y - 5, y + 5, 1.05f));
        }
    }
    // The hint button's socket: a dark well with a gilded lip.
    c->Fill(Circle(95, 452, 56), Hex(0x000000, 0.5f), 6.0f);
    c->Fill(Circle(95, 450, 54), Hex(0x1A120A));
    c->Fill(Circle(95, 450, 53), GoldAround(95, 450, 0.9f));
    c->Fill(Circle(95, 450, 49), Radial(95, 440, 55, Hex(0x3A2614), Hex(0x120A04)));
    // The menu button's ledge.
    c->Fill(RoundRect(14, 534, w - 36, 56, 8), Hex(0x000000, 0.35f), 4.0f);
    c->Fill(Outline(RoundRect(16, 536, w - 40, 52, 8), 1.0f), Gold(534, 590, 0.8f));
    // Studs down the gilded edge.
    for (float y = 30; y < h; y += 90) {
        c->Fill(Circle(w - 6.5f, y, 4), Hex(0x1A120A));
        c->Fill(Circle(w - 6.5f, y, 3), GoldAround(w - 6.5f, y, 1.1f));
    }
    return c;
}

// The bonus level's counter plaque beside the panel.
Picture CountOverlay() {
    auto c = std::make_unique<Canvas>(120, 60);
    c->Fill(RoundRect(3, 4, 116, 55, 10), Hex(0x000000, 0.45f), 4.0f);
    c->Fill(RoundRect(0.5f, 0.5f, 116, 55, 10), Hex(0x1A120A));
    c->Fill(RoundRect(1.5f, 1.5f, 114, 53, 9), Gold(1.5f, 54.5f));
    c->Fill(RoundRect(6, 6, 105, 44, 6), Hex(0x1A120A));
    c->Fill(RoundRect(7, 7, 103, 42, 5), Parchment(151));
    return c;
}

enum class State { Normal, Active, Pressed, Inactive };

// Makes a colour grey and dim: the pictures of a button that cannot be pressed.
Canvas::Paint Greyed(const Canvas::Paint& paint, bool grey) {
    if (!grey) return paint;
    return [paint](float x, float y) {
        const Rgba c = paint(x, y);
        const float v = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
        return Rgba{v * 0.7f, v * 0.68f, v * 0.66f, c.a};
    };
}

// The hint button: a gilded medallion with a magnifying glass over a sea-blue ground.
Picture HintButton(State state) {
    auto c = std::make_unique<Canvas>(96, 96);
    const bool grey = state == State::Inactive;
    const float light = state == State::Active ? 1.2f : state == State::Pressed ? 0.8f : 1.0f;
    const float drop = state == State::Pressed ? 1.0f : 0.0f;
    const float cx = 48, cy = 47 + drop;
    c->Fill(Circle(cx, cy, 45), Hex(0x1A120A));
    c->Fill(Circle(cx, cy, 44), Greyed(GoldAround(cx, cy, light), grey));
    c->Fill(Circle(cx, cy, 36), Hex(0x1A120A));
    const Rgba sea = Scaled(Hex(0x2E8A9A), light), deep = Scaled(Hex(0x0E2E3A), light);
    c->Fill(Circle(cx, cy, 35), Greyed(Radial(cx - 10, cy - 12, 48, sea, deep), grey));
    // The glass: a ring, its lens and a handle to the lower right.
    const float gx = cx - 5, gy = cy - 5;
    c->Fill(Stroke({gx + 12, gy + 12, gx + 26, gy + 26}, 4.5f, 5.5f), Hex(0x1A120A));
    c->Fill(Stroke({gx + 12, gy + 12, gx + 25, gy + 25}, 3.2f, 4.2f), Greyed(Wood(157, false, 1.3f), grey));
    c->Fill(Circle(gx, gy, 17), Hex(0x1A120A));
    c->Fill(Circle(gx, gy, 16), Greyed(GoldAround(gx, gy, light * 1.1f), grey));
    c->Fill(Circle(gx, gy, 12), Greyed(Radial(gx - 5, gy - 6, 18, Hex(0xE8FFFF, 0.95f), Hex(0x7AC8D8, 0.8f)), grey));
    c->Fill(Ellipse(gx - 5, gy - 6, 4, 2.5f), Hex(0xFFFFFF, grey ? 0.3f : 0.8f));
    if (state == State::Active) c->Fill(Ring(Circle(cx, cy, 47), Circle(cx, cy, 44)), Hex(0xFFF4C0, 0.6f), 3.0f);
    return c;
}

// The menu button: a plate with a rolled scroll on it.
Picture MenuButton(State state) {
    const float w = 110, h = 44;
    auto c = std::make_unique<Canvas>(int(w), int(h));
    const float light = state == State::Active ? 1.2f : state == State::Pressed ? 0.8f : 1.0f;
    const float drop = state == State::Pressed ? 1.0f : 0.0f;
    c->Fill(RoundRect(0.5f, 0.5f, w - 1, h - 1, 10), Hex(0x1A120A));
    c->Fill(RoundRect(1.5f, 1.5f, w - 3, h - 3, 9), Gold(1.5f, h - 1.5f, light));
    c->Fill(RoundRect(5, 5, w - 10, h - 10, 6), Hex(0x1A120A));
    c->Fill(RoundRect(6, 6, w - 12, h - 12, 5), Wood(163, true, light));
    // The scroll: a sheet between two rolls.
    const float top = 12 + drop;
    c->Fill(Rectangle(34, top + 2, 42, 16), Parchment(167, state == State::Pressed ? 0.2f : 0.0f));
    for (float x : {31.0f, 79.0f}) {
        c->Fill(RoundRect(x - 4, top - 1, 8, 22, 4), Hex(0x1A120A));
        c->Fill(RoundRect(x - 3, top, 6, 20, 3), Vertical(top, top + 20, Hex(palette::kParchmentLight), Hex(0x8A6A3A)));
    }
    for (float y : {top + 6, top + 10, top + 14}) c->Fill(Rectangle(39, y, 32, 1.2f), Hex(0x5A3B22, 0.7f));
    return c;
}

const std::map<std::string, std::function<Picture()>>& Painters() {
    static const std::map<std::string, std::function<Picture()>> painters = {
        {"level_left_panel.png", [] { return LeftPanel(false); }},
        {"level_left_panel8.png", [] { return LeftPanel(true); }},
        {"bonus_count_overlay.png", CountOverlay},
        {"hint_button.png", [] { return HintButton(State::Normal); }},
        {"hint_button_active.png", [] { return HintButton(State::Active); }},
        {"hint_button_pressed.png", [] { return HintButton(State::Pressed); }},
        {"hint_button_inactive.png", [] { return HintButton(State::Inactive); }},
        {"game_menu_normal.png", [] { return MenuButton(State::Normal); }},
        {"game_menu_active.png", [] { return MenuButton(State::Active); }},
        {"game_menu_pressed.png", [] { return MenuButton(State::Pressed); }},
    };
    return painters;
}

}  // namespace

std::vector<std::string> LevelPictureNames() { return NamesOf(Painters()); }

std::unique_ptr<Canvas> PaintLevelPicture(const std::string& name) {
    auto it = Painters().find(name);
    return it == Painters().end() ? nullptr : it->second();
}
