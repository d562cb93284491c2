#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Color.h"
#include "fx/MoviePlayerAnimation.h"
#include "fx/MoviePlayerSpline.h"
#include "fx/MovieScript.h"
#include "fx/ParticleEffect.h"

struct lua_State;
class MoviePlayerObject;
class MoviePlayerResMgr;
class MoviePlayerVariableSpeedAnimation;
class RectangleTexture;
class TiXmlElement;

// A command that fires once when the movie passes its frame: "show", "hide", "start" or "stop".
class Trigger {
public:
    Trigger(MoviePlayerObject* parent, std::string command) : _parent(parent), _command(std::move(command)) {}

    // Hands the command to the object; one it does not know is reported ("_parent->ApplyTrigger(this)").
    void Apply();
    const std::string& GetCommand() const { return _command; }
    bool IsApplied() const { return _applied; }

private:
    bool _applied = false;
    MoviePlayerObject* _parent;
    std::string _command;
};

// The key tracks and triggers of one movie object (its element's "triggers" and track children). The movie
// moves it on with SetTime; the object reads its tracks at the time last set.
class ObjectInterpolator {
public:
    ObjectInterpolator(const TiXmlElement* object, MoviePlayerObject* owner, int frameCount);
    virtual ~ObjectInterpolator() = default;
    ObjectInterpolator(const ObjectInterpolator&) = delete;
    ObjectInterpolator& operator=(const ObjectInterpolator&) = delete;

    // Fires every trigger after the time last set and up to newTime, in time order (equal times in file order).
    void SetTime(float newTime);
    virtual void OnTimeChanged(float newTime) {}

    float LocalTime() const { return _localTime; }
    const std::multimap<float, std::shared_ptr<Trigger>>& Triggers() const { return _triggers; }

    float X() const { return x.GetValue(_localTime); }
    float Y() const { return y.GetValue(_localTime); }
    float XZoom() const { return xZoom.GetValue(_localTime); }
    float YZoom() const { return yZoom.GetValue(_localTime); }
    float CenterX() const { return centerX.GetValue(_localTime); }
    float CenterY() const { return centerY.GetValue(_localTime); }
    float Alpha() const { return alpha.GetValue(_localTime); }
    float Red() const { return red.GetValue(_localTime); }
    float Green() const { return green.GetValue(_localTime); }
    float Blue() const { return blue.GetValue(_localTime); }
    float Angle() const { return angle.GetAngle(_localTime); }

    MoviePlayerSpline angle{0.0f}, x{0.0f}, y{0.0f}, xZoom{1.0f}, yZoom{1.0f}, centerX{0.0f}, centerY{0.0f},
        alpha{1.0f}, red{1.0f}, green{1.0f}, blue{1.0f};

protected:
    int _frameCount;

private:
    void LoadTriggers(const TiXmlElement* object, MoviePlayerObject* owner);
    void LoadTracks(const TiXmlElement* object);

    std::multimap<float, std::shared_ptr<Trigger>> _triggers;
    float _localTime = -1.0f;
};

class PictureInterpolator : public ObjectInterpolator {
public:
    using ObjectInterpolator::ObjectInterpolator;
};

// Adds the frames-per-second track of a frame animation.
class AnimationInterpolator : public ObjectInterpolator {
public:
    AnimationInterpolator(const TiXmlElement* object, MoviePlayerObject* owner, int frameCount);
    float Fps() const { return fps.GetValue(LocalTime()); }
    MoviePlayerSpline fps{0.0f};
};

// Adds where a particle effect's emitter is, in the space of x and y.
class EffectInterpolator : public ObjectInterpolator {
public:
    EffectInterpolator(const TiXmlElement* object, MoviePlayerObject* owner, int frameCount);
    float EmitterPosX() const { return emitterPosX.GetValue(LocalTime()); }
    float EmitterPosY() const { return emitterPosY.GetValue(LocalTime()); }
    MoviePlayerSpline emitterPosX{0.0f}, emitterPosY{0.0f};
};

// One thing a movie shows: a picture, a rendered text, a frame animation or a particle effect, moved, turned,
// zoomed, tinted and faded by its tracks, shown and hidden by its triggers, and shifted further by the
// movie script's function of the object when it names one.
class MoviePlayerObject {
public:
    MoviePlayerObject(const TiXmlElement* object);
    virtual ~MoviePlayerObject();
    MoviePlayerObject(const MoviePlayerObject&) = delete;
    MoviePlayerObject& operator=(const MoviePlayerObject&) = delete;

