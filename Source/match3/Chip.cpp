/*
 * Moves a single chip through its states: falling, swapping, changing type, flying away and
 * waiting for removal. The Start methods and MoveTo set a state with its timers, and Update
 * advances that state and returns event bits telling the caller what ended. A chip's x and y name
 * its place on the field, while offsetX and offsetY hold how far the picture is from it, so most
 * motions end by bringing the offsets to zero. The chips share a ChipContext, which holds the
 * debris count, the selected chip and the level's types, and must outlive them.
 */
#include "match3/Chip.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Random.h"

namespace {

constexpr float kGravity = 800.0f;      // px/s² of a falling or flying chip
constexpr float kBounce = 0.2f;         // of the impact speed
constexpr float kSlideSpeed = 200.0f;   // px/s on each axis, swapping and sliding back
constexpr float kBlinkPulse = 0.35f;    // seconds of one blink
constexpr float kFadeInSpeed = 500.0f;  // alpha per second of a chip dropping in
constexpr float kSunSpeed = 1.5f;       // flight progress per second
// Progress runs from -1 to 1, so a transformation lasts one second and changes the type halfway,
// at 0.
constexpr float kTransformSpeed = 2.0f;
constexpr float kPieceRiseSpeed = 4.0f;  // highlight progress per second of an artefact piece
constexpr float kHalfPi = 1.5707963f;

// Tangents of a three-key curve over its own times, the way every time curve of the game is shaped.
void ShapeCurve(TimeSpline& curve, float v0, float v1, float v2) {
    std::vector<TimeSplineKey>& keys = curve.Keys();
    const float t[3] = {0.0f, 0.5f, 1.0f};
    const float v[3] = {v0, v1, v2};
    keys.clear();
    for (int k = 0; k < 3; ++k) keys.push_back(TimeSplineKey{v[k], v[k], t[k], 0.0f, 0.0f});
    // End tangents are half the value step times the time step. For values 100, 100, 300 the first
    // is 0 and the last is 50.
    keys[0].outTangent = (v[1] - v[0]) / 2 * (t[1] - t[0]);
    keys[2].inTangent = (v[2] - v[1]) / 2 * (t[2] - t[1]);
    // The middle key averages both value steps, here 100. With evenly spaced times both factors
    // below come to 1, so the curve passes the key without a kink.
    const float g = (v[1] - v[0]) / 2 + (v[2] - v[1]) / 2;
    keys[1].inTangent = g * 2 * (t[1] - t[0]) / (t[2] - t[0]);
    keys[1].outTangent = g * 2 * (t[2] - t[1]) / (t[2] - t[0]);
}

}  // namespace

bool ChipContext::TypeIsValid(int type) const { return LevelChipTypeIndex(type) >= 0; }

// Position within the level's own list, not the type itself; -1 when the level does not use the
// type.
int ChipContext::LevelChipTypeIndex(int type) const {
    for (size_t k = 0; k < chipTypes.size(); ++k) {
        if (chipTypes[k] == type) return static_cast<int>(k);
    }
    return -1;
}

void ChipContext::SetLevelChipTypes(const std::string& text) {
    chipTypes.clear();
    for (unsigned char c : text) {
        if (chipTypes.size() >= static_cast<size_t>(Field::MAX_CHIP_TYPES)) break;
        // The digits 1 to 9 stand for types 0 to 8 and the capitals carry on from there, A being
        // 65 - 56 = 9. So "13A" gives 0, 2, 9.
        chipTypes.push_back(c >= '1' && c <= '9' ? c - '1' : int(c) - 56);
    }
}

Chip::Chip(ChipContext& context, int i, int j, int type) : _context(&context), _type(type) {
    x = Field::CELL * i;
    y = Field::CELL * j;
    phase = float(RandomUnit() * 0.999);
    // Counted here, in SetType and in the destructor; the three must stay in balance for the
    // shared count to hold.
    if (_type == DEBRIS) ++_context->debrisCount;
    LoadPictures();
}

