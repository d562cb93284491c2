/*
 * Runs one panel cell and its small artefact picture through a state machine: assembly, fly-in,
 * rest, drag, return or placement, fading, levitation and the collected dance. Methods switch the
 * state and stamp _timer; Update advances that clock and ends the timed states, while the draw
 * methods derive their motion from the stamps. SetConstants comes before SetArtefact, which
 * creates the tooltip and computes _drawPos. The return after a drop runs on the caller's clock
 * through UpdateDrop, and the caller draws dragged and dropped pictures itself with DrawDragged
 * and DrawDropped.
 */
#include "artefacts/ISpyArtefactAssembled.h"

#include <algorithm>
#include <cmath>

#include "artefacts/Artefact.h"
#include "artefacts/ArtefactConstants.h"
#include "core/Color.h"
#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Random.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float RandomSign() { return RandomFloat(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f; }

// Draws the picture at its texture size with its lower-left corner at p; a picture never uploaded is skipped.
void DrawPicture(const RectangleTexture* texture, const FPoint& p) {
    if (!texture || !texture->_texture) return;
    Texture::Bind(texture);
    // The quad covers the whole texture, whereas the centring elsewhere in this file goes by
    // _imageWidth and _imageHeight.
    TheRenderDevice().DrawTexturedQuadF(p._x, p._y, static_cast<float>(texture->_textureWidth),
                                        static_cast<float>(texture->_textureHeight));
}

// An alpha already reported when outside 0..1 goes to the device inside it.
void PushCheckedAlpha(float alpha) { TheRenderDevice().PushAlpha(Clamp01(alpha)); }

// Turns by u x angle degrees and grows towards scaleMax as u goes from 0 to 1, both about c.
void TransformAbout(float u, float scaleMax, float angle, const FPoint& c) {
    RenderDevice& render = TheRenderDevice();
    // This matrix stays pushed on return: each call needs a PopMatrix from the caller once its
    // picture is drawn.
    render.PushMatrix();
    render.Translate(c._x, c._y, 0.0f);
    render.Rotate(Vector3(0.0f, 0.0f, 1.0f), u * angle);
    // The two ends are exact and the middle is linear: with scaleMax 1.05, u = 0.5 gives 1.025.
    render.ScaleUniform(u <= 0.0f ? 1.0f : u >= 1.0f ? scaleMax : 1.0f + u * (scaleMax - 1.0f));
    render.Translate(-c._x, -c._y, 0.0f);
}

const Color kShadow(0, 0, 0, 120);

}  // namespace

// Moves current towards target at a constant rate. The min and max stop it exactly on the target,
// so from 0.9 a step of 0.25 towards 1 gives 1, which lets HighlightOn compare with 1.0 exactly.
void SmoothValue::Update(float dt) {
    const float step = speed * dt;
    if (current < target) {
        current = std::min(target, current + step);
    } else if (current > target) {
        current = std::max(target, current - step);
    }
}

// Draws eight sine frequencies, used in pairs by DrawLevitation: sideways sway, vertical sway,
// tilt and size. The random signs and the phase keep several artefacts from moving in step.
LevitationParams::LevitationParams() {
    const float ranges[8][2] = {{1.8f, 2.2f}, {2.8f, 3.2f}, {1.8f, 2.2f},   {2.8f, 3.2f},
                                {0.45f, 0.55f}, {0.75f, 0.85f}, {0.95f, 1.05f}, {1.45f, 1.55f}};
    for (int i = 0; i < 8; ++i) {
        // Drawn in a statement of its own so that the order of the two random draws is fixed;
        // within one product it would be up to the compiler.
        const float sign = RandomSign();
        f[i] = sign * RandomFloat(ranges[i][0], ranges[i][1]);
    }
    phase = RandomFloat(0.0f, 10.0f);
}

