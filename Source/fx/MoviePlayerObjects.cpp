/*
 * Builds a movie's pictures, texts, frame animations and particle effects from their XML elements
 * and draws them at a point in movie time. Each object owns an interpolator holding its key tracks
 * and triggers: SetTime fires the triggers that have come due, then moves the time at which the
 * tracks are read. A trigger calls back into its object, which handles visibility itself and
 * passes other commands down to the derived class. DrawAt combines the tracks with the values left
 * by the last script call and wraps them around the virtual Draw. Constructors must create the
 * interpolator before anything reads a track, because it is dereferenced without a null test.
 */
#include "fx/MoviePlayerObjects.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "fx/MoviePlayerFloatPoint.h"
#include "fx/MoviePlayerResMgr.h"
#include "fx/MoviePlayerTextResource.h"
#include "fx/MoviePlayerVariableSpeedAnimation.h"
#include "fx/MovieXml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace {

const char* AttributeOrEmpty(const TiXmlElement* element, const char* name) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? text : "";
}

// "resId" is what every kind of object draws; without it the object shows nothing.
std::string ResourceId(const TiXmlElement* object) {
    const char* id = object ? object->Attribute("resId") : nullptr;
    MOVIE_CHECK(id != nullptr, "object->Attribute(\"resId\")");
    return id ? id : "";
}

// Only reports: the constructors go on with an element of the wrong kind. The std::string makes
// this a comparison of text, not of pointers.
void CheckKind(const TiXmlElement* object, const char* kind, const char* expression) {
    MOVIE_CHECK(object && object->Value() == std::string(kind), expression);
}

float Clamped(float value, float low, float high) {
    Assert(low <= high);
    // No number at all counts as the low end.
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

}  // namespace

// ---- Triggers and interpolators ----

void Trigger::Apply() {
    // SetTime passes each trigger's time once, so a second call here means that order was broken.
    Assert(!_applied);
    _applied = true;
    if (!_parent->ApplyTrigger(*this)) MOVIE_CHECK(false, "_parent->ApplyTrigger(this)");
}

// The owner is still under construction here. That works because the triggers only store its
// pointer, and nothing fires before the first SetTime.
ObjectInterpolator::ObjectInterpolator(const TiXmlElement* object, MoviePlayerObject* owner, int frameCount)
    : _frameCount(frameCount) {
    LoadTriggers(object, owner);
    LoadTracks(object);
}

void ObjectInterpolator::LoadTriggers(const TiXmlElement* object, MoviePlayerObject* owner) {
    const TiXmlElement* triggers = object ? object->FirstChildElement("triggers") : nullptr;
    if (!MOVIE_CHECK(triggers != nullptr, "triggers")) return;
    for (const TiXmlElement* triggerXml = triggers->FirstChildElement("trigger"); triggerXml;
         triggerXml = triggerXml->NextSiblingElement("trigger")) {
        int t = 0;
        if (!MOVIE_CHECK(MovieInt(triggerXml, "t", t),
                         "triggerXml->QueryIntAttribute(\"t\", &t) == TIXML_SUCCESS")) {
            // Drops this trigger alone; the ones after it still load.
            continue;
        }
        const char* command = triggerXml->Attribute("command");
        if (!MOVIE_CHECK(command != nullptr, "triggerXml->Attribute(\"command\")")) continue;
        // A multimap keeps equal times in the order they were inserted: the file's.
        _triggers.emplace(MovieTime(t, _frameCount), std::make_shared<Trigger>(owner, command));
    }
    // The map is sorted, so its first and last keys bound all the others. A time out of range is
    // reported but its trigger stays in the map.
    if (!_triggers.empty()) {
        MOVIE_CHECK(_triggers.begin()->first >= 0.0f, "_triggers.begin()->first >= 0.0f");
        MOVIE_CHECK(_triggers.rbegin()->first <= 1.0f, "_triggers.rbegin()->first <= 1.0f");
    }
}

void ObjectInterpolator::LoadTracks(const TiXmlElement* object) {
    struct Track {
        const char* name;
        MoviePlayerSpline* spline;
    } tracks[] = {{"x", &x},         {"y", &y},         {"centerX", &centerX}, {"centerY", &centerY},
                  {"xZoom", &xZoom}, {"yZoom", &yZoom}, {"alpha", &alpha},     {"red", &red},
                  {"green", &green}, {"blue", &blue}};
    for (const Track& track : tracks) {
        track.spline->Load(object ? object->FirstChildElement(track.name) : nullptr, _frameCount);
    }
    // Loaded apart from the table because angles are also read differently, through GetAngle
    // instead of GetValue.
    angle.LoadAngles(object ? object->FirstChildElement("angle") : nullptr, _frameCount);
}

