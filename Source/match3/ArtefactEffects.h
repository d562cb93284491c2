#pragma once

#include "core/Geometry.h"
#include "core/Spline.h"
#include "match3/GameEffect.h"
#include "match3/Match3.h"

class ParticleEffect;
struct ArtefactElement;

// The share of a piece's own size that its small picture has (1 without a small picture).
float SmallPictureScale(const ArtefactElement& element);

// Field list: a collected piece flies with its flame from the bottom of the field into its place in the
// artefact picture, growing from its small picture to its own size, and then glows there a moment. Its
// time runs at half its speed: the flight takes about 3.1 s, the glow about 1.3 s. The flame it was given is
// finished when the flight ends, or when the mover goes before that.
class ArtefactMoverNew : public GameEffectNew {
public:
    static constexpr float kFlightSpeed = 0.65f;
    static constexpr float kGlowSpeed = 1.55f;

    // from: the chip's corner, to: the artefact picture's origin, both in field pixels.
    ArtefactMoverNew(Match3& field, int piece, ParticleEffect* flame, const FPoint& from, const FPoint& to);
    ~ArtefactMoverNew() override;
    void Update(float dt) override { _time += _speed * dt * 0.5f; }
    bool IsFinished() override;
    void Draw() override;

    int Phase() const { return _phase; }
    int Piece() const { return _piece; }
    const FPoint& Target() const { return _target; }
    const FPoint& Start() const { return _start; }
    bool HoldsFlame() const { return _flame != nullptr; }
    // Where the piece's corner stands at flight progress p (0..1), and its scale and brightness now.
    FPoint PositionAt(float p) const;
    float ScaleAt(float p) const;
    float Brightness() const;

private:
    void DropFlame();

    FieldRef _field;
    int _piece;
    float _ownScale = 1.0f;  // the small picture's share of the piece's own size
    FPoint _start, _target;
    SplinePath<float> _x, _y, _a;
    ParticleEffect* _flame;
    int _phase = 1;
};

// Screen list: the won level's artefact gathers its pieces: dust swirls over the picture while the field's
// collecting glow rises (the picture then shakes its pieces out and back with their lights), and at the end
// the artefact starts its flight into the stage's panel. The first step runs at 0.5, the rest at 0.22, so
// it lives about 4.5 s.
class ArtefactCollectingNew : public GameEffectNew {
public:
    explicit ArtefactCollectingNew(Match3& field);
    ~ArtefactCollectingNew() override;
    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override {}

    bool HoldsDust() const { return _dust != nullptr; }

private:
    FPoint DustCentre(const Match3& field) const;

    FieldRef _field;
    ParticleEffect* _dust = nullptr;
    bool _started = false;
    bool _ended = false;
};
