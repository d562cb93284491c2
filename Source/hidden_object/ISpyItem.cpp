/*
 * Runs one scene picture through its states: lying in the scene, pulsing, flying, fading and
 * hidden. SetTarget and SetEffects come first, since a click without a target is refused and a
 * find without effects gets no flame. OnFound then fixes the timing, path and spin for the whole
 * run, and Update works out the _draw values from the time since the find. The state decides who
 * draws: Draw serves active and inactive items, DrawFlying found and arrived ones.
 */
#include "hidden_object/ISpyItem.h"

#include <cmath>

#include "artefacts/ISpyArtefactsAssembling.h"
#include "artefacts/LevelMessages.h"
#include "core/Bool.h"
#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Message.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "hidden_object/ISpyPictures.h"
#include "levels/ISpyEffects.h"
#include "ui/Widget.h"

namespace {

const char* const kItem = "ISpyItem";
const Color kWhite(255, 255, 255, 255);

float Distance(const FPoint& a, const FPoint& b) {
    const float dx = a._x - b._x;
    const float dy = a._y - b._y;
    return std::sqrt(dx * dx + dy * dy);
}

FPoint ToFPoint(const Point& p) { return FPoint(p.x, p.y); }

// The detour of a crystal piece: a point of the middle of the screen at least 100 units from both ends. Two
// discs of that radius never cover the area, so the draw ends; the bound only keeps a broken generator from
// freezing the game.
FPoint DetourPoint(const FPoint& start, const FPoint& target) {
    FPoint x;
    for (int tries = 0; tries < 100000; ++tries) {
        const float px = 100.0f + 599.999f * static_cast<float>(RandomUnit());
        const float py = 100.0f + 399.999f * static_cast<float>(RandomUnit());
        x = FPoint(px, py);
        if (Distance(x, start) >= 100.0f && Distance(x, target) >= 100.0f) return x;
    }
    // Reached only when the draws ran out. The corners stand at least 400 units apart, so a disc
    // of radius 100 holds at most one of them; start and target rule out two at most, and another
    // is returned.
    const FPoint corners[] = {FPoint(100.0f, 100.0f), FPoint(700.0f, 100.0f), FPoint(100.0f, 500.0f),
                              FPoint(700.0f, 500.0f)};
    for (const FPoint& c : corners) {
        if (Distance(c, start) >= 100.0f && Distance(c, target) >= 100.0f) return c;
    }
    return x;
}

}  // namespace

ISpyItem::ISpyItem(const ISpyItemCommon* common, ISpyPicture* picture) : _picture(picture), _common(common) {
    Assert(picture != NULL);
    if (!picture) {
        _state = ITEM_HIDDEN;
        return;
    }
    // The level files always say; a picture that does not is an ordinary visible, enabled one.
    const bool visible = !picture->IsAttribute("isVisible") || ParseBool(picture->GetAttribute("isVisible"));
    _state = visible ? ITEM_ACTIVE : ITEM_HIDDEN;
    _enabled = !picture->IsAttribute("isEnabled") || ParseBool(picture->GetAttribute("isEnabled"));
    if (picture->IsAttribute("objectId")) _name = picture->GetAttribute("objectId");
    if (picture->IsAttribute("nElement") && picture->IsAttribute("idArtefact")) {
        _artefactId = picture->GetAttribute("idArtefact");
        _elementNumber = Int::Parse(picture->GetAttribute("nElement"));
        _isElement = _elementNumber >= 0;
        // A negative number names no place in an artefact: the picture stays scenery.
        AssertOnceAbout(_isElement, kItem, "element " + _name, "element number of \"" + _name + "\"");
        if (!_isElement) _artefactId.clear();
    }
}

ISpyItem::~ISpyItem() = default;

// Scenery without an element number answers 0 after the report, which is also a valid place, so
// callers test IsElement first.
int ISpyItem::GetElementIndex() const {
    AssertOnceAbout(_isElement, kItem, "_isElement " + _name, "item \"" + _name + "\"");
    return _elementNumber;
}

void ISpyItem::SetTarget(const Point& target, ISpyArtefactsAssembling* assembling) {
    _target = target;
    _hasTarget = true;
    _assembling = assembling;
}

void ISpyItem::Draw(bool highlight) {
    if (!_picture || (_state != ITEM_ACTIVE && _state != ITEM_INACTIVE)) return;
    _picture->Draw(highlight && _enabled, _picture->GetCorner(), _picture->GetXZoom(), _picture->GetYZoom(), 0.0f,
                   _picture->GetColor());
}

