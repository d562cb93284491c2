#pragma once

#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Xml.h"

class RectangleTexture;

// A wave on the water: it rests at its low point, then runs one cycle, swinging up and back (or, on the open
// sea, drifting on and jumping back), and grows more opaque toward the top of its swing.
struct CountryWave {
    static constexpr float kStartPhase = -1.5707963f;

    RectangleTexture* nightTexture = nullptr;
    RectangleTexture* dayTexture = nullptr;
    float alpha = 0.0f;
    Point position;
    float phase = kStartPhase;
    float timeScale = 0.0f;
    float h = 0.0f;
    float w = 0.0f;
    float pause = 0.0f;
    float rest = 0.0f;
    bool sea = false;

    static CountryWave Read(const Xml::TiXmlElement* elem);
    // The first element and every following sibling named "Volna", appended; the list stops at another name.
    static void ReadAll(const Xml::TiXmlElement* first, std::vector<CountryWave>& list);

    void Update(float dt);
    // The opacity now: from alpha at the low point up over 255 at the top, capped at 255 (not floored).
    float Opacity() const;
    // Where the pictures' lower-left corner stands now.
    FPoint Place() const;
    // source: the screen whose data gave the wave, for the report of a bad opacity.
    void Draw(const Color& dayColor, const std::string& source) const;
};