Chip::~Chip() {
    if (_type == DEBRIS) --_context->debrisCount;
    // Keeps the context from pointing at a deleted chip.
    if (_context->selectedChip == this) _context->selectedChip = nullptr;
}

// Types without a picture get animations with no sheet. Both animations are replaced and the plain
// one becomes current, so a running selection animation is lost here.
void Chip::LoadPictures() {
    const ChipPictures* pictures = _type >= 0 && _type <= Field::MAX_PICTURED_TYPE ? _context->pictures : nullptr;
    _animR = Match3Parts::ChipAnimation(pictures ? pictures->Sheet(_type, true) : nullptr, true);
    _animB = Match3Parts::ChipAnimation(pictures ? pictures->Sheet(_type, false) : nullptr, false);
    _current = &_animB;
}

void Chip::SetType(int type) {
    if (type >= 0) Assert(_context->TypeIsValid(type));
    if (type == _type) return;
    if (_type == DEBRIS) --_context->debrisCount;
    if (type == DEBRIS) ++_context->debrisCount;
    // Must be read before LoadPictures, which resets the current animation; the selection is shown
    // again afterwards.
    const bool wasSelecting = _current == &_animR;
    _type = type;
    // A chip with a negative type carries no lock; SetLock keeps to the same rule.
    if (_type < 0) _lock = FREE;
    LoadPictures();
    if (wasSelecting && _type >= 0) ShowSelectionAnimation();
}

void Chip::SetLock(int lock) {
    Assert(0 <= lock && lock <= 4);
    if (lock < FREE || lock > DOUBLE_ICE) return;
    _lock = _type < 0 ? FREE : lock;
}

// Takes off one layer, so a double lock or double ice needs two calls to become free.
void Chip::LowerLock() {
    Assert(0 < _lock && _lock <= 4);
    switch (_lock) {
        case DOUBLE_ICE: _lock = ICE; break;
        case ICE: _lock = FREE; break;
        case DOUBLE_LOCK: _lock = LOCK; break;
        case LOCK: _lock = FREE; break;
        default: break;
    }
}

// Offsets are left out: a chip still sliding already counts for the square it is bound for.
int Chip::SquareI() const { return int(std::lround(x / double(Field::CELL))); }

int Chip::SquareJ() const { return int(std::lround(y / double(Field::CELL))); }

bool Chip::Contains(int px, int py) const { return x < px && px < x + Field::CELL && y < py && py < y + Field::CELL; }

// A falling chip counts as settled from its first touchdown, so the small bounce holds nothing up.
bool Chip::IsSettled() const { return _state == IDLE || _state == SELECTED || (_state == FALLING && landed); }

void Chip::Blink(float blinkDelay) {
    if (_state != IDLE || _type < 0) return;
    if (blinkDelay <= 0.0f) {
        // Any value above zero starts the blink, because Update takes a zero timer to mean no
        // blink.
        blinkTimer = 0.001f;
        delay = 0.0f;
        _animB.Restart(true);
    } else {
        delay = blinkDelay;
    }
}

void Chip::StartFalling(float speed, float startDelay) {
    bounced = false;
    // Negative time is the wait: a delay of 0.2 starts at -0.2, and the chip moves once the time
    // passes zero.
    fallTime = -startDelay;
    fallStartOffset = offsetY;
    if (_state != FALLING) {
        fallSpeed = speed;
        _state = FALLING;
    }
}

void Chip::MoveTo(float speed, float startDelay, int i, int j) {
    if (_state == SELECTED && _lock == FREE) Unselect();
    bounced = false;
    landed = false;
    const int newX = Field::CELL * i;
    const int newY = Field::CELL * j;
    // The place jumps to the new square and the offset takes up the difference, so the picture
    // stays put. Going from y 120 to 40 adds 80.
    offsetX += float(x - newX);
    offsetY += float(y - newY);
    const float lift = float(y - newY);
    x = newX;
    y = newY;
    if (_state == FALLING) {
        // UpdateFalling works the offset out afresh from its start value, so the start must be
        // raised too. Time and speed run on, and the fall continues without a jerk.
        fallStartOffset += lift;
    } else {
        _state = FALLING;
        fallTime = -startDelay;
        fallStartOffset = offsetY;
        fallSpeed = speed;
    }
}

