#pragma once

#include <memory>
#include <string>

#include "core/Geometry.h"

class Artefact;
class ISpyConstants;
class RectangleTexture;
class ToolTip;

// A value that follows its target at a fixed speed per second and stops there.
struct SmoothValue {
    float speed = 10.0f;
    float current = 0.0f;
    float target = 0.0f;

    void Update(float dt);
};

// The wobble of one levitating slot: frequencies of its x and y sway, tilt and size change, and a time
// offset, drawn once per slot so that neighbours float out of step.
struct LevitationParams {
    float f[8] = {};
    float phase = 0.0f;

    LevitationParams();
};

// One cell of the artefact panel with the artefact it holds: the slot's state machine (not yet assembled,
// flying in, resting, locked, dragged, flying back, placed, fading, levitating, landing, collected flash),
// its clock, tool-tip and hover highlight, and its drawing in every state. The panel creates the slots;
// fields, the altar and the assembling artefacts change a slot's state only through these operations.
// A precondition that does not hold is reported and the operation goes on as far as it safely can.
class ISpyArtefactAssembled {
public:
    enum State {
        STATE_EMPTY = 0,
        STATE_ASSEMBLING = 1,
        STATE_FLYING_IN = 2,
        STATE_NORMAL = 3,
        STATE_LOCKED = 4,
        STATE_DRAGGING = 5,
        STATE_PLACED = 6,
        STATE_FADING = 7,
        STATE_FADED = 8,
        STATE_DROPPED = 9,
        STATE_LEVITATION = 11,
        STATE_LANDING = 12,
        STATE_COLLECTED = 13,
    };
    static constexpr float kFlyInLightTime = 1.5f;
    static constexpr float kFadeTime = 1.0f;
    static constexpr float kRiseTime = 0.3f;
    static constexpr float kShineTime = 2.0f;
    static constexpr float kDragGlideTime = 0.09f;

    // The cell pictures are the panel's (not owned).
    ISpyArtefactAssembled(RectangleTexture* cell, RectangleTexture* cellOff, bool hoverHighlight);
    ~ISpyArtefactAssembled();
    ISpyArtefactAssembled(const ISpyArtefactAssembled&) = delete;
    ISpyArtefactAssembled& operator=(const ISpyArtefactAssembled&) = delete;

    void SetCellPosition(const Point& p) { _cellPos = p; }
    const Point& GetCellPosition() const { return _cellPos; }
    void SetConstants(const ISpyConstants* constants);
    // Uploads the artefact's small pictures unless they are; the slot then waits for its artefact.
    void SetArtefact(Artefact* artefact);
    Artefact* GetArtefact() const { return _artefact; }
    std::string GetArtefactId() const;

    void SetNormal();
    void SetPlaced();
    void PlaceDragged();
    void SetTickAlpha(float alpha);
    void FinishPlaced();
    void Lock();
    void Unlock();
    void StartFlyIn();
    void StartDrag(const Point& p);
    // The return flight from the mouse point m, between two readings of the panel's clock.
    void StartDrop(const Point& m, float start, float end);
    void UpdateDrop(float t);
    void StartLevitation(float delay, bool repeatShine);
    void StopLevitation();
    void StartCollected(float delay);
    void StartShine();
    void UseAltarLayout();
    void UpdateDrawPos();

    // Where the artefact's centre point lies on the panel.
    Point GetCenterPoint() const;
    const Point& GetDrawPosition() const { return _drawPos; }
    bool IsPointInCell(const Point& p) const;

    bool HasTooltip() const { return _tooltip != nullptr; }
    const ToolTip* Tooltip() const { return _tooltip.get(); }
    void ShowTooltipAt(const Point& p);
    void HideTooltip();
    void DrawTooltip();
    void HighlightOn();
    void HighlightOff();
    const SmoothValue& Highlight() const { return _highlight; }

    void Update(float dt);
    void DrawCell();
    void Draw();
    void DrawDragged(const Point& mouse);
    void DrawDropped();

    int _state = STATE_EMPTY;
    float Timer() const { return _timer; }
    float DropProgress() const { return _dropProgress; }
    float CollectProgress() const { return _collectProgress; }
    float TickAlpha() const { return _tickAlpha; }
    bool IsShining() const { return _shineOn; }
    bool LocksAfterLanding() const { return _lockAfterLanding; }

private:
    void SetTooltipText(const std::string& text);
    void DrawCellAssembling();
    void DrawTick(float alpha);
    // The small picture with its shadow at p, lifted by the slot's current lift.
    void DrawAt(const FPoint& p);
    void DrawShine(const FPoint& q);
    void DrawLevitation();
    void DrawCollected();
    // The small picture and its shadow lifted by `lift`, turned and grown about their own centres, with a shine
    // sweep at shinePosition; shadowAlpha out of 255.
    void DrawLifted(const FPoint& origin, float lift, float angle, float scaleMax, int shadowAlpha, float shinePosition);

    Artefact* _artefact = nullptr;
    Point _cellPos;
    Point _drawPos;
    Point _halfCell;
    RectangleTexture* _cell;
    RectangleTexture* _cellOffTexture;
    RectangleTexture* _tickPlaced = nullptr;
    Point _tickPos;
    float _tickAlpha = 0.0f;
    std::unique_ptr<ToolTip> _tooltip;
    const ISpyConstants* _constants = nullptr;
    float _timer = 0.0f;
    float _flyInStart = 0.0f;
    float _fadeStart = 0.0f;
    float _dropStart = 0.0f;
    float _dropEnd = 0.0f;
    Point _dropOrigin;
    float _dropProgress = 0.0f;
    Point _grabPoint;
    float _dragStart = 0.0f;
    float _startLevitationTime = 0.0f;
    float _finishLevitationTime = 0.0f;
    bool _repeatShine = false;
    bool _lockAfterLanding = true;
    bool _shineOn = false;
    float _shineClock = 0.0f;
    float _collectProgress = 0.0f;
    bool _altarLayout = false;
    bool _hoverHighlight;
    SmoothValue _highlight;
    LevitationParams _levitation;
};
