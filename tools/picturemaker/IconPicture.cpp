#include "IconPicture.h"

#include <algorithm>
#include <vector>

#include "Materials.h"
#include "Shapes.h"

std::unique_ptr<Canvas> GameIcon(int size) {
    const float s = static_cast<float>(size);
    auto c = std::make_unique<Canvas>(size, size);
    // Everything is laid out on a tile of one unit and scaled to the size asked for.
    auto at = [s](std::vector<float> xy) { return Placed(xy, s, 0, 0); };
    const float edge = 0.02f * s;
    c->Fill(RoundRect(edge, edge, s - 2 * edge, s - 2 * edge, 0.2f * s), Gold(edge, s - edge));
    const float inset = 0.08f * s;
    c->Fill(RoundRect(inset, inset, s - 2 * inset, s - 2 * inset, 0.14f * s),
            Vertical(inset, s - inset, Hex(0x14204A), Hex(0xE08A40)));
    // The sun, low behind the temple, with its glow.
    c->Fill(Circle(0.5f * s, 0.5f * s, 0.3f * s), [s](float x, float y) {
        const float dx = x / s - 0.5f, dy = y / s - 0.5f;
        Rgba glow = Hex(0xFFD890);
        glow.a = 0.6f * std::max(0.0f, 1.0f - (dx * dx + dy * dy) / 0.09f);
        return glow;
    });
    c->Fill(Circle(0.5f * s, 0.5f * s, 0.19f * s), Vertical(0.31f * s, 0.69f * s, Hex(0xFFF6D0), Hex(0xFFB040)));
    // The temple: pediment, beam, three columns and the steps, in the dusk's dark.
    const Rgba stone = Hex(0x1E1024);
    c->Fill(Polygon(at({0.2f, 0.4f, 0.5f, 0.26f, 0.8f, 0.4f})), stone);
    c->Fill(Polygon(at({0.22f, 0.39f, 0.78f, 0.39f, 0.78f, 0.47f, 0.22f, 0.47f})), stone);
    for (float x : {0.27f, 0.455f, 0.64f}) c->Fill(Polygon(at({x, 0.46f, x + 0.09f, 0.46f, x + 0.09f, 0.73f, x, 0.73f})), stone);
    c->Fill(Polygon(at({0.18f, 0.72f, 0.82f, 0.72f, 0.86f, 0.8f, 0.14f, 0.8f})), stone);
    return c;
}
