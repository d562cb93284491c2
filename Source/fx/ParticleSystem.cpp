/*
 * Reads particle emitters from XML, moves their particles and draws them in batches of quads. Load
 * fills an emitter's parameters, picture and particle pool; Reset gives birth to the whole pool,
 * Update ages the particles and gives a dead one a new life in the same slot, and Draw turns the
 * living ones into quads. Definitions, pictures and picture outlines live in three tables keyed by
 * name, filled on first use and emptied together by ReleaseParticleSystems. Reset has to run
 * before the first Update, because it sets the frame range and the places of birth.
 */
#include "fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "core/XmlAttributes.h"
#include "platform/paths/DataFile.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/RenderDevice.h"

namespace {

constexpr float kDegreesToRadians = 6.2831855f / 360.0f;
constexpr float kRadiansPerDegree = 0.017453294f;  // the scale of "angle" and "spin"
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// The draw between a and b that every random value of an emitter is: b itself is never reached.
float Between(float a, float b) { return RandomFloat(a, b); }

// Turns the point about the origin. The new x is held back because y still needs the old one.
void Rotate(float& x, float& y, float a) {
    const float c = std::cos(a), s = std::sin(a);
    const float nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
}

// A colour channel of a particle: the emitter's factor, the particle's value and the device
// colour's channel, within a byte whatever the file's numbers were.
std::uint32_t Channel(float factor, float value, std::uint32_t device) {
    // A factor of 0.5, a value of 200 and a device channel of 128 give 50.2, stored as 50.
    const float c = factor * value * static_cast<float>(device) / 255.0f;
    // The range is tested before the cast, since converting a float that does not fit an integer
    // is undefined.
    if (c >= 255.0f) return 255;
    if (c > 0.0f) return static_cast<std::uint32_t>(c);
    return 0;  // also for a value that is no number
}

std::map<std::string, ParticleSystem>& Definitions() {
    static std::map<std::string, ParticleSystem> definitions;
    return definitions;
}

std::map<std::string, Texture>& TextureCache() {
    static std::map<std::string, Texture> cache;
    return cache;
}

std::map<std::string, ParticleOutlines>& OutlineCache() {
    static std::map<std::string, ParticleOutlines> cache;
    return cache;
}

// Places the outline's corners where the particle's quad (centre, size and turn) puts those points of its
// picture, as quads from the batch's slot k on; returns the slots used.
int SetOutlineQuads(QuadBuffer& batch, int k, const ParticleOutline& outline, float x, float y, float width,
                    float height, float turn, std::uint32_t argb) {
    const float c = std::cos(turn), s = std::sin(turn);
    auto corner = [&](int i) {
        // Past the last corner the index stays on it, which makes the spare half of a quad a
        // triangle without area.
        const int at = std::min(i, outline.corners - 1);
        // Offsets are taken from the picture's centre, so the corners turn about the same point as
        // the whole quad would.
        const float dx = (outline.u[at] - 0.5f) * width, dy = (outline.v[at] - 0.5f) * height;
        return TexturedVertex{x + c * dx - s * dy, y + s * dx + c * dy, 0.0f, argb, outline.u[at], outline.v[at]};
    };
    // A fan of quads from the first corner: 0-1-2-3, 0-3-4-5, 0-5-6-7 (the last may repeat a corner); a box
    // is one quad.
    int used = 0;
    // Four corners use 1 quad, 5 or 6 use 2, and 7 or 8 use 3; Draw keeps 3 slots free for this.
    for (int first = 1; first + 1 < outline.corners; first += 2) {
        const TexturedVertex quad[4] = {corner(0), corner(first), corner(first + 1), corner(first + 2)};
        batch.SetQuadCorners(k + used, quad);
        ++used;
    }
    return used;
}

}  // namespace

// Files give these two in degrees and the code works in radians. ReadParam leaves the scale alone
// when it clears a parameter, so setting it once is enough.
ParticleSystem::ParticleSystem() {
    _params[PARAM_ANGLE].scale = kRadiansPerDegree;
    _params[PARAM_SPIN].scale = kRadiansPerDegree;
}

// ---- Reading ----

