/*
 * Runs two timed effects around a level's artefact: one piece flying home, and the whole picture
 * gathering at the end. Update advances each effect's time, and IsFinished does more than answer:
 * it moves the flight on to its glow and carries out the closing actions of the gathering. Both
 * reach the field through a reference that may come up empty, and then report themselves finished.
 * Particle effects are held by plain pointer and released with Finish.
 */
#include "match3/ArtefactEffects.h"

#include <algorithm>
#include <cmath>

#include "artefacts/Artefact.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/EffectCurves.h"
#include "match3/FieldPanels.h"
#include "render/RenderDevice.h"

using EffectCurves::Curve;

namespace {

constexpr float kPi = 3.1415925f;

}  // namespace

float SmallPictureScale(const ArtefactElement& element) {
    // The pictures' sizes as uploaded; the catalogue's own share when they are not known.
    const int small = element.smallTexture._imageWidth, big = element.bigTexture._imageWidth;
    // Both widths must be positive, which also rules out a division by zero; 40 against 100 gives
    // 0.4.
    if (small > 0 && big > 0) return float(small) / float(big);
    return element.smallScale > 0.0f ? element.smallScale : 1.0f;
}

// --- A piece flies home.

ArtefactMoverNew::ArtefactMoverNew(Match3& field, int piece, ParticleEffect* flame, const FPoint& from,
                                   const FPoint& to)
    : GameEffectNew("ArtefactMover", kFlightSpeed), _field(field), _piece(piece), _flame(flame) {
    float ex = 0.0f, ey = 0.0f, w = 40.0f, h = 40.0f;
    Artefact* artefact = field.LevelArtefact();
    if (artefact && artefact->IsElementIndex(piece)) {
        const ArtefactElement& element = artefact->GetElement(piece);
        ex = float(element.x);
        ey = float(element.y);
        // Set before the size is worked out, since width and height are scaled by it.
        if (artefact->HasSmallElements()) _ownScale = SmallPictureScale(element);
        w = float(element.bigTexture._imageWidth) * _ownScale;
        h = float(element.bigTexture._imageHeight) * _ownScale;
    }
    _target = FPoint(to._x + ex, to._y + ey);
    // The piece leaves centred on its square, at the size it had there.
    _start = FPoint(from._x + (40.0f - w) / 2.0f, from._y + (40.0f - h) / 2.0f);
    Sound::soundSystem.PlaySample("FallenArtefact");
    // One random number bends both curves, so the middle of the path lies between (150, 100) and
    // (450, 325) and differs from flight to flight.
    const float l = RandomFloat(0.0f, 300.0f);
    _x = Curve({_start._x, _start._x, l + 150.0f, _target._x + RandomFloat(-5.0f, 0.0f), _target._x});
    _y = Curve({_start._y, _start._y - 60.0f, 0.75f * l + 100.0f, _target._y + RandomFloat(0.0f, 5.0f), _target._y});
    _a = Curve({0, 0, 0, 0, 0, 0});
    if (_flame) {
        _flame->posX = _start._x;
        _flame->posY = _start._y;
        _flame->Reset();
    }
}

ArtefactMoverNew::~ArtefactMoverNew() { DropFlame(); }

// Clearing the pointer lets the end of the flight and the destructor both call this while the
// flame is finished only once.
void ArtefactMoverNew::DropFlame() {
    if (_flame) _flame->Finish();
    _flame = nullptr;
}

// The first call that finds the time at 1 ends the flight, not the effect: time restarts for the
// glow at its own speed. Only the second time round does it return true.
bool ArtefactMoverNew::IsFinished() {
    if (_killed || !_field.Get()) return true;
    if (_time < 1.0f) return false;
    if (_phase == 1) {
        _time = 0.0f;
        _phase = 2;
        _speed = kGlowSpeed;
        DropFlame();
        return false;
    }
    return true;
}

FPoint ArtefactMoverNew::PositionAt(float p) const { return FPoint(_x.getGlobalFrame(p), _y.getGlobalFrame(p)); }

// Linear from the small share to full size: with 0.4 the piece stands at 0.7 halfway.
float ArtefactMoverNew::ScaleAt(float p) const { return _ownScale + (1.0f - _ownScale) * p; }

