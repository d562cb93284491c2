/*
 * Short animations that run beside the match-3 field and hand their results back to it. An owner
 * builds one, calls Update and Draw until IsFinished answers true, then deletes it; some effects
 * do real work in IsFinished or in the destructor, so those calls are steps of the effect too.
 * Flight paths are fixed in the constructor as splines, which Draw samples by _time. The field is
 * held through a FieldRef and asked for again at each use, and a null answer skips the work on it.
 * LookBackgroundNew differs: it is a small state machine that drives values of the field's panels.
 */
#include "match3/FieldMovers.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Message.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/EffectCurves.h"
#include "match3/FieldPanels.h"
#include "render/FrameAnimation.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"

using EffectCurves::Curve;

namespace {

// Slightly below the true value, so sin(kPi * t) does not dip under zero at t = 1.
constexpr float kPi = 3.1415925f;
// "#squares_texture": cells of 0.15625, six a row, counted from the top.
constexpr float kCell = 0.15625f;

SplinePath<float> CurveOf(const std::vector<float>& keys) {
    SplinePath<float> curve;
    for (float key : keys) curve.addKey(key);
    curve.CalculateGradient(false);
    return curve;
}

// Cell 14, for example, is column 2 of row 2: u runs from 0.3125 to 0.46875 and v from 0.53125 up
// to 0.6875.
void DrawSquaresCell(int cell, float x, float y, float w, float h) {
    const float u1 = float(cell % 6) * kCell;
    const float vTop = 1.0f - float(cell / 6) * kCell;
    TheRenderDevice().DrawTexturedQuadUVF(x, y, w, h, u1, u1 + kCell, vTop - kCell, vTop);
}

}  // namespace

// --- Swap bonus.

SwapBonusSquareMoverNew::SwapBonusSquareMoverNew(Match3& field, float speed, const Point& from, const Point& to)
    : GameEffectNew("SwapBonusSquareMover", speed), _field(field), _from(from), _to(to), _type(0) {
    // Squares are 40 pixels apart, so target (3, 2) lies 120 right of and 80 above the origin.
    const Point& origin = field.Grid().Origin();
    const float dx = float(origin.x + 40 * to.x), dy = float(origin.y + 40 * to.y);
    float sx = dx, sy = dy;
    // Ownership moves here and ends with the constructor: the chip object dies, and its type and
    // position are what the flight keeps. Without a chip the start equals the target, so a type 0
    // picture spins in place.
    std::unique_ptr<Chip> chip = field.Grid().TakeChip(from.x, from.y);
    if (chip) {
        _type = chip->getType();
        sx = float(origin.x) + float(chip->x) + chip->offsetX;
        sy = float(origin.y) + float(chip->y) + chip->offsetY;
    } else {
        Log::ErrorOnce("SwapBonusSquareMover", "empty", "Match3", "The swap bonus found no chip to carry");
    }
    if (field.Pictures()) _animation = Match3Parts::ChipAnimation(field.Pictures()->Sheet(_type, true), false);
    _x = CurveOf({sx, sx, dx, dx});
    _y = CurveOf({sy, sy, dy, dy});
    _s = CurveOf({1, 1});
}

SwapBonusSquareMoverNew::~SwapBonusSquareMoverNew() {
    // Sent on destruction and not at the landing, so the field hears it once the owner has let go
    // of the mover.
    if (Match3* field = _field.Get()) field->AcceptMessage(Message("SwapFinish"));
}

// The poll itself performs the landing, the first time it finds the flight over. _landed keeps a
// repeated poll from putting a second chip on the square.
bool SwapBonusSquareMoverNew::IsFinished() {
    if (_time < 1.0f) return false;
    if (_landed) return true;
    _landed = true;
    Match3* field = _field.Get();
    if (!field) return true;
    Square* target = field->Grid().GetSquare(_to.x, _to.y);
    Assert(target && target->chip == NULL);
    if (target) {
        // If execution goes on past the assert, a chip that came to the square meanwhile is
        // deleted and the carried one takes its place.
        target->chip.reset();
        field->Grid().CreateChip(0, _type, _to.x, _to.y);
        field->MarkFieldChanged();
    }
    return true;
}

