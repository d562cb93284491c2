#pragma once

#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Spline.h"
#include "core/Xml.h"

class ParticleEffect;
class RectangleTexture;
class SplineRibbon;

// A shaft of light that hangs from a point, flickers and fades in and out as its owner asks.
struct FonRay {
    Point start;
    Point end;
    float lengthRatio = 0.0f;
    float angle = 0.0f;
    float phase = 0.0f;
    float phaseOrigin = 0.0f;  // the phase it was read with
    float alpha = 0.0f;
    bool appear = false;
    Color colour{255, 255, 255, 255};
    RectangleTexture* texture = nullptr;
    float fadeSpeed = 0.3f;
    // False for a ray whose start is its end (it has no direction): it is never drawn.
    bool valid = false;

    // A ray whose start is its end has no direction: it is kept but never drawn (logged once).
    void Read(const Xml::TiXmlElement* elem);
    // "Ray" children become hidden rays of pantheon, "RayMenu" children shown rays of menu; both emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonRay>& pantheon, std::vector<FonRay>& menu);
    // The ray's lean from the vertical in degrees (0..90), the same to either side; false without a length.
    static bool AngleOf(const Point& start, const Point& end, float& angle);

    void Update(float dt);
    // speed 0 keeps the current fade speed.
    void Hide(float speed);
    void Show(float speed);
    // The swing and the flicker are drawn in steps of this much phase, taken by every ray at the same moment
    // (their phases run alike from where they were read): the rays then stand still together for several
    // frames, and what lies under them need not be drawn again in those. A step is a tenth of a second, two of
    // the main menu scene's slow steps; it turns a ray by at most 0.126 degrees (a pixel at 455 units from
    // where it hangs) and changes its alpha by under one unit.
    static constexpr float kSwingStep = 0.03f;
    // The phase the ray is drawn at now: its phase in whole steps from the one it was read with.
    float DrawnPhase() const;
    // The alpha byte the ray is drawn with now.
    int AlphaByte() const;
    void Draw() const;
    // A stone's star shines in the colour of the stone's ray (rays[index]): every emitter of the effect takes it.
    // A null effect or an index without a ray leaves the effect as it is.
    static void TintStar(ParticleEffect* effect, const std::vector<FonRay>& rays, int index);
};

// A light overlay that breathes along a random alpha curve and is swept by a shine now and then.
struct FonLightMask {
    float alphaFactor = 1.0f;
    SplinePath<float> alphaCurve;
    Point position;
    float time = 0.0f;
    float timeScale = 0.0f;
    bool on = true;
    RectangleTexture* texture = nullptr;
    float pause = 5.0f;
    float clock = 5.0f;
    float shineDuration = 1.5f;

    void Read(const Xml::TiXmlElement* elem);
    // Every "LightMask" child of a "LightMask" element; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonLightMask>& list);
    void Update(float dt);
    bool Shining() const { return clock < shineDuration; }
    void Draw() const;
};

// Where an energy flash of a stone starts: its path's keys (x, y, half-width) and its colour.
struct FonKeyStone {
    std::vector<Vector3> keys;
    Color colour{255, 255, 255, 255};

    // Every "KeyStone" child of a "FlashStone" element; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonKeyStone>& list);
};

// One glowing ribbon of an energy flash.
struct FonEnergyRibbon {
    float progress = 0.0f;
    float speed = 0.0f;
    float delay = 0.0f;
    std::unique_ptr<SplineRibbon> ribbon;
    bool shrink = false;
    float ballSize = 80.0f;
    Color colour{255, 255, 255, 255};

    FonEnergyRibbon();
    FonEnergyRibbon(FonEnergyRibbon&&) noexcept;
    FonEnergyRibbon& operator=(FonEnergyRibbon&&) noexcept;
    ~FonEnergyRibbon();
};

// A burst of energy: two ribbons that run from a key stone's path to a target point, the second half a
// second late, each with a ball of light at its head.
class FonEnergyFlash {
public:
    // keys: the key stone's path (x, y, half-width); at least one key is needed for a path, without any the
    // flash is over at its first update.
    FonEnergyFlash(const Color& colour, int targetIndex, const std::vector<Vector3>& keys, float targetX,
                   float targetY);
    ~FonEnergyFlash();
    FonEnergyFlash(const FonEnergyFlash&) = delete;
    FonEnergyFlash& operator=(const FonEnergyFlash&) = delete;

    // True when every ribbon has reached the target.
    bool Update(float dt);
    // index -1 draws always, otherwise only the flash of that target.
    void Draw(int index) const;

    int TargetIndex() const { return _targetIndex; }
    const std::vector<FonEnergyRibbon>& Ribbons() const { return _ribbons; }

    // The path keys of one ribbon: the given keys, one every 100 units towards a target on the right, the target.
    static std::vector<Vector3> PathKeys(const std::vector<Vector3>& keys, float targetX, float targetY);

private:
    std::vector<FonEnergyRibbon> _ribbons;
    RectangleTexture* _energyTexture = nullptr;
    RectangleTexture* _energyTexture2 = nullptr;
    RectangleTexture* _ballTexture = nullptr;
    float _bandWidth = 1.0f;
    int _targetIndex = 0;
    Color _colour;
};
