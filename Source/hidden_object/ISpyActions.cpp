/*
 * Plays scripted scene reactions: lists of timed steps, each list on one clock. ISpyActions builds
 * a step per action child, adds dt to the clock and hands the time to each step, which goes from
 * waiting through running to finished. A step drives its target by Lock, SetProgress and Unlock,
 * and leaves a target alone while another step has it locked. Show and hide steps borrow an item
 * of the level, while effect and sound steps create and delete their own target. Replaying a list
 * takes Rewind before Start.
 */
#include "hidden_object/ISpyActions.h"

#include <cstring>

#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "hidden_object/ISpyEffect.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpySound.h"

namespace {

const char* const kAction = "ISpyAction";

int TypeOf(const char* text) {
    if (!text) return ISpyAction::TYPE_NONE;
    if (std::strcmp(text, "show") == 0) return ISpyAction::TYPE_SHOW;
    if (std::strcmp(text, "hide") == 0) return ISpyAction::TYPE_HIDE;
    if (std::strcmp(text, "effect") == 0) return ISpyAction::TYPE_EFFECT;
    if (std::strcmp(text, "sound") == 0) return ISpyAction::TYPE_SOUND;
    return ISpyAction::TYPE_NONE;
}

}  // namespace

ISpyAction::ISpyAction(ISpyItems* items, const TiXmlElement* defaults, const TiXmlElement* action, ISpyLayers* layers)
    : _layers(layers) {
    Assert(action != NULL);
    if (!action) return;
    const char* type = action->Attribute("type");
    AssertOnceAbout(type != NULL, kAction, "type", "action attribute \"type\"");
    _type = TypeOf(type);
    if (type && _type == TYPE_NONE) AssertOnceAbout(false, kAction, "type", "action type \"" + std::string(type) + "\"");
    // ReadTiming looks at _type to decide what to report, so the type is set first.
    ReadTiming(defaults, action);
    switch (_type) {
    case TYPE_SHOW:
    case TYPE_HIDE: {
        _endState = _type == TYPE_SHOW;
        const char* objectId = action->Attribute("objectId");
        AssertOnceAbout(objectId != NULL, kAction, "objectId", "action attribute \"objectId\"");
        if (!objectId) break;
        _objectId = objectId;
        _target = items ? items->GetItem(_objectId) : nullptr;
        break;
    }
    case TYPE_EFFECT: {
        ISpyEffect* effect = new ISpyEffect(action);
        _target = effect;
        _ownsTarget = true;
        // Replaces whatever ReadTiming found. With -1 the end test in Update already holds at the
        // start time.
        _duration = -1.0f;
        Place(effect, action);
        break;
    }
    case TYPE_SOUND:
        _target = new ISpySound(action);
        _ownsTarget = true;
        _duration = -1.0f;
        break;
    default:
        break;
    }
    // A step with nothing to drive is over before it starts.
    if (!_target) _state = STATE_FINISHED;
}

ISpyAction::~ISpyAction() {
    if (!_ownsTarget) return;
    // The draw list must let go of the object before it is deleted, or it would be left with a
    // dangling pointer.
    if (_layers) _layers->Remove(_target);
    delete _target;
}

// The step's own attribute wins, then the default, then 0: with a default duration of 2 and an
// action that gives just a start of 1, the step runs from 1 to 3.
void ISpyAction::ReadTiming(const TiXmlElement* defaults, const TiXmlElement* action) {
    float defaultStart = 0.0f;
    float defaultDuration = 0.0f;
    if (defaults) {
        ReadXmlFloatAttribute(defaults, defaultStart, "start");
        ReadXmlFloatAttribute(defaults, defaultDuration, "duration");
        AssertOnce(defaults->Attribute("start") != NULL, kAction, "default start");
        AssertOnce(defaults->Attribute("duration") != NULL, kAction, "default duration");
    }
    _start = defaultStart;
    _duration = defaultDuration;
    const bool hasStart = ReadXmlFloatAttribute(action, _start, "start");
    const bool hasDuration = ReadXmlFloatAttribute(action, _duration, "duration");
    // Without a defaultAction a step must say when it plays.
    AssertOnceAbout(hasStart || defaults, kAction, "start", "action attribute \"start\"");
    AssertOnceAbout(hasDuration || defaults || _type == TYPE_EFFECT || _type == TYPE_SOUND, kAction, "duration",
                    "action attribute \"duration\"");
}

// Turns four attribute spellings into two cases. Giving several is reported, and the first in the
// order tested here wins.
void ISpyAction::Place(ISpyObject* effect, const TiXmlElement* action) {
    const char* insertAfter = action->Attribute("insertAfter");
    const char* insertBefore = action->Attribute("insertBefore");
    const char* drawAfter = action->Attribute("drawAfter");
    const char* drawBefore = action->Attribute("drawBefore");
    // Beneath the named object, or over it.
    const char* beneath = nullptr;
    const char* over = nullptr;
    if (insertAfter) {
        AssertOnce(insertBefore == NULL && drawAfter == NULL && drawBefore == NULL, kAction,
                   "insertBefore == NULL && drawAfter == NULL && drawBefore == NULL");
        beneath = insertAfter;
    } else if (insertBefore) {
        AssertOnce(insertAfter == NULL && drawAfter == NULL && drawBefore == NULL, kAction,
                   "insertAfter == NULL && drawAfter == NULL && drawBefore == NULL");
        over = insertBefore;
    } else if (drawAfter) {
        AssertOnce(insertAfter == NULL && insertBefore == NULL && drawBefore == NULL, kAction,
                   "insertAfter == NULL && insertBefore == NULL && drawBefore == NULL");
        over = drawAfter;
    } else if (drawBefore) {
        beneath = drawBefore;
    } else {
        AssertOnceAbout(false, kAction, "placement", "effect placement (insertAfter, insertBefore, drawAfter, drawBefore)");
        return;
    }
    if (!_layers) return;
    // An earlier entry is drawn beneath a later one. Mind the argument order: InsertBefore takes
    // the effect first, InsertAfter the name first.
    if (beneath) _layers->InsertBefore(effect, beneath);
    else _layers->InsertAfter(over, effect);
}

