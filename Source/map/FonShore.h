#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Xml.h"

class RectangleTexture;

// A wave that rises and fades on the sea, or drifts along it ("sea"), then rests.
struct FonWave {
    RectangleTexture* texture = nullptr;
    float alpha = 0.0f;
    float x = 0.0f, y = 0.0f;
    float phase = -1.5707964f;
    float timeScale = 0.0f;
    float h = 0.0f, w = 0.0f;
    float pause = 0.0f;
    float pauseTimer = 0.0f;
    bool sea = false;

    void Read(const Xml::TiXmlElement* elem);
    // The children of that name ("Volna" or "VolnaStorm") of an element; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, const char* inner, std::vector<FonWave>& list);
    void Update(float dt);
    // Its opacity now, 0..255.
    float CurrentAlpha() const;
    // Its drift from its position now.
    FPoint Offset() const;
    void Draw() const;
};

// A flag waving from its pole.
struct FonFlag {
    RectangleTexture* texture = nullptr;
    float amp1 = 0.0f, amp2 = 0.0f;
    float shade = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    Point position;

    void Read(const Xml::TiXmlElement* elem);
    // The "Flags" children of a "Flags" element; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonFlag>& list);
    void Update(float dt) { phase += dt * timeScale; }
    void Draw(const Color& tint) const;
};

// A gull gliding to and fro between x 100 and 500.
struct FonGull {
    static constexpr float kLeft = 100.0f;
    static constexpr float kRight = 500.0f;

    RectangleTexture* texture = nullptr;
    Point base;
    float x = 0.0f, y = 0.0f;
    float clock = 0.0f;
    float speed = 0.0f;
    float frequency = 0.0f;
    float amplitude = 0.0f;

    void Read(const Xml::TiXmlElement* elem);
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonGull>& list);
    void Update(float dt);
    void Draw() const;
};

// A person walking between two points, resting at each end.
struct FonHuman {
    RectangleTexture* texture = nullptr;
    Point from;
    Point to;
    float x = 0.0f, y = 0.0f;
    float clock = 0.0f;
    float pause = 0.0f;
    float duration = 0.0f;
    bool paused = false;

    void Read(const Xml::TiXmlElement* elem);
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonHuman>& list);
    void Update(float dt);
    void Draw() const;
};

// A tree swaying about its pivot.
struct FonTree {
    RectangleTexture* texture = nullptr;
    float x = 0.0f, y = 0.0f;
    Point centre;
    float amplitudeAngle = 0.0f, amplitudeX = 0.0f, amplitudeY = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;

    void Read(const Xml::TiXmlElement* elem);
    // The "Tree" children of a "Trees" element; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonTree>& list);
    void Update(float dt) { phase += dt * timeScale * 5.0f; }
    // The turn (degrees) and shift now.
    void Pose(float& angle, float& dx, float& dy) const;
    void Draw() const;
};

// A cloth blind of the Pantheon swinging from its rod, harder in the rain.
struct FonBlind {
    float phase = 0.0f;
    float timeScale = 0.0f;
    float amp1 = 0.0f, amp2 = 0.0f;
    RectangleTexture* texture = nullptr;
    float shade = 0.0f;
    Point position;
    Point position2;

    void Read(const Xml::TiXmlElement* elem);
    // The "Blind" children of a "Blinds" element; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonBlind>& list);
    void Update(float dt) { phase += dt * timeScale; }
    void Draw() const;
};