ISpyArtefactAssembled::ISpyArtefactAssembled(RectangleTexture* cell, RectangleTexture* cellOff, bool hoverHighlight)
    : _cell(cell), _cellOffTexture(cellOff), _hoverHighlight(hoverHighlight) {
    Assert(_cell != NULL);
    if (_cell) _halfCell = Point(_cell->_imageWidth / 2, _cell->_imageHeight / 2);
    _tickPlaced = Core::resourceManager.GetTexture("#TickPlaced");
}

ISpyArtefactAssembled::~ISpyArtefactAssembled() = default;

void ISpyArtefactAssembled::SetConstants(const ISpyConstants* constants) {
    Assert(constants != NULL);
    _constants = constants;
    if (constants) _tickPos = ConstantPoint(constants, "TickPlacedPos");
}

void ISpyArtefactAssembled::SetArtefact(Artefact* artefact) {
    Assert(_state == STATE_EMPTY);
    Assert(artefact != NULL);
    if (!artefact) return;
    _artefact = artefact;
    _state = STATE_ASSEMBLING;
    // The upload comes before UpdateDrawPos, which centres the picture by the size of its small
    // texture.
    if (!_artefact->AreSmallTexturesUploaded()) _artefact->UploadSmallTextures();
    Assert(_constants != NULL);
    UpdateDrawPos();
    // _cellPos must already hold the cell's place, because the tooltip keeps this anchor, the
    // middle of the cell.
    const Point anchor(_cellPos.x + _halfCell.x, _cellPos.y + _halfCell.y);
    _tooltip.reset(new ToolTip(GetStringResource("Artefact-NotAssembled"), "#HintWindow", anchor, Point(20, -15),
                               Point(-22, -15), 250, true));
    _tooltip->_hideDelay = 0.05f;
    _tooltip->_exclusive = true;
    if (_constants && ConstantBool(_constants, "LeftTooltipsOnItems")) _tooltip->_mirrored = true;
}

std::string ISpyArtefactAssembled::GetArtefactId() const {
    Assert(_artefact != NULL);
    return _artefact ? _artefact->GetId() : std::string();
}

void ISpyArtefactAssembled::SetTooltipText(const std::string& text) {
    if (_tooltip) _tooltip->SetText(text);
}

// Ends the fly-in, which has no time limit of its own, and changes the tooltip from the "not
// assembled" text to the artefact's description.
void ISpyArtefactAssembled::SetNormal() {
    _state = STATE_NORMAL;
    if (_artefact) SetTooltipText(_artefact->GetDescription());
}

// Goes straight to the placed look with a full tick. PlaceDragged instead leaves _tickAlpha alone,
// so the caller can fade the tick in with SetTickAlpha.
void ISpyArtefactAssembled::SetPlaced() {
    _state = STATE_PLACED;
    SetTooltipText(GetStringResource("Artefact-Placed"));
    _tickAlpha = 1.0f;
}

void ISpyArtefactAssembled::PlaceDragged() {
    Assert(_state == STATE_DRAGGING);
    _state = STATE_PLACED;
    SetTooltipText(GetStringResource("Artefact-Placed"));
}

void ISpyArtefactAssembled::SetTickAlpha(float alpha) {
    Assert(0.f <= alpha && alpha <= 1.f);
    Assert(_state == ISpyArtefactAssembled::STATE_PLACED);
    _tickAlpha = Clamp01(alpha);
}

void ISpyArtefactAssembled::FinishPlaced() {
    Assert(_state == STATE_PLACED);
    _state = STATE_FADING;
    _fadeStart = _timer;
}

// Takes effect only at rest or on the way back from a drop. In the second case the return ends at
// once and the picture shows in its slot, so UpdateDrop must no longer be called.
void ISpyArtefactAssembled::Lock() {
    if (_state == STATE_NORMAL || _state == STATE_DROPPED) _state = STATE_LOCKED;
}

