#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "levels/MenuEffectFile.h"

class EffectsContainer;
class RectangleTexture;

namespace Map {

constexpr int kCountries = 7;
// Rounds of a country: the first country has 6, every later one 10.
int RoundsOfCountry(int countryIndex);
// Of n marks, the middle and the last are the big rounds (the hidden-object level and the closing bonus).
bool IsBigMark(int markIndex, int markCount);

// The waving flag: its pictures, the cloth's wave and where it stands at each country's first round.
struct MapFlag {
    RectangleTexture* cloth = nullptr;
    RectangleTexture* pole = nullptr;
    RectangleTexture* shadow = nullptr;       // "#MapFlagShadow", under the pole
    RectangleTexture* clothShadow = nullptr;  // "#MapFlagShadow2"
    float amp1 = 0.0f;
    float amp2 = 0.0f;
    float shade = 0.0f;
    float time = 0.0f;
    float timeScale = 0.0f;
    std::vector<Point> keys;  // one per country
    Point clothOffset;
};

// A country's name on the map; state 0 shown, 1 hidden, 2 fading in, 3 fading out.
struct MapCountryText {
    std::string name;
    Point position;
    float maxMove = 0.0f;
    float alpha = 0.0f;
    int state = 0;
};

// A country's lit picture, its mark and its row of round marks with the journey texts of the rounds.
struct MapCountryMarks {
    RectangleTexture* picture = nullptr;
    RectangleTexture* smallMark = nullptr;
    RectangleTexture* bigMark = nullptr;
    Point position;
    std::vector<Point> rounds;
    std::vector<std::string> textIds;
    bool blink = false;
    float blinkTime = -1.0f;
    std::shared_ptr<EffectsContainer> effects;
    bool effectStarted = false;
    std::string effectName;
};

// Laid over a country not yet reached; state 0 shown, 1 hidden, 2 fading in, 3 fading out.
struct MapCountryCover {
    RectangleTexture* texture = nullptr;
    Point position;
    Point effectPosition;
    float alpha = 0.0f;
    int state = 1;
};

struct MapBoat {
    RectangleTexture* texture = nullptr;
    RectangleTexture* mirror = nullptr;
    float amp = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float speed = 0.0f;
    Point position;
    Point mirrorPosition;
};

struct MapWave {
    RectangleTexture* texture = nullptr;
    float alpha = 0.0f;
    Point position;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float h = 0.0f;
    float w = 0.0f;
};

// A crystal of the cut-scene mode: it flies from its start over the middle of the map to a country's flag place
// (crystal i to country i), growing and shrinking on the way. Its picture is an image file of its own.
struct MapCrystal {
    std::string picturePath;
    std::shared_ptr<RectangleTexture> picture;
    SplinePath<float> scale;
    SplinePath<float> x;
    SplinePath<float> y;
    std::shared_ptr<EffectsContainer> trail;
    float progress = 0.0f;
    float speed = 0.4f;
    float delay = 0.0f;
    bool started = false;
    bool passedSplash = false;  // past 80 % of the way, reported once
    bool arrived = false;       // reported once

    // Paths from start S over centre C to target T, as the keys of the three curves.
    static MapCrystal Make(const std::string& picturePath, const Point& start, const Point& centre, const Point& target,
                           float delay);
};

// The crystals of "Mult": one per "Crystal" of its "Crystals" list, at most one per flag key (the key is its
// target); crystal i starts i x "mapCrystalPause" seconds after the first. More crystals than keys are reported
// once and left out. The pictures are not loaded here.
std::vector<MapCrystal> ReadMapCrystals(const Levels::MenuEffectFile& file, const std::vector<Point>& keys,
                                        const std::string& fileName = Levels::MenuEffectFile::kFileName);

// The map's section of "MenuEffect.xml" (the root child named like the map widget). The country lists keep at
// most seven entries and each country at most its rounds; a list, flag key row, round row or text row shorter
// than the map needs is reported once per file and section, and the missing entries are simply not there: the
// map checks every index against these lists. Pictures are taken from the resource manager (linear, clamped);
// one it lacks is reported by it and stays null.
struct MapLayout {
    std::vector<Levels::MenuButtonLayout> buttons;
    MapFlag flag;
    std::vector<MapCountryText> texts;
    std::vector<MapCountryMarks> marks;
    std::vector<MapCountryCover> covers;
    std::vector<MapBoat> boats;
    std::vector<MapWave> waves;

    static MapLayout Read(const Levels::MenuEffectFile& file, const std::string& section,
                          const std::string& fileName = Levels::MenuEffectFile::kFileName);
};

}  // namespace Map
