#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Spline.h"

class TiXmlElement;
class SplineRibbon;

namespace Levels {
class MenuEffectFile;
}

// The moving pieces of the altar level that are not level logic: the scene's shake on each placement, the
// frames' slide-in, the amulet with its eight sectors and the energy flashes that charge it, and the seal
// presses of the scripted sequence. Each is advanced by the level with fixed steps and holds no widget, so
// its timing is tested alone. Data that is missing or short is reported when read; nothing here indexes past
// what was read.

namespace HiddenObject {

// Shakes the scene for 1.8 s: two curves of 30 random keys whose amplitude swells and dies away
// (5 sin(i pi / 29)), so the offsets start and end at rest.
class AltarShake {
public:
    static constexpr float kDuration = 1.8f;
    static constexpr int kKeys = 30;

    void Start();
    void Stop() { _running = false; }
    void Update(float dt);
    bool IsRunning() const { return _running; }
    // The scene's offset now; (0, 0) when not running.
    FPoint Offset() const;

private:
    bool _running = false;
    float _clock = 0.0f;
    SplinePath<float> _x;
    SplinePath<float> _y;
};

// The frames of the altar screen slide in: the top and bottom pieces in the first second, the side pieces in
// the second, the shade fades in during the third.
struct AltarFrameSlide {
    static constexpr float kStart = 500.0f;
    float xShift = kStart;
    float yShift = kStart;
    float fade = 0.0f;
    float clock = 0.0f;
    bool soundPending = true;

    // True on the step that should play the slide's sound (the first after a reset).
    bool Update(float dt);
    bool IsIn() const { return xShift == 0.0f && yShift == 0.0f && fade == 1.0f; }
};

struct AltarAmuletSector {
    std::string texture;
    Point position;  // lower-left corner of its picture, relative to the amulet's centre
    float glow = 0.0f;
    bool lit = false;

    void Update(float dt);
};

struct AmuletFlashPath {
    struct Key {
        float x = 0.0f;
        float y = 0.0f;
        float height = 0.0f;
    };
    std::vector<Key> keys;
    Color color;
};

// The amulet: hidden (0), flying in (1), charging (2), charged (3). Its sectors light as the flashes reach it.
class AltarAmulet {
public:
    static constexpr int kSectors = 8;
    enum State { Hidden = 0, FlyingIn = 1, Charging = 2, Charged = 3 };

    AltarAmulet();
    // The level's "Amulet" element: Texture, TextureShade and the "Sectors" children. False (logged, naming
    // owner) when the element or a texture is missing; fewer than eight sectors are logged as well.
    bool Read(const TiXmlElement* amulet, const std::string& owner);
    // Hidden, scale 1, every sector dark.
    void Reset();
    void Start();
    // True on the step the amulet becomes charged (the level then opens its closing window).
    bool Update(float dt);
    void LightSector(int index);
    void LowerScale(float by) { _scale -= by; }

    int GetState() const { return _state; }
    float Clock() const { return _clock; }
    float Scale() const { return _scale; }
    // Where it is drawn and how it is turned (degrees) and scaled now.
    FPoint Centre() const;
    float Turn() const;
    float DrawScale() const;
    const std::string& Texture() const { return _texture; }
    const std::string& ShadeTexture() const { return _shadeTexture; }
    const std::vector<AltarAmuletSector>& Sectors() const { return _sectors; }

private:
    int _state = Hidden;
    float _clock = 0.0f;
    float _scale = 1.0f;
    std::string _texture;
    std::string _shadeTexture;
    std::vector<AltarAmuletSector> _sectors;
    SplinePath<float> _scaleCurve;
    SplinePath<float> _turnCurve;
};

// The level's "FlashAmulet" elements in file order; a path without its "Color" child is logged and skipped.
std::vector<AmuletFlashPath> ReadAmuletFlashPaths(const TiXmlElement* level, const std::string& owner);

// One flying energy flash: ribbons along its path that light sector `index` when the last one is gone.
class AmuletFlash {
public:
    static constexpr float kBandFactor = 1.0f;
    struct Ribbon {
        std::unique_ptr<SplineRibbon> ribbon;
        float progress = 0.0f;
        float speed = 0.0f;
        float delay = 0.0f;
        float ballSize = 80.0f;
    };

    AmuletFlash(const AmuletFlashPath& path, int index);
    ~AmuletFlash();
    AmuletFlash(AmuletFlash&&) noexcept;
    AmuletFlash& operator=(AmuletFlash&&) noexcept;

    void Update(float dt);
    bool IsDone() const { return _ribbons.empty(); }
    int Index() const { return _index; }
    // True on the first call after the head has come far enough (the level then shakes the amulet).
    bool TakeArrival();
    std::vector<Ribbon>& Ribbons() { return _ribbons; }
    const Color& GetColor() const { return _color; }

private:
    std::vector<Ribbon> _ribbons;
    int _index;
    Color _color;
    bool _arrivedOnce = false;
};

// The amulet's charge: spawns a flash along path 0, 1, ..., 7, 0, ... while charging, flies them and lights
// the sector of each flash that has finished.
class AltarCharge {
public:
    // Reports (once per owner) when the amulet or the paths cannot serve all eight indexes.
    bool IsComplete(const AltarAmulet& amulet, const std::string& owner) const;
    void SetPaths(std::vector<AmuletFlashPath> paths) { _paths = std::move(paths); }
    void Reset();
    // Advances the flashes with the amulet (states 2 and 3); returns how many flashes started this step.
    int Update(float dt, AltarAmulet& amulet);
    int NextIndex() const { return _next; }
    std::vector<AmuletFlash>& Flashes() { return _flashes; }
    const std::vector<AmuletFlashPath>& Paths() const { return _paths; }

private:
    std::vector<AmuletFlashPath> _paths;
    std::vector<AmuletFlash> _flashes;
    float _spawnClock = 0.0f;
    int _next = 0;
};

}  // namespace HiddenObject

// One seal press of the scripted sequence ("MenuEffect.xml", the first "Mult" element's "Press" children).
struct AltarPress {
    std::string texture;
    std::string textureBack;
    Point centre;
    Point imprintOffset;
    Point fireOffset;
    Color color;
    float pause = 0.0f;
    float pausePress = 0.0f;
    float timeScale = 0.0f;
    std::string nameEffect;
    std::string regionId;
    std::string fireEffect;
    std::vector<int> numbers;
    float glintClock = 2.0f;
    bool glintOn = false;

    void UpdateGlint(float dt);
    // The second, additive pass's alpha; 0 outside a glint.
    float GlintAlpha() const;
};

namespace HiddenObject {

// The presses in file order; none when the file, its "Mult" section or the presses are missing. A press
// without its texture is logged and kept (its draw reports it).
std::vector<AltarPress> ReadAltarPresses(const Levels::MenuEffectFile& file);

// The seal sequence: from "StartMult" a press fires every `pause` seconds (the first after 1 s), at most
// seven; the fired ones glint until "StopBlick".
class AltarSealSequence {
public:
    static constexpr int kMaxPresses = 7;

    void Start(std::vector<AltarPress> presses);
    void StopGlints();
    void End() { _running = false; }
    // The index of the press that fires on this step, or -1.
    int Update(float dt);
    bool IsRunning() const { return _running; }
    int Fired() const { return _next; }
    std::vector<AltarPress>& Presses() { return _presses; }
    void SetPresses(std::vector<AltarPress> presses) { _presses = std::move(presses); }

private:
    std::vector<AltarPress> _presses;
    bool _running = false;
    int _next = 0;
    float _clock = 0.0f;
};

}  // namespace HiddenObject