void ParticleSystem::ReadParam(const TiXmlElement* element, ParticleParamIndex index, const char* name) {
    ParticleParam& p = _params[index];
    for (const TiXmlElement* e = element->FirstChildElement("Param"); e; e = e->NextSiblingElement("Param")) {
        const char* paramName = e->Attribute("name");
        // The search goes on after a match, so of several elements with one name the last one
        // counts.
        if (!paramName || std::string(paramName) != name) continue;
        // Cleared only once the element is found: when a system is loaded over an earlier one,
        // parameters the new element does not mention keep their old values.
        p.value = p.initial = p.variation = 0.0f;
        p.rate = p.d = p.dVariation = 0.0f;
        p.acceleration = p.d2 = p.d2Variation = 0.0f;
        p.hasSpline = false;
        p.keys.clear();
        p.spline.Keys().clear();
        ReadXmlFloatAttribute(e, p.initial, "initial");
        ReadXmlFloatAttribute(e, p.variation, "variation");
        ReadXmlFloatAttribute(e, p.d, "d");
        ReadXmlFloatAttribute(e, p.dVariation, "dVariation");
        ReadXmlFloatAttribute(e, p.d2, "d2");
        ReadXmlFloatAttribute(e, p.d2Variation, "d2Variation");
        const float s = p.scale;
        // An angle of 90 with a variation of 10 is drawn between 80 and 100 degrees, that is
        // between about 1.396 and 1.745 radians.
        p.value = Between(s * (p.initial - p.variation), s * (p.initial + p.variation));
        p.rate = Between(s * (p.d - p.dVariation), s * (p.d + p.dVariation));
        p.acceleration = Between(s * (p.d2 - p.d2Variation), s * (p.d2 + p.d2Variation));

        const TiXmlElement* spline = e->FirstChildElement("spline");
        if (!spline) continue;
        const TiXmlElement* first = spline->FirstChildElement("key");
        // The first key decides for the whole curve: without a time on it, times on later keys are
        // not read.
        const bool timed = first && first->Attribute("time");
        for (const TiXmlElement* k = first; k; k = k->NextSiblingElement("key")) {
            if (p.keys.size() == static_cast<size_t>(MAX_KEYS)) {
                Log::WriteErrorOnce("particle keys", name, "Ошибка загрузки системы частиц",
                                    std::string("The curve of \"") + name + "\" keeps its first " +
                                        std::to_string(MAX_KEYS) + " keys");
                break;
            }
            ParticleKey key;
            ReadXmlFloatAttribute(k, key.initial, "initial");
            ReadXmlFloatAttribute(k, key.variation, "variation");
            ReadXmlBoolAttribute(k, key.offset, "offset");
            if (timed) ReadXmlFloatAttribute(k, key.time, "time");
            // The offset flag is not applied here; SampleParam adds the previous key when it draws
            // a particle's own curve.
            key.value = Between(s * (key.initial - key.variation), s * (key.initial + key.variation));
            p.keys.push_back(key);
        }
        const size_t n = p.keys.size();
        // Without keys hasSpline stays false, and the parameter moves by its rate and
        // acceleration.
        if (n == 0) continue;
        if (!timed) {
            // Keys without times are spread evenly: 5 keys stand at 0, 0.25, 0.5, 0.75 and 1. A
            // single key gets 1, which avoids dividing 0 by 0.
            for (size_t i = 0; i < n; ++i) p.keys[i].time = n == 1 ? 1.0f : static_cast<float>(i) / (n - 1);
            p.keys.back().time = 1.0f;
        }
        // Keys of equal time keep the file's order. The order matters beyond the curve, as an
        // offset key builds on the one before it.
        std::stable_sort(p.keys.begin(), p.keys.end(),
                         [](const ParticleKey& a, const ParticleKey& b) { return a.time < b.time; });
        p.hasSpline = true;
        for (const ParticleKey& key : p.keys) p.spline.Keys().push_back({key.value, key.value, key.time, 0.0f, 0.0f});
        p.spline.BuildTangents();
    }
}

void ParticleSystem::LoadTexture(const std::string& fileName) {
    _tex = ParticleTexture(fileName);
    _outlines = ParticleTextureOutlines(fileName);
}