void ISpyItem::DrawFlying() {
    if (!_picture || (_state != ITEM_FOUND && _state != ITEM_ARRIVED)) return;
    _picture->Draw(false, _drawCorner, _drawXZoom, _drawYZoom, _drawAngle, _drawColor);
}

// Tries up to 121 points, with offsets from -5 to 5 on both axes, so a near miss still counts. It
// stops at the first hit, because OnFound must run once per click.
bool ISpyItem::MouseDown(const Point& p) {
    if (!_picture || !_hasTarget || _state != ITEM_ACTIVE) return false;
    for (int i = -5; i <= 5; ++i) {
        for (int j = -5; j <= 5; ++j) {
            if (_picture->HitTest(Point(p.x + i, p.y + j))) {
                OnFound();
                return true;
            }
        }
    }
    return false;
}

void ISpyItem::Lock(bool live) {
    _isLocked = true;
    _state = ITEM_ACTIVE;
}

void ISpyItem::Unlock(bool visible) {
    _isLocked = false;
    _state = visible ? ITEM_ACTIVE : ITEM_HIDDEN;
}

void ISpyItem::SetProgress(float progress) {
    ISpyObject::SetProgress(progress);
    if (_picture) _picture->SetAlpha(progress);
}

// Does not check the state itself: MouseDown and FindNextItem test for ITEM_ACTIVE first, and a
// call in mid-flight would start the timeline over. Without a level field the message is skipped
// and the piece still flies.
void ISpyItem::OnFound() {
    AssertOnce(_common != NULL, kItem, "_common != NULL");
    if (!_common || !_picture) {
        // Without its settings a piece has no timeline to run.
        _state = ITEM_HIDDEN;
        return;
    }
    if (Widget* field = _common->GetGameField()) field->AcceptMessage(Message("ElementFound", _name));
    _state = ITEM_FOUND;
    _foundTime = _clock;
    StartSpin();
    // The speed was checked to be above 0 when it was read. A distance of 800 at speed 400 with a
    // base time of 0.5 gives 800 / 400 + 0.5 = 2.5 seconds.
    _flightTime = Distance(ToFPoint(_picture->GetCenter().ToPoint()), ToFPoint(_target)) / _common->GetSpeed() +
                  _common->GetBaseTime();
    BuildPath();
    _pulseTime = _common->GetPulseTime();
    _pulseCurve = _common->GetPulseCurve();
    _drawCorner = _picture->GetCorner();
    _drawXZoom = _picture->GetXZoom();
    _drawYZoom = _picture->GetYZoom();
    _drawAngle = 0.0f;
    _drawColor = _picture->GetColor();
    StartFlame();
}

// The draw angle is a turn added to the picture's own, so 0 is the pose in the scene and minus the
// picture's angle is upright. Artefact pieces get a steady rate; crystal pieces get a curve from 0
// through a random angle to upright.
void ISpyItem::StartSpin() {
    switch (_common->GetKind()) {
    case ISpyItemCommon::KIND_ARTEFACT:
        _spinRate = _common->GetSpinRate(_picture->GetCorner().ToPoint(), _target, _picture->GetAngle());
        break;
    case ISpyItemCommon::KIND_CRYSTAL: {
        _spinCurve.Clear();
        _spinCurve.addKey(0.0f);
        _spinCurve.addKey(static_cast<float>(RandomUnit()) * (360.0f - 0.001f));
        float upright = -_picture->GetAngle();
        upright = std::fmod(upright, 360.0f);
        if (upright < 0.0f) upright += 360.0f;
        _spinCurve.addKey(upright);
        _spinCurve.CalculateGradient(false);
        break;
    }
    }
}

void ISpyItem::BuildPath() {
    _path.Clear();
    _path.addKey(_picture->GetCorner());
    if (_common->GetKind() == ISpyItemCommon::KIND_CRYSTAL) {
        _path.addKey(DetourPoint(_picture->GetCorner(), ToFPoint(_target)));
    }
    _path.addKey(ToFPoint(_target));
    _path.CalculateGradient(false);
}