void ISpyArtefactAssembled::Unlock() {
    if (_state == STATE_LOCKED) {
        _state = STATE_NORMAL;
    } else if (_state == STATE_LANDING) {
        // During a landing the lock is still only a flag that Update reads at the end, so clearing
        // it is enough.
        _lockAfterLanding = false;
    }
}

void ISpyArtefactAssembled::StartFlyIn() {
    _state = STATE_FLYING_IN;
    _flyInStart = _timer;
}

void ISpyArtefactAssembled::StartDrag(const Point& p) {
    Assert(_state == STATE_NORMAL || _state == STATE_LEVITATION);
    _state = STATE_DRAGGING;
    _grabPoint = p;
    // DrawDragged asserts that time has passed since this stamp, so an Update has to come between
    // the two.
    _dragStart = _timer;
}

// Start and end are times on the caller's clock, the same one that UpdateDrop gets, not on _timer.
void ISpyArtefactAssembled::StartDrop(const Point& m, float start, float end) {
    Assert(_state == STATE_DRAGGING);
    _dropStart = start;
    _dropEnd = end;
    // Puts the pointer over the middle of the cell-sized area, which is where DrawDragged ends its
    // glide, so the picture does not jump on release once that glide is over.
    _dropOrigin = Point(m.x - _halfCell.x, m.y - _halfCell.y);
    _state = STATE_DROPPED;
    // DrawAt takes the height from _dropProgress during the return and from _highlight afterwards.
    // As the first ends at 0, the second has to be 0 too, or the picture would hop up on arrival.
    _highlight.current = _highlight.target = 0.0f;
    _dropProgress = 0.0f;
}

void ISpyArtefactAssembled::UpdateDrop(float t) {
    Assert(_state == STATE_DROPPED);
    const float length = _dropEnd - _dropStart;
    // A return from the slot's own centre has no way to go: it is over at the first look.
    _dropProgress = length > 0.0f ? (t - _dropStart) / length : 2.0f;
    if (_dropProgress > 1.0f) {
        _dropProgress = 1.0f;
        _state = STATE_NORMAL;
    }
}

void ISpyArtefactAssembled::StartLevitation(float delay, bool repeatShine) {
    _state = STATE_LEVITATION;
    // The delay is subtracted, so a positive one begins that far into the movement: 0.5 makes the
    // elapsed time 0.5 at once. A negative one holds the artefact at rest until the clock catches
    // up.
    _startLevitationTime = _timer - delay;
    _repeatShine = repeatShine;
}

void ISpyArtefactAssembled::StopLevitation() {
    if (_state != STATE_LEVITATION) return;
    _state = STATE_LANDING;
    _finishLevitationTime = _timer;
}

// May restart a dance already running. The end of the dance is STATE_NORMAL even for an artefact
// that was locked before.
void ISpyArtefactAssembled::StartCollected(float delay) {
    Assert(_state == STATE_NORMAL || _state == STATE_COLLECTED || _state == STATE_LOCKED);
    _state = STATE_COLLECTED;
    // Update adds 0.4 per second, so the delay counts in progress units: 0.4 means a wait of one
    // second.
    _collectProgress = -delay;
}

// The shine is independent of the state and runs alongside it until Update switches it off.
void ISpyArtefactAssembled::StartShine() {
    _shineOn = true;
    _shineClock = 0.0f;
}

// Needs SetArtefact first, for both the tooltip and the picture size. The flag must be set before
// UpdateDrawPos, which adds the extra shift because of it.
void ISpyArtefactAssembled::UseAltarLayout() {
    Assert(_tooltip != NULL);
    if (_tooltip) _tooltip->_mirrored = true;
    _altarLayout = true;
    UpdateDrawPos();
}

