#pragma once

#include <string>

#include "core/Geometry.h"

class TiXmlElement;

// The base of everything in a hidden-object scene: items, regions, effect anchors and sounds. The level
// screens draw the objects of their draw list first to last and offer a press from the topmost down; a
// timed action takes an object with Lock (its start), drives it with SetProgress (0..1) and lets it go with
// Unlock (its end). Lock on a held object, and Unlock or SetProgress on a free one, are reported and the
// call goes on.
class ISpyObject {
public:
    ISpyObject() = default;
    ISpyObject(const ISpyObject&) = delete;
    ISpyObject& operator=(const ISpyObject&) = delete;
    virtual ~ISpyObject();

    virtual void Draw(bool highlight) = 0;
    // The name under which the draw list finds the object.
    virtual std::string GetName() const = 0;
    virtual void MouseMove(const Point& p) {}
    // True when the object took the press.
    virtual bool MouseDown(const Point& p) { return false; }
    // live: the scene plays (false while a scene is only put into a state): one-shot output (a finite
    // effect, a sample, a music dip) is produced only when it is true.
    virtual void Lock(bool live);
    // state: the action's end state (for items: visible or hidden).
    virtual void Unlock(bool state);
    virtual void SetProgress(float progress);
    // Back to rest.
    virtual void Reset() {}
    // Re-reads the object's settings from its action element.
    virtual void Load(const TiXmlElement* action, const TiXmlElement* defaults) {}

    bool IsLocked() const { return _isLocked; }

protected:
    bool _isLocked = false;
};
