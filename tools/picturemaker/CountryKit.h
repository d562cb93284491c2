#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Materials.h"
#include "Shapes.h"

// What the country scenes share: repeatable dice and noise, the day and night light that one drawing paints both
// pictures of a pair with, and the trees, clouds and lights that stand in more than one country.
namespace countrykit {

using Picture = std::unique_ptr<Canvas>;
using Painter = std::function<Picture()>;
using Painters = std::map<std::string, Painter>;

constexpr float kW = 800, kH = 600;
constexpr float kPi = 3.14159265f;

inline Picture Blank() { return std::make_unique<Canvas>(int(kW), int(kH)); }
// A picture of the given size, empty.
inline Picture Sized(int width, int height) { return std::make_unique<Canvas>(width, height); }

// "<prefix>day_<name>" and "<prefix>night_<name>", painted by one drawing.
void Pair(Painters& table, const std::string& prefix, const std::string& name, std::function<Picture(bool)> paint);
// Each (name, painter) of a list the same way.
using PairList = std::vector<std::pair<std::string, std::function<Picture(bool)>>>;
void Pairs(Painters& table, const std::string& prefix, const PairList& pairs);

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float SmoothStep(float from, float to, float v) {
    const float t = Clamp01((v - from) / (to - from));
    return t * t * (3 - 2 * t);
}

// A repeatable pseudo-random sequence, so every build paints the same scene.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    float Next() {  // 0..1
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return (_state & 0xFFFFFF) / float(0xFFFFFF);
    }
    float In(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t _state;
};

// Value noise that repeats every `period` units across x: cloud bands and water are laid side by side.
float LatticeHash(int x, int y, int seed);
float TileNoise(float x, float y, int period, int seed);
// Several octaves of it over a picture `width` wide, the coarsest `cells` across.
float TileFractal(float x, float y, float width, int cells, int seed, int octaves);

// The same colour under the moon: dark, cool and greyer, bright colours keeping a little of their own.
Rgba Moonlit(const Rgba& c);

// A scene's colours by day, or the same colours by night: one drawing makes both pictures of a pair,
// so their shapes match to the pixel.
struct Light {
    bool night;
    Rgba operator()(std::uint32_t hex, float alpha = 1.0f) const { return (*this)(Hex(hex, alpha)); }
    Rgba operator()(const Rgba& c) const { return night ? Moonlit(c) : c; }
    // A surface between two colours, mottled by noise of the given grain.
    Canvas::Paint Mottled(std::uint32_t a, std::uint32_t b, float grain, int seed, float alpha = 1.0f) const {
        const Rgba ca = (*this)(a, alpha), cb = (*this)(b, alpha);
        return [=](float x, float y) { return Mix(ca, cb, Fractal(x / grain, y / grain, seed, 4)); };
    }
    // Lit from above: `top` colour at row top, `bottom` at row bottom, mottled a little.
    Canvas::Paint Shaded(float top, float bottom, std::uint32_t a, std::uint32_t b, int seed) const {
        const Rgba ca = (*this)(a), cb = (*this)(b);
        return [=](float x, float y) {
            const float t = Clamp01((y - top) / (bottom - top)) + 0.25f * (Fractal(x / 9, y / 9, seed, 3) - 0.5f);
            return Mix(ca, cb, Clamp01(t));
        };
    }
};

// Warm lamplight in a window or a doorway: the same by day and by night, only lit by night.
constexpr std::uint32_t kLamp = 0xFFC868;

// An organic blob: the ellipse's edge pushed in and out by noise, for foliage, bushes and clouds.
Shape Blob(float cx, float cy, float rx, float ry, float rough, int seed);

// A leafy crown: many small blobs, darker inside and below, lit on the upper left.
void Foliage(Canvas& c, const Light& L, float cx, float cy, float rx, float ry, std::uint32_t dark,
             std::uint32_t light, int seed, int clumps = 26);

// A cypress: a tall dark flame of leaves, its foot at (x, foot).
void Cypress(Canvas& c, const Light& L, float x, float foot, float height, float width, int seed);

// A cypress standing alone in a width x height picture, its foot the bottom middle.
Picture LoneCypress(bool night, int width, int height, float crown, int seed);

// A date palm standing alone in a width x height picture, its foot at (footX, height).
Picture LonePalm(bool night, int width, int height, float footX, float tall, float lean, int seed);

// An olive tree: a short twisted trunk and a silvery grey-green crown.
void Olive(Canvas& c, const Light& L, float x, float foot, float size, int seed);

// Soft round lights, added to the scene: a lamp in a window, a torch, the fire.
Picture Glow(int size, std::uint32_t colour, float core);

// A band of clouds that repeats across its width; the band fades out above and below.
Picture CloudBand(int width, int height, bool night, int seed, float cover, float puff);

// Sun-dried brick: courses of blocks, mottled.
Canvas::Paint Brick(const Light& L, std::uint32_t colour, float course, int seed);

// A date palm: a slender ringed trunk leaning as given, its crown of arching fronds and hanging dates.
void Palm(Canvas& c, const Light& L, float x, float foot, float height, float lean, int seed);

// A sky colour made to look the same over the black behind the scene while letting the rain's lightning, drawn
// before it, glow through: dark skies are mostly see-through, bright ones nearly opaque.
Rgba OverBlack(const Rgba& colour);

// The night sky with stars sprinkled over it: about `share` of its pixels (0.003 is a clear night), each of its
// own brightness, the same in every build.
Rgba Starry(const Rgba& sky, float x, float y, int seed, float share = 0.003f);

// A row of the picture for each column: a ridge line made of noise, between top and bottom.
float Ridge(float x, float top, float bottom, float scale, int seed);

// Lays one picture over another with its top-left corner at (left, top) of the canvas.
void Lay(Canvas& onto, const Canvas& picture, float left, float top);

// The picture at half its size, each pixel the mean of four (weighted by their alpha).
Picture Half(const Canvas& picture);

// A layer of a country's scene as its screen lays it: the picture pair's file (prefix and name, without "day_" or
// "night_") and its lower-left corner in game space; the preview stacks them in the screen's drawing order.
struct Layer {
    std::string prefix, name;
    float x = 0, y = 0;
};

// A country of its own file: its pictures and its layers for the preview.
struct CountryScenes {
    const char* country;
    void (*add)(Painters&);
    std::vector<Layer> (*layers)();
};

void AddPhoenicia(Painters& table);
std::vector<Layer> PhoeniciaLayers();
void AddRome(Painters& table);
std::vector<Layer> RomeLayers();
void AddGreece(Painters& table);
std::vector<Layer> GreeceLayers();
void AddCarthage(Painters& table);
std::vector<Layer> CarthageLayers();
void AddEgypt(Painters& table);
std::vector<Layer> EgyptLayers();

}  // namespace countrykit
