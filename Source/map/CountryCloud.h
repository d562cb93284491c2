#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Xml.h"

class RectangleTexture;

// One horizontal band of cloud that scrolls sideways and repeats: a night picture and a day picture,
// shown by the day colour or by their own colour keys over the 24 hours.
struct CountryCloud {
    float x = 0.0f;
    int y = 0;
    float speed = 0.0f;
    RectangleTexture* nightTexture = nullptr;
    RectangleTexture* dayTexture = nullptr;
    std::vector<Color> keys;
    std::vector<int> keyList;
    std::vector<Color> lightKeys;
    Color normalColor{255, 255, 255, 255};
    Color lightColor{255, 255, 255, 255};

    static CountryCloud Read(const Xml::TiXmlElement* elem);
    // The bands of a section's "Clouds" group; none without one.
    static std::vector<CountryCloud> ReadSection(const Xml::TiXmlElement* section);

    void Drift(float dt, float driftFactor) { x += speed * dt * driftFactor; }
    void UpdateKeys(float h);
    void Draw(const Color& dayColor) const;
    // 300 means no override of the keys' alpha.
    void DrawKeyed(float alphaOverride = 300.0f) const;

private:
    void DrawBand(const RectangleTexture* texture) const;
};

// A band as wide as its texture with its left edge at pixel 0, scrolled so that its first column is the texture's
// column shift (0..width - 1): two quads cut where the picture wraps, each pixel column one texel column whole,
// height pixels tall showing the texture from v 0 to vTop.
void DrawWrappedBand(const RectangleTexture& texture, float bottom, int shift, float height, float vTop);

// A key index outside the colours counts as opaque white.
Color KeyColor(const std::vector<Color>& keys, int index);