// Moves the object on to newTime. _localTime starts at -1, so a first call with 0 still fires the
// triggers at time 0. A value outside 0 to 1 is only reported, while NaN also fails the second
// check and changes nothing.
void ObjectInterpolator::SetTime(float newTime) {
    MOVIE_CHECK(0.0f <= newTime && newTime <= 1.0f, "0.0f <= newTime && newTime <= 1.0f");
    // Time never runs back within a load; a request to go back fires nothing and keeps the later time.
    if (!MOVIE_CHECK(_localTime <= newTime, "_localTime <= newTime")) return;
    // Two upper bounds give the range after the old time up to and including the new one. Going
    // from 0.5 to 0.75 fires triggers at 0.6 and 0.75 but not at 0.5, which fired in the step
    // before.
    const auto end = _triggers.upper_bound(newTime);
    for (auto it = _triggers.upper_bound(_localTime); it != end; ++it) it->second->Apply();
    // Triggers and this hook run before _localTime moves, so tracks read from inside them still
    // give the values of the previous time.
    OnTimeChanged(newTime);
    _localTime = newTime;
}

AnimationInterpolator::AnimationInterpolator(const TiXmlElement* object, MoviePlayerObject* owner, int frameCount)
    : ObjectInterpolator(object, owner, frameCount) {
    fps.Load(object ? object->FirstChildElement("fps") : nullptr, frameCount);
}

EffectInterpolator::EffectInterpolator(const TiXmlElement* object, MoviePlayerObject* owner, int frameCount)
    : ObjectInterpolator(object, owner, frameCount) {
    emitterPosX.Load(object ? object->FirstChildElement("emitterPosX") : nullptr, frameCount);
    emitterPosY.Load(object ? object->FirstChildElement("emitterPosY") : nullptr, frameCount);
}

// ---- The object base ----

MoviePlayerObject::MoviePlayerObject(const TiXmlElement* object) {
    // A missing id is reported and left empty, and the object is still built. The script function
    // is optional, so its absence is not reported.
    const char* id = object ? object->Attribute("id") : nullptr;
    MOVIE_CHECK(id != nullptr, "object->Attribute(\"id\")");
    _id = id ? id : "";
    _luaFunction = AttributeOrEmpty(object, "luaFunction");
}

MoviePlayerObject::~MoviePlayerObject() = default;

// The test also turns NaN into 0.001, and a negative zoom such as -1 becomes 0.001 instead of
// mirroring the object. The limit covers the track only; DrawAt multiplies the script's zoom in
// afterwards.
float MoviePlayerObject::GetXZoom() const {
    const float zoom = _interpolator->XZoom();
    return zoom >= 0.001f ? zoom : 0.001f;
}

float MoviePlayerObject::GetYZoom() const {
    const float zoom = _interpolator->YZoom();
    return zoom >= 0.001f ? zoom : 0.001f;
}

Color MoviePlayerObject::GetColor() const {
    // Clamping comes before the cast because converting a float outside the range of unsigned char
    // is undefined. A track value of 0.2 gives 51, and 1.5 gives 255.
    auto channel = [](float value) {
        return static_cast<unsigned char>(Round(Clamped(value * 255.0f, 0.0f, 255.0f)));
    };
    // Fading goes through PushAlpha in DrawAt, so the alpha here stays full.
    return Color(channel(_interpolator->Red()), channel(_interpolator->Green()), channel(_interpolator->Blue()), 255);
}

bool MoviePlayerObject::InPointRange(float x, float y, float dx, float dy) {
    auto inside = [](float v) { return -INT_FLOAT_RANGE <= v && v <= INT_FLOAT_RANGE; };
    // The sums are tested as well as the parts, since two values inside the range can add up to
    // one outside it. NaN fails the comparisons too.
    if (inside(x) && inside(y) && inside(dx) && inside(dy) && inside(x + dx) && inside(y + dy)) return true;
    if (!_rangeReported) {
        _rangeReported = true;
        // The result is dropped on purpose: building and adding the points is what makes their
        // checks report.
        MoviePlayerFloatPoint(x, y) + MoviePlayerFloatPoint(dx, dy);
    }
    return false;
}

