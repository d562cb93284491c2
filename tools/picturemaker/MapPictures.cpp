/*
 * Paints the pictures of the sea chart in code, from shapes, noise and gradients on a Canvas, and
 * can lay them together as one 800 x 600 preview. A table ties each picture name to the function
 * that paints it; PaintMapPicture looks a name up there and runs its painter on demand. The sea
 * and the lands read one shared distance field, built on first use, so that shore lines, hills and
 * woods follow the same coast. Places, sizes, colours and routes come from maplayout in game space
 * with y up, while painting counts rows downwards, so Row turns one into the other. MapPreview
 * lays its layers from back to front, and that order decides what stays visible.
 */
#include "MapPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "CountryPictures.h"
#include "MapLayout.h"
#include "Materials.h"
#include "Shapes.h"

namespace {

using Picture = std::unique_ptr<Canvas>;
using maplayout::Countries;

const float kPi = 3.14159265f;
// The full screen's size. The land field's storage, Row and the placing in Lay depend on it, and
// many coordinates below are written out for it, so it cannot be changed alone.
const int kW = 800, kH = 600;
const float kChartRight = 556;  // the side panel begins here
const float kBarTop = 538;      // the bottom bar, in picture rows (game y 62)

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Eases from 0 at the first edge to 1 at the second, flat at both ends and 0.5 halfway. The edges
// may run downwards: SmoothStep(0.6, 0.3, h) is 1 for h up to 0.3 and 0 from 0.6 on, which Lands
// and Cover use to fade something out. The edges must differ, since their difference is the
// divisor.
float SmoothStep(float from, float to, float v) {
    const float t = Clamp01((v - from) / (to - from));
    return t * t * (3 - 2 * t);
}

// Game space (y up) to picture rows of a full-screen picture.
float Row(float gameY) { return kH - gameY; }

// A picture painted large and shrunk by averaging: small pictures keep crisp, even edges.
Picture Shrunk(const Canvas& big, int factor) {
    // The sizes divide as integers, so rows or columns that do not fill a whole block are dropped.
    // Callers therefore paint on a multiple of the factor: 132 x 156 shrunk by 3 gives 44 x 52.
    auto c = std::make_unique<Canvas>(big.Width() / factor, big.Height() / factor);
    for (int y = 0; y < c->Height(); ++y) {
        for (int x = 0; x < c->Width(); ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const Rgba p = big.At(x * factor + i, y * factor + j);
                    // Colours are weighted by alpha, so a transparent pixel adds nothing to the
                    // hue. One opaque red pixel and three empty ones in a 2 x 2 block give pure
                    // red at alpha 0.25; a plain average of the colours would tint the edge with
                    // whatever the empty pixels hold.
                    r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, a += p.a;
                }
            const float n = float(factor * factor);
            Rgba out;
            // A block without any alpha would divide by zero, so it keeps the default colour.
            if (a > 0) out = Rgba{r / a, g / a, b / a, a / n};
            c->Fill(Rectangle(float(x), float(y), 1, 1), out, 0.001f);
        }
    }
    return c;
}

// ---- The chart's lands, as a signed distance field in picture pixels (negative on land) ----

struct LandField {
    // One signed distance per pixel, row after row: the value for (x, y) is at y * kW + x.
    std::vector<float> d;
    // Reads the cell under a point, without blending between cells. A point outside the picture
    // takes the nearest edge cell, which lets callers probe slightly past the border, as the slope
    // samples in Lands do at x - 1.5.
    float At(float x, float y) const {
        const int ix = std::clamp(int(x), 0, kW - 1), iy = std::clamp(int(y), 0, kH - 1);
        return d[size_t(iy) * kW + ix];
    }
};

// The field is worked out for all 480000 pixels at the first call and kept; later calls return the
// same one. Sea, Height and Lands must share it, or the engraved lines in the water would not
// follow the painted shore.
const LandField& Land() {
    static const LandField field = [] {
        // Picture coordinates (y down). The north shore with the long peninsula, the many-fingered one and the
        // broad eastern land; the coast of the east and of the south with its delta and its cape.
        const std::vector<Shape> parts = {
            Polygon({-30, -30, 830, -30, 830, 190, 580, 178, 540, 184, 505, 176, 470, 162, 432, 152, 402, 160,
                     372, 148, 350, 126, 338, 100, 312, 96, 300, 120, 310, 150, 296, 175, 300, 200, 282, 212, 262,
                     200, 250, 175, 240, 140, 232, 100, 215, 75, 190, 60, 140, 70, 130, 110, 160, 150, 200, 190, 230,
                     214, 224, 236, 198, 226, 174, 240, 180, 262, 160, 275, 130, 245, 90, 215, 52, 180, 30, 130, 18,
                     80, -30, 60}),
            Polygon({830, 175, 545, 186, 490, 205, 478, 240, 484, 280, 470, 330, 458, 380, 446, 420, 420, 436, 380,
                     442, 340, 432, 312, 420, 290, 410, 268, 422, 230, 432, 180, 424, 140, 410, 108, 392, 92, 372,
                     78, 382, 50, 392, 20, 396, -30, 400, -30, 640, 830, 640}),
            Polygon({128, 292, 186, 284, 170, 300, 160, 318, 132, 314}),   // the triangle island
            Polygon({272, 262, 300, 256, 338, 260, 346, 268, 300, 273, 274, 270}),  // the long island
            Polygon({392, 262, 420, 252, 440, 249, 428, 262, 404, 268}),   // the eastern island
            Ellipse(22, 262, 13, 34),
            Ellipse(26, 204, 9, 19),
            Ellipse(372, 220, 9, 6), Ellipse(326, 170, 8, 6), Ellipse(340, 200, 6, 8), Ellipse(312, 232, 8, 5),
            Ellipse(176, 334, 6, 4),
        };
        LandField f;
        f.d.resize(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float d = 1e9f;
                for (const Shape& s : parts) {
                    // A shape whose box is more than 40 pixels away is skipped to save time, and a
                    // pixel far from all the boxes keeps 1e9 and counts as open sea. The margin
                    // has to stay well above the few pixels by which the noise below moves the
                    // shore.
                    if (px < s.left - 40 || px > s.right + 40 || py < s.top - 40 || py > s.bottom + 40) continue;
                    // Taking the smallest distance joins the shapes into one land: a pixel inside
                    // at least one of them is negative, so overlapping pieces show no coast
                    // between them.
                    d = std::min(d, s.distance(px, py));
                }
                // Ragged shores: bays and headlands at several sizes.
                d += 9.0f * (Fractal(px / 34.0f, py / 34.0f, 811, 4) - 0.5f) + 3.0f * (Noise(px / 6, py / 6, 813) - 0.5f);
                // The noise has moved the zero line, which is the shore: adding 3 takes about
                // three pixels from the land, subtracting 3 gives it about three more. A noise
                // value of 0.5 leaves the shore where the polygons put it.
                f.d[size_t(y) * kW + x] = d;
            }
        }
        return f;
    }();
    return field;
}

// Height of the land: rising inland, with ranges of hills.
float Height(float x, float y) {
    // Zero at the shore and on the sea, 1 from 70 pixels inland. As it multiplies the whole
    // height, the hills rise from the water's edge without a step.
    const float inland = SmoothStep(0, 70, -Land().At(x, y));
    // Folding the noise about 0.5 turns its middle values into crests: 0.5 gives 1, while 0.3 and
    // 0.7 both give 0.6. The square below narrows the crests, and ridge values from 0 to 1 spread
    // deep inland ground from 0.35 to 1.
    const float ridges = 1 - std::fabs(2 * Fractal(x / 70.0f, y / 70.0f, 821, 4) - 1);
    return inland * (0.35f + 0.65f * ridges * ridges);
}

// The rivers in picture coordinates.
const std::vector<std::vector<float>>& Rivers() {
    // A river is a flat list of x, y pairs that Lands strokes as one line. The two delta branches
    // start at row 432, inside the great river's last stretch from 446 to 420, so no gap shows
    // where they fork.
    static const std::vector<std::vector<float>> rivers = {
        {304, 600, 306, 560, 296, 522, 301, 486, 293, 446, 291, 420},   // the great river of the south
        {291, 432, 278, 418}, {293, 432, 306, 417},                       // its delta
        {600, 220, 566, 268, 548, 318, 534, 372, 516, 420, 502, 470, 492, 530, 482, 600},
        {640, 250, 600, 320, 586, 380, 566, 440, 548, 500, 530, 560, 520, 600},
    };
    return rivers;
}

// ---- The sea ----