// The context's selectedChip is not set here, though Unselect and the destructor clear it.
void Chip::Select() {
    _state = SELECTED;
    _current = &_animR;
    _animR.Restart(true);
}

void Chip::Unselect() {
    if (_state == SELECTED) _state = IDLE;
    _animR.Stop();
    _current = &_animB;
    if (_context->selectedChip == this) _context->selectedChip = nullptr;
}

// Changes the picture only, not the state, so a chip flying to the sun can use it too.
void Chip::ShowSelectionAnimation() {
    _current = &_animR;
    _animR.SetLooping(true);
    _animR.Restart(true);
}

// The target is in field pixels. The chip's own place stays unchanged, as it will return there.
void Chip::StartSwapBack(int toX, int toY) {
    targetX = toX;
    targetY = toY;
    _state = SWAPPING_BACK;
}

void Chip::StartSwapSlide(int fromX, int fromY) {
    // For a chip whose place is already the new one: coming from 40 to 80 it starts at offset -40,
    // which SLIDING_BACK brings to zero in 0.2 seconds.
    offsetX += float(fromX - x);
    offsetY += float(fromY - y);
    _state = SLIDING_BACK;
}

void Chip::StartRemoval(float removalDelay) {
    delay = removalDelay;
    _state = WAITING_REMOVAL;
}

void Chip::StartFlightToSun(float startDelay, float toX, float toY) {
    _state = TO_SUN;
    // Across, the chip holds its place for the first half while it rises one cell; then it heads
    // for the sun.
    ShapeCurve(flightX, float(x), float(x), toX);
    ShapeCurve(flightY, float(y), float(y + Field::CELL), toY);
    // The wait is counted in flight progress, at 1.5 per second, so a delay of 0.3 passes in 0.2
    // seconds.
    delay = -startDelay;
    angularSpeed = -50.0f;
    ShowSelectionAnimation();
}

// The sideways speed is not touched here: velocityX keeps whatever value it had.
void Chip::StartFlyingOff(float spin) {
    _state = FLYING_OFF;
    velocityY = 0.0f;
    angularSpeed = spin;
}

void Chip::StartTransform(int type) {
    newType = type;
    delay = -1.0f;
    _state = TRANSFORMING;
}

void Chip::ScheduleLockLowering(float lockDelay) {
    if (_lock == FREE) return;
    lockCountdown = -lockDelay;
    // Without a delay the lock is lowered at once and Update reports no LOCK_LOWERED for it.
    if (lockCountdown >= 0.0f) {
        LowerLock();
        _lockPending = false;
    } else {
        _lockPending = true;
    }
}

// The step is cut off at the target, so the value lands on it exactly and the comparison for
// equality is sound.
bool Chip::SlideTowards(float& value, float target, float step) const {
    if (value < target) value = std::min(target, value + step);
    else if (value > target) value = std::max(target, value - step);
    return value == target;
}