void ISpyItem::StartFlame() {
    AssertOnce(_trainEffect == NULL, kItem, "_trainEffect == NULL");
    AssertOnce(_effects != NULL, kItem, "_effects != NULL");
    if (_trainEffect || !_effects) return;
    _flames = _effects->Get("FindItem");
    if (!_flames) return;
    _trainEffect = _flames->AddEffect(_common->GetFlameEffectName());
    if (!_trainEffect) return;
    const Point at = _picture->GetCenter().ToPoint();
    _trainEffect->posX = static_cast<float>(at.x);
    _trainEffect->posY = static_cast<float>(at.y);
    _trainEffect->Reset();
}

// Compares addresses without reading through _trainEffect, which may point to a deleted effect.
// Callers therefore fetch the flame anew for each use instead of keeping the pointer.
ParticleEffect* ISpyItem::LiveFlame() {
    if (!_trainEffect || !_flames) return nullptr;
    // The effect observer deletes an effect that ended by itself: only one the container still holds is ours.
    for (size_t i = 0; i < _flames->Count(); ++i) {
        if (_flames->At(i) == _trainEffect) return _trainEffect;
    }
    _trainEffect = nullptr;
    return nullptr;
}

// The row is told before the level, so a receiver of "ElementFlied" comes after the row's own
// update. Update calls this only in ITEM_FOUND, and the change to ITEM_ARRIVED keeps it to one
// delivery per find.
void ISpyItem::Arrive() {
    if (_assembling) _assembling->OnElementArrived(_artefactId, _elementNumber);
    SendToCurrentGameField("ElementFlied");
    _state = ITEM_ARRIVED;
    if (ParticleEffect* flame = LiveFlame()) flame->Finish();
}

void ISpyItem::Update(float dt) {
    _clock += dt;
    if (!_picture || !_common || (_state != ITEM_FOUND && _state != ITEM_ARRIVED)) return;
    const float t = _clock - _foundTime;
    const float pulse = _pulseTime;
    const float flight = _flightTime;
    const float hide = _common->GetHideTime();
    // A phase that divides by its length is entered only when that length is above 0: a pulse time
    // of 0 fails t < pulse and goes straight on to the flight.
    if (t < pulse) {
        const float s = _pulseCurve.getGlobalFrame(ease(t / pulse, 0.3f, 0.0f));
        _drawCorner = _picture->GetCorner();
        _drawXZoom = _picture->GetXZoom() * s;
        _drawYZoom = _picture->GetYZoom() * s;
        _drawAngle = 0.0f;
        _drawColor = _picture->GetColor();
    } else if (t < pulse + flight) {
        const float f = (t - pulse) / flight;
        // The eased h moves and turns the piece, while plain f drives size and colour. Halfway,
        // with a picture zoom of 0.6, the zoom is 0.5 + 0.5 * 0.6 = 0.8; at the end it reaches the
        // 1 used after arrival.
        const float h = ease(ease(f, 0.3f, 0.3f), 0.0f, 1.0f);
        _drawCorner = _path.getGlobalFrame(h);
        _drawXZoom = f + (1.0f - f) * _picture->GetXZoom();
        _drawYZoom = f + (1.0f - f) * _picture->GetYZoom();
        _drawColor = lerp<Color>(_picture->GetColor(), kWhite, f);
        if (_common->GetKind() == ISpyItemCommon::KIND_ARTEFACT) {
            // The product is the number of turns made so far; fmod drops the whole ones, so 1.75
            // turns draw as 270 degrees.
            _drawAngle = 360.0f * std::fmod(h * flight * _spinRate, 1.0f);
        } else {
            _drawAngle = _spinCurve.getGlobalFrame(h);
        }
    } else {
        // A frame long enough to pass the whole fade still delivers the piece: the artefact waits for it.
        if (_state == ITEM_FOUND) Arrive();
        if (t >= pulse + flight + hide) {
            _state = ITEM_HIDDEN;
            return;
        }
        // A fade time of 0 has already returned above, so this does not divide by 0. With a fade
        // of 0.5, the alpha is 0.5 a quarter second after arrival.
        _picture->SetAlpha(1.0f - (t - pulse - flight) / hide);
        _drawCorner = _path.getGlobalFrame(1.0f);
        _drawXZoom = 1.0f;
        _drawYZoom = 1.0f;
        _drawAngle = -_picture->GetAngle();
        _drawColor = kWhite;
    }
    if (_state == ITEM_FOUND) {
        if (ParticleEffect* flame = LiveFlame()) {
            const Point at = (_drawCorner + (_picture->GetCenter() - _picture->GetCorner())).ToPoint();
            flame->posX = static_cast<float>(at.x);
            flame->posY = static_cast<float>(at.y);
        }
    }
}