Picture Sea() {
    auto c = std::make_unique<Canvas>(kW, kH);
    const LandField& land = Land();
    // The rhumb lines of the wind rose in the middle of the sea.
    const float roseX = 262, roseY = Row(258);
    c->Fill(Everywhere(), [&](float x, float y) {
        // Land counts as distance 0, so the shallow colour runs on beneath the lands picture. The
        // soft edge of the lands then blends into water.
        const float d = std::max(0.0f, land.At(x, y));
        const float depth = SmoothStep(0, 90, d);
        // Two ramps of different length work together: the pale shallows are gone 26 pixels out,
        // while the deep tone keeps growing until 90.
        Rgba sea = Mix(Hex(0x8CC4BC), Hex(0x3C8CA2), SmoothStep(0, 26, d));
        sea = Mix(sea, Hex(0x1E5A78), depth);
        // Soft swell and colour drift across the sea.
        const float drift = Fractal(x / 120.0f, y / 90.0f, 831, 3);
        sea = Mix(sea, Hex(0x2A7890), 0.25f * drift);
        const float swell = Fractal(x / 16.0f, y / 5.0f, 833, 3);
        sea = Mix(sea, Hex(0xCFE8E4), 0.12f * SmoothStep(0.55f, 0.8f, swell) * (1 - 0.5f * depth));
        // Engraved lines along the shore, as a chart draws them.
        for (float line : {5.0f, 10.5f, 17.0f}) {
            // A line fades out 0.9 pixels to either side of its distance, and the outer ones are
            // weaker: the factor is about 0.79 at 5 pixels and 0.29 at 17. It would reach zero at
            // 24, so a line added beyond that would get a negative weight.
            const float k = Clamp01(1 - std::fabs(d - line) / 0.9f) * (1 - line / 24.0f);
            sea = Mix(sea, Hex(0x1B4A5E), 0.45f * k);
        }
        // Rhumb lines: sixteen rays from the rose, thin and faint.
        const float a = std::atan2(y - roseY, x - roseX);
        const float r = std::hypot(x - roseX, y - roseY);
        const float step = 2 * kPi / 16;
        // The remainder is the signed angle to the nearest of the sixteen rays, at most half a
        // step. Times r it becomes the arc length to that ray in pixels, so a ray stays equally
        // thin however far it runs; the bare angle would widen it like a wedge.
        const float off = std::fabs(std::remainder(a, step)) * r;
        // The rays start 40 pixels out, just beyond the rose's outer ring of radius 38, which
        // keeps its face clear.
        if (r > 40) sea = Mix(sea, Hex(0x153E52), 0.28f * Clamp01(1 - off / 0.7f));
        // A faint sheen towards the upper left.
        sea = Scaled(sea, 0.92f + 0.14f * (1 - (x + y) / 1400.0f));
        return sea;
    });
    // The wind rose.
    const float R = 38;
    c->Fill(Circle(roseX, roseY, R + 3), Hex(0x0F3344, 0.35f), 4);
    c->Fill(Ring(Circle(roseX, roseY, R), Circle(roseX, roseY, R - 1.5f)), Hex(0x163C4E, 0.8f));
    c->Fill(Ring(Circle(roseX, roseY, R - 5), Circle(roseX, roseY, R - 6.2f)), Hex(0x163C4E, 0.7f));
    for (int i = 0; i < 16; ++i) {
        const float a = i * 2 * kPi / 16;
        const bool main = i % 4 == 0, half = i % 2 == 0;
        // The lengths are 46 for the four main points, 34 for the ones halfway between and 24 for
        // the other eight. A main point also passes the test for half, so main has to be asked
        // first.
        const float len = main ? R + 8 : (half ? R - 4 : R - 14), w = main ? 6 : (half ? 4 : 3);
        // The angle runs clockwise from the top: sine for x and minus cosine for y, because rows
        // grow downwards. For i = 4 it is a quarter turn, and the tip lies 46 pixels to the right
        // of the centre.
        const float tx = roseX + std::sin(a) * len, ty = roseY - std::cos(a) * len;
        // The base corners lie w to either side of the centre. A ray is two triangles that share
        // the line from centre to tip, one dark and one light, which makes it look folded.
        const float lx = roseX + std::sin(a - kPi / 2) * w, ly = roseY - std::cos(a - kPi / 2) * w;
        const float rx = roseX + std::sin(a + kPi / 2) * w, ry = roseY - std::cos(a + kPi / 2) * w;
        const Rgba dark = main ? Hex(0x5A2A18, 0.9f) : Hex(0x163C4E, 0.75f);
        const Rgba light = main ? Hex(0xF0DCA8, 0.95f) : Hex(0xCFE4E0, 0.8f);
        c->Fill(Polygon({roseX, roseY, lx, ly, tx, ty}), dark);
        c->Fill(Polygon({roseX, roseY, rx, ry, tx, ty}), light);
    }
    c->Fill(Circle(roseX, roseY, 4), Hex(0xE8C060));
    c->Fill(Ring(Circle(roseX, roseY, 4), Circle(roseX, roseY, 3)), Hex(0x5A2A18));
    // The north mark over the rose.
    c->Fill(Polygon({roseX, roseY - R - 20, roseX + 5, roseY - R - 10, roseX, roseY - R - 13, roseX - 5, roseY - R - 10}),
            Hex(0x5A2A18, 0.9f));
    return c;
}

// ---- The lands ----

Picture Lands() {
    // The lands picture is drawn 64 above the screen's foot: its rows are the screen's top 536.
    auto full = std::make_unique<Canvas>(kW, kH - 64);
    // The picture's rows are also the screen's rows, so the field, the rivers and the routes need
    // no shift here. Laid with its foot at game y 64, its 536 rows begin at 600 - 64 - 536 = 0.
    const LandField& land = Land();
    full->Fill(Everywhere(), [&](float x, float y) {
        const float d = land.At(x, y);
        // The opacity set at the end is already 0 from d = 0.6 on, so these pixels would not show;
        // leaving early saves the height samples.
        if (d > 1.2f) return Rgba();
        // Light from the upper left on the height.
        const float hx = Height(x + 1.5f, y) - Height(x - 1.5f, y), hy = Height(x, y + 1.5f) - Height(x, y - 1.5f);
        // Level ground gives 0.5, which further down scales the colour by 0.94. The clamp keeps
        // even the steepest slope between 0.74 and 1.14 of its colour.
        const float shade = std::clamp(0.5f - 9.0f * (hx + hy), 0.0f, 1.0f);
        const float h = Height(x, y);
        // The south is dry, the north green; hills go brown and the heights pale.
        const float south = SmoothStep(380, 470, y) + SmoothStep(500, 560, x) * SmoothStep(300, 420, y) * 0.6f;
        // south adds two ramps and can reach 1.6 where both are full, so it is clamped wherever it
        // serves as a weight.
        Rgba ground = Mix(Hex(0xB4B078), Hex(0xE2C68C), Clamp01(south));
        ground = Mix(ground, Hex(0xB8925A), SmoothStep(0.25f, 0.6f, h) * 0.8f);
        ground = Mix(ground, Hex(0xD6BE8E), 0.6f * SmoothStep(0.62f, 0.9f, h));
        // The edges of the height ramp are reversed on purpose: green is full on ground up to 0.3
        // high and gone from 0.6 on, and the dry south gets none.
        ground = Mix(ground, Hex(0x8FA062), 0.35f * (1 - Clamp01(south)) * SmoothStep(0.6f, 0.3f, h) *
                                              Fractal(x / 14.0f, y / 14.0f, 841, 3));
        // Paper grain.
        ground = Mix(ground, Hex(0x9A7A4A), 0.12f * Fractal(x / 3.0f, y / 3.0f, 843, 2));
        ground = Scaled(ground, 0.74f + 0.4f * shade);
        // A light rim inside the shore, then the inked shore itself.
        ground = Mix(ground, Hex(0xF4E6C0), 0.35f * Clamp01(1 - (-d) / 5.0f));
        // The ink is darkest 0.6 pixels inside the shore and gone 1.1 pixels to either side of
        // that, so most of the line falls where the land is still nearly opaque.
        ground = Mix(ground, Hex(0x3A2614), Clamp01(1 - std::fabs(d + 0.6f) / 1.1f));
        // Opacity falls from 1 at d = -0.6 to 0 at d = 0.6, which smooths the coast over about a
        // pixel. It is set last, so whatever alpha the mixes leave is replaced.
        ground.a = Clamp01(0.5f - d / 1.2f);
        return ground;
    });
    // Woods on the green hills of the north and the east: little crowns with their shadows, in clumps.
    for (float gy = 4; gy < kH - 64; gy += 4.5f) {
        // The columns end where the side panel begins, as Border covers what lies to the right of
        // it.
        for (float gx = 4; gx < kChartRight; gx += 4.5f) {
            // Noise pushes a tree off its grid point, separately in x and y, so that the 4.5 pixel
            // grid does not show in the woods. The tests below use the moved point, since that is
            // where the crown is painted.
            const float x = gx + 6.0f * (Noise(gx * 0.37f, gy * 0.41f, 851) - 0.5f);
            const float y = gy + 6.0f * (Noise(gx * 0.43f, gy * 0.29f, 853) - 0.5f);
            const float d = land.At(x, y), h = Height(x, y);
            const float dry = SmoothStep(380, 440, y) + SmoothStep(500, 540, x) * SmoothStep(300, 400, y);
            const float wood = Fractal(x / 40.0f, y / 40.0f, 855, 3) + 0.25f * (Noise(x / 3, y / 3, 859) - 0.5f);
            // A tree needs ground more than 7 pixels inside the shore, not too dry, neither flat
            // coast nor bare height, and a high wood value. The broad noise in wood forms the
            // clumps and its fine part frays their edges. Points at sea drop out at the first
            // test, where d is positive.
            if (d > -7 || dry > 0.3f || h < 0.12f || h > 0.62f || wood < 0.58f) continue;
            const float r = 1.5f + 1.8f * Noise(x * 0.7f, y * 0.7f, 857);
            // The shadow goes down before its crown, shifted right and down, so only a sliver of
            // it stays visible.
            full->Fill(Ellipse(x + 1.3f, y + 1.1f, r + 0.5f, r * 0.75f), Hex(0x2A2A10, 0.3f), 1.5f);
            const Rgba deep = Mix(Hex(0x34501E), Hex(0x4A5E24), Noise(x / 9, y / 9, 861));
            full->Fill(Circle(x, y, r), [=](float px, float py) {
                const float lit = Clamp01(0.5f - ((px - x) + (py - y)) / (2.4f * r));
                return Mix(deep, Hex(0x8E9E4C), lit);
            });
        }
    }
    // Rivers, inked blue.
    for (const std::vector<float>& river : Rivers()) {
        // The wider dark stroke comes first; the narrower light one laid over it leaves the dark
        // showing as two banks.
        full->Fill(Stroke(river, 2.2f, 1.4f), Hex(0x2E4E5A, 0.8f));
        full->Fill(Stroke(river, 1.3f, 0.7f), Hex(0x6AA8B8));
    }
    // The routes: dotted lines from each country to the next.
    for (size_t i = 0; i < Countries().size(); ++i) {
        const std::vector<maplayout::Point> line = maplayout::RouteLine(int(i));
        float along = 0;
        for (size_t k = 1; k < line.size(); ++k) {
            const float len = std::hypot(line[k].x - line[k - 1].x, line[k].y - line[k - 1].y);
            along += len;
            // A dot falls on the step in which the length walked passes a multiple of 7. With
            // steps of 1, going from 13.5 to 14.5 leaves 0.5, which is below 1, so this point gets
            // the dot. A step sets at most one, so the even spacing needs a line whose points lie
            // much closer than 7 pixels. A line of fewer than two points draws nothing.
            if (std::fmod(along, 7.0f) < len) {
                const float x = line[k].x, y = Row(line[k].y);
                full->Fill(Circle(x, y, 1.5f), Hex(0x5A2A18, 0.75f));
            }
        }
    }
    return full;
}