void SwapBonusSquareMoverNew::Draw() {
    // A long frame can push _time past 1; the cap keeps the chip on its target.
    const float p = std::min(_time, 1.0f);
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    // The 20 moves the origin to the middle of the 40 pixel square, so the turn and the scale work
    // about the chip's centre.
    device.Translate(_x.getGlobalFrame(p) + 20.0f, _y.getGlobalFrame(p) + 20.0f, 0.0f);
    device.ScaleUniform(_s.getGlobalFrame(p));
    device.Rotate(Vector3(0, 0, 1), p <= 0.0f ? 0.0f : 360.0f * p);
    // Halfway gives frame 18; at the end 36 % 36 returns to frame 0, the one the flight began
    // with.
    _animation.ShowFrame(TruncateToInt(36.0f * p) % 36);
    _animation.Draw(-20.0f, -20.0f, 40.0f, 40.0f);
    device.PopMatrix();
}

// --- Bonus to its slot.

BonusMoverNew::BonusMoverNew(float x1, float y1, float x2, float y2, int slot, Match3& field)
    : GameEffectNew("BonusMover", 0.35f), _field(field), _slot(std::clamp(slot, 0, 3)),
      _squares(Core::resourceManager.GetTexture("#squares_texture")) {
    static const char* const kStats[4] = {"gL", "gT", "gS", "gB"};
    // The double remainder maps a negative slot into 0..3 as well: -1 gives 3.
    gameInfo.IncLevelStat(kStats[((slot % 4) + 4) % 4]);
    Sound::soundSystem.PlaySample("FallenVisBonus");
    // One random number shapes the whole arc, as it is the middle key of x and also sets the
    // height there. With x2 = 100, y2 = 500 and r = 50 the path passes through (50, 480).
    const float r = RandomFloat(x1 - 50.0f, x2 + 50.0f);
    _x = CurveOf({x1, x1, r, x2, x2});
    _y = CurveOf({y1, y1 - 60.0f, (r - x2) * 0.4f + y2, y2, y2});
    _s = CurveOf({1, 1.15f, 1.15f, 1.15f, 1});
    _flame = field.ScreenParticles().AddEffect("BonusFlame");
    if (_flame) {
        _flame->posX = x1;
        _flame->posY = y1;
        _flame->Reset();
    }
}

// The flame lives in the field's particle container, so the raw pointer is used only while the
// field answers. BonusArrived is called from here, which makes the deletion of the mover the
// moment of arrival.
BonusMoverNew::~BonusMoverNew() {
    Match3* field = _field.Get();
    if (!field) return;
    if (_flame) _flame->Finish();
    field->BonusArrived(_slot);
}

void BonusMoverNew::Draw() {
    const float p = _time;
    const float x = _x.getGlobalFrame(p) + 20.0f, y = _y.getGlobalFrame(p) + 20.0f;
    // The flame is moved from Draw, so it follows the bonus on drawn frames.
    if (_flame && _field.Get()) {
        _flame->posX = x;
        _flame->posY = y;
    }
    Match3* field = _field.Get();
    if (!field || !_squares) return;
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    device.ScaleUniform(_s.getGlobalFrame(p));
    Texture::Bind(_squares);
    // The kind is read from the slot on each draw, so the picture follows whatever the slot holds
    // now.
    DrawSquaresCell(field->Slot(_slot).kind + 12, -20.0f, -20.0f, 40.0f, 40.0f);
    device.PopMatrix();
}

// --- Chip burst into shards.