// The flight dims from 3.0 to 2.2, just where the glow takes over; the glow then swells to 3.2 at
// its middle and returns to 2.2.
float ArtefactMoverNew::Brightness() const {
    if (_phase == 2) return 2.2f + std::sin(kPi * _time);
    return 3.0f - 0.8f * std::clamp(_time, 0.0f, 1.0f);
}

void ArtefactMoverNew::Draw() {
    Match3* field = _field.Get();
    if (!field) return;
    // Time has restarted in the glow, so the place is pinned to the end of the path.
    const float p = _phase == 2 ? 1.0f : std::clamp(_time, 0.0f, 1.0f);
    const FPoint at = PositionAt(p);
    const float s = ScaleAt(p);
    Artefact* artefact = field->LevelArtefact();
    const bool known = artefact && artefact->IsElementIndex(_piece);
    const float w = known ? float(artefact->GetElement(_piece).bigTexture._imageWidth) : 40.0f;
    const float h = known ? float(artefact->GetElement(_piece).bigTexture._imageHeight) : 40.0f;
    // The flame follows the middle of the scaled picture, even when the piece itself cannot be
    // drawn.
    if (_phase == 1 && _flame) {
        _flame->posX = at._x + w * s / 2.0f;
        _flame->posY = at._y + h * s / 2.0f;
    }
    if (!known) return;
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    device.Translate(at._x, at._y, 0.0f);
    device.ScaleUniform(s);
    artefact->DrawElementLights(_piece, field->AnimationClock(), 1.0f, Brightness(), 0, 0);
    artefact->DrawElement(_piece, 0, 0);
    device.PopMatrix();
}

// --- The whole artefact gathers.

ArtefactCollectingNew::ArtefactCollectingNew(Match3& field) : GameEffectNew("ArtefactCollecting", 0.5f), _field(field) {
    Sound::soundSystem.PlaySample("ArtefactCollected");
    // IsFinished lowers this flag once the time has reached 1.
    field.Panels().collecting = true;
}

ArtefactCollectingNew::~ArtefactCollectingNew() {
    if (_dust) _dust->Finish();
}

FPoint ArtefactCollectingNew::DustCentre(const Match3& field) const {
    const Point& origin = field.ArtefactOrigin();
    const Point size = field.ArtefactPictureSize();
    return FPoint(float(origin.x) + float(size.x) / 2.0f, float(origin.y) + float(size.y) / 2.0f);
}

void ArtefactCollectingNew::Update(float dt) {
    Match3* field = _field.Get();
    if (!field) return;
    const FPoint centre = DustCentre(*field);
    if (_dust) {
        // The slow sine is an envelope that starts at 0, so the dust leaves the centre gradually
        // and swings up to about 25 pixels sideways by time 1.
        _dust->posX = 30.0f * std::sin(100.0f * _time) * std::sin(_time) + centre._x;
        _dust->posY = 30.0f * std::sin(87.0f * _time) * std::sin(1.3f * _time) + centre._y;
    }
    _time += _speed * dt;
    _speed = 0.22f;
    if (!_started) {
        _started = true;
        _dust = field->ScreenParticles().AddEffect("ArtDustMy");
        if (_dust) {
            _dust->posX = centre._x;
            _dust->posY = centre._y;
            _dust->Reset();
        }
    }
    Match3Parts::FieldPanels& panels = field->Panels();
    // Capped because the last step may overshoot 1; the glow thus peaks at 1.4.
    panels.collectingProgress = std::min(_time, 1.0f);
    panels.collectingGlow = 1.4f * panels.collectingProgress;
}

bool ArtefactCollectingNew::IsFinished() {
    Match3* field = _field.Get();
    if (!field || _killed) return true;
    if (_time < 1.0f) return false;
    // The closing actions run once, even if the finished effect is asked again.
    if (!_ended) {
        _ended = true;
        if (_dust) _dust->Finish();
        _dust = nullptr;
        field->Panels().collecting = false;
        if (ISpyArtefactsAssembling* panel = field->AssemblingPanel()) panel->StartFlyToPanel(field->ArtefactId());
    }
    return true;
}
