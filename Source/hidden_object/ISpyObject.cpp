/*
 * Keeps the held flag of an action, asserting that Lock and Unlock alternate and that progress
 * comes between them.
 */
#include "hidden_object/ISpyObject.h"

#include "core/Log.h"

ISpyObject::~ISpyObject() = default;

void ISpyObject::Lock(bool live) {
    Assert(!_isLocked);
    _isLocked = true;
}

void ISpyObject::Unlock(bool state) {
    Assert(_isLocked);
    _isLocked = false;
}

void ISpyObject::SetProgress(float progress) { Assert(_isLocked); }