bool ParticleSystem::Load(const TiXmlElement* element) {
    if (!element) return false;
    // The names and the indices below are read in pairs, so both lists must keep the same order
    // and length. Each reading also draws random numbers, so a new order changes which draw goes
    // to which parameter.
    const char* const early[] = {"x", "y", "size", "angle", "red", "green", "blue", "alpha", "spin", "v"};
    const ParticleParamIndex earlyIndex[] = {PARAM_X,   PARAM_Y,     PARAM_SIZE, PARAM_ANGLE, PARAM_RED,
                                             PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA, PARAM_SPIN,  PARAM_V};
    for (int i = 0; i < 10; ++i) ReadParam(element, earlyIndex[i], early[i]);

    std::string texture;
    ReadXmlStringAttribute(element, texture, "texture");
    // A name that does not begin with "textures" is taken from the particle folder; the comparison
    // respects case.
    if (texture.compare(0, 8, "textures") != 0) texture = "textures\\Particles\\" + texture;

    // Set back before reading, so a system without the attribute is additive even when loaded over
    // one that was not. The attributes that follow keep the earlier value instead.
    _additive = true;
    ReadXmlFloatAttribute(element, _lifeInitial, "lifeInitial");
    ReadXmlFloatAttribute(element, _lifeVariation, "lifeVariation");
    ReadXmlFloatAttribute(element, _startTime, "startTime");
    ReadXmlBoolAttribute(element, _linkedParticles, "linkedParticles");
    ReadXmlBoolAttribute(element, _additive, "additive");
    ReadXmlBoolAttribute(element, _orientParticles, "orientParticles");
    ReadXmlBoolAttribute(element, _isVelocity, "isVelocity");
    ReadXmlBoolAttribute(element, _isEqual, "isEqual");

    // A missing or unknown type leaves a point, which gives no shape offset at birth.
    _shape = SHAPE_POINT;
    std::string type;
    ReadXmlStringAttribute(element, type, "emitterType");
    if (type == "ellipse") _shape = SHAPE_ELLIPSE;
    else if (type == "line") _shape = SHAPE_LINE;
    else if (type == "rect") _shape = SHAPE_RECT;
    // Converted only if the attribute was there: a value kept from an earlier load is in radians
    // already and would be scaled twice.
    if (ReadXmlFloatAttribute(element, _emitterAngle, "emitterAngle")) _emitterAngle *= kDegreesToRadians;
    if (ReadXmlFloatAttribute(element, _emitterRange, "emitterRange")) _emitterRange *= kDegreesToRadians;
    if (ReadXmlFloatAttribute(element, _emitterOrientation, "emitterOrientation"))
        _emitterOrientation *= kDegreesToRadians;
    if (_shape == SHAPE_ELLIPSE) {
        ReadXmlFloatAttribute(element, _shapeWidth, "ellipseRHor");
        ReadXmlFloatAttribute(element, _shapeHeight, "ellipseRVert");
        ReadXmlFloatAttribute(element, _ellipseThickness, "ellipseThickness");
    } else if (_shape == SHAPE_LINE) {
        ReadXmlFloatAttribute(element, _shapeWidth, "lineLength");
    } else if (_shape == SHAPE_RECT) {
        ReadXmlFloatAttribute(element, _shapeWidth, "rectWidth");
        ReadXmlFloatAttribute(element, _shapeHeight, "rectHeight");
    }
    // The picture has to be loaded before the frame sizes are checked against it below.
    LoadTexture(texture);

    ReadParam(element, PARAM_FPS, "fps");
    ReadXmlBoolAttribute(element, _isAnimation, "isAnimation");
    ReadXmlIntAttribute(element, _frameWidth, "frameWidth");
    const char* name = element->Attribute("name");
    const std::string subject = std::string("particle system \"") + (name ? name : "") + "\"";
    // Each fault of a file's systems is told once, with its first system; the rest are counted.
    if (!(1 <= _frameWidth && _frameWidth <= _tex._image.width))
        AssertionReportOnce("particle systems", "frameWidth", "Assertion failed",
                            AssertionSubject("1 <= _frameWidth && _frameWidth <= _tex.image.width", subject),
                            SourcePathOf(__FILE__), __LINE__);
    ReadXmlIntAttribute(element, _frameHeight, "frameHeight");
    if (!(1 <= _frameHeight && _frameHeight <= _tex._image.height))
        AssertionReportOnce("particle systems", "frameHeight", "Assertion failed",
                            AssertionSubject("1 <= _frameHeight && _frameHeight <= _tex.image.height", subject),
                            SourcePathOf(__FILE__), __LINE__);
    ReadParam(element, PARAM_YSIZE, "ySize");
    ReadXmlBoolAttribute(element, _isScaledNonproportional, "isScaledNonproportional");
    int count = 0;
    if (ReadXmlIntAttribute(element, count, "numOfParticles")) {
        _hasCount = true;
        // A negative count becomes 0 and a large one stops at MAX_PARTICLES, so the file cannot
        // set the pool's size freely.
        _particles.resize(static_cast<size_t>(std::clamp(count, 0, MAX_PARTICLES)));
    }
    // Runs after the last parameter is read, because the particles are sampled from the
    // parameters.
    PrepareParticles();

    const std::string title = "Ошибка загрузки системы частиц";
    // By now the object has been changed. LoadParticlesFromText reads into a separate object for
    // this reason and stores it only on success.
    if (!_hasCount) {
        Log::ErrorOnce("particle systems", "no \"numOfParticles\"", title,
                       std::string("Particle system ") + (name ? name : "") + " gives no \"numOfParticles\"");
        return false;
    }
    // A wrong frame size refuses only an animated system: Draw does not cut frames for the others
    // and uses their whole picture.
    const bool framesFit = _frameWidth >= 1 && _frameHeight >= 1 && _frameWidth <= _tex._image.width &&
                           _frameHeight <= _tex._image.height;
    if (_isAnimation && !framesFit) {
        Log::ErrorOnce("particle systems", "frames that do not fit their picture", title,
                       std::string("Particle system ") + (name ? name : "") +
                           ": the frame size does not fit the picture " + _tex.name);
        return false;
    }
    return true;
}

