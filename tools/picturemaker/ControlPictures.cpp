#include "ControlPictures.h"

#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Shapes.h"

namespace {

// The screen frame's band, in pixels from the screen edge.
const float kFrameDepth = 17.0f;

// A gilded rim round a recessed groove of dark wood, shaded at its upper edge,
// with a soft shadow: the check box and the slider's track.
void GildedGroove(Canvas& c, float left, float top, float width, float height, float radius, float rim) {
    c.Fill(RoundRect(left + 1.5f, top + 1, width, height, radius), Hex(0x000000, 0.4f), 3.0f);
    c.Fill(RoundRect(left, top, width, height, radius), Hex(0x1A120A));
    c.Fill(RoundRect(left + 1, top + 1, width - 2, height - 2, radius - 1), Gold(top + 1, top + height - 1));
    const float gLeft = left + rim, gTop = top + rim, gWidth = width - 2 * rim, gHeight = height - 2 * rim;
    const float gRadius = std::max(radius - rim, 2.0f);
    c.Fill(RoundRect(gLeft, gTop, gWidth, gHeight, gRadius), Hex(0x1A120A));
    const Shape groove = RoundRect(gLeft + 1, gTop + 1, gWidth - 2, gHeight - 2, gRadius - 1);
    c.Fill(groove, Wood(71, true, 0.7f));
    c.Fill(groove, Vertical(gTop + 1, gTop + gHeight * 0.6f, Hex(0x000000, 0.6f), Hex(0x000000, 0.0f)));
}

// The colour of the screen frame at a point of the screen (x right, y down).
Rgba FrameAt(float x, float y) {
    const float toSide = std::min(x, 800.0f - x), toEnd = std::min(y, 600.0f - y);
    const float d = std::min(toSide, toEnd);
    if (d >= kFrameDepth) return Rgba();
    const bool alongX = toEnd < toSide;  // the top and bottom bands run along x
    static const Canvas::Paint woodX = Wood(83, true), woodY = Wood(89, false);
    Rgba c;
    if (d < 1.5f) {
        c = Hex(0x1A120A);
    } else if (d < 10.0f) {
        c = alongX ? woodX(x, y) : woodY(x, y);
        c = Scaled(c, 0.85f + 0.35f * std::sin((d - 1.5f) / 8.5f * 3.14159f));  // a rounded moulding
    } else if (d < 13.5f) {
        const float t = (d - 10.0f) / 3.5f;
        c = t < 0.4f ? Mix(Hex(palette::kGoldLight), Hex(palette::kGoldDark), t / 0.4f)
                     : Mix(Hex(palette::kGoldDark), Hex(palette::kGoldDeep), (t - 0.4f) / 0.6f);
    } else if (d < 15.0f) {
        c = Hex(0x1A120A);
    } else {
        c = Hex(0x000000, 0.45f * (kFrameDepth - d) / (kFrameDepth - 15.0f));  // its shadow on the picture
    }
    // The mitre where two bands meet, and a gilded stud on it.
    if (std::fabs(toSide - toEnd) < 0.8f && d < 15.0f) c = Mix(c, Hex(0x1A120A), 0.6f);
    const float stud = std::hypot(toSide - 6.0f, toEnd - 6.0f);
    if (stud < 3.6f) c = Mix(Hex(0x1A120A), Mix(Hex(palette::kGoldLight), Hex(palette::kGoldDeep), stud / 3.0f),
                             std::clamp(3.6f - stud, 0.0f, 1.0f));
    return c;
}

}  // namespace

std::unique_ptr<Canvas> CheckBoxOff() {
    auto c = std::make_unique<Canvas>(32, 32);
    GildedGroove(*c, 0.5f, 0.5f, 30, 30, 7, 4.5f);
    return c;
}

std::unique_ptr<Canvas> CheckBoxOn() {
    // In the box's pixels the tick runs from (8.5, 14) down to (13.5, 20) and up to (26, 4.5).
    auto c = std::make_unique<Canvas>(24, 24);
    const Shape tick = Stroke({1.5f, 14.0f, 6.5f, 20.0f, 19.0f, 4.5f}, 2.0f, 2.7f);
    c->Fill(Grown(tick, 1.5f), Hex(0x000000, 0.45f), 2.0f);
    c->Fill(Grown(tick, 1.0f), Hex(0x1A120A));
    c->Fill(tick, Gold(3, 22, 1.1f));
    return c;
}

std::unique_ptr<Canvas> SliderTrack() {
    // The groove lies where the filled part is drawn: 7 in from the ends, 6 from the edges.
    auto c = std::make_unique<Canvas>(240, 24);
    GildedGroove(*c, 0.5f, 1.5f, 239, 21, 10.5f, 4);
    return c;
}

std::unique_ptr<Canvas> SliderFill() {
    auto c = std::make_unique<Canvas>(226, 12);
    c->Fill(RoundRect(0.5f, 0.5f, 225, 11, 5.5f), Vertical(0.5f, 11.5f, Hex(0xFFE9A8), Hex(0xC8701E)));
    c->Fill(RoundRect(3, 2, 220, 3, 1.5f), Hex(0xFFFFFF, 0.35f));
    return c;
}

std::unique_ptr<Canvas> SliderHandle() {
    auto c = std::make_unique<Canvas>(20, 32);
    c->Fill(RoundRect(2.5f, 2, 17, 30, 6), Hex(0x000000, 0.45f), 3.0f);
    c->Fill(RoundRect(1, 0.5f, 17, 30, 6), Hex(0x1A120A));
    c->Fill(RoundRect(2, 1.5f, 15, 28, 5), Gold(1.5f, 29.5f, 1.05f));
    c->Fill(Rectangle(9, 4, 1, 24), Hex(palette::kGoldDeep, 0.6f));
    c->Fill(Circle(9.5f, 15.5f, 4.2f), Hex(0x1A120A));
    c->Fill(Circle(9.5f, 15.5f, 3.4f), Radial(8.3f, 14.3f, 4.5f, Hex(0xFF7A5A), Hex(0x6A0E0A)));
    c->Fill(Circle(8.5f, 14.3f, 1.0f), Hex(0xFFFFFF, 0.7f));
    return c;
}