SquareDestroyerDNew::SquareDestroyerDNew(const Record& record)
    : GameEffectNew("SquareDestroyer", 0.2f), _delay(-record.delay), _sample(record.sample), _x(record.x),
      _y(record.y), _wobble(record.wobble && record.field), _i(record.i), _j(record.j) {
    const int type = record.chipType;
    // Looked up each time: a picture kept from an earlier start of the game in this process is gone.
    _texture = Core::resourceManager.GetTexture(type >= 0 ? "#squarePieces" : "#squarePieces2");
    if (record.field) _field = std::make_unique<FieldRef>(*record.field);
    // The chip's picture is needed only to bridge the delay. Without a delay, a field with
    // pictures or a type in 0..17 nothing is shown before the burst.
    if (record.delay != 0.0f && type >= 0 && type <= 17 && record.field && record.field->Pictures()) {
        _animation = Match3Parts::ChipAnimation(record.field->Pictures()->Sheet(type, false), false);
    }
    // The shards start evenly spaced on a circle, 90 degrees apart for four and 45 for eight,
    // turned by a random angle.
    const int n = record.fourPieces ? 4 : 8;
    const float r = type < 0 ? 17.0f : 10.0f;
    const float start = RandomFloat(0.0f, 2.0f) * kPi;
    for (int k = 0; k < n; ++k) {
        const float theta = start + float(k) * 2.0f * kPi / float(n);
        // The offset from the centre is also the direction of flight: a shard 10 pixels to the
        // right gets vx = 150, plus 90 when there are four pieces.
        const int ex = TruncateToInt(std::cos(theta) * r), ey = TruncateToInt(std::sin(theta) * r);
        Shard shard;
        shard.x = float(record.x + ex);
        shard.y = float(record.y + ey);
        shard.vx = 15.0f * float(ex) + (record.fourPieces ? 90.0f : 0.0f);
        // With ey = 10 and no lift this gives 200 to 400 upwards, so the shards rise before
        // gravity turns them.
        shard.vy = RandomFloat(0.0f, 200.0f) + 5.0f * float(ey) + 150.0f + 60.0f * record.lift;
        shard.ay = -900.0f;
        shard.angle = RandomFloat(0.0f, 360.0f);
        shard.spin = RandomFloat(-45.0f, 45.0f) - 10.0f * float(ex);
        _shards.push_back(shard);
    }
    if (type >= 0) {
        // Rows for types from 0 up are counted from the top, 32 to the sheet: type 3 takes v from
        // 0.875 to 0.90625. Negative types use quarters counted from the bottom, -1 being 0 to
        // 0.25.
        _v1 = 1.0f - float(type + 1) / 32.0f;
        _v2 = 1.0f - float(type) / 32.0f;
    } else {
        _v1 = float(-type - 1) * 0.25f;
        _v2 = float(-type) * 0.25f;
    }
}

// _delay climbs from minus the delay to above zero, and the sample plays on the step that crosses.
// That same step already moves the shards by its full dt. After it _time counts plain seconds,
// without _speed, so the burst lasts one second.
void SquareDestroyerDNew::Update(float dt) {
    if (_delay <= 0.0f) {
        _delay += dt;
        if (_delay > 0.0f && !_sample.empty()) Sound::soundSystem.PlaySample(_sample);
        if (_delay <= 0.0f) return;
    }
    _time += dt;
    const float c = 0.75f * dt;
    for (Shard& s : _shards) {
        s.angle += c * s.spin;
        s.x += c * s.vx;
        s.y += c * s.vy;
        s.vy += c * s.ay;
        // Dividing slows the shard without ever turning it round, however long the step is.
        s.vx /= (1.0f + 0.5f * c);
        // After a tenth of a second this adds to the 900 of ay, so the fall is steeper than the
        // rise.
        if (_time > 0.1f) s.vy -= 1000.0f * c;
    }
}

void SquareDestroyerDNew::Draw() {
    RenderDevice& device = TheRenderDevice();
    if (_delay <= 0.0f) {
        if (!_animation.Exists()) return;
        float ox = 0.0f, oy = 0.0f;
        Match3* field = _field ? _field->Get() : nullptr;
        if (_wobble && field) {
            const float phi = field->AnimationClock();
            const float i = float(_i), j = float(_j);
            // The square's indices shift both rate and phase, so neighbouring chips do not tremble
            // in step. The shift stays within half a pixel on each axis.
            ox = 0.5f * std::sin((3 * std::sin(1.4f * i) + 55 + 3 * std::sin(2.2f * j)) * phi + i + 3.3f * j);
            oy = 0.5f * std::sin((2 * std::sin(3.4f * i) + 63 + 2 * std::sin(1.2f * j)) * phi + 2.7f * i + 1.3f * j);
        }
        _animation.Draw(float(_x) - 20.0f + ox, float(_y) - 20.0f + oy, 40.0f, 40.0f);
        return;
    }
    if (_time < 0.0f || _time >= 1.0f || !_texture) return;
    const bool fading = _time >= 0.2f;
    // Solid for the first 0.2, then linear: at 0.6 the shards are at half opacity. The pop below
    // depends on the same flag, which keeps the alpha stack balanced.
    if (fading) device.PushAlpha(std::clamp(1.0f - (_time - 0.2f) / 0.8f, 0.0f, 1.0f));
    Texture::Bind(_texture);
    for (size_t k = 0; k < _shards.size(); ++k) {
        const Shard& s = _shards[k];
        const float u = float(k % 8) * 0.125f;
        device.PushMatrix();
        device.Translate(s.x, s.y, 0.0f);
        device.Rotate(Vector3(0, 0, 1), s.angle);
        device.DrawTexturedQuadUVF(-16.0f, -16.0f, 32.0f, 32.0f, u, u + 0.125f, _v1, _v2);
        device.PopMatrix();
    }
    if (fading) device.PopAlpha();
}

