#pragma once

#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "core/Xml.h"

class RectangleTexture;

// A cloud band of the main menu's sky that scrolls sideways by its texture; the bands named "Cloud" also
// carry a storm picture that a storm blows in.
struct FonCloud {
    RectangleTexture* texture = nullptr;
    RectangleTexture* stormTexture = nullptr;
    int y = 0;
    float x = 0.0f;
    float xStorm = 0.0f;
    float v = 0.0f;
    Point move;
    float vStorm = 0.0f;
    float stormTimer = 0.0f;
    bool storming = false;

    void Read(const Xml::TiXmlElement* elem);
    // The "Cloud", "CloudBack", "CloudPhanteon" and "CloudMainMenu" children of a "Clouds" element, each
    // list emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonCloud>& clouds, std::vector<FonCloud>& back,
                        std::vector<FonCloud>& pantheon, std::vector<FonCloud>& mainMenu);

    void Step(float dt);
    // moveFactor 0..1: how much of "Move" applies; stormFactor > 0 shows the storm picture.
    void Draw(float moveFactor, float stormFactor) const;
    // The storm picture's position brought into -800..800.
    static float WrapStormX(float x);
    // A band's scroll x as the whole column of a texture that wide it starts with, 0..width - 1.
    static int ScrollTexels(float x, int width);
    // The storm picture's alpha (0..255) and its slide against the storm's travel for a storm timer.
    static int StormAlpha(float stormTimer);
    float StormSlide() const;
};

// A storm cloud that travels once from its start to its end, fading in, with a flickering light.
struct FonStormCloud {
    RectangleTexture* texture = nullptr;
    RectangleTexture* lightTexture = nullptr;
    Point start;
    Point end;
    Point lightPosition;
    float appear = 0.0f;
    float scaleAlpha = 0.0f;
    float move = 0.0f;
    float scaleMove = 0.0f;
    float time = 0.0f;
    SplinePath<float> lightCurve;

    void Read(const Xml::TiXmlElement* elem);
    // Every "Cloud" child of a "CloudsStormNew" element; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonStormCloud>& list);
    void Update(float dt);
    // Where it is now.
    Point Current() const;
    void Draw() const;
};

// A piece of sky between the sea and the Pantheon that moves with the view (a parallax factor) and may turn.
struct FonSkyBetween {
    RectangleTexture* texture = nullptr;
    Point position;
    float rotation = 0.0f;
    float speedScale = 0.0f;
    float speedRotate = 0.0f;

    void Read(const Xml::TiXmlElement* elem);
    // Every child of a "SkyBetweens" element, whatever its name; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonSkyBetween>& list);
    void Turn(float dt) { rotation += speedRotate * dt; }
    void Draw(int offsetX, int offsetY) const;
};

// How the altar's plane moves and scales.
struct FonAltarPlane {
    Point move;
    float scaleX = 0.0f;
    float scaleY = 0.0f;

    void Read(const Xml::TiXmlElement* elem);
};