void ISpyArtefactAssembled::UpdateDrawPos() {
    Assert(_artefact != NULL);
    if (!_artefact) return;
    const RectangleTexture* pTexture = _artefact->GetFullSmallTexture();
    Assert(pTexture != NULL);
    if (!pTexture) return;
    // Centres the picture in the cell with whole-number halves: a cell at 100 with half-width 28
    // and a picture 50 wide give x = 103.
    _drawPos = Point(_cellPos.x + _halfCell.x - pTexture->_imageWidth / 2,
                     _cellPos.y + _halfCell.y - pTexture->_imageHeight / 2);
    if (_altarLayout) {
        _drawPos.x += _artefact->GetSmallSubstrShift().x;
        _drawPos.y += _artefact->GetSmallSubstrShift().y;
    }
}

Point ISpyArtefactAssembled::GetCenterPoint() const {
    const Point centre = _artefact ? _artefact->GetCenter() : Point();
    // Scales the artefact's own centre point by 56/141 to match the small picture: a centre.x of
    // 141 lands 56 to the right of _drawPos.x.
    return FPoint(_drawPos.x + centre.x * 56.0f / 141.0f, _drawPos.y + centre.y * 56.0f / 141.0f).ToPoint();
}

bool ISpyArtefactAssembled::IsPointInCell(const Point& p) const {
    const int dx = p.x - _cellPos.x, dy = p.y - _cellPos.y;
    // The hit area is a fixed 56 by 56 square with both edges included, whatever the cell
    // texture's size: for a cell at x = 100, 155 hits and 156 misses.
    return 0 <= dx && dx <= 55 && 0 <= dy && dy <= 55;
}

void ISpyArtefactAssembled::ShowTooltipAt(const Point& p) {
    Assert(_tooltip != NULL);
    if (_tooltip) _tooltip->ShowAt(p);
}

void ISpyArtefactAssembled::HideTooltip() {
    Assert(_tooltip != NULL);
    if (_tooltip) _tooltip->Hide();
}

void ISpyArtefactAssembled::DrawTooltip() {
    if (_tooltip) _tooltip->Draw();
}

void ISpyArtefactAssembled::HighlightOn() {
    if (!_hoverHighlight) return;
    // True only when the highlight is off or falling, so calling this every frame of a hover plays
    // the sound once: afterwards the target lies above current, and at full height the second test
    // blocks it.
    if (_highlight.target <= _highlight.current && _highlight.current != 1.0f) {
        Sound::soundSystem.PlaySample("artefact_mouse_over");
    }
    _highlight.target = 1.0f;
}

void ISpyArtefactAssembled::HighlightOff() {
    if (_hoverHighlight) _highlight.target = 0.0f;
}

void ISpyArtefactAssembled::Update(float dt) {
    _timer += dt;
    if (_tooltip) _tooltip->Update(dt);
    // Ending the fade here, before drawing, keeps the alpha computed in DrawCell and Draw from
    // falling below 0.
    if (_state == STATE_FADING && _timer > _fadeStart + kFadeTime) _state = STATE_FADED;
    if (_state == STATE_LANDING && _timer - _finishLevitationTime > kRiseTime) {
        _state = _lockAfterLanding ? STATE_LOCKED : STATE_NORMAL;
    }
    if (_state == STATE_COLLECTED) {
        // The dance from 0 to 1 thus lasts 2.5 seconds, after any delay held as negative progress.
        _collectProgress += 0.4f * dt;
        if (_collectProgress > 1.0f) {
            _collectProgress = 1.0f;
            _state = STATE_NORMAL;
        }
    }
    _highlight.Update(dt);
    if (_shineOn) {
        _shineClock += dt;
        if (_shineClock > kShineTime) _shineOn = false;
    }
}

// Draws the unlit cell with the artefact's base picture on it, centred by whole-number halves and
// then moved by the artefact's own shift.
void ISpyArtefactAssembled::DrawCellAssembling() {
    DrawPicture(_cellOffTexture, FPoint(_cellPos.x, _cellPos.y));
    const RectangleTexture* t = _artefact ? _artefact->GetSmallSubstrTexture() : nullptr;
    Assert(t != NULL);
    if (!t || !_cellOffTexture) return;
    const Point& shift = _artefact->GetSmallSubstrShift();
    const int x = _cellPos.x + static_cast<int>(_cellOffTexture->_imageWidth * 0.5f) -
                  static_cast<int>(t->_imageWidth * 0.5f) + shift.x;
    const int y = _cellPos.y + static_cast<int>(_cellOffTexture->_imageHeight * 0.5f) -
                  static_cast<int>(t->_imageHeight * 0.5f) + shift.y;
    DrawPicture(t, FPoint(x, y));
}

