#include "FrontEndPictures.h"

#include <cmath>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "Materials.h"
#include "Shapes.h"

namespace {

using Picture = std::unique_ptr<Canvas>;

// Night over the sea with a temple on its cliff, lit by the rising moon: the picture behind the loading bar.
Picture LoadingBackground() {
    auto c = std::make_unique<Canvas>(800, 600);
    c->Fill(Everywhere(), [](float x, float y) {
        Rgba sky = y < 330 ? Mix(Hex(0x070B1C), Hex(0x2A3466), y / 330.0f) : Mix(Hex(0x2A3466), Hex(0x7A6A8A), (y - 330) / 90.0f);
        float haze = 0.08f * Fractal(x * 0.01f, y * 0.03f, 41, 4);
        return Mix(sky, Hex(0x9A8AB0), haze);
    });
    // Stars, fewer towards the horizon.
    for (int i = 0; i < 140; ++i) {
        float sx = std::fmod(i * 137.5f, 800.0f), sy = std::fmod(i * 59.3f + i * i * 0.7f, 300.0f);
        c->Fill(Circle(sx, sy, 0.6f + 0.5f * Noise(sx, sy, 7)), Hex(0xFFF6E0, 0.4f + 0.5f * (1 - sy / 300.0f)));
    }
    c->Fill(Circle(600, 250, 120), Radial(600, 250, 120, Hex(0xFFF0D0, 0.45f), Hex(0xFFF0D0, 0.0f)), 1.0f);
    c->Fill(Circle(600, 250, 38), Vertical(212, 288, Hex(0xFFFCEC), Hex(0xF0DCA8)));
    // The sea, its shine under the moon.
    c->Fill(Polygon({0, 600, 0, 420, 800, 420, 800, 600}), [](float x, float y) {
        Rgba sea = Mix(Hex(0x25305A), Hex(0x0A0E20), (y - 420) / 180.0f);
        float glint = std::exp(-std::pow((x - 600) / (30 + (y - 420) * 0.6f), 2.0f)) *
                      (0.5f + 0.5f * std::sin(y * 0.9f + x * 0.05f));
        return Mix(sea, Hex(0xFFF0C8), 0.6f * glint);
    });
    // The cliff and the temple on it, dark against the sky.
    const Rgba rock = Hex(0x0E0A14);
    c->Fill(Polygon({0, 600, 0, 330, 60, 320, 150, 338, 250, 352, 330, 392, 380, 440, 420, 600}), rock);
    c->Fill(Polygon({40, 334, 40, 322, 260, 322, 260, 334}), rock);
    for (int i = 0; i < 6; ++i) {
        float x = 56 + i * 36.0f;
        c->Fill(Polygon({x, 324, x, 236, x + 14, 236, x + 14, 324}), rock);
    }
    c->Fill(Polygon({46, 240, 46, 222, 254, 222, 254, 240}), rock);
    c->Fill(Polygon({40, 224, 150, 182, 260, 224}), rock);
    // Warm light in the temple.
    c->Fill(Polygon({70, 322, 70, 250, 236, 250, 236, 322}), Radial(153, 300, 110, Hex(0xFFB050, 0.35f), Hex(0xFFB050, 0.0f)));
    // The dark band that carries the bar and the label.
    c->Fill(Polygon({0, 600, 0, 470, 800, 470, 800, 600}), Vertical(470, 600, Hex(0x000000, 0.0f), Hex(0x000000, 0.75f)), 1.0f);
    return c;
}

// One stone of the loading bar: a carved lapis block with a gold rim; each stone's grain is its own.
Picture Stone(int index) {
    auto c = std::make_unique<Canvas>(44, 40);
    c->Fill(RoundRect(0.5f, 0.5f, 43, 39, 7), Hex(0x2A1606));
    c->Fill(RoundRect(2, 2, 40, 36, 6), Gold(2, 38, 1.0f));
    c->Fill(RoundRect(5, 5, 34, 30, 4), [index](float x, float y) {
        float grain = Fractal(x * 0.12f, y * 0.12f, 300 + index, 3);
        Rgba base = Mix(Hex(0x1C3C8C), Hex(0x3C6AD0), 0.3f + 0.5f * grain);
        return Mix(base, Hex(0xE8C060), Noise(x * 0.9f, y * 0.9f, 500 + index) > 0.93f ? 0.7f : 0.0f);
    });
    c->Fill(Polygon({8, 9, 36, 9, 34, 13, 10, 13}), Hex(0xFFFFFF, 0.25f));
    return c;
}

// The statistics window: dark parchment in a bronze frame with gold corners.
Picture StatisticsWindow(int height) {
    const float w = 400, h = float(height);
    auto c = std::make_unique<Canvas>(int(w), height);
    c->Fill(RoundRect(0, 0, w, h, 18), Hex(0x24140A));
    c->Fill(RoundRect(4, 4, w - 8, h - 8, 15), Gold(4, h - 4, 0.9f));
    c->Fill(RoundRect(12, 12, w - 24, h - 24, 10), Hex(0x3A2412));
    c->Fill(RoundRect(15, 15, w - 30, h - 30, 8), Parchment(77, 0.05f));
    for (float cx : {22.0f, w - 22}) {
        for (float cy : {22.0f, h - 22}) {
            c->Fill(Circle(cx, cy, 9), Hex(0x2A1606));
            c->Fill(Circle(cx, cy, 7), GoldAround(cx, cy, 1.1f));
        }
    }
    // The caption's band and the tip's rule.
    c->Fill(RoundRect(60, 26, w - 120, 34, 10), Vertical(26, 60, Hex(0x6A3C18), Hex(0x3A2008)));
    c->Fill(Rectangle(50, h * 0.60f, w - 100, 2), Hex(0x8A5A28, 0.7f));
    return c;
}

// The hall of fame: a marble hall in the evening, the table on a long parchment.
Picture HiScoresBackground() {
    auto c = std::make_unique<Canvas>(800, 600);
    c->Fill(Everywhere(), Masonry(11, 96, 40));
    c->Fill(Everywhere(), Vertical(0, 600, Hex(0x000000, 0.55f), Hex(0x000000, 0.25f)));
    for (float x : {40.0f, 740.0f}) {
        c->Fill(Rectangle(x, 0, 24, 600), Gold(0, 600, 0.7f));
    }
    c->Fill(RoundRect(90, 80, 620, 430, 16), Hex(0x2A1606));
    c->Fill(RoundRect(96, 86, 608, 418, 12), Parchment(23, 0.08f));
    c->Fill(RoundRect(250, 96, 300, 44, 12), Vertical(96, 140, Hex(0x6A3C18), Hex(0x3A2008)));
    for (int i = 0; i < 10; ++i) {
        c->Fill(Rectangle(130, 210 + 30.0f * i, 540, 1), Hex(0x6A4218, 0.35f));
    }
    return c;
}

// Sky, sun and sea shared by the start-up pictures: a gradient from top to horizon, a sun with its glow, and a
// sea with a road of light under the sun.
void SkySunSea(Canvas& c, Rgba top, Rgba horizon, Rgba sun, float sunX, float sunY, float sunR, float seaY) {
    c.Fill(Everywhere(), [=](float x, float y) {
        if (y >= seaY) {
            Rgba sea = Mix(Scaled(horizon, 0.45f), Hex(0x06080E), (y - seaY) / (600 - seaY));
            float road = std::exp(-std::pow((x - sunX) / (20 + (y - seaY) * 0.8f), 2.0f)) *
                         (0.55f + 0.45f * std::sin(y * 1.1f + x * 0.04f));
            return Mix(sea, sun, 0.7f * road);
        }
        Rgba sky = Mix(top, horizon, std::pow(y / seaY, 1.6f));
        return Mix(sky, Hex(0xFFFFFF), 0.05f * Fractal(x * 0.006f, y * 0.02f, 17, 4));
    });
    c.Fill(Circle(sunX, sunY, sunR * 3.5f), Radial(sunX, sunY, sunR * 3.5f, WithAlpha(sun, 0.45f), WithAlpha(sun, 0.0f)));
    c.Fill(Intersection(Circle(sunX, sunY, sunR), Rectangle(0, 0, 800, seaY)), Vertical(sunY - sunR, sunY + sunR, Hex(0xFFFCEC), sun));
}

// The first start-up picture: dawn, and the temple on its cliff catching the first light.
Picture SplashDawn() {
    auto c = std::make_unique<Canvas>(800, 600);
    SkySunSea(*c, Hex(0x2A3A6A), Hex(0xF4B870), Hex(0xFFD890), 520, 400, 46, 420);
    const Rgba rock = Hex(0x1A1016);
    c->Fill(Polygon({800, 600, 800, 300, 720, 292, 640, 318, 560, 350, 500, 400, 470, 600}), rock);
    c->Fill(Polygon({590, 312, 590, 302, 780, 302, 780, 312}), rock);
    for (int i = 0; i < 5; ++i) {
        float x = 604 + i * 38.0f;
        c->Fill(Polygon({x, 304, x, 226, x + 13, 226, x + 13, 304}), rock);
        c->Fill(Polygon({x + 9, 300, x + 9, 230, x + 13, 230, x + 13, 300}), Hex(0xE09050, 0.5f));
    }
    c->Fill(Polygon({596, 230, 596, 214, 774, 214, 774, 230}), rock);
    c->Fill(Polygon({590, 216, 685, 178, 780, 216}), rock);
    return c;
}

// The second: a ship under sail crossing a golden evening sea.
Picture SplashShip() {
    auto c = std::make_unique<Canvas>(800, 600);
    SkySunSea(*c, Hex(0x3A2A5A), Hex(0xF0A060), Hex(0xFFC870), 260, 380, 60, 420);
    const Rgba hull = Hex(0x160C10);
    c->Fill(Polygon({420, 440, 640, 440, 610, 470, 450, 470}), hull);
    c->Fill(Polygon({528, 440, 528, 250, 534, 250, 534, 440}), hull);
    c->Fill(Polygon({470, 270, 592, 270, 600, 420, 462, 420}), Vertical(270, 420, Hex(0x6A3A2A), Hex(0x3A1E18)));
    c->Fill(Polygon({470, 270, 592, 270, 590, 282, 472, 282}), hull);
    for (int i = 0; i < 7; ++i) {
        float x = 450 + i * 24.0f;
        c->Fill(Stroke({x, 458, x - 14, 486}, 1.6f, 1.0f), hull);
    }
    return c;
}

// The third: a stepped tower of the river lands against a red dusk.
Picture SplashTower() {
    auto c = std::make_unique<Canvas>(800, 600);
    SkySunSea(*c, Hex(0x1E1A40), Hex(0xE07050), Hex(0xFFB060), 620, 360, 52, 450);
    const Rgba brick = Hex(0x22121A);
    float w = 360, y = 450, x = 120;
    for (int i = 0; i < 5; ++i) {
        c->Fill(Polygon({x, y, x + w, y, x + w, y - 44, x, y - 44}), brick);
        c->Fill(Polygon({x + 6, y - 40, x + w - 6, y - 40, x + w - 6, y - 44, x + 6, y - 44}), Hex(0xC86840, 0.35f));
        x += 32;
        w -= 64;
        y -= 44;
    }
    c->Fill(Polygon({278, 450, 322, 450, 322, 230, 278, 230}), Hex(0x3A1E22));
    return c;
}

const std::map<std::string, std::function<Picture()>>& Painters() {
    static const std::map<std::string, std::function<Picture()>> painters = [] {
        std::map<std::string, std::function<Picture()>> p = {
            {"Local/LoadingFon.png", LoadingBackground},
            {"stat_window.png", [] { return StatisticsWindow(500); }},
            {"stat_window_relaxed.png", [] { return StatisticsWindow(440); }},
            {"hiscores_background.png", HiScoresBackground},
            // The start-up pictures stand beside the game folder, where a publisher's own would go.
            {"../../screenbranding/loading.jpg", SplashDawn},
            {"../../screenbranding/splash2.jpg", SplashShip},
            {"../../screenbranding/splash3.jpg", SplashTower},
        };
        for (int i = 1; i <= 8; ++i) p["Local/stone_" + std::to_string(i) + ".png"] = [i] { return Stone(i); };
        return p;
    }();
    return painters;
}

}  // namespace

std::unique_ptr<Canvas> PaintFrontEndPicture(const std::string& name) {
    auto it = Painters().find(name);
    return it == Painters().end() ? nullptr : it->second();
}

std::vector<std::string> FrontEndPictureNames() { return NamesOf(Painters()); }