void MoviePlayerObject::DrawAt(int originX, int originY) {
    if (!_visible || !InPointRange(_interpolator->X(), _interpolator->Y(), float(originX), float(originY))) return;
    RenderDevice& render = TheRenderDevice();
    render.PushColor(GetColor());
    const float alpha = Clamped(_interpolator->Alpha(), 0.0f, 1.0f);
    Assert(0 <= alpha && alpha <= 1);
    render.PushAlpha(alpha);
    render.PushMatrix();
    const MoviePlayerFloatPoint position =
        MoviePlayerFloatPoint(_interpolator->X(), _interpolator->Y()) + MoviePlayerFloatPoint(originX, originY);
    // Read from the last call up: the centre moves to the origin, then the object is zoomed,
    // turned and put in place. With x 100, centerX 20, zoom 2, no turn and neutral script values,
    // a point at 30 lands at 100 + 2 * (30 - 20) = 120. MoviePlayerEffect::UpdateFrame inverts the
    // track part of this, so the two must change together.
    render.Translate(_luaObject.x + position.x, _luaObject.y + position.y, 0.0f);
    render.Rotate(Vector3(0.0f, 0.0f, 1.0f), _luaObject.angle + _interpolator->Angle());
    render.Scale(GetXZoom() * _luaObject.xZoom, GetYZoom() * _luaObject.yZoom, 1.0f);
    render.Translate(-_interpolator->CenterX(), -_interpolator->CenterY(), 0.0f);
    Draw();
    render.PopMatrix();
    render.PopAlpha();
    render.PopColor();
}

// Visibility is settled before ApplyCommand, so a derived class is not asked about it, and a
// hidden object still takes its other commands. False makes Trigger::Apply report the command.
bool MoviePlayerObject::ApplyTrigger(const Trigger& trigger) {
    if (trigger.GetCommand() == "show") {
        _visible = true;
        return true;
    }
    if (trigger.GetCommand() == "hide") {
        _visible = false;
        return true;
    }
    return ApplyCommand(trigger);
}

void MoviePlayerObject::CallLua(lua_State* L, float progress) {
    if (_luaFailed || _luaFunction.empty() || !L) return;
    // Starting afresh on each call keeps the script's shifts from adding up from frame to frame.
    _luaObject.Reset(_id);
    std::string error;
    if (!CallMovieObjectFunction(L, _luaFunction, _luaObject, progress, error)) {
        // Set before the overrun test, so either kind of failure ends the calls for this object.
        // Later calls return before Reset, and drawing keeps whatever values the failed call left.
        _luaFailed = true;
        // A script past its limits is reported by the player, which stops the movie.
        if (MovieScriptOverrun(L)) return;
        MOVIE_CHECK(false, "false");
        Log::WriteError("Movie script", _luaFunction + " (" + _id + "): " + error);
    }
}

// ---- Pictures and texts ----

MoviePlayerPicture::MoviePlayerPicture(const TiXmlElement* object, int frameCount, MoviePlayerResMgr& resources)
    : MoviePlayerStaticObject(object) {
    CheckKind(object, "picture", "object->Value() == std::string(\"picture\")");
    const std::string resId = ResourceId(object);
    // An empty id is not looked up, which spares a second report for the same fault.
    if (!resId.empty()) _texture = resources.GetTexture(resId);
    // Needed even without a texture, because time, triggers and DrawAt go through the interpolator
    // regardless.
    _interpolator = std::make_unique<PictureInterpolator>(object, this, frameCount);
}

void MoviePlayerPicture::Draw() {
    if (!_texture) return;
    Texture::Bind(_texture);
    TheRenderDevice().DrawTexturedQuad(0, 0, _texture->_textureWidth, _texture->_textureHeight);
}

int MoviePlayerText::ParseAlign(const std::string& align) {
    if (align == "left") return 0;
    if (align == "right") return 1;
    if (align == "center") return 2;
    MOVIE_CHECK(false, "false");
    return 0;
}

MoviePlayerText::MoviePlayerText(const TiXmlElement* object, int frameCount, MoviePlayerResMgr& resources)
    : MoviePlayerStaticObject(object) {
    CheckKind(object, "text", "object->Value() == std::string(\"text\")");
    const std::string resId = ResourceId(object);
    const char* align = object ? object->Attribute("align") : nullptr;
    MOVIE_CHECK(align != nullptr, "object->Attribute(\"align\")");
    std::shared_ptr<MoviePlayerTextResource> text = resId.empty() ? nullptr : resources.GetText(resId);
    int width = 0;
    MOVIE_CHECK(MovieInt(object, "width", width), "object->QueryIntAttribute(\"width\", &width) == TIXML_SUCCESS");
    // A missing alignment arrives as an empty string, which ParseAlign reports as well and treats
    // as left.
    const int alignment = ParseAlign(align ? align : "");
    if (text) _texture = text->CreateTexture(width, alignment);
    _interpolator = std::make_unique<PictureInterpolator>(object, this, frameCount);
}