// ---- The frame: the chart's edge, the bottom bar, the side panel and the journey's plaque ----

Canvas::Paint Bronze(float top, float bottom) { return Gold(top, bottom, 0.72f); }

// A Greek key running along a band from left to right, in bronze on dark wood.
void KeyBand(Canvas& c, float left, float right, float top, float height) {
    // The key is drawn on a grid of fifths of the height: four units of pattern and one of gap, so
    // one key takes as much width as the band is high. A key that would pass the right end is left
    // out. The band from 470 to 552 at height 26 holds three keys and leaves 4 pixels free.
    const float u = height / 5;
    for (float x = left; x + 5 * u <= right; x += 5 * u) {
        const std::vector<float> key = {x, top + 5 * u, x, top, x + 4 * u, top, x + 4 * u, top + 3 * u, x + 2 * u,
                                        top + 3 * u, x + 2 * u, top + 2 * u};
        c.Fill(Stroke(key, u * 0.42f, u * 0.42f), Bronze(top, top + height));
    }
}

Picture Border() {
    // The chart's opening stays unpainted, so that the sea and the lands show through it. Later
    // parts cover earlier ones: shadows come before wood, wood before bronze, and the label and
    // the plaque after the parts they overlap.
    auto c = std::make_unique<Canvas>(kW, kH);
    const Rgba ink = Hex(0x1A0F08);
    // The chart's inner shadow: the frame stands above the paper.
    c->Fill(Ring(Rectangle(0, 0, kChartRight, kBarTop), Rectangle(10, 10, kChartRight - 20, kBarTop - 20)),
            Hex(0x000000, 0.45f), 14);
    // Left and top edges of the frame.
    c->Fill(Ring(Rectangle(0, 0, kChartRight + 4, kBarTop + 4), Rectangle(8, 8, kChartRight - 12, kBarTop - 12)),
            Wood(851, true, 0.85f));
    c->Fill(Outline(Rectangle(8, 8, kChartRight - 12, kBarTop - 12), 1.2f), Bronze(0, 600));
    // The bottom bar with its key band.
    c->Fill(Rectangle(0, kBarTop, kChartRight + 4, kH - kBarTop), Wood(853, true, 0.9f));
    c->Fill(Rectangle(0, kBarTop, kChartRight + 4, 3), Bronze(kBarTop, kBarTop + 3));
    c->Fill(Rectangle(0, kH - 3, kChartRight + 4, 3), Bronze(kH - 3, kH));
    KeyBand(*c, 80, 392, kBarTop + 18, 26);
    KeyBand(*c, 470, 552, kBarTop + 18, 26);
    // The buttons' sockets.
    for (float x : {36.0f, 432.0f}) {
        // The sockets must share their centres with the buttons that MapPreview lays: the menu
        // button, 52 wide at (10, 5), has its centre at (36, 31), and the altar button, 56 wide at
        // (404, 3), at (432, 31).
        const float cy = Row(31);
        c->Fill(Circle(x, cy, 30), Hex(0x000000, 0.5f), 4);
        c->Fill(Circle(x, cy, 29), Bronze(cy - 29, cy + 29));
        c->Fill(Circle(x, cy, 26), Hex(0x20140C));
    }
    // The side panel: dark wood, a bronze edge, a leather ground under the scroll and under the artefacts.
    c->Fill(Rectangle(kChartRight, 0, kW - kChartRight, kH), Wood(855, false, 0.8f));
    c->Fill(Rectangle(kChartRight, 0, 4, kH), Bronze(0, kH));
    c->Fill(Rectangle(kW - 4, 0, 4, kH), Bronze(0, kH));
    c->Fill(Rectangle(kChartRight, 0, kW - kChartRight, 4), Bronze(0, 4));
    c->Fill(Rectangle(kChartRight, kH - 4, kW - kChartRight, 4), Bronze(kH - 4, kH));
    // Paints a sunken field: a bronze rim 3 pixels outside the given box, a grained ground that
    // goes from colour a towards b further down, and a soft dark ring inside the edge for depth.
    // The box is in screen rows, and the seed gives each field its own grain.
    auto inset = [&](float left, float top, float w, float h, std::uint32_t a, std::uint32_t b, int seed) {
        c->Fill(RoundRect(left - 3, top - 3, w + 6, h + 6, 8), Bronze(top - 3, top + h + 3));
        c->Fill(RoundRect(left, top, w, h, 6), [=](float x, float y) {
            const float grain = Fractal(x / 9.0f, y / 9.0f, seed, 3);
            return Mix(Hex(a), Hex(b), Clamp01(0.3f + 0.6f * grain + 0.3f * (y - top) / h));
        });
        c->Fill(Ring(RoundRect(left, top, w, h, 6), RoundRect(left + 5, top + 5, w - 10, h - 10, 4)),
                Hex(0x000000, 0.35f), 6);
    };
    // The scroll lies in a recess.
    inset(566, 84, 224, 254, 0x2A1A10, 0x180E08, 863);
    // The country's name and the round are written on a parchment label above the scroll: the round's dark ink
    // sits just above the scroll's upper roll.
    c->Fill(RoundRect(574, 8, 208, 94, 8), Hex(0x000000, 0.5f), 6);
    // The label has to follow the scroll's recess because they overlap: the recess's rim begins at
    // row 81, and this plate ends at row 98.
    c->Fill(RoundRect(572, 6, 212, 92, 9), Bronze(6, 98));
    c->Fill(RoundRect(576, 10, 204, 84, 6), Parchment(869, 0.1f));
    c->Fill(Ring(RoundRect(576, 10, 204, 84, 6), RoundRect(580, 14, 196, 76, 4)), Hex(0x5A3A18, 0.35f), 5);
    // The artefacts' cells.
    inset(582, 344, 192, 248, 0x3A2418, 0x22140A, 865);
    // Small studs at the panel's corners.
    for (float x : {564.0f, 792.0f})
        for (float y : {8.0f, 592.0f}) {
            c->Fill(Circle(x, y, 3.2f), GoldAround(x, y));
            c->Fill(Ring(Circle(x, y, 3.2f), Circle(x, y, 2.6f)), ink);
        }
    // The journey's plaque hangs from the top edge over the chart.
    const float px = 288, py = Row(570);
    // The two hangers come before the plaque, so its plate, which starts at row 9, hides their
    // lower ends at row 16.
    for (float side : {-1.0f, 1.0f})
        c->Fill(Stroke({px + side * 70, 4, px + side * 64, py - 14}, 1.4f, 1.4f), Bronze(0, py));
    c->Fill(RoundRect(px - 96, py - 19, 192, 40, 18), Hex(0x000000, 0.55f), 8);
    c->Fill(RoundRect(px - 96, py - 21, 192, 40, 18), Bronze(py - 21, py + 19));
    c->Fill(RoundRect(px - 92, py - 17, 184, 32, 14), Wood(867, true, 0.7f));
    c->Fill(Ring(RoundRect(px - 92, py - 17, 184, 32, 14), RoundRect(px - 88, py - 13, 176, 24, 11)),
            Hex(0x000000, 0.3f), 4);
    return c;
}