void ParticleSystem::PrepareParticles() {
    for (Particle& p : _particles) {
        // A negative age is the wait before birth, so the pool starts spread over _startTime
        // seconds. With _startTime 0 all start at once.
        p.age = -Between(0.0f, _startTime);
        p.life = DrawLife();
        for (int i = 0; i < PARAM_COUNT; ++i) {
            p.params[i].value = _params[i].value;
            p.params[i].rate = _params[i].rate;
            p.params[i].acceleration = _params[i].acceleration;
            p.params[i].spline = _params[i].spline;
        }
        p.travelledX = p.travelledY = 0.0f;
        // Values only: the place of birth and the direction come from EmitParticle, which Reset
        // calls.
        SampleParticle(p);
    }
}

// An initial life of 2 with a variation of 0.5 gives 1.5 to 2.5. A variation above the initial
// value can draw a life of 0 or less, which Update does not end.
float ParticleSystem::DrawLife() const { return Between(_lifeInitial - _lifeVariation, _lifeInitial + _lifeVariation); }

// ---- Births ----

void ParticleSystem::SampleParam(ParticleParamIndex index, ParticleParamState& state) {
    const ParticleParam& p = _params[index];
    const float s = p.scale;
    state.value = Between(s * (p.initial - p.variation), s * (p.initial + p.variation));
    state.rate = Between(s * (p.d - p.dVariation), s * (p.d + p.dVariation));
    state.acceleration = Between(s * (p.d2 - p.d2Variation), s * (p.d2 + p.d2Variation));
    if (!p.hasSpline) return;
    std::vector<TimeSplineKey>& keys = state.spline.Keys();
    // Copied only when the key counts differ, to bring the key times along; otherwise the loop
    // just overwrites the values in place.
    if (keys.size() != p.keys.size()) state.spline = p.spline;
    for (size_t k = 0; k < p.keys.size(); ++k) {
        const ParticleKey& key = p.keys[k];
        float v = Between(s * (key.initial - key.variation), s * (key.initial + key.variation));
        // Adds the value drawn for the previous key, its own offset included: keys of 10, 5 and 5,
        // the last two marked offset, become 10, 15 and 20.
        if (k > 0 && key.offset) v += keys[k - 1].value;
        keys[k].value = keys[k].secondValue = v;
    }
    // The tangents depend on the key values, so they are rebuilt after each new draw.
    state.spline.BuildTangents();
    // Replaces the value drawn above, so that a particle shown before its first step already
    // stands at the curve's start.
    state.value = keys.front().value;
}

void ParticleSystem::SampleParticle(Particle& p) {
    p.travelledX = p.travelledY = 0.0f;
    p.direction = 0.0f;
    for (ParticleParamIndex i : {PARAM_X, PARAM_Y, PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE,
                                 PARAM_ALPHA, PARAM_FPS})
        SampleParam(i, p.params[i]);
    p.frameFraction = 0.0f;
    // Needs the FPS value sampled just above; StepFrame averages it with the next one.
    p.previousFps = p.params[PARAM_FPS].value;
    // With frames 0 to 15 the product goes up to 14.999, so the start is one of 0 to 14. With a
    // single frame it lies between -0.001 and 0 and is cut to 0.
    p.frame = p.firstFrame + TruncateToInt(RandomUnit() * (p.lastFrame - p.firstFrame - 0.001));
    for (ParticleParamIndex i : {PARAM_YSIZE, PARAM_V, PARAM_SPIN}) SampleParam(i, p.params[i]);
}

