#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Spline.h"
#include "fx/ParticleOutline.h"
#include "render/Texture.h"

class TiXmlElement;

// One key of a parameter's curve over a particle's life: the value is drawn between
// initial - variation and initial + variation at every birth; an offset key adds the value just
// drawn for the key before it.
struct ParticleKey {
    float value = 0.0f;
    float time = 0.0f;  // 0..1 of the particle's life
    float initial = 0.0f;
    float variation = 0.0f;
    bool offset = false;
};

// One animated quantity of an emitter: a start value, a rate and an acceleration, each drawn
// from a range at every birth, or a curve over the particle's life.
struct ParticleParam {
    float value = 0.0f;
    float initial = 0.0f;
    float variation = 0.0f;
    // Multiplies every value, rate, acceleration and key: degrees in the file, radians here.
    float scale = 1.0f;
    float rate = 0.0f;
    float d = 0.0f;
    float dVariation = 0.0f;
    float acceleration = 0.0f;
    float d2 = 0.0f;
    float d2Variation = 0.0f;
    bool hasSpline = false;
    std::vector<ParticleKey> keys;  // sorted by time
    TimeSpline spline;
};

// A parameter as one particle carries it.
struct ParticleParamState {
    float value = 0.0f;
    float rate = 0.0f;
    float acceleration = 0.0f;
    TimeSpline spline;  // the particle's own key values; empty without a curve
};

enum ParticleParamIndex {
    PARAM_X,
    PARAM_Y,
    PARAM_SIZE,
    PARAM_ANGLE,
    PARAM_V,
    PARAM_SPIN,
    PARAM_RED,
    PARAM_GREEN,
    PARAM_BLUE,
    PARAM_ALPHA,
    PARAM_FPS,
    PARAM_YSIZE,
    PARAM_COUNT
};

struct Particle {
    float life = 0.0f;
    float age = 0.0f;  // negative while waiting for its birth
    float shapeX = 0.0f;
    float shapeY = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float travelledX = 0.0f;
    float travelledY = 0.0f;
    float direction = 0.0f;  // radians
    bool alive = true;
    int frame = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    float previousFps = 0.0f;
    float frameFraction = 0.0f;
    ParticleParamState params[PARAM_COUNT];
};

// One emitter: a fixed set of particles born at random delays on a point, line, rectangle or
// elliptic ring, animated by twelve random-valued parameters and drawn as one batch of textured,
// coloured, turned quads. A definition is read once from a file; running emitters are copies.
class ParticleSystem {
public:
    static constexpr int MAX_PARTICLES = 300;  // the room of the device's particle batch
    // Every particle copies its curves: a file may not make them longer than this.
    static constexpr int MAX_KEYS = 64;
    enum Shape { SHAPE_POINT = 0, SHAPE_LINE = 1, SHAPE_RECT = 2, SHAPE_ELLIPSE = 3 };

    // No particles; "angle" and "spin" read degrees.
    ParticleSystem();

    // One ParticleSystem element: the attributes it gives replace the definition's, the rest stay.
    // False (logged) when the emitter cannot run: no particle count given to it yet, or a sprite
    // sheet whose frame size does not fit its picture. The caller then keeps the emitter out.
    bool Load(const TiXmlElement* element);
    // Every particle waits a new delay and is born again on the shape at the emitter's position.
    void Reset();
    void Update(float dt);
    // One texture bind and one draw of the device's particle batch (more where the outlines need more room);
    // the position is set before. A particle of a single picture is drawn as the outline of what its picture
    // shows at its alpha.
    void Draw();
    void EmitParticle(Particle& particle, int index);

    ParticleParam& Param(ParticleParamIndex i) { return _params[i]; }
    const ParticleParam& Param(ParticleParamIndex i) const { return _params[i]; }
    const std::vector<Particle>& Particles() const { return _particles; }
    int NumParticles() const { return static_cast<int>(_particles.size()); }
    // Particles that ended while counting.
    int DeadCount() const { return _deadCount; }
    float Time() const { return _time; }
    bool IsEmitting() const { return _emitting; }
    const Texture& GetTexture() const { return _tex; }
    int FrameWidth() const { return _frameWidth; }
    int FrameHeight() const { return _frameHeight; }