// The texture was created for this object alone, so it is released and deleted here. A picture's
// texture belongs to the resource table and must not be.
MoviePlayerText::~MoviePlayerText() {
    if (!_texture) return;
    _texture->Release();
    delete _texture;
}

void MoviePlayerText::Draw() {
    if (!_texture) return;
    Texture::Bind(_texture);
    TheRenderDevice().DrawTexturedQuad(0, 0, _texture->_textureWidth, _texture->_textureHeight);
}

// ---- Objects that run over time ----

bool MoviePlayerDynamicObject::ApplyCommand(const Trigger& trigger) {
    if (trigger.GetCommand() == "start") {
        Start();
        return true;
    }
    if (trigger.GetCommand() == "stop") {
        Stop();
        return true;
    }
    return ApplyOwnCommand(trigger);
}

MoviePlayerAnimation::MoviePlayerAnimation(const TiXmlElement* object, int frameCount, MoviePlayerResMgr& resources)
    : MoviePlayerDynamicObject(object) {
    CheckKind(object, "animation", "object->Value() == std::string(\"animation\")");
    _pingPong = MovieBool(object, "pingpong");
    _interpolator = std::make_unique<AnimationInterpolator>(object, this, frameCount);
    const std::string resId = ResourceId(object);
    _frames = resId.empty() ? nullptr : resources.GetAnimation(resId);
    if (!_frames) return;
    // Fps reads the interpolator, so that has to exist by now. The stepper gets a pointer into
    // _frames, which is declared before it and therefore destroyed after it.
    _stepper = std::make_shared<MoviePlayerVariableSpeedAnimation>(&_frames->frames, Tracks().Fps());
    _stepper->SetMode(_pingPong ? 6 : 4);
}

MoviePlayerAnimation::~MoviePlayerAnimation() = default;

void MoviePlayerAnimation::Draw() {
    if (_stepper) _stepper->Draw();
}

void MoviePlayerAnimation::UpdateFrame(float dt) {
    // The speed is read again on each update at the time last set, so a changing track takes
    // effect while the animation runs.
    if (_stepper && dt > 0.0f) _stepper->Update(dt, Tracks().Fps());
}

void MoviePlayerAnimation::Start() {
    if (_stepper) _stepper->SetPlaying(true);
}

void MoviePlayerAnimation::Stop() {
    if (_stepper) _stepper->SetPlaying(false);
}

MoviePlayerEffect::MoviePlayerEffect(const TiXmlElement* object, int frameCount, MoviePlayerResMgr& resources)
    : MoviePlayerDynamicObject(object) {
    CheckKind(object, "effect", "object->Value() == std::string(\"effect\")");
    const std::string resId = ResourceId(object);
    if (!resId.empty()) resources.GetEffect(resId, _effect);
    _interpolator = std::make_unique<EffectInterpolator>(object, this, frameCount);
    // Puts the emitter at its track position before the effect is reset. It needs the
    // interpolator, created just above.
    UpdateFrame(0.0f);
    _effect.Reset();
}

void MoviePlayerEffect::Draw() { _effect.Draw(); }

void MoviePlayerEffect::UpdateFrame(float dt) {
    _effect.Update(dt);
    EffectInterpolator& tracks = Tracks();
    // Out of range, the emitter keeps its last position. The negated x and y make the sums tested
    // here equal the difference taken below.
    if (!InPointRange(tracks.EmitterPosX(), tracks.EmitterPosY(), -tracks.X(), -tracks.Y())) return;
    const MoviePlayerFloatPoint d =
        MoviePlayerFloatPoint(tracks.EmitterPosX(), tracks.EmitterPosY()) - MoviePlayerFloatPoint(tracks.X(), tracks.Y());
    const float a = tracks.Angle() / 180.0f * 3.1415925f;
    // Turns the emitter's place back into the effect's own space by undoing DrawAt's move, turn
    // and zoom. With the object at (100, 0), angle 90, zoom 2, centre 0 and the emitter at (100,
    // 50), d is (0, 50) and the result about (25, 0), which DrawAt carries back to (100, 50).
    // Script shifts are not undone, so they move the emitter too.
    _effect.posX = (std::cos(a) * d.x + std::sin(a) * d.y) / GetXZoom() + tracks.CenterX();
    _effect.posY = (std::cos(a) * d.y - std::sin(a) * d.x) / GetYZoom() + tracks.CenterY();
}

void MoviePlayerEffect::Start() { _effect.Reset(); }

void MoviePlayerEffect::Stop() { _effect.Finish(); }