void ParticleSystem::EmitParticle(Particle& p, int index) {
    p.originX = _x;
    p.originY = _y;
    p.shapeX = p.shapeY = 0.0f;
    float base = 0.0f;
    switch (_shape) {
    case SHAPE_ELLIPSE: {
        const float t = Between(0.0f, kTwoPi);
        // The thickness straddles the radius: a radius of 50 and a thickness of 10 place particles
        // between 45 and 55.
        const float h = Between(_shapeWidth - _ellipseThickness / 2, _shapeWidth + _ellipseThickness / 2);
        const float v = Between(_shapeHeight - _ellipseThickness / 2, _shapeHeight + _ellipseThickness / 2);
        p.shapeX = std::cos(t) * h;
        p.shapeY = std::sin(t) * v;
        Rotate(p.shapeX, p.shapeY, _emitterOrientation);
        // The base direction follows the point's angle on the ellipse, so an emitter angle of 0
        // sends particles outwards.
        base = _emitterOrientation + t;
        break;
    }
    case SHAPE_LINE:
        p.shapeX = Between(-_shapeWidth / 2, _shapeWidth / 2);
        Rotate(p.shapeX, p.shapeY, _emitterOrientation);
        // A quarter turn from the line, so an emitter angle of 0 sends particles straight off it.
        base = _emitterOrientation + kHalfPi;
        break;
    case SHAPE_RECT:
        p.shapeX = Between(-_shapeWidth / 2, _shapeWidth / 2);
        p.shapeY = Between(-_shapeHeight / 2, _shapeHeight / 2);
        Rotate(p.shapeX, p.shapeY, _emitterOrientation);
        base = _emitterOrientation + kHalfPi;
        break;
    default: break;
    }
    // Has to come before the direction is set, because sampling puts it back to 0.
    SampleParticle(p);
    if (_isEqual) {
        // Shares the range out by slot: 4 particles over 90 degrees around 0 leave at -45, -22.5,
        // 0 and 22.5. The far end is left out, so a full circle does not use one direction twice.
        p.direction = base + _emitterAngle - _emitterRange / 2 +
                      _emitterRange * static_cast<float>(index) / static_cast<float>(_particles.size());
    } else {
        p.direction = base + Between(_emitterAngle - _emitterRange / 2, _emitterAngle + _emitterRange / 2);
    }
}

// A 256 by 128 picture with 64 by 64 frames has 4 * 2 = 8. The divisors are held at 1 or more, and
// a picture that was not loaded gives 0 frames.
int ParticleSystem::FrameCount() const {
    const int columns = _tex._image.width / std::max(1, _frameWidth);
    const int rows = _tex._image.height / std::max(1, _frameHeight);
    return columns * rows;
}

void ParticleSystem::Reset() {
    _time = 0.0f;
    _deadCount = 0;
    _emitting = true;
    _counting = false;
    // Becomes -1 when the picture has no frames; StepFrame and Draw both allow for that.
    const int lastFrame = FrameCount() - 1;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        p.age = -Between(0.0f, _startTime);
        p.alive = true;
        p.life = DrawLife();
        for (int k = 0; k < PARAM_COUNT; ++k) {
            p.params[k].value = _params[k].value;
            p.params[k].rate = _params[k].rate;
            p.params[k].acceleration = _params[k].acceleration;
            p.params[k].spline = _params[k].spline;
        }
        // The frame range must be set before EmitParticle, which picks the starting frame from it.
        p.firstFrame = 0;
        p.lastFrame = lastFrame;
        EmitParticle(p, static_cast<int>(i));
    }
}

// ---- Steps ----

void ParticleSystem::StepParam(ParticleParamIndex index, ParticleParamState& state, float dt, float t) {
    if (_params[index].hasSpline) {
        const std::vector<TimeSplineKey>& keys = state.spline.Keys();
        // A curve of one key stands still; the curve itself wants two.
        if (keys.size() >= 2) state.value = state.spline.getValue(t);
        else if (!keys.empty()) state.value = keys.front().value;
        return;
    }
    // The value moves by the old rate before the rate changes: rate 10, acceleration 4 and dt 0.5
    // add 5 to the value and leave the rate at 12.
    state.value += dt * state.rate;
    state.rate += dt * state.acceleration;
}