// Stage 1 fills eight cells of twelve: rosettes close the four empty corner cells.
Picture Border8() {
    // The coordinates here are the picture's own. MapPreview lays it at x 558 on the screen's
    // foot, so its 242 x 262 pixels reach exactly to the right edge and cover rows 338 to 600; the
    // first rosette, centred at (58, 39), lands at (616, 377), inside the artefacts' field.
    auto c = std::make_unique<Canvas>(242, 262);
    for (float x : {30.0f, 152.0f})
        for (float top : {11.0f, 194.0f}) {
            const float cx = x + 28, cy = top + 28;
            c->Fill(Circle(cx + 1, cy + 2, 27), Hex(0x000000, 0.5f), 5);
            c->Fill(Circle(cx, cy, 27), Bronze(cy - 27, cy + 27));
            // The position goes into the seed, so the four rosettes get four different wood
            // grains: 41, 163, 224 and 346 are added to 871.
            c->Fill(Circle(cx, cy, 23), Wood(871 + int(x + top), true, 0.75f));
            for (int k = 0; k < 8; ++k) {
                const float a = k * kPi / 4;
                c->Fill(Polygon(Turned({cx, cy - 19, cx + 5, cy - 6, cx, cy - 2, cx - 5, cy - 6}, cx, cy, a)),
                        GoldAround(cx, cy, 0.85f));
            }
            c->Fill(Circle(cx, cy, 4.5f), GoldAround(cx, cy));
            c->Fill(Ring(Circle(cx, cy, 23), Circle(cx, cy, 21.8f)), Hex(0x1A0F08, 0.8f));
        }
    return c;
}

// ---- The countries' medallions and marks ----

// The medallion of a country not yet reached: a worn stone disc on a little plinth.
Picture MedallionOff() {
    // Everything is measured in finished pixels times f, and the same f shrinks the result, so f
    // can change without moving a part. The size is written out and has to equal kMedallionW and
    // kMedallionH. The plinth comes first because the disc, which reaches down to 41, covers its
    // top edge at 40.
    const int f = 3;
    Canvas big(44 * f, 52 * f);
    const float cx = 22 * f, cy = 21 * f;
    big.Fill(Polygon({10.0f * f, 40.0f * f, 34.0f * f, 40.0f * f, 38.0f * f, 51.0f * f, 6.0f * f, 51.0f * f}),
             [&](float, float y) { return Mix(Hex(0x9A9486), Hex(0x5A5448), Clamp01((y - 40 * f) / (11.0f * f))); });
    big.Fill(Circle(cx + 2 * f, cy + 2 * f, 20.0f * f), Hex(0x000000, 0.45f), 3.0f * f);
    big.Fill(Circle(cx, cy, 20.0f * f), [&](float x, float y) {
        const float lit = Clamp01(0.5f - ((x - cx) + (y - cy)) / (60.0f * f));
        const float grain = Fractal(x / (4.0f * f), y / (4.0f * f), 881, 3);
        return Mix(Hex(0x5E584C), Hex(0xB8B2A2), Clamp01(lit * 0.8f + 0.3f * grain));
    });
    big.Fill(Circle(cx, cy, 15.5f * f), [&](float x, float y) {
        const float grain = Fractal(x / (3.0f * f), y / (3.0f * f), 883, 3);
        return Mix(Hex(0x6A6456), Hex(0x8A8474), grain);
    });
    big.Fill(Ring(Circle(cx, cy, 15.5f * f), Circle(cx, cy, 14.5f * f)), Hex(0x2E2A22, 0.8f));
    // A faded star cut in the stone.
    for (int k = 0; k < 8; ++k)
        big.Fill(Polygon(Turned({cx, cy - 11.0f * f, cx + 2.5f * f, cy - 3.0f * f, cx - 2.5f * f, cy - 3.0f * f}, cx,
                                cy, k * kPi / 4)),
                 Hex(0x4A463C, 0.55f));
    return Shrunk(big, f);
}

// Country n's own picture on its medallion: the player list's emblem, small.
Picture CountryFace(int country) {
    // The result is 36 pixels square. MapPreview lays it 4 right of and 13 above the medallion's
    // corner, which puts its centre 22 pixels from the left and 21 from the top, exactly on the
    // stone disc's centre.
    Canvas big(108, 108);
    PaintCountryMedallion(big, country, 53, 52);
    return Shrunk(big, 3);
}

// A passed country: its disc crowned with gold laurel.
Picture FaceFlame() {
    // Two pixels narrower than the medallion and laid one pixel further right, so that its centre
    // at 21 meets the stone disc's at 22. The rows need no shift, as both pictures are 52 high
    // with the disc at row 21.
    const int f = 3;
    Canvas big(42 * f, 52 * f);
    const float cx = 21 * f, cy = 21 * f;
    big.Fill(Circle(cx, cy, 21.0f * f), [&](float x, float y) {
        const float d = std::hypot(x - cx, y - cy) / (21.0f * f);
        return Hex(0xFFD070, 0.5f * (1 - d) * (1 - d));
    });
    big.Fill(Circle(cx, cy, 15.0f * f), GoldAround(cx, cy, 1.05f));
    big.Fill(Ring(Circle(cx, cy, 15.0f * f), Circle(cx, cy, 13.5f * f)), Hex(0x5A3A10, 0.8f));
    for (int k = 0; k < 8; ++k)
        big.Fill(Polygon(Turned({cx, cy - 11.0f * f, cx + 3.0f * f, cy - 3.0f * f, cx - 3.0f * f, cy - 3.0f * f}, cx,
                                cy, k * kPi / 4 + kPi / 8)),
                 Hex(0xFFF2C0, 0.9f));
    big.Fill(Circle(cx, cy, 3.0f * f), Hex(0xFFF8E0));
    for (int side : {-1, 1})
        for (int k = 0; k < 7; ++k) {
            // The angle is counted from the bottom of the disc, where a is pi, up along either
            // side. The leaves stand from 0.45 to 2.61 radians, about 26 to 150 degrees, which
            // leaves a gap below for the ribbon and an open one at the top.
            const float a = kPi - side * (0.45f + k * 0.36f);
            const float lx = cx + 18.5f * f * std::sin(a), ly = cy - 18.5f * f * std::cos(a);
            const std::vector<float> leaf = Turned({lx, ly - 4.5f * f, lx + 2.2f * f, ly, lx, ly + 4.5f * f,
                                                    lx - 2.2f * f, ly},
                                                   lx, ly, -a + side * 0.6f);
            big.Fill(Grown(Polygon(leaf), 0.8f * f), Hex(0x3A2408, 0.8f));
            big.Fill(Polygon(leaf), GoldAround(cx, cy, 1.0f));
        }
    // The ribbon that binds the wreath below.
    big.Fill(Polygon({cx - 7.0f * f, 40.0f * f, cx + 7.0f * f, 40.0f * f, cx + 11.0f * f, 50.0f * f, cx + 4.0f * f,
                      46.0f * f, cx, 42.0f * f, cx - 4.0f * f, 46.0f * f, cx - 11.0f * f, 50.0f * f}),
             Vertical(40.0f * f, 50.0f * f, Hex(0xC8302A), Hex(0x6A1010)));
    return Shrunk(big, f);
}

