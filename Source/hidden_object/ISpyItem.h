#pragma once

#include <string>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Spline.h"
#include "hidden_object/ISpyItemCommon.h"
#include "hidden_object/ISpyObject.h"

class EffectsContainer;
class ISpyArtefactsAssembling;
class ISpyEffects;
class ISpyPicture;
class ParticleEffect;

// A picture of the scene that the player may find. One that carries "idArtefact" and "nElement" is a piece of
// an artefact: once the item list has linked it to the assembling row (a target), a click within an 11 x 11
// square of its opaque pixels finds it; it then pulses in place, flies to its place in the artefact (artefact
// pieces spinning, crystal pieces swirling along a detour) with a flame travelling along, tells the row and
// the level that it arrived, and fades out. Other items are scenery that timed actions show and hide.
//
// Timeline after a find at clock c (P pulse, F flight, H fade): [c, c+P) pulse, [c+P, c+P+F) flight,
// [c+P+F, c+P+F+H) arrived and fading, then hidden.
//
// Failure: missing settings, effect containers, assembling row or level field are reported (once per cause)
// and the step that needed them is skipped; the piece still runs its timeline.
class ISpyItem : public ISpyObject {
public:
    enum State { ITEM_ACTIVE = 0, ITEM_INACTIVE = 1, ITEM_FOUND = 2, ITEM_ARRIVED = 3, ITEM_HIDDEN = 4 };

    ISpyItem(const ISpyItemCommon* common, ISpyPicture* picture);
    ~ISpyItem() override;

    // Drawn by the draw list while active or inactive.
    void Draw(bool highlight) override;
    std::string GetName() const override { return _name; }
    // Only with a target and while active: the first opaque pixel in the 11 x 11 square about p finds it.
    bool MouseDown(const Point& p) override;
    void Lock(bool live) override;
    // visible: active, else hidden.
    void Unlock(bool visible) override;
    // The picture's alpha.
    void SetProgress(float progress) override;

    bool IsEnabled() const { return _enabled; }
    bool IsElement() const { return _isElement; }
    int GetElementIndex() const;
    const std::string& GetArtefactId() const { return _artefactId; }
    ISpyPicture* GetPicture() const { return _picture; }

    void OnFound();
    void Update(float dt);
    // A piece in flight or fading, where its timeline has put it.
    void DrawFlying();

    int GetState() const { return _state; }
    void SetState(int state) { _state = state; }
    bool HasTarget() const { return _hasTarget; }
    const Point& GetTarget() const { return _target; }
    void SetTarget(const Point& target, ISpyArtefactsAssembling* assembling);
    void SetEffects(ISpyEffects* effects) { _effects = effects; }
    bool IsAlreadyFound() const { return _alreadyFound; }
    void SetAlreadyFound(bool found) { _alreadyFound = found; }

    float GetClock() const { return _clock; }
    float GetFlightTime() const { return _flightTime; }
    float GetSpinRate() const { return _spinRate; }
    const FPoint& GetDrawCorner() const { return _drawCorner; }
    float GetDrawXZoom() const { return _drawXZoom; }
    float GetDrawYZoom() const { return _drawYZoom; }
    float GetDrawAngle() const { return _drawAngle; }
    const Color& GetDrawColor() const { return _drawColor; }
    // The flight path's keys: the start corner, a crystal piece's detour point, the target.
    FPoint GetPathPoint(float t) const { return _path.getGlobalFrame(t); }
    int GetPathSectors() const { return _path.getSectors(); }
    ParticleEffect* GetFlame() { return LiveFlame(); }

private:
    void StartSpin();
    void BuildPath();
    void StartFlame();
    // The flame while its container still holds it; null once the effect observer let it go.
    ParticleEffect* LiveFlame();
    void Arrive();

    ISpyPicture* _picture;
    int _state = ITEM_ACTIVE;
    bool _enabled = true;
    std::string _name;
    Point _target;
    bool _hasTarget = false;
    int _elementNumber = 0;
    std::string _artefactId;
    bool _isElement = false;
    float _clock = 0.0f;
    float _foundTime = 0.0f;
    const ISpyItemCommon* _common;
    float _spinRate = 0.0f;
    float _flightTime = 0.0f;
    SplinePath<FPoint> _path;
    float _pulseTime = 0.0f;
    SplinePath<float> _pulseCurve;
    ISpyArtefactsAssembling* _assembling = nullptr;
    ISpyEffects* _effects = nullptr;
    ParticleEffect* _trainEffect = nullptr;
    EffectsContainer* _flames = nullptr;
    FPoint _drawCorner;
    float _drawXZoom = 1.0f;
    float _drawYZoom = 1.0f;
    float _drawAngle = 0.0f;
    Color _drawColor{255, 255, 255, 255};
    SplinePath<float> _spinCurve;
    bool _alreadyFound = false;
};