// --- Chip burst as particles.

SquareDestroyerMyNew::SquareDestroyerMyNew(int x, int y)
    : GameEffectNew("SquareDestroyer", 0.1f), _effect(std::make_unique<ParticleEffect>(FindEffectDefinition("ChipDestroy"))) {
    _effect->posX = float(x);
    _effect->posY = float(y);
    _effect->Reset();
}

// Defined here because unique_ptr needs the complete ParticleEffect to delete it, and the header
// only declares that class.
SquareDestroyerMyNew::~SquareDestroyerMyNew() = default;

// _time is left alone; the particle effect alone decides when this one is over.
void SquareDestroyerMyNew::Update(float dt) { _effect->Update(dt); }

bool SquareDestroyerMyNew::IsFinished() { return _effect->IsFinished(); }

void SquareDestroyerMyNew::Draw() { _effect->Draw(); }

// --- Lightning between two chips.

FlashNew::FlashNew(Match3& field, float speed, float delay, float duration, int x1, int y1, int x2, int y2)
    : GameEffectNew("Flash", speed), _field(field), _x1(x1), _y1(y1), _x2(x2), _y2(y2),
      _bolt(Core::resourceManager.GetTexture("#flash")), _ball(Core::resourceManager.GetTexture("#flash_ball")),
      _length(std::hypot(float(x2 - x1), float(y2 - y1))), _elapsed(-delay), _duration(duration) {
    // Raises the field's count of running flashes. IsFinished lowers it again, so a flash has to
    // be polled until it answers true.
    field.FlashStarted();
}

void FlashNew::Update(float dt) {
    _elapsed += dt;
    if (_elapsed >= _duration) _done = true;
    // This timer also runs during the delay, so after a delay of 0.05 s or more the balls have
    // left their starting size of 1 pixel before they are first drawn.
    _sizeTimer += dt;
    if (_sizeTimer >= 0.05f) {
        _sizeTimer = 0.0f;
        _ballSize[0] = _ballSize[1] = TruncateToInt(RandomFloat(48.0f, 48.333f));
    }
}

bool FlashNew::IsFinished() {
    if (!_done) return false;
    // Guards the count: polling a finished flash again must not report its end twice.
    if (_counted) {
        _counted = false;
        if (Match3* field = _field.Get()) field->FlashEnded();
    }
    return true;
}

