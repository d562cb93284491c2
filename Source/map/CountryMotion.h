#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Xml.h"

class RectangleTexture;

// A turn of degrees as drawn by a picture whose farthest corner lies reach pixels from its pivot: in steps that move
// that corner a pixel, so that a swaying picture (shifted by whole pixels too) is the same frame after frame until
// its sway has moved it a pixel, and never more than half a pixel from its exact place. As it stands for a reach
// under a pixel.
float SteppedTurn(float degrees, float reach);
// The whole pixel nearest a place: what a sliding picture is drawn at, so it changes only once it moved a pixel.
FPoint NearestPixel(const FPoint& at);

// A tree that sways about its pivot; it swings further in the rain.
struct CountryTree {
    RectangleTexture* dayTexture = nullptr;
    RectangleTexture* nightTexture = nullptr;
    RectangleTexture* shadowTexture = nullptr;
    float x = 0.0f, y = 0.0f;
    Point pivot;
    float shadowX = 0.0f, shadowY = 0.0f;
    Point shadowPivot;
    bool hasShadow = false;
    float amplitudeAngle = 0.0f;
    float amplitudeX = 0.0f;
    float amplitudeY = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;

    static CountryTree Read(const Xml::TiXmlElement* elem);
    static void ReadAll(std::vector<CountryTree>& list, const Xml::TiXmlElement* group);
    static void UpdateAll(std::vector<CountryTree>& list, float dt);
    // rain: the rain's intensity while it rains, else 0.
    static void DrawAll(const std::vector<CountryTree>& list, const Color& dayColor, float rain);

    // The turn (degrees) and shift of the tree now.
    void Pose(float rain, float& angle, float& dx, float& dy) const;
    // The pose the tree is drawn in: shifted by whole pixels, turned in steps that move its farthest corner from
    // the pivot a pixel; the same pose frame after frame until the sway has moved it a pixel.
    void DrawnPose(float rain, float& angle, float& dx, float& dy) const;
    // The farthest a corner of the picture lies from the pivot, in pixels; 0 without a picture.
    float Reach() const;
    void Draw(const Color& dayColor, float rain) const;
};

// Shimmering water: one picture laid three times over a rectangle with additive light, slid apart.
struct CountryRipple {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    RectangleTexture* texture = nullptr;
    Color color{255, 255, 255, 255};
    float sX1 = 0, sY1 = 0, sX2 = 0, sY2 = 0, sX3 = 0, sY3 = 0;
    float scale = 0.0f;
    float phase = 0.0f;
    float speed = 0.0f;

    static CountryRipple Read(const Xml::TiXmlElement* elem);
    static void ReadAll(const Xml::TiXmlElement* first, std::vector<CountryRipple>& list);
    // The water's colour of the hour: faint at night, brightest about noon.
    static Color ColorAt(float h);
    void UpdateColor(float h) { color = ColorAt(h); }
    void Step(float dt) { phase += dt * speed; }
    // The phase the water is drawn at: held until its fastest layer has slid a pixel on the screen, then moved
    // by that pixel's worth, so that the water is drawn again a few times a second instead of every frame.
    float DrawnPhase() const;
    void Draw() const;
};

// A tall strip bent by the wind (a cypress, a reed): a column of quads turning a little more at each.
struct CountryWindStrip {
    RectangleTexture* dayTexture = nullptr;
    RectangleTexture* nightTexture = nullptr;
    float bendBase = 0.0f;
    float x = 0.0f, y = 0.0f;
    float swing = 0.0f;
    int segments = 0;
    float timeScale = 0.0f;
    float speed = 0.0f;
    bool upright = true;
    float phase = 0.0f;
    float bend = 0.0f;

    static CountryWindStrip Read(const Xml::TiXmlElement* elem);
    static void ReadAll(const Xml::TiXmlElement* first, std::vector<CountryWindStrip>& list);
    void Step(float dt) { phase += dt * speed; }
    // rain: the rain's intensity while it rains, else 0.
    void Draw(const Color& dayColor, float rain);
    // The bend the strip is drawn with: in steps that move its top half a pixel, the same frame after frame
    // until the wind has moved it that far.
    float DrawnBend() const;
    // The strip's quads, each given its four corners (left and right of the lower edge, then of the upper)
    // and its v range; what DrawBent draws.
    struct Quad {
        Vector3 bottomLeft, bottomRight, topLeft, topRight;
        float uRight = 0.0f, vBottom = 0.0f, vTop = 0.0f;
    };
    static std::vector<Quad> BentQuads(const RectangleTexture& texture, int segments, float bend, bool upright);
    static void DrawBent(const RectangleTexture& texture, int segments, float bend, bool upright, const Color& color);
};

// The rain's intensity while it rains, else 0: what makes trees and strips move more.
float RainSway();