// A round's mark: a stone stud or its lit gem (small), a stone or jewelled lozenge (big).
Picture Mark(bool big, int country) {
    const int f = 4;
    const float w = big ? maplayout::kBigMarkW : maplayout::kSmallMark;
    const float h = big ? maplayout::kBigMarkH : maplayout::kSmallMark;
    Canvas c(int(w) * f, int(h) * f);
    const float cx = w / 2 * f, cy = h / 2 * f;
    // A negative country asks for the unlit stone mark. Other values index Countries() and must be
    // below its size.
    const bool lit = country >= 0;
    const Rgba gem = lit ? Hex(Countries()[size_t(country)].colour) : Hex(0x6A665C);
    auto outerShape = [&](float grow) {
        if (!big) return Circle(cx, cy, (6.6f + grow) * f);
        const float rx = (10.5f + grow) * f, ry = (12.5f + grow) * f;
        return Polygon({cx, cy - ry, cx + rx, cy, cx, cy + ry, cx - rx, cy});
    };
    // The dark rim reaches 6.6 + 1.2 = 7.8 of the small mark's half-width of 8, and 11.7 of the
    // big one's 12. There is hardly room for a larger stone unless the mark sizes in the layout
    // grow too.
    c.Fill(Grown(outerShape(0), 1.2f * f), Hex(0x000000, 0.45f), 1.5f * f);
    if (lit) {
        c.Fill(outerShape(0), GoldAround(cx, cy, 1.05f));
    } else {
        c.Fill(outerShape(0), [&](float x, float y) {
            return Mix(Hex(0xC0BAAA), Hex(0x5A5448), Clamp01(0.5f + ((x - cx) + (y - cy)) / (w * f)));
        });
    }
    c.Fill(Outline(outerShape(0), 0.35f * f), Hex(0x1E140A, 0.9f));
    // Shrinking the same outline by 2.2 pixels leaves a collar of gold or stone of even width
    // around the gem, for the disc as well as for the lozenge.
    const Shape inner = Grown(outerShape(0), -2.2f * f);
    c.Fill(inner, [&](float x, float y) {
        // The distance is measured from a point up and to the left of the centre, which puts the
        // bright spot there, and is divided by nearly half the width so that it suits both sizes.
        const float t = Clamp01(std::hypot(x - (cx - 1.5f * f), y - (cy - 2.0f * f)) / (cx * 0.9f));
        const Rgba bright = lit ? Scaled(gem, 2.2f) : Hex(0x8A8476);
        return Mix(bright, Scaled(gem, lit ? 0.55f : 0.8f), t);
    });
    if (big) {
        // Facets.
        c.Fill(Stroke({cx, cy - 9.0f * f, cx, cy + 9.0f * f}, 0.25f * f, 0.25f * f), Hex(0xFFFFFF, lit ? 0.25f : 0.1f));
        c.Fill(Stroke({cx - 7.5f * f, cy, cx + 7.5f * f, cy}, 0.25f * f, 0.25f * f), Hex(0xFFFFFF, lit ? 0.2f : 0.08f));
    }
    c.Fill(Ellipse(cx - 1.6f * f, cy - (big ? 4.0f : 1.8f) * f, 1.6f * f, 1.0f * f),
           Hex(0xFFFFFF, lit ? 0.85f : 0.3f), 0.8f * f);
    return Shrunk(c, f);
}

// A cover: mist over a country not yet reached, thick in the middle and thinning to nothing.
Picture Cover(int country) {
    // The picture's size comes from the layout, so a cover made larger there is painted larger
    // here without further change.
    const maplayout::Country& k = Countries()[size_t(country)];
    auto c = std::make_unique<Canvas>(k.coverW, k.coverH);
    const float w = float(k.coverW), h = float(k.coverH);
    c->Fill(Everywhere(), [=](float x, float y) {
        // Offsets are scaled by the half sizes, so r is 1 on the ellipse that touches the four
        // sides, whatever the picture's proportions, and about 1.41 in the corners.
        const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        const float r = std::sqrt(dx * dx + dy * dy);
        const float billow = Fractal(x / 26.0f, y / 22.0f, 891 + country * 7, 4);
        // The mist is full up to 0.45 and gone from 1, with the noise shifting that border in and
        // out. A billow of 0 turns r = 1 into 0.825, where about a quarter of the mist is left;
        // this is why the separate fade at the edge below is needed.
        const float body = SmoothStep(1.0f, 0.45f, r + 0.35f * (billow - 0.5f));
        const float shade = Fractal(x / 12.0f, y / 12.0f, 893 + country, 3);
        Rgba mist = Mix(Hex(0xEDE4CE), Hex(0x9A9282), Clamp01(0.25f + 0.8f * (shade - 0.5f) + 0.4f * (y / h - 0.4f)));
        // Thinning to nothing before the picture's edge, so that no rectangle shows on the chart.
        const float edge = std::min(std::min(x, w - x), std::min(y, h - y));
        // The fade is 0 within one pixel of a side and full from 14 pixels on. Even in the middle
        // the mist stops at 0.93, so the land stays faintly visible.
        mist.a = 0.93f * body * SmoothStep(1.0f, 14.0f, edge);
        return mist;
    });
    return c;
}

// ---- The flag ----

Picture FlagCloth() {
    const int f = 4;
    Canvas c(30 * f, 20 * f);
    c.Fill(Rectangle(0, 0, 30.0f * f, 20.0f * f), [&](float x, float y) {
        // The folds are a sine along the cloth with a period of about 10.5 finished pixels, so
        // nearly three of them fit the width of 30. They darken the red down to 0.7 at most.
        const float fold = 0.85f + 0.15f * std::sin(x / f * 0.6f);
        return Scaled(Mix(Hex(0xD8332A), Hex(0x8A1414), y / (20.0f * f)), fold);
    });
    // The gold bands are laid over the shaded cloth and take no folds themselves. The upright one
    // is at the free end: MapPreview sets the cloth's left side against the pole.
    c.Fill(Rectangle(0, 0, 30.0f * f, 2.0f * f), Hex(0xE8B440));
    c.Fill(Rectangle(0, 18.0f * f, 30.0f * f, 2.0f * f), Hex(0xE8B440));
    c.Fill(Rectangle(27.0f * f, 0, 3.0f * f, 20.0f * f), Hex(0xE8B440));
    const float cx = 15.0f * f, cy = 10.0f * f;
    for (int k = 0; k < 8; ++k)
        c.Fill(Polygon(Turned({cx, cy - 6.5f * f, cx + 1.4f * f, cy - 3.0f * f, cx - 1.4f * f, cy - 3.0f * f}, cx, cy,
                              k * kPi / 4)),
               Hex(0xF4C850));
    c.Fill(Circle(cx, cy, 3.0f * f), Hex(0xF4C850));
    return Shrunk(c, f);
}

// The shaft begins at row 3, behind the knob, which is painted after it and reaches down to row
// 4.9, so no square top shows. The shading runs across the shaft from light to dark to make it
// look round.
Picture FlagPole() {
    const int f = 4;
    Canvas c(5 * f, 44 * f);
    c.Fill(Rectangle(1.3f * f, 3.0f * f, 2.4f * f, 41.0f * f), [&](float x, float) {
        return Mix(Hex(0x9A6A3A), Hex(0x3A2410), Clamp01((x - 1.3f * f) / (2.4f * f)));
    });
    c.Fill(Circle(2.5f * f, 2.5f * f, 2.4f * f), GoldAround(2.5f * f, 2.5f * f, 1.1f));
    return Shrunk(c, f);
}

// The ellipse is kept 2 pixels from the sides and 1.5 from top and bottom, to give its soft rim
// space inside the picture. A 20 x 8 shadow has radii 8 and 2.5; a width of 4 or a height of 3
// would leave no ellipse at all.
Picture SoftShadow(int w, int h, float alpha) {
    auto c = std::make_unique<Canvas>(w, h);
    c->Fill(Ellipse(w / 2.0f, h / 2.0f, w / 2.0f - 2, h / 2.0f - 1.5f), Hex(0x000000, alpha), 3);
    return c;
}

// The flag is the start button: a faint glow about its foot marks it without hiding it.
Picture FlagButton() {
    // The glow's ellipse is centred at (13, 43) with radii 12 and 7, so it spans columns 1 to 25
    // and rows 36 to 50 and is not cut by an edge. The rest of the picture stays at alpha 0 and
    // only gives the button its area.
    auto c = std::make_unique<Canvas>(36, 52);
    c->Fill(Everywhere(), [](float x, float y) {
        const float d = std::hypot((x - 13) / 12.0f, (y - 43) / 7.0f);
        return Hex(0xFFE8A0, 0.22f * Clamp01(1 - d));
    });
    return c;
}

// ---- The sea's decoration ----