// A step without a target still returns false until its start, so it keeps the list running until
// then.
bool ISpyAction::Update(float t) {
    if (t < _start) {
        if (_target) AssertOnce(_state == STATE_WAITING, kAction, "_state == STATE_WAITING");
        return false;
    }
    if (!_target || _state == STATE_FINISHED) return true;
    // Tried again on each call while the target is locked. Progress counts from _start, so a show
    // from 1 to 3 that gets its target at 2 begins at 0.5.
    if (_state == STATE_WAITING && !_target->IsLocked()) {
        _target->Lock(true);
        _state = STATE_RUNNING;
        // These are started and let go in one call; the list does not wait for them to play out.
        if (_type == TYPE_EFFECT || _type == TYPE_SOUND) {
            _target->Unlock(true);
            _state = STATE_FINISHED;
            return true;
        }
    }
    if (t >= _start + _duration) {
        // A step that never got the lock must not release it, as another holds it. When a long dt
        // jumps past both start and end, the step locks above and unlocks here, so a free item
        // still gets its end state.
        if (_state == STATE_RUNNING) _target->Unlock(_endState);
        _state = STATE_FINISHED;
        return true;
    }
    if (_state == STATE_RUNNING) {
        // A duration of 0 has already ended above, so there is no division by zero. A hide from 1
        // to 3 at t = 1.5 has progress 0.25 and sets 0.75.
        const float progress = (t - _start) / _duration;
        _target->SetProgress(_type == TYPE_SHOW ? progress : 1.0f - progress);
    }
    return false;
}

void ISpyAction::Rewind() {
    if (!_target) return;
    _target->Lock(false);
    _target->Reset();
    // A hide begins from a visible item, hence 1 here and true in Unlock below; a show begins from
    // a hidden one, hence 0 and false.
    _target->SetProgress(_type == TYPE_HIDE || _type == TYPE_SOUND ? 1.0f : 0.0f);
    _state = STATE_WAITING;
    _target->Unlock(_type == TYPE_HIDE);
}

void ISpyAction::Reload(const TiXmlElement* defaults, const TiXmlElement* action) {
    Assert(action != NULL);
    if (!action) return;
    // The step keeps its target and its place in the draw list: only its own kind can be read into it.
    switch (TypeOf(action->Attribute("type"))) {
    case TYPE_SHOW:
        AssertOnce(_type == TYPE_SHOW, kAction, "reload type");
        break;
    case TYPE_HIDE:
        AssertOnce(_type == TYPE_HIDE, kAction, "reload type");
        break;
    case TYPE_EFFECT:
        AssertOnce(_type == TYPE_EFFECT, kAction, "reload type");
        break;
    case TYPE_SOUND:
        AssertOnce(_type == TYPE_SOUND, kAction, "reload type");
        break;
    default:
        AssertOnce(false, kAction, "reload type");
        break;
    }
    if (TypeOf(action->Attribute("type")) != _type || !_target) return;
    const int state = _state;
    ReadTiming(defaults, action);
    if (_type == TYPE_SHOW || _type == TYPE_HIDE) {
        const char* objectId = action->Attribute("objectId");
        const bool sameItem = objectId && _objectId == objectId;
        AssertOnceAbout(sameItem, kAction, "reloaded objectId", "action objectId \"" + _objectId + "\"");
    } else {
        _target->Load(action, defaults);
        // ReadTiming has just overwritten the -1 that the constructor set for effects and sounds.
        _duration = -1.0f;
    }
    _state = state;
}

ISpyActions::ISpyActions(const TiXmlElement* element, ISpyItems* items, const TiXmlElement* defaults,
                         ISpyLayers* layers) {
    if (!element) return;
    Log::RepeatCount repeats;
    for (const Xml::TiXmlElement* e = element->FirstChildElement("action"); e; e = e->NextSiblingElement("action")) {
        _listActions.push_back(new ISpyAction(items, defaults, e, layers));
    }
}

ISpyActions::~ISpyActions() {
    for (ISpyAction* action : _listActions) delete action;
}

void ISpyActions::Start() {
    _running = true;
    _clock = 0.0f;
}

void ISpyActions::Update(float dt) {
    if (!_running) return;
    _clock += dt;
    bool allFinished = true;
    // Each step is updated even after one has returned false, since steps may overlap; file order
    // decides which of two gets a free target first. An empty list stops on its first update.
    for (ISpyAction* action : _listActions) {
        if (!action->Update(_clock)) allFinished = false;
    }
    if (allFinished) _running = false;
}

void ISpyActions::Rewind() {
    for (ISpyAction* action : _listActions) action->Rewind();
    _running = false;
}

void ISpyActions::Reload(const TiXmlElement* element, const TiXmlElement* defaults) {
    if (!element) return;
    Log::RepeatCount repeats;
    auto i = _listActions.begin();
    // Steps and children are matched by position alone. With fewer children than steps, the
    // remaining steps keep their settings.
    for (const Xml::TiXmlElement* e = element->FirstChildElement("action"); e; e = e->NextSiblingElement("action")) {
        AssertOnce(i != _listActions.end(), "ISpyActions", "i != _listActions.end()");
        // Steps are made once, with their places in the draw list: extra children wait for the next load.
        if (i == _listActions.end()) return;
        (*i)->Reload(defaults, e);
        ++i;
    }
}
