#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"

class ISpyArtefactAssembled;
class ISpyConstants;
class RectangleTexture;
class TiXmlElement;

// How fast a dragged artefact flies back to its slot: faster the farther it has to go.
struct DropSpeedCalculator {
    float minSpeed = 2000.0f;
    float maxSpeed = 5000.0f;
    float minDistance = 0.0f;
    float maxDistance = 1000.0f;

    float GetSpeed(float distance) const;
};

// The panel of a stage's artefact slots (8 or 12 in three columns of 61-unit cells), or on the altar level
// one slot per entry of an elements file. It turns mouse input into slot actions (hover with tool-tip and
// highlight, a pick that starts a drag, the return of a dragged artefact) and offers the operations by which
// its screen places, returns, locks, flashes and levitates the artefacts. The owning screen calls its update,
// draw and input operations. Lookups of a slot that is not there are reported and answer an empty pointer.
//
// Drag and drop: the field offers every press to MouseDown first. A press on a resting slot captures it;
// UpdateCaptured (from the field's draw) draws it under the mouse. The next press returns it (right button,
// or within the panel's x range) and MouseDown answers true; otherwise the field tests its own target with
// GetCapturedArtefactId and calls PlaceCaptured, DropCaptured or ReturnCaptured.
class ISpyArtefactsAssembled {
public:
    using Slot = std::shared_ptr<ISpyArtefactAssembled>;
    static constexpr int kCellSize = 61;

    // elem is the screen's "AssembledArtefacts" element; hoverHighlight lifts hovered slots with a sound.
    ISpyArtefactsAssembled(const ISpyConstants* constants, const TiXmlElement* elem, bool hoverHighlight);
    ~ISpyArtefactsAssembled();
    ISpyArtefactsAssembled(const ISpyArtefactsAssembled&) = delete;
    ISpyArtefactsAssembled& operator=(const ISpyArtefactsAssembled&) = delete;

    // The slots of the active player's stage; holdBackLatest shows the latest assembled artefact as not yet
    // there (the map flies it in).
    void CreateSlots(bool holdBackLatest);
    void LoadElementsFile();
    // Releases the small pictures of every slot's artefact and empties the panel.
    void Clear();

    void Update(float dt);
    // Only the panel's own clock, not its slots (a paused level: a returning artefact ends its flight).
    void AdvanceClock(float dt) { _timer += dt; }
    void Draw();
    void DrawTooltips();
    void UpdateCaptured();
    bool MouseMove(const Point& p, bool showTooltips);
    bool MouseDown(const Point& p);

    Slot GetSlot(int i) const;
    Point GetSlotPosition(int num) const;
    Slot FindSlotById(const std::string& id) const;
    Slot GetCapturedArtefact() const;
    std::string GetCapturedArtefactId() const;
    bool IsDragging() const;
    Slot GetRandomNormalSlot() const;
    Slot FindLastPlaced() const;
    bool AreAllPlaced() const;

    void LockAll();
    void UnlockAll();
    Slot UnlockTrainArtefact();
    void StartCollectedFlash();
    void StopLevitation();
    void FinishPlaced();
    void SetPlacedById(const std::string& id);
    void ResetSlot(const Slot& artefact);
    void PlaceCaptured();
    void ReturnCaptured();
    void DropCaptured();
    void CaptureFirstNormal();
    void PrepareTraining();

    int SlotCount() const { return static_cast<int>(_v.size()); }
    bool IsLocked() const { return _isLocked; }
    float Timer() const { return _timer; }
    const Point& Position() const { return _pos; }
    // The cell positions of a stage panel of 8 or 12 slots at the panel origin pos, in slot order.
    static std::vector<Point> StageCellPositions(const Point& pos, int count);

private:
    // A new slot at that cell, with the panel's pictures and constants, holding the artefact (or none).
    Slot MakeSlot(const Point& cell, bool hoverHighlight, const std::string& id);
    void ReleaseCapture();

    const ISpyConstants* _constants;
    Point _pos;
    std::vector<Slot> _v;
    DropSpeedCalculator _dropSpeed;
    Slot _capturedArtefact;
    float _timer = 0.0f;
    int _dropMaxX = 0;
    int _dropMinX = 0;
    int _trainArtefactIndex = 1000;
    bool _isLocked = false;
    RectangleTexture* _cellTexture = nullptr;
    RectangleTexture* _cellOffTexture = nullptr;
    std::string _elementsFilename;
    bool _isPrepareAltar = false;
    bool _hoverHighlight;
};