void Chip::UpdateFalling(float dt, int& events) {
    fallTime += dt;
    const int column = std::clamp(x / Field::CELL, 0, Field::WIDTH - 1);
    // Fading in waits until the chip is less than 120 pixels above the top of its column.
    if (alpha < 255.0f && float(y) + offsetY < float(_context->columnTop[column] + 120)) {
        alpha = std::min(255.0f, alpha + kFadeInSpeed * dt);
    }
    if (fallTime <= 0.0f) return;
    const float t = fallTime;
    // Height above the square from time alone, with speed counted upwards. From 100 pixels at
    // speed 0 the chip lands after half a second: 100 - 400 * 0.25 = 0.
    offsetY = t * fallSpeed + fallStartOffset - kGravity / 2 * t * t;
    if (offsetY > 0.0f) return;
    offsetY = 0.0f;
    if (!bounced) {
        bounced = true;
        // After half a second of falling this is 800 * 0.5 * 0.2 = 80, a hop 4 pixels high lasting
        // 0.2 seconds.
        fallSpeed = kGravity * t * kBounce;
        fallTime = 0.0f;
        fallStartOffset = 0.0f;
        // Only the first touchdown since MoveTo gets here. It asks for a knock if the marker was
        // already set, and sets it for later landings.
        if (!landed) {
            if (landingMarker) _context->chipKnock = true;
            landingMarker = true;
        }
        landed = true;
    } else {
        // The second touchdown ends the fall, and only now is the end of the motion reported.
        _state = IDLE;
        offsetX = 0.0f;
        events |= MOTION_ENDED;
    }
}

FPoint Chip::PieceLift(int piece, float clock) const {
    switch (pieceHighlightMode) {
        case HOVERING: {
            // The tremble of a highlighted stone, the piece's number standing for its square.
            const float n = float(piece);
            // The piece number alters speed and starting angle, so neighbouring pieces do not
            // tremble in step. The tremble stays within half a pixel of (-3, 3), where rising ends
            // and settling begins.
            const float a = (3 * std::sin(1.4f * n) + 55 + 3 * std::sin(2.2f * n)) * clock + n + 3.3f * n;
            const float b = (2 * std::sin(3.4f * n) + 63 + 2 * std::sin(1.2f * n)) * clock + 2.7f * n + 1.3f * n;
            return FPoint(0.5f * std::sin(a) - 3.0f, 0.5f * std::sin(b) + 3.0f);
        }
        case SETTLING: {
            const float s = std::sin((1.0f - pieceHighlightProgress) * kHalfPi);
            return FPoint(-3.0f * s, 3.0f * s);
        }
        default: {
            const float s = std::sin(pieceHighlightProgress * kHalfPi);
            return FPoint(-3.0f * s, 3.0f * s);
        }
    }
}

float Chip::ShinePosition() const { return std::sin(blinkTimer * kHalfPi); }

void Chip::UpdatePieceHighlight(float dt) {
    const float step = kPieceRiseSpeed * dt;
    switch (pieceHighlightMode) {
        case RISING:
            if (highlighted) {
                pieceHighlightProgress += step;
                if (pieceHighlightProgress >= 1.0f) {
                    pieceHighlightMode = HOVERING;
                    pieceHighlightProgress = 0.0f;
                }
            } else {
                // A piece that loses its highlight while rising sinks back the way it came.
                pieceHighlightProgress = std::max(0.0f, pieceHighlightProgress - step);
            }
            break;
        case HOVERING:
            if (!highlighted) {
                pieceHighlightMode = SETTLING;
                pieceHighlightProgress = 0.0f;
            }
            break;
        default:
            if (highlighted) {
                // Rising again from where it has settled to.
                pieceHighlightMode = RISING;
                // Settling at 0.25 has the same lift as rising at 0.75, so turning the progress
                // round avoids a jump.
                pieceHighlightProgress = 1.0f - pieceHighlightProgress;
            } else {
                pieceHighlightProgress += step;
                if (pieceHighlightProgress >= 1.0f) {
                    // RISING at progress 0 is also the resting state, with no lift.
                    pieceHighlightMode = RISING;
                    pieceHighlightProgress = 0.0f;
                }
            }
            break;
    }
}

