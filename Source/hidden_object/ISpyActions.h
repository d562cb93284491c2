#pragma once

#include <list>
#include <string>

class ISpyItems;
class ISpyLayers;
class ISpyObject;
class TiXmlElement;

// One step of a scripted scene reaction (an "action" element of a region file): "show" and "hide" fade an
// item of the level in or out over "duration" seconds from "start" on the list's clock; "effect" starts a
// particle effect of its own, placed in the draw list beside a named object ("insertAfter" or "drawBefore":
// beneath it; "insertBefore" or "drawAfter": over it); "sound" plays a sample or a track. A step that gives no
// "start" or "duration" takes those of the file's "defaultAction". A step whose target another step holds
// waits for it, and ends untouched when its end passes first.
//
// Failure: an unknown or missing type, a missing "objectId", an item the level lacks and a placement that is
// not exactly one of the four are reported (once per cause); such a step does nothing and counts as finished.
// The items and the draw list must outlive the step: its effect leaves the list when the step is deleted.
class ISpyAction {
public:
    enum Type { TYPE_SHOW = 0, TYPE_HIDE = 1, TYPE_EFFECT = 2, TYPE_SOUND = 3, TYPE_NONE = -1 };
    enum State { STATE_WAITING = 0, STATE_RUNNING = 1, STATE_FINISHED = 2 };

    ISpyAction(ISpyItems* items, const TiXmlElement* defaults, const TiXmlElement* action, ISpyLayers* layers);
    ISpyAction(const ISpyAction&) = delete;
    ISpyAction& operator=(const ISpyAction&) = delete;
    ~ISpyAction();

    // Advances the step to list time t; true once it is finished.
    bool Update(float t);
    // The same step from an edited file: same type (and item), new timing and settings; a step of another
    // type is reported and left as it was.
    void Reload(const TiXmlElement* defaults, const TiXmlElement* action);
    // Puts the target back as it was before the step, without playing anything, and waits again.
    void Rewind();

    int GetType() const { return _type; }
    int GetState() const { return _state; }
    float GetStart() const { return _start; }
    float GetDuration() const { return _duration; }
    ISpyObject* GetTarget() const { return _target; }
    // The target's state once the step is over (for show and hide: visible or not).
    bool GetEndState() const { return _endState; }

private:
    void ReadTiming(const TiXmlElement* defaults, const TiXmlElement* action);
    void Place(ISpyObject* effect, const TiXmlElement* action);

    int _type = TYPE_NONE;
    int _state = STATE_WAITING;
    std::string _objectId;
    ISpyObject* _target = nullptr;
    bool _ownsTarget = false;
    float _start = 0.0f;
    float _duration = 0.0f;
    bool _endState = true;
    ISpyLayers* _layers;
};

// The steps of one region's reaction, in file order, run on a clock of their own from Start until every step
// has finished. Rewind puts the scene back as before the reaction, without playing it, and stops the clock.
class ISpyActions {
public:
    // Every "action" child of the element; defaults is the file's "defaultAction" (or null).
    ISpyActions(const TiXmlElement* element, ISpyItems* items, const TiXmlElement* defaults, ISpyLayers* layers);
    ISpyActions(const ISpyActions&) = delete;
    ISpyActions& operator=(const ISpyActions&) = delete;
    ~ISpyActions();

    void Start();
    bool IsRunning() const { return _running; }
    float GetClock() const { return _clock; }
    void Update(float dt);
    void Rewind();
    // Each step re-reads the next "action" child; children beyond the steps are reported and left out.
    void Reload(const TiXmlElement* element, const TiXmlElement* defaults);

    size_t Count() const { return _listActions.size(); }
    const std::list<ISpyAction*>& Actions() const { return _listActions; }

private:
    std::list<ISpyAction*> _listActions;
    bool _running = false;
    float _clock = 0.0f;
};
