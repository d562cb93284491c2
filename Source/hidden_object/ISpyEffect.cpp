/*
 * Plays one particle effect at a fixed whole-pixel point of the scene. Both the picture
 * constructor and Lock end in Start, which adds the effect to the object's own container; Draw
 * shows that container until Reset empties it.
 */
#include "hidden_object/ISpyEffect.h"

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "fx/ParticleEffect.h"

ISpyEffect::ISpyEffect(const TiXmlElement* action) { Load(action, nullptr); }

ISpyEffect::ISpyEffect(const std::string& effectId, const std::string& name, const FPoint& position)
    : _position(TruncateToInt(position._x), TruncateToInt(position._y)), _effectId(effectId), _name(name) {
    Start();
}

ISpyEffect::~ISpyEffect() = default;

// The second argument is not used here, which is why the constructor can pass null.
void ISpyEffect::Load(const TiXmlElement* action, const TiXmlElement* defaults) {
    Assert(action != NULL);
    if (!action) return;
    _position = Point(action);
    const char* effectId = action->Attribute("effectId");
    Assert(effectId);
    _effectId = effectId ? effectId : "";
    const Xml::TiXmlElement* color = action->FirstChildElement("color");
    _color = color ? Color::FromXml(color) : Color(255, 255, 255, 255);
}

void ISpyEffect::Draw(bool highlight) {
    if (_running) _effects.Draw();
}

void ISpyEffect::Lock(bool live) {
    ISpyObject::Lock(live);
    if (_effectId.empty()) return;
    // Endless effects start even during set-up; finite ones wait for a live Lock.
    if (!live && FindEffectDefinition(_effectId).IsFinite()) return;
    Start();
}

void ISpyEffect::Start() {
    if (_effectId.empty()) return;
    _running = true;
    _current = _effects.AddEffect(_effectId);
    if (!_current) return;
    _current->posX = static_cast<float>(_position.x);
    _current->posY = static_cast<float>(_position.y);
    // Colour bytes become factors from 0 to 1: 255 gives 1, leaving the channel untinted, and 51
    // gives 0.2.
    _current->TintEmitter(0, _color.red / 255.0f, _color.green / 255.0f, _color.blue / 255.0f);
    _current->Reset();
}

void ISpyEffect::Reset() {
    if (!_running) return;
    _effects.Clear();
    // The container has just dropped its effects, so the pointer must not outlive them.
    _current = nullptr;
    _running = false;
}