void ParticleSystem::StepFrame(Particle& p, float dt, float t) {
    if (p.lastFrame == p.firstFrame) return;
    StepParam(PARAM_FPS, p.params[PARAM_FPS], dt, t);
    const float fps = p.params[PARAM_FPS].value;
    // Frames passed, from the mean of the old and new rates: 10 and 14 over 0.1 seconds make 1.2
    // frames.
    const float c = dt * (fps + p.previousFps) / 2;
    p.frameFraction += c;
    p.previousFps = fps;
    const int count = p.lastFrame - p.firstFrame + 1;
    if (count <= 0 || !std::isfinite(p.frameFraction)) {
        // A sheet without frames, or a rate no frame counter can follow.
        p.frameFraction = 0.0f;
        return;
    }
    // Whole frames at once: a huge rate from a file must not turn into a long loop.
    double whole = 0.0;
    // A fraction of 2.7 gives 2 whole frames and leaves 0.7; running backwards, -0.3 gives -1 and
    // also leaves 0.7.
    if (c > 0 && p.frameFraction >= 1.0f) whole = std::floor(p.frameFraction);
    else if (c <= 0 && p.frameFraction < 0.0f) whole = std::floor(p.frameFraction);
    if (whole == 0.0) return;
    p.frameFraction -= static_cast<float>(whole);
    // Reduced while still a double, since the whole count may be too large for an int.
    const int step = static_cast<int>(std::fmod(whole, static_cast<double>(count)));
    int at = (p.frame - p.firstFrame + step) % count;
    // The remainder takes the sign of its left side: one step back from frame 0 of 8 gives -1,
    // which wraps to 7.
    if (at < 0) at += count;
    p.frame = p.firstFrame + at;
}