    // In the object's own space: its picture's lower-left corner at the origin.
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    // Commands beyond "show" and "hide"; false for one the object does not know.
    virtual bool ApplyCommand(const Trigger& trigger) { return false; }

    // Draws a visible object with its tracks and script values, the movie's origin at (originX, originY).
    void DrawAt(int originX, int originY);
    bool ApplyTrigger(const Trigger& trigger);
    void CallLua(lua_State* L, float progress);

    // Never below 0.001, so that the effect's position can be divided by it.
    float GetXZoom() const;
    float GetYZoom() const;
    // Red, green and blue of the tracks, alpha 255.
    Color GetColor() const;

    ObjectInterpolator& Interpolator() { return *_interpolator; }
    const std::string& GetId() const { return _id; }
    const std::string& GetLuaFunction() const { return _luaFunction; }
    bool IsVisible() const { return _visible; }
    bool LuaFailed() const { return _luaFailed; }
    const MoviePlayerLuaObject& LuaObject() const { return _luaObject; }

protected:
    // Whether points of these coordinates stay where a float holds every unit. The first pair that does not
    // is reported through the point's own checks; the object then shows nothing while it stays out there,
    // without a report in every frame.
    bool InPointRange(float x, float y, float dx = 0.0f, float dy = 0.0f);

    std::unique_ptr<ObjectInterpolator> _interpolator;
    bool _rangeReported = false;
    bool _visible = true;
    bool _luaFailed = false;
    std::string _id;
    std::string _luaFunction;
    MoviePlayerLuaObject _luaObject;
};

class MoviePlayerStaticObject : public MoviePlayerObject {
public:
    using MoviePlayerObject::MoviePlayerObject;
    void Update(float dt) override {}
};

// A texture resource of the movie, drawn as it is.
class MoviePlayerPicture : public MoviePlayerStaticObject {
public:
    MoviePlayerPicture(const TiXmlElement* object, int frameCount, MoviePlayerResMgr& resources);
    void Draw() override;
    const RectangleTexture* Texture() const { return _texture; }

private:
    RectangleTexture* _texture = nullptr;  // the resource table's
};

// A text resource rendered once, for the object's width and alignment, into a texture of its own.
class MoviePlayerText : public MoviePlayerStaticObject {
public:
    MoviePlayerText(const TiXmlElement* object, int frameCount, MoviePlayerResMgr& resources);
    ~MoviePlayerText() override;
    void Draw() override;
    const RectangleTexture* Texture() const { return _texture; }

    // "left" 0, "right" 1, "center" 2; anything else is reported ("false") and gives 0.
    static int ParseAlign(const std::string& align);

private:
    RectangleTexture* _texture = nullptr;  // own
};

// Objects that run over time and take "start" and "stop".
class MoviePlayerDynamicObject : public MoviePlayerObject {
public:
    using MoviePlayerObject::MoviePlayerObject;
    void Update(float dt) override { UpdateFrame(dt); }
    bool ApplyCommand(const Trigger& trigger) override;

    virtual void UpdateFrame(float dt) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool ApplyOwnCommand(const Trigger& trigger) { return false; }
};

// A frame animation played at the speed of its "fps" track, looping forward or forward and back.
class MoviePlayerAnimation : public MoviePlayerDynamicObject {
public:
    MoviePlayerAnimation(const TiXmlElement* object, int frameCount, MoviePlayerResMgr& resources);
    ~MoviePlayerAnimation() override;
    void Draw() override;
    void UpdateFrame(float dt) override;
    void Start() override;
    void Stop() override;

    const MoviePlayerVariableSpeedAnimation* Stepper() const { return _stepper.get(); }
    bool IsPingPong() const { return _pingPong; }

private:
    AnimationInterpolator& Tracks() { return static_cast<AnimationInterpolator&>(*_interpolator); }

    // Holds the frames as long as the stepper runs over them.
    MovieAnimationPtr _frames;
    std::shared_ptr<MoviePlayerVariableSpeedAnimation> _stepper;
    bool _pingPong = false;
};

// A copy of an effect resource, its emitter carried to the point of its emitter tracks.
class MoviePlayerEffect : public MoviePlayerDynamicObject {
public:
    MoviePlayerEffect(const TiXmlElement* object, int frameCount, MoviePlayerResMgr& resources);
    void Draw() override;
    void UpdateFrame(float dt) override;
    void Start() override;
    void Stop() override;

    const ParticleEffect& Effect() const { return _effect; }

private:
    EffectInterpolator& Tracks() { return static_cast<EffectInterpolator&>(*_interpolator); }

    ParticleEffect _effect;
};