void ISpyArtefactAssembled::DrawCell() {
    RenderDevice& render = TheRenderDevice();
    const FPoint cell(_cellPos.x, _cellPos.y);
    switch (_state) {
    case STATE_EMPTY:
    case STATE_FADED: break;
    case STATE_ASSEMBLING: DrawCellAssembling(); break;
    case STATE_FLYING_IN: {
        // Cross-fades from the assembling look to the lit cell. The clamp is needed because the
        // state lasts until SetNormal, which may come after the light has fully risen.
        const float a = Clamp01((_timer - _flyInStart) / kFlyInLightTime);
        render.PushAlpha(1.0f - a);
        DrawCellAssembling();
        render.PopAlpha();
        render.PushAlpha(a);
        DrawPicture(_cell, cell);
        render.PopAlpha();
        break;
    }
    case STATE_FADING: {
        const float alpha = 1.0f - (_timer - _fadeStart) / kFadeTime;
        Assert(0 <= alpha && alpha <= 1);
        PushCheckedAlpha(alpha);
        DrawPicture(_cell, cell);
        render.PopAlpha();
        break;
    }
    // The lit cell also stays visible while its artefact is dragged, returning, levitating or
    // placed.
    default: DrawPicture(_cell, cell); break;
    }
}

void ISpyArtefactAssembled::DrawTick(float alpha) {
    Assert(_tickPlaced != NULL);
    PushCheckedAlpha(alpha);
    DrawPicture(_tickPlaced, FPoint(_cellPos.x + _tickPos.x, _cellPos.y + _tickPos.y));
    TheRenderDevice().PopAlpha();
}

void ISpyArtefactAssembled::Draw() {
    switch (_state) {
    case STATE_EMPTY: Assert(_artefact == NULL); break;
    // Nothing is drawn here for these states: DrawCell shows the assembly looks, and a moving
    // picture is drawn through DrawDragged or DrawDropped.
    case STATE_ASSEMBLING:
    case STATE_FLYING_IN:
    case STATE_DRAGGING:
    case STATE_DROPPED:
    case STATE_FADED: break;
    case STATE_NORMAL:
    case STATE_LOCKED: DrawAt(FPoint(_drawPos.x, _drawPos.y)); break;
    case STATE_PLACED: DrawTick(_tickAlpha); break;
    case STATE_FADING: {
        const float a = 1.0f - (_timer - _fadeStart) / kFadeTime;
        Assert(0 <= a && a <= 1);
        DrawTick(a);
        break;
    }
    case STATE_LEVITATION:
    case STATE_LANDING: DrawLevitation(); break;
    case STATE_COLLECTED: DrawCollected(); break;
    default: Assert(false); break;
    }
}

void ISpyArtefactAssembled::DrawAt(const FPoint& p) {
    float h = 0.0f;
    if (_hoverHighlight) {
        // h is the height above the panel: full while dragged, sinking during the return,
        // otherwise following the hover. Without hover highlighting it stays 0 and the picture
        // lies flat on its shadow.
        h = _state == STATE_DRAGGING  ? 1.0f
            : _state == STATE_DROPPED ? 1.0f - _dropProgress
                                      : _highlight.current;
    }
    const RectangleTexture* t = _artefact ? _artefact->GetFullSmallTexture() : nullptr;
    Assert(t != NULL);
    if (!t) return;
    RenderDevice& render = TheRenderDevice();
    render.PushColor(kShadow);
    // The shadow goes first so that it lies underneath. As h grows, it slides right and down while
    // the picture rises: h = 0.5 moves the shadow by (5, -2.5) and the picture by 2.5 upwards.
    DrawPicture(t, FPoint(p._x + 10 * h, p._y - 5 * h));
    render.PopColor();
    DrawPicture(t, FPoint(p._x, p._y + 5 * h));
    DrawShine(FPoint(p._x, p._y + 5 * h));
}