    // Particles that die are no longer born again, and are counted.
    void StopAndCount() {
        _emitting = false;
        _counting = true;
    }

    // The emitter's place in game space, set by its effect.
    float _x = 0.0f;
    float _y = 0.0f;
    // Multiply every particle's colour; owners tint a running emitter with them.
    float _redFactor = 1.0f;
    float _greenFactor = 1.0f;
    float _blueFactor = 1.0f;
    float _alphaFactor = 1.0f;

    // Kept by the effect that holds the emitter; a definition read by "LoadParticles" has none of them.
    float _bornTime = 0.0f;
    bool _needStartDeadCounter = false;
    float _deadCountTime = 0.0f;
    bool _waiting = true;
    bool _finished = false;

private:
    void ReadParam(const TiXmlElement* element, ParticleParamIndex index, const char* name);
    void LoadTexture(const std::string& fileName);
    void SampleParticle(Particle& particle);
    void SampleParam(ParticleParamIndex index, ParticleParamState& state);
    void StepParam(ParticleParamIndex index, ParticleParamState& state, float dt, float t);
    void StepFrame(Particle& particle, float dt, float t);
    void StepParticle(Particle& particle, float dt);
    void PrepareParticles();
    float DrawLife() const;
    // The particle's turn from its motion, for oriented particles.
    float Orientation(const Particle& particle, float t) const;
    int FrameCount() const;

    std::vector<Particle> _particles;
    float _lifeInitial = 0.0f;
    float _lifeVariation = 0.0f;
    float _time = 0.0f;
    float _startTime = 0.0f;
    Texture _tex;
    ParticleOutlines _outlines;
    bool _isAnimation = false;
    int _frameWidth = 1;
    int _frameHeight = 1;
    bool _isScaledNonproportional = false;
    bool _emitting = true;
    bool _counting = false;
    int _deadCount = 0;
    bool _additive = true;
    int _shape = SHAPE_POINT;
    float _emitterAngle = 0.0f;
    float _emitterRange = 0.0f;
    float _emitterOrientation = 0.0f;
    float _shapeWidth = 0.0f;   // horizontal radius, line length or rectangle width
    float _shapeHeight = 0.0f;  // vertical radius or rectangle height
    float _ellipseThickness = 0.0f;
    ParticleParam _params[PARAM_COUNT];
    bool _linkedParticles = false;
    bool _orientParticles = false;
    bool _isVelocity = false;
    bool _isEqual = false;
    bool _hasCount = false;  // some element gave "numOfParticles"
};

// Reads a particle-system file: every named ParticleSystem child of the root becomes an emitter
// definition. A file that does not load adds nothing and tells nothing.
void LoadParticleSystemFile(const std::string& fileName);
// The same from the file's text; false when the text is no XML document with a root. The one
// entry point for a fuzz harness.
bool LoadParticlesFromText(const std::string& text);
// The definition of that name; a missing one is logged once and an empty definition (no
// particles) is entered under the name.
ParticleSystem& FindParticleSystemDefinition(const std::string& name);
// The same without the log, for files that extend a definition.
ParticleSystem& GetParticleSystemDefinition(const std::string& name);
bool HasParticleSystemDefinition(const std::string& name);

// The picture of a particle file, read and uploaded once for every emitter that names it; a file
// that cannot be read is remembered as an empty picture and not read again.
const Texture& ParticleTexture(const std::string& fileName);
// Where that picture shows (see ParticleOutlines); the whole quad for a picture that cannot be read.
const ParticleOutlines& ParticleTextureOutlines(const std::string& fileName);
// Before the device goes: the pictures, and the definitions that copy them, are let go.
void ReleaseParticleSystems();
