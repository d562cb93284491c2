#pragma once

#include <list>
#include <string>

#include "core/Geometry.h"

class ISpyObject;

// The draw and hit order of a level's scene objects: first drawn first, the last on top. The list does not
// own the objects (the items belong to their list, the scene effects to their screen). Insertions next to a
// named object take the first of that name from the front; a name that is not there is reported and the
// object goes to the end (InsertBefore) or the front (InsertAfter). A null object is never listed.
class ISpyLayers {
public:
    using List = std::list<ISpyObject*>;

    void Append(ISpyObject* object);
    // From the topmost down; true when an object took the press.
    bool MouseDown(const Point& p);
    // To every object, topmost first.
    void MouseMove(const Point& p);
    // Every object first to last with the screen's highlight toggle.
    void Draw(bool highlight);

    // The first object of that name from the front; end() when there is none.
    List::iterator Find(const std::string& name);
    void InsertBefore(ISpyObject* object, const std::string& referenceName);
    void InsertAfter(const std::string& referenceName, ISpyObject* object);
    // Takes every entry of that object out (its owner is deleting it).
    void Remove(ISpyObject* object);

    List::iterator begin() { return _objects.begin(); }
    List::iterator end() { return _objects.end(); }
    size_t Size() const { return _objects.size(); }

private:
    // The reference object's place, or end() after the report.
    List::iterator Reference(const std::string& name);

    List _objects;
};