void FlashNew::Draw() {
    if (_elapsed <= 0.0f) return;
    RenderDevice& device = TheRenderDevice();
    device.PushAlpha(0.75f);
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    device.PushMatrix();
    device.Translate(float(_x1), float(_y1), 0.0f);
    // The bolt is drawn along the x axis from the first chip and turned towards the second; atan2
    // also copes with a vertical line.
    device.Rotate(Vector3(0, 0, 1), std::atan2(float(_y2 - _y1), float(_x2 - _x1)) * 180.0f / kPi);
    if (_bolt) {
        Texture::Bind(_bolt);
        // A new offset on each draw makes the bolt flicker.
        float u = RandomFloat(0.0f, 1.0f);
        // 128 units of length per texture width; at most a few hundred strips across the field.
        for (float x = 0.0f; x < _length && x < 4096.0f;) {
            // The first strip uses up the rest of the texture, later ones start at u = 0. With u =
            // 0.25 and a length of 200 the strips are 96 and 104 long. An offset of 1 just gives
            // an empty first strip.
            const float strip = std::min((1.0f - u) * 128.0f, _length - x);
            device.DrawTexturedQuadUVF(x, -16.0f, strip, 32.0f, u, u + strip / 128.0f, 0.0f, 1.0f);
            x += strip;
            u = 0.0f;
        }
    }
    device.PopMatrix();
    if (_ball) {
        Texture::Bind(_ball);
        const int ends[2][2] = {{_x1, _y1}, {_x2, _y2}};
        for (int k = 0; k < 2; ++k) {
            const float s = float(_ballSize[k]);
            device.DrawTexturedQuadF(float(ends[k][0]) - s / 2, float(ends[k][1]) - s / 2, s, s);
        }
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopAlpha();
}

// --- Artefact piece glow.

ArtefactFlashNew::ArtefactFlashNew(Match3& field, float* value)
    : GameEffectNew("ArtefactFlash", 1.0f), _field(field), _value(value), _secondSpeed(RandomFloat(1.0f, 1.3f)) {
    // Negative time is a random wait of 0.8 to 1.7 seconds; the pulse begins at zero.
    _time = RandomFloat(-1.7f, -0.8f);
}

void ArtefactFlashNew::Update(float dt) {
    // _value points into the field, so the field is checked before the pointer is written through.
    if (!_field.Get() || !_value) {
        _done = true;
        return;
    }
    if (_time < 0.0f) {
        _time += dt;
        *_value = 2.0f;
        return;
    }
    if (_done) return;
    // Tested before the time is advanced, so one last update puts the value back to exactly 2
    // after the sine, which peaks at 4.
    if (_time > 1.0f) {
        _time = 1.0f;
        *_value = 2.0f;
        _done = true;
    } else {
        *_value = 2.0f + 2.0f * std::sin(kPi * _time);
    }
    _time += _secondSpeed * dt;
}

// --- A sun sector lights up.

NewSectorNew::NewSectorNew(Match3&, float speed, std::uint32_t colour, int sector, float scale)
    : GameEffectNew("NewSector", speed), _sector(std::clamp(sector, 0, 6)), _colour(colour), _scale(scale),
      _dot(Core::resourceManager.GetTexture("#DotJpg")) {
    for (Sparkle& s : _sparkles) {
        s.phase = RandomFloat(0.0f, 2.0f * kPi);
        s.phaseSpeed = RandomFloat(0.25f, 0.45f);
    }
}

void NewSectorNew::Update(float dt) {
    _slowPhase += 0.5f * dt;
    while (_slowPhase >= 1.0f) _slowPhase -= 1.0f;
    _time += _speed * dt;
    for (Sparkle& s : _sparkles) {
        s.phase += 10.0f * dt * s.phaseSpeed;
        // Brightness follows the absolute sine and size the signed one, so a sparkle is bright at
        // its largest, 1.27, and again at its smallest, 0.47.
        s.alpha = float(TruncateToInt(std::fabs(std::sin(s.phase)) * 255.0f));
        s.size = 0.87f + 0.4f * std::sin(s.phase);
        s.drift += dt * 0.03f * std::sin(s.phase);
    }
    // Scales the whole group, which grows from nothing, peaks at half time and shrinks back.
    _wave = std::sin(kPi * _time);
}

void NewSectorNew::Draw() {
    if (!_dot) return;
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    device.Translate(510.0f, 46.0f, 0.0f);
    Texture::Bind(_dot);
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    for (int k = 0; k < 10; ++k) {
        const Sparkle& s = _sparkles[k];
        // A sector is kPi / 3.5, a seventh of the circle, and ten steps of kPi / 35 fill it
        // exactly. The angle falls as k and the sector grow, so both run clockwise.
        const float b = 1.4279966f - (float(k) * kPi / 35.0f + float(_sector) * kPi / 3.5f) - s.drift;
        const float v = _wave * s.size * _scale;
        device.PushMatrix();
        device.Translate(30.0f * std::cos(b), 30.0f * std::sin(b), 0.0f);
        device.Rotate(Vector3(0, 0, 1), b * 180.0f / kPi);
        device.Scale(v, 2.0f * v, 1.0f);
        device.SetColor(EffectCurves::RgbColor(_colour, TruncateToInt(s.alpha)));
        device.DrawTexturedQuadUVF(-8.0f, -8.0f, 196.0f, 16.0f, 0.2f, 1.0f, 0.0f, 1.0f);
        device.PopMatrix();
    }
    device.ResetColor();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopMatrix();
}

// --- The field fades in or out.

FieldAppearanceNew::FieldAppearanceNew(float speed, Match3& field, bool disappear, float delay)
    : GameEffectNew("FieldAppearance", speed), _field(field), _disappear(disappear), _delay(delay) {}

void FieldAppearanceNew::Update(float dt) {
    _delay -= dt;
    if (_delay >= 0.0f) return;
    _time += _speed * dt;
    // Set before the field is looked up, so the effect ends even when the field is gone.
    if (_time >= 1.0f) {
        _time = 1.0f;
        _done = true;
    }
    Match3* field = _field.Get();
    if (!field) return;
    // The range is twice 255 because squares lag behind by up to 10 * 255 / 22 = 115. At full time
    // even those reach 510 - 115 = 395, which the clamp cuts to 255.
    const int base = TruncateToInt(_disappear ? 510.0f - 510.0f * _time : 510.0f * _time);
    field->FieldFade() = _disappear ? 1.0f - _time : _time;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const int a = std::abs((5 - i) + std::abs(5 - j));
            field->Grid().At(i, j).alpha = std::clamp(base - a * 255 / 22, 0, 255);
        }
    }
}