// A galley under a square sail, seen from the side, on a 48 x 36 picture; its hull's foot on the lowest rows.
Picture Boat(int kind) {
    const int f = 3;
    Canvas c(48 * f, 36 * f);
    // Points are given on the 48 x 36 grid and enlarged by f, so the hull, mast and sail can be
    // read in finished pixels.
    auto P = [&](std::vector<float> xy) { return Polygon(Placed(xy, float(f), 0, 0)); };
    // The kinds differ in colour alone: kind 2 has a lighter hull and kind 3 a blue stripe, here
    // and on the pennant. Any other number gives the plain boat.
    const Rgba hullLight = Hex(kind == 2 ? 0x8A5A30 : 0x7A4A26), hullDark = Hex(0x3A2210);
    c.Fill(P({3, 26, 45, 26, 41, 33, 10, 33}), Vertical(26.0f * f, 33.0f * f, hullLight, hullDark));
    c.Fill(P({41, 26, 46, 20, 47, 21, 44, 27}), hullLight);  // the raised stern
    c.Fill(P({3, 26, 0, 23, 1, 22, 5, 26}), hullLight);       // the prow
    c.Fill(Stroke(Placed({4, 27.5f, 43, 27.5f}, float(f), 0, 0), 0.5f * f, 0.5f * f), Hex(0xE8C070));
    for (int i = 0; i < 6; ++i) {  // oars
        const float x = 9 + i * 5.5f;
        c.Fill(Stroke(Placed({x, 29, x - 3, 35}, float(f), 0, 0), 0.45f * f, 0.35f * f), Hex(0x2A180A));
    }
    c.Fill(Rectangle(23.0f * f, 3.0f * f, 1.4f * f, 23.0f * f), Hex(0x4A2C14));
    const Rgba sail = Hex(0xF0E2C0), stripe = kind == 3 ? Hex(0x2F5E9A) : Hex(0xB8322A);
    c.Fill(P({13, 5, 35, 5, 34, 21, 14, 21}), [&](float x, float y) {
        // belly is 0 at the sail's sides and 0.15 in its middle. It brightens the cloth there and
        // also bends the stripe: its centre is at row 13 by the sides and at 13 - 0.15 * 8 = 11.8
        // in the middle.
        const float belly = std::sin((x / f - 13) / 22.0f * kPi) * 0.15f;
        const bool band = std::fabs(y / f - 13 + belly * 8) < 2.5f;
        return Scaled(band ? stripe : sail, 0.85f + belly + 0.15f * (1 - (y / f - 5) / 16.0f));
    });
    c.Fill(Stroke(Placed({12, 5, 36, 5}, float(f), 0, 0), 0.6f * f, 0.6f * f), Hex(0x4A2C14));
    c.Fill(Polygon(Placed({23.5f, 0.5f, 28, 2, 23.5f, 3.5f}, float(f), 0, 0)), stripe);
    return Shrunk(c, f);
}

// The three kinds share one reflection, so kind does not alter it. It fades downwards from alpha
// 0.42. MapPreview lays its 14 rows 9 below the boat's foot and before the boat, so the top 5 rows
// lie under the boat's picture and the hull meets its reflection without a gap.
Picture BoatMirror(int kind) {
    (void)kind;
    auto c = std::make_unique<Canvas>(48, 14);
    c->Fill(Polygon({6, 1, 42, 1, 44, 4, 36, 11, 12, 11, 4, 4}), [](float, float y) {
        return Hex(0x0E2A3A, 0.42f * (1 - y / 14.0f));
    }, 3);
    return c;
}

// Kind 1 is a crest that curls over at its right end, and any other kind a plain one. Both share
// the fainter second line below.
Picture Wave(int kind) {
    const int f = 3;
    Canvas c(40 * f, 12 * f);
    const std::vector<float> crest = kind == 1 ? std::vector<float>{2, 9, 10, 5, 18, 3.5f, 26, 4.5f, 31, 7, 30, 9, 27, 8}
                                               : std::vector<float>{3, 8, 12, 4, 22, 3, 30, 5, 37, 9};
    c.Fill(Stroke(Placed(crest, float(f), 0, 0), 0.4f * f, 1.3f * f), Hex(0xF4FAF6, 0.95f));
    c.Fill(Stroke(Placed({8, 10.5f, 16, 8.5f, 24, 8.5f, 30, 10.5f}, float(f), 0, 0), 0.3f * f, 0.6f * f),
           Hex(0xE4F2F0, 0.6f));
    return Shrunk(c, f);
}

// ---- The scroll's ornaments ----

// An inked flourish across the paper; the lower one is the upper turned over.
Picture Divider(bool top) {
    const int f = 3;
    Canvas c(160 * f, 14 * f);
    const Rgba ink = Hex(0x5A3418, 0.85f);
    const float cy = 7.0f * f, cx = 80.0f * f;
    for (int side : {-1, 1}) {
        // The rule starts 9 pixels from the middle, outside the lozenge, whose points reach 6 to
        // each side, and stops at 70 of the 80 available.
        c.Fill(Stroke({cx + side * 9.0f * f, cy, cx + side * 70.0f * f, cy}, 1.0f * f, 0.2f * f), ink);
        const float sx = cx + side * 16.0f * f;
        std::vector<float> curl;
        for (int k = 0; k <= 16; ++k) {
            // The curl makes 0.8 of a turn while its radius shrinks from 4.5 to 1.3. At k = 0 both
            // offsets are 0, so it grows out of the rule itself, at sx. The upper flourish curls
            // upwards and the lower one downwards; side mirrors the right half to the left.
            const float a = k / 16.0f * 1.6f * kPi;
            const float r = (4.5f - k * 0.2f) * f;
            curl.push_back(sx + side * (r * std::sin(a)));
            curl.push_back(cy + (top ? -1 : 1) * (r - r * std::cos(a)) * 0.7f);
        }
        c.Fill(Stroke(curl, 0.7f * f, 0.35f * f), ink);
    }
    c.Fill(Polygon({cx, cy - 5.0f * f, cx + 6.0f * f, cy, cx, cy + 5.0f * f, cx - 6.0f * f, cy}), ink);
    c.Fill(Polygon({cx, cy - 2.5f * f, cx + 3.0f * f, cy, cx, cy + 2.5f * f, cx - 3.0f * f, cy}), Hex(0xC8402A, 0.9f));
    return Shrunk(c, f);
}

// ---- Buttons ----

enum class Press { Normal, Active, Pressed };

// A factor on the brightness of the metal, wood and enamel of a button, so that its three pictures
// differ in light while their shapes stay alike.
float Glow(Press p) { return p == Press::Active ? 1.25f : (p == Press::Pressed ? 0.8f : 1.0f); }

// A bronze plate beside the scroll with an arrow up or down.
Picture ScrollButton(bool up, Press p) {
    const int f = 3;
    Canvas c(22 * f, 30 * f);
    // A pressed plate sinks by 0.8 pixels together with its field and arrow. Its shadow does not
    // move, so less of it shows and the button seems to go in.
    const float dy = p == Press::Pressed ? 0.8f * f : 0;
    c.Fill(RoundRect(1.0f * f, 1.0f * f, 20.0f * f, 28.0f * f, 6.0f * f), Hex(0x000000, 0.5f), 2.0f * f);
    c.Fill(RoundRect(1.0f * f, 0.5f * f + dy, 20.0f * f, 27.5f * f, 6.0f * f), Gold(0, 30.0f * f, 0.72f * Glow(p)));
    c.Fill(RoundRect(3.5f * f, 3.0f * f + dy, 15.0f * f, 22.5f * f, 4.5f * f), Wood(901, false, 0.8f * Glow(p)));
    // s is the direction in which the arrow points, along the rows: -1 puts the tip above the
    // centre and mirrors the shaft, so one list of corners serves both buttons.
    const float cx = 11.0f * f, cy = 14.25f * f + dy, s = up ? -1.0f : 1.0f;
    const std::vector<float> arrow = {cx, cy + s * 7.5f * f, cx + 5.5f * f, cy - s * 1.0f * f, cx + 2.0f * f,
                                      cy - s * 1.0f * f, cx + 2.0f * f, cy - s * 7.0f * f, cx - 2.0f * f,
                                      cy - s * 7.0f * f, cx - 2.0f * f, cy - s * 1.0f * f, cx - 5.5f * f,
                                      cy - s * 1.0f * f};
    c.Fill(Grown(Polygon(arrow), 0.8f * f), Hex(0x1A0F08, 0.9f));
    c.Fill(Polygon(arrow), GoldAround(cx, cy, 1.1f * Glow(p)));
    return Shrunk(c, f);
}