std::unique_ptr<Canvas> GalleryPanel() { return FramedParchment(360, 240); }

std::unique_ptr<Canvas> FramedParchment(float w, float h) {
    auto c = std::make_unique<Canvas>(int(w), int(h));
    c->Fill(RoundRect(4, 5, w - 5, h - 5, 14), Hex(0x000000, 0.45f), 6.0f);
    c->Fill(RoundRect(0.5f, 0.5f, w - 5, h - 5, 14), Hex(0x1A120A));
    c->Fill(RoundRect(1.5f, 1.5f, w - 7, h - 7, 13), Wood(97, true));
    c->Fill(Outline(RoundRect(8, 8, w - 20, h - 20, 9), 1.3f), Gold(8, h - 12));
    c->Fill(RoundRect(13, 13, w - 30, h - 30, 6), Hex(0x1A120A));
    const Shape paper = RoundRect(14, 14, w - 32, h - 32, 5);
    c->Fill(paper, Parchment(101));
    // The paper lies a little below the frame: a soft shade along its edge.
    c->Fill(Ring(paper, Grown(paper, -10)), [&](float x, float y) {
        const float inside = -paper.distance(x, y);
        return Hex(0x5A3B22, 0.35f * std::clamp(1.0f - inside / 10.0f, 0.0f, 1.0f));
    });
    for (float x : {8.0f, w - 13}) {
        for (float y : {8.0f, h - 13}) {
            c->Fill(Circle(x, y, 5), Hex(0x1A120A));
            c->Fill(Circle(x, y, 4), GoldAround(x, y, 1.1f));
        }
    }
    return c;
}

std::unique_ptr<Canvas> OkPlate(PlateState state) {
    const float w = 96, h = 48;
    auto c = std::make_unique<Canvas>(int(w), int(h));
    const bool pressed = state == PlateState::Pressed;
    const float shift = pressed ? 1.0f : 0.0f;  // pressed, the plate sinks a little
    const float rim = state == PlateState::Active ? 1.15f : pressed ? 0.85f : 1.0f;
    Rgba top = Hex(0x7A4E26), bottom = Hex(0x2B1D12);
    if (state == PlateState::Active) top = Hex(0xB07A3A), bottom = Hex(0x5A3B22);
    if (pressed) top = Hex(0x3A2616), bottom = Hex(0x5A3B22);
    if (!pressed) c->Fill(RoundRect(2.5f, 4, w - 4, h - 5, (h - 5) / 2), Hex(0x000000, 0.4f), 3.0f);
    c->Fill(RoundRect(1, 1 + shift, w - 3, h - 4, (h - 4) / 2), Hex(0x1A120A));
    c->Fill(RoundRect(2, 2 + shift, w - 5, h - 6, (h - 6) / 2), Gold(2 + shift, h - 4 + shift, rim));
    c->Fill(RoundRect(6, 6 + shift, w - 13, h - 14, (h - 14) / 2), Hex(0x1A120A));
    c->Fill(RoundRect(7, 7 + shift, w - 15, h - 16, (h - 16) / 2), Vertical(7 + shift, h - 9 + shift, top, bottom));
    if (state == PlateState::Active) {
        c->Fill(RoundRect(7, 7, w - 15, h - 16, (h - 16) / 2), Radial(w / 2, h / 2, 40, Hex(0xFFD27A, 0.35f),
                                                                      Hex(0xFFD27A, 0.0f)));
    }
    if (!pressed) c->Fill(Ellipse(w / 2 - 1, 14 + shift, w / 2 - 18, 5), Hex(0xFFFFFF, 0.16f), 3.0f);
    // The training window gives its button no caption, so the plate carries its word.
    const float y0 = 15 + shift, y1 = 31 + shift;
    const Shape o = Ring(Ellipse(38, 23 + shift, 7.5f, 9), Ellipse(38, 23 + shift, 4, 5.5f));
    const Shape k = Union(Stroke({53, y0, 53, y1}, 1.8f, 1.8f),
                          Union(Stroke({63, y0, 54.5f, 23 + shift}, 1.7f, 1.7f),
                                Stroke({56.5f, 21.5f + shift, 63, y1}, 1.7f, 1.7f)));
    const Shape word = Union(o, k);
    c->Fill(Grown(word, 1.2f), Hex(0x1A120A, 0.85f));
    const Rgba ink = state == PlateState::Active ? Hex(0xFFF2C0) : pressed ? Hex(0xC89858) : Hex(0xF0D48A);
    c->Fill(word, ink);
    return c;
}

std::unique_ptr<Canvas> FramePiece(FrameSide side) {
    // Where each piece lies on the screen (x right, y down) as the game draws it.
    int width = 800, height = 17;
    float left = 0, top = 0;
    switch (side) {
    case FrameSide::Left: width = 19, height = 568, left = -2, top = 16; break;
    case FrameSide::Right: width = 17, height = 568, left = 783, top = 16; break;
    case FrameSide::Up: break;
    case FrameSide::Down: top = 583; break;
    }
    auto c = std::make_unique<Canvas>(width, height);
    c->Fill(Everywhere(), [=](float x, float y) { return FrameAt(x + left, y + top); });
    return c;
}