// --- Looking at the background.

LookBackgroundNew::LookBackgroundNew(Match3& field) : IController("LookBackground"), _field(field) {
    // Both flags stay set through all three states; IsFinished clears them once the panels are
    // back.
    Match3Parts::FieldPanels& panels = field.Panels();
    panels.lookMode = true;
    panels.inputLock = true;
    Sound::soundSystem.PlaySample("PanelSlide");
}

void LookBackgroundNew::Update(float dt) {
    Match3* field = _field.Get();
    if (!field) {
        _killed = true;
        return;
    }
    Match3Parts::FieldPanels& p = field->Panels();
    // Time runs at 0.7 of real speed, so 1.5 units take a little over two seconds.
    const float b = 0.7f * dt;
    if (_state == 1 || _state == 3) _time += b;
    if (_state == 1) {
        // The fade, then the sideways slide, then the upward one; the field fades meanwhile.
        float* order[3] = {&_timers[2], &_timers[0], &_timers[1]};
        for (int k = 0; k < 3; ++k) {
            float& timer = *order[k];
            // The break below lets one timer run per update, so each movement waits for the one
            // before it. What a step has left over when a timer hits zero is not passed on.
            if (timer <= 0.0f) continue;
            timer = std::max(timer - b, 0.0f);
            if (k == 0) p.firstFade = std::sin(timer * (kPi / 2) / 0.3f);
            if (k == 1) p.horizontalSlide = 300.0f - 300.0f * std::sin(timer * (kPi / 2) / 0.7f);
            if (k == 2) p.verticalSlide = 100.0f - 100.0f * std::sin(kPi * timer);
            break;
        }
        _timers[3] = std::max(_timers[3] - b, 0.0f);
        p.lookFieldFade = std::sin(_timers[3] * (kPi / 2) / 1.5f);
        // The chained timers can lag slightly behind _time, so the end positions are written
        // outright before the wait begins.
        if (_time >= 1.5f) {
            _time = 0.0f;
            p.horizontalSlide = 300.0f;
            p.verticalSlide = 100.0f;
            p.lookFieldFade = 0.0f;
            _state = 2;
        }
    } else if (_state == 2) {
        if (field->IsMouseDown()) {
            _state = 3;
            // The way back is handed to the panels as three timers, with the same lengths as on
            // the way out; here only the field's fade is driven from now on.
            p.slideBackTimers[0] = 0.7f;
            p.slideBackTimers[1] = 0.5f;
            p.slideBackTimers[2] = 0.3f;
            Sound::soundSystem.PlaySample("PanelSlide");
            field->ReleaseButtons();
        }
    } else if (_state == 3) {
        p.lookFieldFade = _time / 1.5f;
    }
    // On the way back _time can pass 1.5 within a step, which would push the fade above 1.
    p.lookFieldFade = std::clamp(p.lookFieldFade, 0.0f, 1.0f);
}

bool LookBackgroundNew::IsFinished() {
    if (_killed) return true;
    if (_state != 3 || _time < 1.5f) return false;
    // Input is released here and not in Update, so it stays locked until the controller has been
    // polled as finished.
    if (Match3* field = _field.Get()) {
        Match3Parts::FieldPanels& p = field->Panels();
        p.lookMode = false;
        p.inputLock = false;
        p.lookFieldFade = 1.0f;
    }
    return true;
}
