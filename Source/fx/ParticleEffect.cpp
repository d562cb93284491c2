/*
 * Builds effect definitions from XML into one table keyed by name, and runs effects frame by
 * frame. Loading appends emitters to an effect, Reset puts them at its position to wait, Update
 * starts an emitter once the effect's clock reaches its birth time, and Draw passes the position
 * on again. Two flags carry an emitter's state: waiting without finished is not yet born, waiting
 * with finished is done, and neither is running. The effect ends when Update finds all emitters
 * finished.
 */
#include "fx/ParticleEffect.h"

#include <map>

#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "core/XmlAttributes.h"
#include "platform/paths/DataFile.h"

namespace {

std::map<std::string, ParticleEffect>& Definitions() {
    static std::map<std::string, ParticleEffect> definitions;
    return definitions;
}

}  // namespace

void ParticleEffect::UpdateFinite() {
    _finite = true;
    // With no emitters the flag stays true, which agrees with Update: such an effect finishes in
    // its first step.
    for (const ParticleSystem& e : _emitters) _finite = _finite && e._needStartDeadCounter;
}

void ParticleEffect::Reset() {
    _time = 0.0f;
    _finished = false;
    for (ParticleSystem& e : _emitters) {
        e._finished = false;
        e._waiting = true;
        e._x = posX;
        e._y = posY;
        e.Reset();
    }
}

void ParticleEffect::Update(float dt) {
    // The clock stands still too, so births still to come are put off by the length of the pause.
    if (_paused) return;
    _time += dt;
    bool allFinished = true;
    for (ParticleSystem& e : _emitters) {
        // Read before the emitter steps, so the effect ends one Update after its last emitter
        // does: finished in step 10, the effect says so in step 11.
        const bool wasFinished = e._finished;
        // The finished test keeps an emitter that has run out, and is waiting again, from being
        // born a second time.
        if (e._bornTime <= _time && !e._finished && e._waiting) {
            e.Update(_time - e._bornTime);
            e._waiting = false;
        }
        if (!e._waiting) {
            e.Update(dt);
            if (e._needStartDeadCounter && e._deadCountTime <= e.Time()) e.StopAndCount();
            // An emitter without particles matches at 0 == 0 and finishes in the step it is born.
            if (e.DeadCount() == e.NumParticles()) {
                e._waiting = true;
                e._finished = true;
            }
        }
        allFinished = allFinished && wasFinished;
    }
    if (allFinished) _finished = true;
}

void ParticleEffect::Draw() {
    for (ParticleSystem& e : _emitters) {
        if (e._waiting) continue;
        // Update does not pass the position on, so particles born there start where the last Draw
        // or Reset put the emitter.
        e._x = posX;
        e._y = posY;
        e.Draw();
    }
}

void ParticleEffect::Finish() {
    // A screen may ask every frame: told once for each effect name.
    if (_finite) Log::ErrorOnce("effect finish", _name, "Ошибка!", "Ошибка! Вызван Finish() для эффекта: " + _name);
    for (ParticleSystem& e : _emitters) {
        // An unborn emitter has no particles to count out; the finished flag alone also stops
        // Update from starting it later.
        if (e._waiting) e._finished = true;
        else e.StopAndCount();
    }
}

