/*
 * Holds the scene objects as plain pointers in one list that serves both painting and input.
 * Drawing walks it forwards and mouse input backwards, so the object painted last is asked first.
 */
#include "hidden_object/ISpyLayers.h"

#include "core/Log.h"
#include "hidden_object/ISpyObject.h"

void ISpyLayers::Append(ISpyObject* object) {
    if (object) _objects.push_back(object);
}

bool ISpyLayers::MouseDown(const Point& p) {
    for (auto i = _objects.rbegin(); i != _objects.rend(); ++i) {
        if ((*i)->MouseDown(p)) return true;
    }
    return false;
}

void ISpyLayers::MouseMove(const Point& p) {
    for (auto i = _objects.rbegin(); i != _objects.rend(); ++i) (*i)->MouseMove(p);
}

void ISpyLayers::Draw(bool highlight) {
    for (ISpyObject* object : _objects) object->Draw(highlight);
}

ISpyLayers::List::iterator ISpyLayers::Find(const std::string& name) {
    for (auto i = _objects.begin(); i != _objects.end(); ++i) {
        if ((*i)->GetName() == name) return i;
    }
    return _objects.end();
}

ISpyLayers::List::iterator ISpyLayers::Reference(const std::string& name) {
    auto i = Find(name);
    if (i == _objects.end()) AssertionReport("Error", "Cannot find layer #" + name, SourcePathOf(__FILE__), __LINE__);
    return i;
}

void ISpyLayers::InsertBefore(ISpyObject* object, const std::string& referenceName) {
    auto i = Reference(referenceName);
    if (object) _objects.insert(i, object);
}

void ISpyLayers::InsertAfter(const std::string& referenceName, ISpyObject* object) {
    auto i = Reference(referenceName);
    if (!object) return;
    // A missing reference has to be split off here, because std::next on end() is undefined.
    // InsertBefore needs no such branch: end() is a valid place to insert and means appending.
    if (i == _objects.end()) {
        _objects.push_front(object);
    } else {
        _objects.insert(std::next(i), object);
    }
}

// Compares pointers without calling into the object; one that is not listed changes nothing.
void ISpyLayers::Remove(ISpyObject* object) { _objects.remove(object); }