// A round bronze button of the bottom bar with its sign: the temple (the main menu) or the altar's flame.
// The round buttons of the bottom bar: the main menu (a temple), the altar (a flaming altar) and the history of the
// stories seen (a scroll).
enum class RoundSign { Menu, Altar, History };

// The face and its sign are placed from cy, which shifts when pressed, so anything added to the
// sign has to use cy as well. The altar's button is 56 pixels wide and the other two are 52, which
// is why their places in MapPreview differ in height by 2 to keep the centres in line.
Picture RoundButton(RoundSign kind, Press p) {
    const bool altar = kind == RoundSign::Altar;
    const int f = 3, size = altar ? 56 : 52;
    Canvas c(size * f, size * f);
    const float cx = size / 2.0f * f, cy = cx + (p == Press::Pressed ? 0.8f * f : 0);
    const float R = (size / 2.0f - 1.5f) * f;
    // cx stands in for the row too, as the picture is square: the shadow keeps its place when a
    // press moves the face.
    c.Fill(Circle(cx, cx + 1.0f * f, R), Hex(0x000000, 0.5f), 2.0f * f);
    c.Fill(Circle(cx, cy, R), GoldAround(cx, cy, 0.8f * Glow(p)));
    c.Fill(Circle(cx, cy, R - 4.0f * f), [&](float x, float y) {
        const Rgba field = altar ? Hex(0x6A1E14) : kind == RoundSign::History ? Hex(0x245A30) : Hex(0x1F3E6A);
        return Mix(Scaled(field, 1.5f * Glow(p)), Scaled(field, 0.5f * Glow(p)),
                   Clamp01(std::hypot(x - cx + 6.0f * f, y - cy + 8.0f * f) / (R * 1.4f)));
    });
    c.Fill(Ring(Circle(cx, cy, R - 4.0f * f), Circle(cx, cy, R - 5.0f * f)), Hex(0x1A0F08, 0.8f));
    std::vector<Shape> sign;
    const float u = f;
    if (kind == RoundSign::History) {
        // An open scroll: the sheet between its two rolled ends, three lines of writing on it.
        sign.push_back(Rectangle(cx - 10 * u, cy - 9 * u, 20 * u, 18 * u));
        sign.push_back(RoundRect(cx - 15 * u, cy - 12 * u, 6 * u, 24 * u, 3 * u));
        sign.push_back(RoundRect(cx + 9 * u, cy - 12 * u, 6 * u, 24 * u, 3 * u));
    } else if (altar) {
        sign.push_back(Rectangle(cx - 9 * u, cy + 2 * u, 18 * u, 9 * u));
        sign.push_back(Rectangle(cx - 12 * u, cy - 1 * u, 24 * u, 3.5f * u));
        sign.push_back(Rectangle(cx - 12 * u, cy + 10.5f * u, 24 * u, 3.5f * u));
    } else {
        sign.push_back(Polygon({cx - 14 * u, cy - 5 * u, cx, cy - 13 * u, cx + 14 * u, cy - 5 * u}));
        sign.push_back(Rectangle(cx - 13 * u, cy - 4 * u, 26 * u, 2.5f * u));
        for (int i = 0; i < 4; ++i) sign.push_back(Rectangle(cx - 11 * u + i * 6.6f * u, cy - 0.5f * u, 2.6f * u, 10 * u));
        sign.push_back(Rectangle(cx - 14 * u, cy + 10 * u, 28 * u, 3 * u));
    }
    // The dark outlines of the whole sign go down before any gold. Painting part after part would
    // let the outline of one cut into the gold of its neighbour where they touch.
    for (const Shape& s : sign) c.Fill(Grown(s, 1.0f * u), Hex(0x1A0F08, 0.85f));
    for (const Shape& s : sign) c.Fill(s, GoldAround(cx, cy, 1.1f * Glow(p)));
    // The writing comes after the gold, which would otherwise cover it. The third line is shorter,
    // 9 against 14, like the end of a paragraph.
    if (kind == RoundSign::History)
        for (int i = 0; i < 3; ++i)
            c.Fill(Rectangle(cx - 7 * u, cy - 5 * u + i * 5 * u, (i == 2 ? 9 : 14) * u, 1.6f * u), Hex(0x1A0F08, 0.7f));
    // The flame's foot is at 2 units above the centre, one unit over the altar's slab, and its tip
    // at 17, within the enamel's radius of 22.5. It has its own colours, so it is kept out of the
    // gold sign list.
    if (altar) {
        const std::vector<float> flame = {cx, cy - 17 * u, cx + 6 * u, cy - 8 * u, cx + 5 * u, cy - 2 * u,
                                          cx - 5 * u, cy - 2 * u, cx - 6 * u, cy - 8 * u};
        c.Fill(Polygon(flame), Vertical(cy - 17 * u, cy - 2 * u, Hex(0xFFF2A0), Hex(0xE0601A)));
        c.Fill(Polygon({cx, cy - 11 * u, cx + 2.5f * u, cy - 5 * u, cx - 2.5f * u, cy - 5 * u}), Hex(0xFFFFE8, 0.9f));
    }
    return Shrunk(c, f);
}

// ---- The crystals of the cut-scene ----

Picture Crystal(int country) {
    const int f = 3;
    Canvas c(32 * f, 40 * f);
    // The same colour as the country's lit marks, so changing it in the layout changes both.
    const Rgba gem = Hex(Countries()[size_t(country)].colour);
    const float cx = 16.0f * f;
    auto P = [&](std::vector<float> xy) { return Polygon(Placed(xy, float(f), 0, 0)); };
    // The halo lies behind the stone and fades with the square of the distance, reaching 0 inside
    // the picture's edge, so no outline of the picture shows.
    c.Fill(Ellipse(cx, 20.0f * f, 15.0f * f, 19.0f * f), [&](float x, float y) {
        const float d = std::hypot((x - cx) / (15.0f * f), (y - 20.0f * f) / (19.0f * f));
        return WithAlpha(Scaled(gem, 2.4f), 0.45f * (1 - d) * (1 - d));
    });
    // Facets: lit on the left, deep on the right.
    c.Fill(P({16, 2, 24, 12, 16, 14}), Scaled(gem, 2.6f));
    // On each level the left facet is scaled brighter than the right one: 3.2 against 2.6, 2.0
    // against 1.2 and 1.4 against 0.8.
    c.Fill(P({16, 2, 8, 12, 16, 14}), Scaled(gem, 3.2f));
    c.Fill(P({8, 12, 16, 14, 16, 30, 9, 26}), Scaled(gem, 2.0f));
    c.Fill(P({24, 12, 16, 14, 16, 30, 23, 26}), Scaled(gem, 1.2f));
    c.Fill(P({9, 26, 16, 30, 16, 38}), Scaled(gem, 1.4f));
    c.Fill(P({23, 26, 16, 30, 16, 38}), Scaled(gem, 0.8f));
    // The outline repeats the outer corners of the facets, and the facets share the inner corners
    // (16, 14) and (16, 30). A corner that is moved has to be moved in each list that names it, or
    // a gap opens.
    c.Fill(Outline(P({16, 2, 24, 12, 23, 26, 16, 38, 9, 26, 8, 12}), 0.4f * f), Hex(0xFFFFFF, 0.5f));
    c.Fill(P({11, 12, 14, 8, 14, 20, 11, 22}), Hex(0xFFFFFF, 0.45f));
    return Shrunk(c, f);
}

