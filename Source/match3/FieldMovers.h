#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "match3/ChipAnimation.h"
#include "match3/GameEffect.h"
#include "match3/Match3.h"
#include "ui/IController.h"

class ParticleEffect;
class RectangleTexture;

// Screen list: the swap bonus carries one chip from a square to another, spinning once. The chip leaves
// its square at once and lands when the flight ends; the field hears "SwapFinish" when the mover goes.
class SwapBonusSquareMoverNew : public GameEffectNew {
public:
    SwapBonusSquareMoverNew(Match3& field, float speed, const Point& from, const Point& to);
    ~SwapBonusSquareMoverNew() override;
    bool IsFinished() override;
    void Draw() override;

private:
    FieldRef _field;
    Point _from, _to;
    int _type;
    Match3Parts::ChipAnimation _animation;
    SplinePath<float> _x, _y, _s;
    bool _landed = false;
};

// Screen list: a bonus flies with its flame from the field to its slot; the slot counts it when it goes.
class BonusMoverNew : public GameEffectNew {
public:
    BonusMoverNew(float x1, float y1, float x2, float y2, int slot, Match3& field);
    ~BonusMoverNew() override;
    void Draw() override;

private:
    FieldRef _field;
    int _slot;
    SplinePath<float> _x, _y, _s;
    ParticleEffect* _flame = nullptr;
    RectangleTexture* _squares;
};

// Field list: a chip or a lock bursting into spinning shards after a delay (showing the chip meanwhile).
class SquareDestroyerDNew : public GameEffectNew {
public:
    struct Record {
        int chipType = 0;
        std::string sample;
        bool fourPieces = false;
        float lift = 0.0f;
        float delay = 0.0f;
        bool wobble = false;
        Match3* field = nullptr;
        int i = 0, j = 0;
        int x = 0, y = 0;  // the chip's centre, field pixels
    };
    struct Shard {
        float x, y, vx, vy, ay, angle, spin;
    };
    explicit SquareDestroyerDNew(const Record& record);
    void Update(float dt) override;
    bool IsFinished() override { return _time >= 1.0f; }
    void Draw() override;
    const std::vector<Shard>& Shards() const { return _shards; }
    bool HoldsChipPicture() const { return _animation.Exists(); }

private:
    std::vector<Shard> _shards;
    RectangleTexture* _texture;
    float _v1 = 0.0f, _v2 = 0.0f;
    float _delay;
    Match3Parts::ChipAnimation _animation;
    std::string _sample;
    int _x, _y;
    bool _wobble;
    std::unique_ptr<FieldRef> _field;
    int _i, _j;
};

// Field list: a chip burst as a particle effect of its own ("ChipDestroy").
class SquareDestroyerMyNew : public GameEffectNew {
public:
    SquareDestroyerMyNew(int x, int y);
    ~SquareDestroyerMyNew() override;
    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;

private:
    std::unique_ptr<ParticleEffect> _effect;
};

// Field list: a lightning bolt between two chips; the last of the flashes running together tells the
// field "FlashFinish".
class FlashNew : public GameEffectNew {
public:
    FlashNew(Match3& field, float speed, float delay, float duration, int x1, int y1, int x2, int y2);
    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;

private:
    FieldRef _field;
    int _x1, _y1, _x2, _y2;
    RectangleTexture* _bolt;
    RectangleTexture* _ball;
    float _length;
    float _elapsed;
    float _duration;
    int _ballSize[2] = {1, 1};
    float _sizeTimer = 0.0f;
    bool _done = false;
    bool _counted = true;
};

// Screen list: pulses a glow value of the field (an artefact piece's) and leaves it at 2.
class ArtefactFlashNew : public GameEffectNew {
public:
    ArtefactFlashNew(Match3& field, float* value);
    void Update(float dt) override;
    bool IsFinished() override { return _done; }
    void Draw() override {}

private:
    FieldRef _field;
    float* _value;
    float _secondSpeed;
    bool _done = false;
};

// Screen list: sparkles lighting one sector of the sun meter.
class NewSectorNew : public GameEffectNew {
public:
    NewSectorNew(Match3& field, float speed, std::uint32_t colour, int sector, float scale);
    void Update(float dt) override;
    void Draw() override;

private:
    struct Sparkle {
        float size = 1.0f, alpha = 255.0f, phase = 0.0f, phaseSpeed = 0.0f, drift = 0.0f;
    };
    int _sector;
    std::uint32_t _colour;
    float _scale;
    Sparkle _sparkles[10];
    float _wave = 0.0f;
    float _slowPhase = 0.0f;
    RectangleTexture* _dot;
};

// Field list: fades every square of the field in (or out), the middle first, and the field's fade with
// them.
class FieldAppearanceNew : public GameEffectNew {
public:
    FieldAppearanceNew(float speed, Match3& field, bool disappear, float delay);
    void Update(float dt) override;
    bool IsFinished() override { return _killed || _done; }
    void Draw() override {}

private:
    FieldRef _field;
    bool _disappear;
    float _delay;
    bool _done = false;
};

// For the controller manager: the panels slide away to show the stage, wait for a click, and come back.
class LookBackgroundNew : public IController {
public:
    explicit LookBackgroundNew(Match3& field);
    void Update(float dt) override;
    bool IsFinished() override;
    int State() const { return _state; }

private:
    FieldRef _field;
    int _state = 1;
    float _timers[4] = {0.7f, 0.5f, 0.3f, 1.5f};
};
