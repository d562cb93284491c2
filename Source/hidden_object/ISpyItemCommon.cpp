/*
 * Turns the level's XML settings into the numbers that a find runs on, and looks up what depends
 * on the running game. The constructor reads the settings once through ReadValue and
 * ReadPulseCurve, and the member initialisers stand in for whatever they refuse. The flame name
 * and the game field are looked up on each call instead, so they follow the current stage and
 * layers.
 */
#include "hidden_object/ISpyItemCommon.h"

#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

namespace {

const char* const kCommon = "ISpyItemCommon";

}  // namespace

ISpyItemCommon::ISpyItemCommon(const TiXmlElement* settings, const std::string& layerName) : _layerName(layerName) {
    Log::RepeatCount repeats;
    const char* type = settings ? settings->Attribute("type") : nullptr;
    AssertOnceAbout(type != NULL, kCommon, "type", "ItemSettings attribute \"type\"");
    if (type && std::strcmp(type, "crystal") == 0) {
        _kind = KIND_CRYSTAL;
    } else if (type && std::strcmp(type, "artefact") != 0) {
        AssertOnceAbout(false, kCommon, "kind", std::string("ItemSettings type \"") + type + "\"");
    }
    const Xml::TiXmlElement* pulse = settings ? settings->FirstChildElement("pulse") : nullptr;
    float value = 0.0f;
    // Each member is assigned only when ReadValue returns true, so a refused value leaves the
    // default in place. The parent may be null, which ReadValue reports like a missing child.
    if (ReadValue(pulse, "pulse", "time", value)) _pulseTime = value;
    ReadPulseCurve(pulse);
    const Xml::TiXmlElement* fly = settings ? settings->FirstChildElement("fly") : nullptr;
    if (ReadValue(fly, "fly", "baseTime", value)) _baseTime = value;
    if (ReadValue(fly, "fly", "speed", value)) _speed = value;
    if (ReadValue(fly, "fly", "rps", value)) _rps = value;
    if (ReadValue(settings, "ItemSettings", "hideTime", value)) _hideTime = value;
    const Xml::TiXmlElement* train = settings ? settings->FirstChildElement("train") : nullptr;
    const char* effectId = train ? train->Attribute("effectId") : nullptr;
    if (effectId) _trainEffectId = effectId;
}

bool ISpyItemCommon::ReadValue(const TiXmlElement* parent, const char* parentName, const char* child,
                               float& value) const {
    const Xml::TiXmlElement* element = parent ? parent->FirstChildElement(child) : nullptr;
    const char* text = element ? element->Attribute("value") : nullptr;
    float read = 0.0f;
    const bool ok = text && ScanFloat(text, read);
    const std::string path = std::string(parentName) + " > " + child;
    AssertOnceAbout(ok, kCommon, path, "ItemSettings value " + path);
    if (!ok) return false;
    // A time or rate the flight divides by or waits on must be a finite number of the right sign.
    const bool usable = std::isfinite(read) && read >= 0.0f && !(std::strcmp(child, "speed") == 0 && read <= 0.0f);
    AssertOnceAbout(usable, kCommon, path + " range", "ItemSettings value " + path + " = " + text);
    // The number is written even when it is refused, so a caller must go by the return value and
    // not by the content of value.
    value = read;
    return usable;
}

// An unreadable key is entered as 1, the unchanged size, instead of being dropped, so the keys
// after it keep their place: 1, unreadable, 1.2 becomes 1, 1, 1.2.
void ISpyItemCommon::ReadPulseCurve(const TiXmlElement* pulse) {
    int keys = 0;
    for (const Xml::TiXmlElement* key = pulse ? pulse->FirstChildElement("addKey") : nullptr; key;
         key = key->NextSiblingElement("addKey")) {
        float value = 0.0f;
        const char* text = key->Attribute("value");
        const bool ok = text && ScanFloat(text, value) && std::isfinite(value);
        AssertOnceAbout(ok, kCommon, "pulse > addKey", "ItemSettings value pulse > addKey");
        _pulseCurve.addKey(ok ? value : 1.0f);
        ++keys;
    }
    if (keys == 0) {
        AssertOnceAbout(false, kCommon, "pulse keys", "ItemSettings keys pulse > addKey");
        // A piece that does not pulse keeps its size.
        _pulseCurve.addKey(1.0f);
        _pulseCurve.addKey(1.0f);
    }
    _pulseCurve.CalculateGradient(false);
}

// Stage 3 gives "ArtefactFlame3", stage 9 gives "ArtefactFlame1".
std::string ISpyItemCommon::GetFlameEffectName() const {
    int stage = gameInfo.ActivePlayer().stage;
    if (stage >= 8) stage = 1;
    return "ArtefactFlame" + ToString(stage);
}

Widget* ISpyItemCommon::GetGameField() const {
    Layer* layer = Core::guiManager.getLayer(_layerName);
    AssertOnceAbout(layer != NULL, kCommon, "layer " + _layerName, "layer \"" + _layerName + "\"");
    if (!layer) return nullptr;
    Widget* widget = layer->getWidget("GameField");
    AssertOnceAbout(widget != NULL, kCommon, "widget " + _layerName, "widget \"GameField\" of layer \"" + _layerName + "\"");
    return widget;
}

float ISpyItemCommon::GetSpinRate(const Point& from, const Point& to, float angleInDegrees) const {
    const float dx = static_cast<float>(from.x) - static_cast<float>(to.x);
    const float dy = static_cast<float>(from.y) - static_cast<float>(to.y);
    const float t = std::sqrt(dx * dx + dy * dy) / _speed + _baseTime;
    AssertOnce(0.f <= angleInDegrees && angleInDegrees <= 360.f, kCommon, "0.f <= angleInDegrees && angleInDegrees <= 360.f");
    // A flight of no length has no turns to make.
    if (!(t > 0.0f)) return 0.0f;
    // Rounding up makes the turns whole before the starting angle is taken off. A distance of 400
    // at speed 400 with a base time of 0.5 gives t = 1.5, and one turn a second gives n = 2. An
    // angle of 91 takes off 90 / 360, which leaves 1.75 turns in 1.5 seconds, about 1.17 a second.
    const float n = std::ceil(_rps * t);
    return (n + (1.0f - angleInDegrees) / 360.0f) / t;
}