// The table is built once and holds functions, so looking up a name costs no painting. A picture
// is added by adding its entry here.
const std::map<std::string, std::function<Picture()>>& Painters() {
    static const std::map<std::string, std::function<Picture()>> painters = [] {
        std::map<std::string, std::function<Picture()>> p = {
            {"Map/sea.jpg", Sea},
            {"Map/lands.png", Lands},
            {"Map/border.png", Border},
            {"Map/border8.png", Border8},
            {"Map/country_off.png", MedallionOff},
            {"Map/face_flame.png", FaceFlame},
            {"Map/mark_off.png", [] { return Mark(false, -1); }},
            {"Map/mark_big_off.png", [] { return Mark(true, -1); }},
            {"Map/flag_cloth.png", FlagCloth},
            {"Map/flag_pole.png", FlagPole},
            {"Map/flag_shadow.png", [] { return SoftShadow(20, 8, 0.7f); }},
            {"Map/flag_shadow2.png", [] { return SoftShadow(28, 10, 0.5f); }},
            {"Map/flag_button.png", FlagButton},
            {"Map/between_top.png", [] { return Divider(true); }},
            {"Map/between_bottom.png", [] { return Divider(false); }},
        };
        // Countries count from 0 in the code and from 1 in the picture names: i = 0 paints
        // "Map/country_1.png". The functions run long after this loop, so they take i by value.
        for (int i = 0; i < maplayout::kCountries; ++i) {
            const std::string n = std::to_string(i + 1);
            p["Map/country_" + n + ".png"] = [i] { return CountryFace(i); };
            p["Map/mark_" + n + ".png"] = [i] { return Mark(false, i); };
            p["Map/mark_big_" + n + ".png"] = [i] { return Mark(true, i); };
            p["Map/cover_" + n + ".png"] = [i] { return Cover(i); };
            p["Map/crystal_" + n + ".png"] = [i] { return Crystal(i); };
        }
        for (int k = 1; k <= 3; ++k) {
            p["Map/boat_" + std::to_string(k) + ".png"] = [k] { return Boat(k); };
            p["Map/boat_mirror_" + std::to_string(k) + ".png"] = [k] { return BoatMirror(k); };
        }
        for (int k = 1; k <= 2; ++k) p["Map/wave_" + std::to_string(k) + ".png"] = [k] { return Wave(k); };
        const std::pair<const char*, Press> states[] = {
            {"", Press::Normal}, {"_active", Press::Active}, {"_pressed", Press::Pressed}};
        for (const auto& [suffix, press] : states) {
            // A plain copy, because a name from a structured binding cannot be captured by a
            // lambda before C++20.
            const Press s = press;
            p[std::string("Map/scroll_up") + suffix + ".png"] = [s] { return ScrollButton(true, s); };
            p[std::string("Map/scroll_down") + suffix + ".png"] = [s] { return ScrollButton(false, s); };
            p[std::string("Map/menu_button") + suffix + ".png"] = [s] { return RoundButton(RoundSign::Menu, s); };
            p[std::string("Map/altar_button") + suffix + ".png"] = [s] { return RoundButton(RoundSign::Altar, s); };
            p[std::string("Map/history_button") + suffix + ".png"] = [s] { return RoundButton(RoundSign::History, s); };
        }
        return p;
    }();
    return painters;
}

}  // namespace

// Taken from the table that PaintMapPicture searches, so both work from the same set of names.
std::vector<std::string> MapPictureNames() { return NamesOf(Painters()); }

namespace {

// Lays a picture over the preview with its bottom-left corner at game (x, y), as the map draws it.
void Lay(Canvas& screen, const Canvas& picture, float x, float y, float alpha = 1.0f) {
    // Game y is the height of the picture's foot, while its rows are counted from the top, so its
    // own height is taken off as well: a picture 52 high at y 100 starts at row 600 - 100 - 52 =
    // 448. Row assumes a screen 600 high. Places are rounded to whole pixels, so the picture is
    // copied without blurring.
    const int left = int(std::lround(x)), top = int(std::lround(Row(y))) - picture.Height();
    for (int j = 0; j < picture.Height(); ++j)
        for (int i = 0; i < picture.Width(); ++i) {
            const int sx = left + i, sy = top + j;
            // Parts that hang over the screen's edge are left out, so a picture may be placed
            // partly outside.
            if (sx < 0 || sy < 0 || sx >= screen.Width() || sy >= screen.Height()) continue;
            Rgba p = picture.At(i, j);
            p.a *= alpha;
            if (p.a > 0) screen.Fill(Rectangle(float(sx), float(sy), 1, 1), p, 0.001f);
        }
}

}  // namespace

// Shows the map with the player in the given country, counted from 0, with the rounds up to mark
// reached. A negative mark means no round yet. The country must be below kCountries and mark below
// that country's round count, as both are used as indices.
std::unique_ptr<Canvas> MapPreview(int country, int mark) {
    auto screen = std::make_unique<Canvas>(kW, kH);
    // The results are dereferenced at once, and an unknown name gives null, so the names used here
    // must stand in the table.
    auto paint = [](const std::string& name) { return PaintMapPicture("Map/" + name); };
    Lay(*screen, *paint("sea.jpg"), 0, 0);
    Lay(*screen, *paint("lands.png"), 0, 64);
    // Mist lies on the countries after the current one. It goes down before the medallions and
    // marks, so these stay clear above it.
    for (int i = country + 1; i < maplayout::kCountries; ++i) {
        const maplayout::Country& k = Countries()[size_t(i)];
        Lay(*screen, *paint("cover_" + std::to_string(i + 1) + ".png"), k.coverAt.x, k.coverAt.y);
    }
    for (const maplayout::Wave& w : maplayout::Waves())
        Lay(*screen, *paint("wave_" + std::to_string(w.picture) + ".png"), w.at.x, w.at.y, w.alpha / 255.0f + 0.2f);
    for (const maplayout::Boat& b : maplayout::Boats()) {
        Lay(*screen, *paint("boat_mirror_" + std::to_string(b.picture) + ".png"), b.at.x, b.at.y - 9);
        Lay(*screen, *paint("boat_" + std::to_string(b.picture) + ".png"), b.at.x, b.at.y);
    }
    // Asking for a picture paints it anew each time, so those used for several countries are
    // painted once, ahead of the loop.
    const Picture off = paint("country_off.png"), flame = paint("face_flame.png");
    const Picture u = paint("mark_off.png"), bigU = paint("mark_big_off.png");
    for (int i = 0; i < maplayout::kCountries; ++i) {
        const maplayout::Country& k = Countries()[size_t(i)];
        Lay(*screen, *off, k.medallion.x, k.medallion.y);
        // The stone medallion is laid for every country. A passed one gets the laurelled disc on
        // top, the current one its own picture, and a later one stays stone.
        if (i < country) Lay(*screen, *flame, k.medallion.x + 1, k.medallion.y);
        if (i == country) Lay(*screen, *paint("country_" + std::to_string(i + 1) + ".png"), k.medallion.x + 4, k.medallion.y + 13);
        const std::vector<maplayout::Point> marks = maplayout::MarkCentres(i);
        const int n = maplayout::RoundCount(i);
        const Picture lit = paint("mark_" + std::to_string(i + 1) + ".png");
        const Picture bigLit = paint("mark_big_" + std::to_string(i + 1) + ".png");
        for (int m = 0; m < n; ++m) {
            const bool big = maplayout::IsBigRound(m, n);
            // With country 2 and mark 3, the marks of countries 0 and 1 are lit, and in country 2
            // the first four; the rest stay stone. With mark -1 the current country has none lit.
            const bool on = i < country || (i == country && m <= mark);
            const maplayout::Point at = maplayout::MarkCorner(marks[size_t(m)], big);
            Lay(*screen, big ? (on ? *bigLit : *bigU) : (on ? *lit : *u), at.x, at.y);
        }
    }
    // The flag on the current place.
    maplayout::Point at = maplayout::FlagKey(country);
    // Before the first round the flag keeps the place the layout gives it; afterwards it moves to
    // the last mark reached.
    if (mark >= 0) {
        const int n = maplayout::RoundCount(country);
        const bool big = maplayout::IsBigRound(mark, n);
        at = maplayout::MarkCorner(maplayout::MarkCentres(country)[size_t(mark)], big);
        // The corner is the mark's bottom left, so the flag's foot is moved in towards the middle.
        // The big mark needs a larger step, as it is 24 x 28 against 16 x 16.
        at.x += big ? 6 : 2;
        at.y += big ? 10 : 6;
    }
    // The shadow's own alpha of 0.7 is halved here, which leaves at most 0.35. The pole follows,
    // and then the cloth, whose top comes to 23 + 20 = 43 of the pole's 44.
    Lay(*screen, *paint("flag_shadow.png"), at.x, at.y - 3, 0.5f);
    Lay(*screen, *paint("flag_pole.png"), at.x, at.y);
    Lay(*screen, *paint("flag_cloth.png"), at.x + 3, at.y + 23);
    // The frame comes after the chart's contents, so it covers whatever reaches under the edge,
    // the bar or the side panel. The buttons have to follow it, since they sit on its wood.
    Lay(*screen, *paint("border.png"), 0, 0);
    if (country == 0) Lay(*screen, *paint("border8.png"), 558, 0);
    // The button is 30 high, so taking off 15 centres it at game y 432; the lower one is centred
    // at 300 in the same way.
    Lay(*screen, *paint("scroll_up.png"), 777, 432 - 15);
    Lay(*screen, *paint("scroll_down.png"), 777, 300 - 15);
    Lay(*screen, *paint("menu_button.png"), 10, 5);
    Lay(*screen, *paint("altar_button.png"), 404, 3);
    Lay(*screen, *paint("history_button.png"), 482, 5);
    return screen;
}

// Paints the picture afresh at each call and hands it over to the caller; nothing is kept but the
// shared land field. An unknown name gives null. The name includes the folder and the ending, as
// in "Map/sea.jpg".
std::unique_ptr<Canvas> PaintMapPicture(const std::string& name) {
    auto it = Painters().find(name);
    return it == Painters().end() ? nullptr : it->second();
}