void ISpyArtefactAssembled::DrawShine(const FPoint& q) {
    if (!_shineOn) return;
    const RectangleTexture* t = _artefact ? _artefact->GetFullSmallTexture() : nullptr;
    if (!t || !t->_texture) return;
    RenderDevice& render = TheRenderDevice();
    Texture::Bind(t);
    render.PushMatrix();
    // The strips are drawn from the origin, so the matrix carries them to the picture's corner.
    render.Translate(q._x, q._y, 0.0f);
    // The last argument runs from -1 at the start through 0.5 halfway to 2 at the end of
    // kShineTime.
    render.DrawShineStrips(static_cast<float>(t->_imageWidth), static_cast<float>(t->_imageHeight),
                           static_cast<float>(t->_textureWidth), static_cast<float>(t->_textureHeight), 24,
                           3.0f * _shineClock / kShineTime - 1.0f);
    render.PopMatrix();
}

void ISpyArtefactAssembled::DrawDragged(const Point& mouse) {
    const float t = _timer - _dragStart;
    Assert(t > 0);
    const float k = Clamp01(t / kDragGlideTime);
    // Measured from the picture's corner to the pointer. Beginning with the grabbed point keeps
    // the picture still at the moment of the grab; it then glides until the pointer is over the
    // middle.
    const FPoint grab(_grabPoint.x - _drawPos.x, _grabPoint.y - _drawPos.y);
    const FPoint offset = lerp<FPoint>(grab, FPoint(_halfCell.x, _halfCell.y), ease(k, 0.5f, 0.5f));
    DrawAt(FPoint(mouse.x - offset._x, mouse.y - offset._y));
}

void ISpyArtefactAssembled::DrawDropped() {
    Assert(_state == STATE_DROPPED);
    const FPoint origin(_dropOrigin.x, _dropOrigin.y);
    // A straight line from the release point to the slot: from x = 200 to 100, progress 0.25 gives
    // 175.
    DrawAt(origin + (FPoint(_drawPos.x, _drawPos.y) - origin) * _dropProgress);
}

// Draws shadow and picture at the given lift, each turned and scaled about its own middle so that
// they tilt alike. The shine strips are part of this look and do not depend on _shineOn.
void ISpyArtefactAssembled::DrawLifted(const FPoint& origin, float lift, float angle, float scaleMax, int shadowAlpha,
                                       float shinePosition) {
    const RectangleTexture* t = _artefact ? _artefact->GetFullSmallTexture() : nullptr;
    if (!t) return;
    RenderDevice& render = TheRenderDevice();
    const FPoint half(t->_imageWidth / 2.0f, t->_imageHeight / 2.0f);
    const FPoint shadowAt(origin._x + 10 * lift, origin._y - 5 * lift);
    const FPoint pictureAt(origin._x, origin._y + 5 * lift);
    TransformAbout(lift, scaleMax, angle, shadowAt + half);
    render.PushColor(Color(0, 0, 0, static_cast<unsigned char>(shadowAlpha)));
    DrawPicture(t, shadowAt);
    render.PopColor();
    // Closes the matrix opened by TransformAbout, so the picture does not inherit the shadow's
    // turn.
    render.PopMatrix();
    TransformAbout(lift, scaleMax, angle, pictureAt + half);
    DrawPicture(t, pictureAt);
    if (t->_texture) {
        Texture::Bind(t);
        render.PushMatrix();
        render.Translate(pictureAt._x, pictureAt._y, 0.0f);
        render.DrawShineStrips(static_cast<float>(t->_imageWidth), static_cast<float>(t->_imageHeight),
                               static_cast<float>(t->_textureWidth), static_cast<float>(t->_textureHeight), 24,
                               shinePosition);
        render.PopMatrix();
    }
    render.PopMatrix();
}