int Chip::Update(float dt) {
    int events = NOTHING;
    if (highlighted) highlightTime += dt;
    if (IsArtefactPiece()) UpdatePieceHighlight(dt);
    if (_current) _current->Update(dt);
    switch (_state) {
        case IDLE:
            // While idle, delay counts down to a blink; other states use the same field for their
            // own timing.
            if (delay > 0.0f) {
                delay -= dt;
                if (delay <= 0.0f) {
                    delay = 0.0f;
                    blinkTimer = 0.001f;
                    _animB.Restart(true);
                }
            }
            if (blinkTimer > 0.0f) {
                blinkTimer += dt;
                if (blinkTimer > kBlinkPulse) blinkTimer = 0.0f;
            }
            // The countdown runs only while the chip is idle, so a lock due during a fall waits
            // until the chip has come to rest.
            if (_lockPending) {
                lockCountdown += dt;
                if (lockCountdown >= 0.0f) {
                    _lockPending = false;
                    // The lock may have gone in the meantime through SetLock or SetType; the event
                    // is reported all the same.
                    if (_lock != FREE) LowerLock();
                    events |= LOCK_LOWERED;
                }
            }
            break;
        case FALLING:
            UpdateFalling(dt, events);
            break;
        case FLYING_OFF: {
            offsetX += velocityX * dt;
            offsetY += velocityY * dt;
            velocityY -= kGravity * dt;
            angle += angularSpeed * dt;
            const float screenY = float(_context->originY + y) + offsetY;
            // Fades by height on the screen: opaque from 260 up, half at 110, gone at -40. Taking
            // the smaller value keeps a faded chip from brightening on its way up.
            alpha = std::clamp(std::min(alpha, (screenY + 40.0f) * 255.0f / 300.0f), 0.0f, 255.0f);
            if (screenY < -2.0f * Field::CELL) _state = REMOVED;
            break;
        }
        case SLIDING_BACK: {
            // Both axes are stepped before the test; joined in one condition, the second would
            // stand still until the first was done.
            const bool doneX = SlideTowards(offsetX, 0.0f, kSlideSpeed * dt);
            const bool doneY = SlideTowards(offsetY, 0.0f, kSlideSpeed * dt);
            if (doneX && doneY) {
                _state = IDLE;
                events |= MOTION_ENDED;
            }
            break;
        }
        case SWAPPING_BACK: {
            const float dx = float(targetX - x);
            const float dy = float(targetY - y);
            SlideTowards(offsetX, dx, kSlideSpeed * dt);
            SlideTowards(offsetY, dy, kSlideSpeed * dt);
            // The turning point comes on arrival or after a full cell on either axis. The offset
            // is then set to the exact target and SLIDING_BACK takes over, so MOTION_ENDED comes
            // once, after the return.
            if (std::fabs(offsetX) >= Field::CELL || std::fabs(offsetY) >= Field::CELL ||
                (offsetX == dx && offsetY == dy)) {
                offsetX = dx;
                offsetY = dy;
                targetX = x;
                targetY = y;
                _state = SLIDING_BACK;
            }
            break;
        }
        case TRANSFORMING: {
            const float before = delay;
            delay += kTransformSpeed * dt;
            // Comparing the progress before and after the step makes the type change once, as it
            // crosses zero.
            if (before < 0.0f && delay >= 0.0f) SetType(newType);
            if (delay >= 1.0f) {
                delay = 0.0f;
                _state = IDLE;
                events |= MOTION_ENDED;
            }
            break;
        }
        case WAITING_REMOVAL:
            delay -= dt;
            // With a delay of zero the chip is removed at the next update; no event is raised for
            // it.
            if (delay <= 0.0f) _state = REMOVED;
            break;
        case TO_SUN:
            delay += kSunSpeed * dt;
            if (delay > 0.0f) angle += angularSpeed * dt;
            // The last fifth of the flight fades the chip out: at 0.9 the alpha is 127.5.
            if (delay > 0.8f) alpha = std::max(0.0f, 255.0f * (1.0f - (delay - 0.8f) / 0.2f));
            if (delay >= 1.0f) {
                _state = REMOVED;
                events |= REACHED_SUN;
            }
            break;
        default:
            break;
    }
    return events;
}