void ParticleSystem::StepParticle(Particle& p, float dt) {
    // A life of 0 or less holds the curves at time 0 instead of dividing by it.
    const float t = p.life > 0.0f ? p.age / p.life : 0.0f;
    ParticleParamState* s = p.params;
    // Here X and Y are the path itself. In velocity mode they are not stepped, and the path builds
    // up in travelledX and travelledY; Draw makes the same choice.
    if (!_isVelocity) {
        for (ParticleParamIndex i :
             {PARAM_X, PARAM_Y, PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
            StepParam(i, s[i], dt, t);
        StepFrame(p, dt, t);
        StepParam(PARAM_YSIZE, s[PARAM_YSIZE], dt, t);
        return;
    }
    for (ParticleParamIndex i : {PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
        StepParam(i, s[i], dt, t);
    StepFrame(p, dt, t);
    StepParam(PARAM_YSIZE, s[PARAM_YSIZE], dt, t);
    // Read before V and SPIN are stepped below, so the move uses the speed and heading from the
    // start of the step.
    const float v = s[PARAM_V].value, spin = s[PARAM_SPIN].value;
    p.travelledX += dt * v * std::cos(p.direction + spin);
    p.travelledY += dt * v * std::sin(p.direction + spin);
    StepParam(PARAM_V, s[PARAM_V], dt, t);
    StepParam(PARAM_SPIN, s[PARAM_SPIN], dt, t);
}

void ParticleSystem::Update(float dt) {
    _time += dt;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        // A particle still waiting follows the emitter, so it is born where the emitter is by
        // then.
        if (p.age < 0.0f) {
            p.originX = _x;
            p.originY = _y;
        }
        p.age += dt;
        if (p.age >= p.life && p.life > 0.0f) {
            // The alive flag keeps a death from being counted again: a dead particle goes on
            // ageing and reaches its life once more.
            if (_counting && p.alive) ++_deadCount;
            // Time beyond the end of the life is dropped, not carried into the next one.
            p.age = 0.0f;
            if (_emitting) {
                p.life = DrawLife();
                EmitParticle(p, static_cast<int>(i));
            } else {
                p.alive = false;
            }
        }
        // A particle reborn above takes its first step here, in the same Update.
        if (p.age >= 0.0f && p.alive) StepParticle(p, dt);
    }
}

// ---- Drawing ----

float ParticleSystem::Orientation(const Particle& p, float t) const {
    if (!_orientParticles) return 0.0f;
    if (_isVelocity) return p.params[PARAM_SPIN].value + p.direction;
    auto motion = [&](ParticleParamIndex i) {
        const ParticleParamState& s = p.params[i];
        // The direction of motion is the curve's slope where there is a curve, and the current
        // rate otherwise.
        return _params[i].hasSpline ? s.spline.getGradient(t) : s.rate;
    };
    const float mx = motion(PARAM_X), my = motion(PARAM_Y);
    // A particle at rest has no heading and stays unturned.
    if (mx == 0.0f && my == 0.0f) return 0.0f;
    float a = std::atan2(my, mx);
    // Brings the angle into 0 up to a full turn: straight down is -90 degrees from atan2 and
    // becomes 270.
    if (a < 0.0f) a += kTwoPi;
    return a;
}

void ParticleSystem::Draw() {
    RenderDevice& device = TheRenderDevice();
    QuadBuffer& batch = device.ParticleBuffer();
    const std::uint32_t colour = device.GetCurrentColor();
    const std::uint32_t deviceAlpha = colour >> 24, deviceRed = (colour >> 16) & 0xFF;
    const std::uint32_t deviceGreen = (colour >> 8) & 0xFF, deviceBlue = colour & 0xFF;
    const float imageWidth = static_cast<float>(_tex._image.width);
    const float imageHeight = static_cast<float>(_tex._image.height);
    // Held at 1 or more because the frame number is divided by it below.
    const int columns = std::max(1, _tex._image.width / std::max(1, _frameWidth));
    const bool sheet = _isAnimation && imageWidth > 0.0f && imageHeight > 0.0f;

    const int room = batch.QuadCount();
    int k = 0;
    bool bound = false;
    // Sends the quads gathered so far. Picture and blend mode are set with the first batch, so an
    // emitter with nothing to show leaves the device as it was.
    auto flush = [&] {
        if (k == 0) return;
        if (!bound) {
            Texture::Bind(_tex._texture ? &_tex : nullptr);
            device.SetBlendMode(_additive ? RenderDevice::BLEND_ADD : RenderDevice::BLEND_NORMAL);
            bound = true;
        }
        batch.Draw(k);
        k = 0;
    };
    for (Particle& p : _particles) {
        if (p.age < 0.0f || !p.alive) continue;
        const ParticleParamState* s = p.params;
        // Channel keeps each value within a byte, so none spills into its neighbour when they are
        // packed.
        const std::uint32_t argb = Channel(_alphaFactor, s[PARAM_ALPHA].value, deviceAlpha) << 24 |
                                   Channel(_redFactor, s[PARAM_RED].value, deviceRed) << 16 |
                                   Channel(_greenFactor, s[PARAM_GREEN].value, deviceGreen) << 8 |
                                   Channel(_blueFactor, s[PARAM_BLUE].value, deviceBlue);
        if (_linkedParticles) {
            // Linked particles move with the emitter for their whole life; the others keep the
            // origin of their birth.
            p.originX = _x;
            p.originY = _y;
        }
        const float t = p.life > 0.0f ? p.age / p.life : 0.0f;
        const float turn = s[PARAM_ANGLE].value + Orientation(p, t);
        float x = p.originX + p.shapeX, y = p.originY + p.shapeY;
        if (_isVelocity) {
            x += p.travelledX;
            y += p.travelledY;
        } else {
            x += s[PARAM_X].value;
            y += s[PARAM_Y].value;
        }
        // The size parameters are half the side of the quad.
        const float width = 2 * s[PARAM_SIZE].value;
        const float height = 2 * (_isScaledNonproportional ? s[PARAM_YSIZE].value : s[PARAM_SIZE].value);
        if (sheet) {
            // The frame can be -1 when the sheet has no frames.
            const int frame = std::max(0, p.frame);
            // Frames are numbered from the top left while v grows upwards. Frame 5 of 64 by 64 in
            // a 256 by 128 picture is column 1, row 1: u 0.25 to 0.5, v 0 to 0.5.
            const int column = frame % columns, row = frame / columns;
            const float fw = static_cast<float>(_frameWidth), fh = static_cast<float>(_frameHeight);
            const float uLeft = std::clamp(column * fw / imageWidth, 0.0f, 1.0f);
            const float uRight = std::clamp((column + 1) * fw / imageWidth, 0.0f, 1.0f);
            const float vBottom = std::clamp(1.0f - (row + 1) * fh / imageHeight, 0.0f, 1.0f);
            const float vTop = std::clamp(1.0f - row * fh / imageHeight, 0.0f, 1.0f);
            batch.SetRotatedQuadArgb(k, x, y, width, height, turn, argb, uLeft, uRight, vBottom, vTop);
            ++k;
        } else {
            // Uses the final alpha, with the emitter's factor and the device colour in it. The
            // outline belongs to the whole picture, so sheet frames do not use it; one with fewer
            // than 3 corners draws nothing.
            const ParticleOutline& outline = _outlines.ForParticle(argb >> 24, width, height);
            if (outline.whole) {
                batch.SetRotatedQuadCentered(argb, k, x, y, width, height, turn);
                ++k;
            } else if (outline.corners >= 3) {
                // An outline takes up to 3 quads and must not be split, so the batch goes out
                // first if they might not fit.
                if (k + 3 > room) flush();
                k += SetOutlineQuads(batch, k, outline, x, y, width, height, turn, argb);
            }
        }
        if (k >= room) flush();
    }
    flush();
    // Put back only if a flush changed it, so what is drawn next does not inherit additive
    // blending.
    if (bound) device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

// ---- Definitions ----

const Texture& ParticleTexture(const std::string& fileName) {
    std::map<std::string, Texture>& cache = TextureCache();
    auto it = cache.find(fileName);
    if (it != cache.end()) return it->second;
    Texture& texture = cache[fileName];
    texture.name = fileName;
    // The loader reports a picture it cannot read; the empty picture stays so that it is not read again.
    // One named outside the game folder is not read at all.
    ParticleOutlines& outlines = OutlineCache()[fileName];
    if (NamedPathInGameFolder("Particles", fileName, fileName) && LoadImageFile(fileName, texture._image)) {
        // The picture's texels are in the pixel buffer until the next picture is read. Particles sample their
        // pictures texel by texel: a texel shows over its own square, and a quarter of a texel more is kept so
        // that rounding never leaves out a pixel that shows. (A filtered picture would reach further, and
        // across the edges where it repeats: it would be drawn whole.)
        const ImageInfo& image = texture._image;
        // Widened before multiplying so that large sizes do not overflow an int. The comparison
        // with the buffer's size keeps Of from reading past its end.
        const size_t bytes = static_cast<size_t>(image.width) * image.height * std::max(0, image.components);
        if (texture._filter == 0 && image.width > 0 && image.height > 0 && bytes <= PixelBuffers::PixelsSize())
            outlines = ParticleOutlines::Of(PixelBuffers::Pixels(), image.width, image.height, image.components,
                                            0.25f);
        texture.Upload();
    }
    return texture;
}

const ParticleOutlines& ParticleTextureOutlines(const std::string& fileName) {
    // Called for its side effect: the first reading of a picture also fills its entry in the
    // outline table.
    ParticleTexture(fileName);
    return OutlineCache()[fileName];
}

bool LoadParticlesFromText(const std::string& text) {
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc)) return false;
    const Xml::TiXmlElement* root = doc.FirstChildElement();
    if (!root) return false;
    std::map<std::string, ParticleSystem>& definitions = Definitions();
    Log::RepeatCount repeats;
    for (const Xml::TiXmlElement* e = root->FirstChildElement("ParticleSystem"); e;
         e = e->NextSiblingElement("ParticleSystem")) {
        const char* name = e->Attribute("name");
        if (!name) continue;
        auto it = definitions.find(name);
        ParticleSystem read;
        if (it != definitions.end()) {
            Log::ErrorOnce("particle systems", "a name given twice", "Ошибка загрузки системы частиц",
                           std::string("Система частиц ") + name + " уже существует!");
            // The new element is read over a copy of the earlier system, so what it leaves out
            // keeps the earlier values.
            read = it->second;
        }
        // A refused element leaves the table as it was.
        if (read.Load(e)) definitions[name] = std::move(read);
    }
    return true;
}

void LoadParticleSystemFile(const std::string& fileName) {
    std::string text;
    if (!platform::ReadDataFile(fileName, text)) return;
    LoadParticlesFromText(text);
}

// Enters an empty system without logging when the name is new, unlike
// FindParticleSystemDefinition.
ParticleSystem& GetParticleSystemDefinition(const std::string& name) { return Definitions()[name]; }

ParticleSystem& FindParticleSystemDefinition(const std::string& name) {
    std::map<std::string, ParticleSystem>& definitions = Definitions();
    auto it = definitions.find(name);
    if (it != definitions.end()) return it->second;
    Log::Error("Ошибка ParticleSystem!", "Система частиц " + name + " не найдена!");
    // The empty entry makes later lookups succeed, so a missing name is logged once.
    return definitions[name];
}

bool HasParticleSystemDefinition(const std::string& name) { return Definitions().count(name) > 0; }

// Pictures and outlines must go together: outlines are made only when a picture is first read, so
// with the picture still cached they would come back as whole quads.
void ReleaseParticleSystems() {
    Definitions().clear();
    for (auto& entry : TextureCache()) entry.second.Release();
    TextureCache().clear();
    OutlineCache().clear();
}