void ISpyArtefactAssembled::DrawLevitation() {
    const float elapsed = _timer - _startLevitationTime;
    // While the start still lies ahead, the sway is held at its phase instead of running
    // backwards.
    const float T = std::max(0.0f, elapsed);
    float upCoeff = 0.0f;
    if (_state == STATE_LEVITATION) {
        upCoeff = Clamp01(elapsed / kRiseTime);
    } else {
        Assert(_timer >= _finishLevitationTime);
        // The landing counts down from full lift over the same kRiseTime as the rise.
        upCoeff = 1.0f - Clamp01((_timer - _finishLevitationTime) / kRiseTime);
    }
    Assert(0.f <= upCoeff && upCoeff <= 1.f);
    const float tt = T + _levitation.phase;
    const float* f = _levitation.f;
    // Half the sum of two sines stays within -1..1, and their unequal frequencies hide the
    // repetition.
    const float wx = 0.5f * (std::sin(f[0] * tt) + std::sin(f[1] * tt));
    const float wy = 0.5f * (std::sin(f[2] * tt) + std::sin(f[3] * tt));
    const float tilt = 0.5f * (std::sin(f[4] * tt) + std::sin(f[5] * tt));
    const float size = 0.5f * (std::sin(f[6] * tt) + std::sin(f[7] * tt));
    // At 4 seconds a repeating sweep is at 1.0 and the last DrawLifted argument is 1; a single
    // sweep stops at 1.5, where that argument stays 2.
    const float sweep = _repeatShine ? std::fmod(std::max(0.0f, elapsed), 1.5f) : std::min(elapsed, 1.5f);
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    // Scaling the sway by upCoeff makes it start and end exactly at the slot, so the change to the
    // resting picture shows no jump.
    render.Translate(wx * upCoeff, wy * upCoeff, 0.0f);
    DrawLifted(FPoint(_drawPos.x, _drawPos.y), upCoeff, 5.0f * tilt, 1.0f + 0.05f * size, 100, 2.0f * sweep - 1.0f);
    // A shine begun by StartShine is added on top, at the raised height but without the tilt or
    // scaling.
    DrawShine(FPoint(static_cast<float>(_drawPos.x), _drawPos.y + 5 * upCoeff));
    render.PopMatrix();
}

void ISpyArtefactAssembled::DrawCollected() {
    const float p = _collectProgress;
    // s is the strength of the whole dance: it rises until p = 0.4, holds until 0.6 and falls back
    // to 0 at p = 1. At 0.4 per second that is 1 second up, half a second held and 1 second down.
    float s = 0.0f;
    if (p < 0.0f) {
        s = 0.0f;
    } else if (p < 0.4f) {
        s = ease(p / 0.4f, 0.3f, 0.3f);
    } else if (p <= 0.6f) {
        s = 1.0f;
    } else {
        // Mirrors the rise: p = 0.8 gives 1 - ease(0.5), and p = 1 brings the picture to rest
        // before STATE_NORMAL takes over.
        s = 1.0f - ease(Clamp01((p - 0.6f) / 0.4f), 0.3f, 0.3f);
    }
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    render.Translate(s * std::sin(6.4f * p), s * std::sin(7.3f * p), 0.0f);
    // The sines run on progress, not on seconds, so each dance looks the same. The scale limit
    // stays between 1 and 1.1, so the picture never shrinks below its resting size.
    DrawLifted(FPoint(_drawPos.x, _drawPos.y), s, s * std::sin(7.1f * p + 12.7f),
               1.0f + 0.05f * s * (1.0f + std::sin(6.9f * p + 7.3f)), 100, 3.0f * p - 1.0f);
    render.PopMatrix();
}