namespace {

// Appends the emitters the effect element gives: named definitions, or emitters written out in full.
void AppendEmitters(ParticleEffect& effect, const Xml::TiXmlElement* e, bool byReference) {
    const std::string& name = effect._name;
    for (const Xml::TiXmlElement* s = e->FirstChildElement("ParticleSystem"); s;
         s = s->NextSiblingElement("ParticleSystem")) {
        // Tested before the element is read, so emitters beyond the limit cost no loading.
        if (effect._emitters.size() >= ParticleEffect::MAX_EMITTERS) {
            Log::WriteErrorOnce("effect emitters", name, "Ошибка загрузки эффектов",
                                "Effect " + name + " keeps its first " + std::to_string(ParticleEffect::MAX_EMITTERS) +
                                    " emitters");
            break;
        }
        ParticleSystem emitter;
        if (byReference) {
            std::string system;
            if (ReadXmlStringAttribute(s, system, "name")) emitter = FindParticleSystemDefinition(system);
        } else if (!emitter.Load(s)) {
            continue;  // refused and logged: an emitter that cannot run is left out
        }
        // A copied definition brings its own state along; these are the values for attributes the
        // element leaves out.
        emitter._bornTime = 0.0f;
        emitter._needStartDeadCounter = false;
        emitter._deadCountTime = 0.0f;
        emitter._waiting = true;
        emitter._finished = false;
        ReadXmlBoolAttribute(s, emitter._needStartDeadCounter, "needStartDeadCounter");
        ReadXmlFloatAttribute(s, emitter._deadCountTime, "deadCountTime");
        ReadXmlFloatAttribute(s, emitter._bornTime, "bornTime");
        effect._emitters.push_back(std::move(emitter));
    }
    effect.UpdateFinite();
}

}  // namespace

// The effect stays out of the definitions table and takes its name from "id"; a null element gives
// an effect without emitters.
ParticleEffect LoadInlineEffect(const TiXmlElement* effectElement) {
    ParticleEffect effect;
    if (!effectElement) return effect;
    ReadXmlStringAttribute(effectElement, effect._name, "id");
    AppendEmitters(effect, effectElement, false);
    return effect;
}

bool LoadEffectsFromText(const std::string& text) {
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc)) return false;
    const Xml::TiXmlElement* root = doc.FirstChildElement();
    if (!root) return false;
    // Decided once for the whole file: a single ParticleSystem under the root makes all its
    // effects name their emitters.
    const bool byReference = root->FirstChildElement("ParticleSystem") != nullptr;
    std::map<std::string, ParticleEffect>& definitions = Definitions();
    Log::RepeatCount repeats;
    for (const Xml::TiXmlElement* e = root->FirstChildElement("Effect"); e; e = e->NextSiblingElement("Effect")) {
        const char* name = e->Attribute("name");
        if (!name) continue;
        const bool known = definitions.count(name) > 0;
        if (!byReference && known)
            Log::ErrorOnce("effects", "a name given twice", "Ошибка загрузки эффектов",
                           std::string("Эффект ") + name + " уже существует!");
        // A name met again adds to the emitters already there: 3 from before and 2 in this element
        // make 5.
        ParticleEffect& effect = definitions[name];
        if (!known) effect._name = name;
        AppendEmitters(effect, e, byReference);
    }
    return true;
}

void LoadEffectFile(const std::string& fileName) {
    std::string text;
    if (!platform::ReadDataFile(fileName, text)) return;
    LoadEffectsFromText(text);
}

ParticleEffect& FindEffectDefinition(const std::string& name) {
    std::map<std::string, ParticleEffect>& definitions = Definitions();
    auto it = definitions.find(name);
    if (it != definitions.end()) return it->second;
    Log::Error("Ошибка ParticleSystem!", "Эффект " + name + " не найден!");
    // Entering the empty effect makes the next lookup succeed, which is why the error is not
    // repeated.
    ParticleEffect& effect = definitions[name];
    effect._name = name;
    return effect;
}

bool HasEffectDefinition(const std::string& name) { return Definitions().count(name) > 0; }

std::vector<std::string> EffectDefinitionNames() {
    std::vector<std::string> names;
    for (const auto& entry : Definitions()) names.push_back(entry.first);
    return names;
}

// References handed out by FindEffectDefinition dangle after this.
void ReleaseEffectDefinitions() { Definitions().clear(); }

bool ParticleEffect::TintEmitter(size_t emitter, float red, float green, float blue) {
    if (emitter >= _emitters.size()) return false;
    ParticleSystem& system = _emitters[emitter];
    system._redFactor = red;
    system._greenFactor = green;
    system._blueFactor = blue;
    return true;
}
