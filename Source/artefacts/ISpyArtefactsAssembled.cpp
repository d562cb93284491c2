/*
 * Keeps a panel of artefact slots and lets the player pick one up, carry it and drop it. The slots
 * in _v are built either from the game's stage and round or from an elements file, and one of them
 * may also be held in _capturedArtefact. MouseDown captures a slot, UpdateCaptured moves and draws
 * it while it is carried or flying back, and landing, placing or returning it ends the capture.
 * Update has to run for drops to progress, because their start and end are times on _timer.
 */
#include "artefacts/ISpyArtefactsAssembled.h"

#include <algorithm>
#include <cmath>

#include "artefacts/ArtefactConstants.h"
#include "artefacts/Artefacts.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/LevelMessages.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "fx/MovieXml.h"
#include "sound/SoundSystem.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "ui/Input.h"

namespace {

// The states in which a slot can be picked up; MouseMove highlights by the same test that
// MouseDown picks by.
bool IsPickable(int state) {
    return state == ISpyArtefactAssembled::STATE_NORMAL || state == ISpyArtefactAssembled::STATE_LEVITATION;
}

RectangleTexture* CellTexture(const ISpyConstants* constants, const std::string& name) {
    const std::string id = ConstantString(constants, name);
    // An empty id means no texture and is not passed to the resource manager.
    return id.empty() ? nullptr : Core::resourceManager.GetTexture(id);
}

}  // namespace

// Interpolates linearly and holds the end speeds outside the range: for distances 100..500 and
// speeds 200..1000, a distance of 300 gives t = 0.5 and 600.
float DropSpeedCalculator::GetSpeed(float distance) const {
    const float t = (distance - minDistance) / (maxDistance - minDistance);
    // Written as a negation so that NaN, from 0 / 0 when both limits equal the distance, also
    // gives minSpeed.
    if (!(t > 0.0f)) return minSpeed;
    if (t >= 1.0f) return maxSpeed;
    return minSpeed + t * (maxSpeed - minSpeed);
}

// Reads the position and settings but makes no slots; CreateSlots or LoadElementsFile fills the
// panel later.
ISpyArtefactsAssembled::ISpyArtefactsAssembled(const ISpyConstants* constants, const TiXmlElement* elem,
                                               bool hoverHighlight)
    : _constants(constants), _hoverHighlight(hoverHighlight) {
    Assert(elem != NULL);
    if (elem) {
        if (const TiXmlElement* pos = elem->FirstChildElement("pos")) _pos = Point(pos);
        // The presence of this node makes the panel an altar, which LoadElementsFile asserts.
        if (const TiXmlElement* wanted = elem->FirstChildElement("ElementsWanted")) {
            _isPrepareAltar = true;
            ReadXmlStringAttribute(wanted, _elementsFilename, "file");
        }
    }
    _dropMaxX = ConstantInt(constants, "DropMaxX");
    _dropMinX = ConstantInt(constants, "DropMinX");
    _cellTexture = CellTexture(constants, "CellTextureId");
    _cellOffTexture = CellTexture(constants, "CellOffTextureId");
}

ISpyArtefactsAssembled::~ISpyArtefactsAssembled() {
    Clear();
    // Clear() leaves the capture alone, so the shared slot is let go separately.
    _capturedArtefact.reset();
}

// The order of the cells matters, as CreateSlots pairs them with the stage's artefact ids by
// index. A count other than 8 or 12 yields no cells and so an empty panel.
std::vector<Point> ISpyArtefactsAssembled::StageCellPositions(const Point& pos, int count) {
    const int x0 = pos.x - 15, y0 = pos.y, c = kCellSize;
    std::vector<Point> cells;
    if (count == 12) {
        for (int column = 0; column < 3; ++column) {
            // Fills column by column from row 3 down to row 0, so index 0 is at y0 + 3c in the
            // first column and index 4 at the same height in the second.
            for (int row = 3; row >= 0; --row) cells.push_back(Point(x0 + c * column, y0 + c * row));
        }
    } else if (count == 8) {
        // Eight cells form columns of two, four and two, the outer ones using the middle rows.
        cells = {Point(x0, y0 + 2 * c),     Point(x0, y0 + c),         Point(x0 + c, y0 + 3 * c),
                 Point(x0 + c, y0 + 2 * c), Point(x0 + c, y0 + c),     Point(x0 + c, y0),
                 Point(x0 + 2 * c, y0 + 2 * c), Point(x0 + 2 * c, y0 + c)};
    }
    return cells;
}

// An unknown id still yields a slot, but one without an artefact; callers check GetArtefact()
// before changing its state.
ISpyArtefactsAssembled::Slot ISpyArtefactsAssembled::MakeSlot(const Point& cell, bool hoverHighlight,
                                                              const std::string& id) {
    Slot slot = std::make_shared<ISpyArtefactAssembled>(_cellTexture, _cellOffTexture, hoverHighlight);
    slot->SetCellPosition(cell);
    slot->SetConstants(_constants);
    if (Artefact* artefact = artefacts.FindById(id)) slot->SetArtefact(artefact);
    return slot;
}

void ISpyArtefactsAssembled::ReleaseCapture() { _capturedArtefact.reset(); }

// Rebuilds the panel from the player's progress. A slot is shown as normal if its index is below
// the number assembled by this round or if its id is in the player's found list.
void ISpyArtefactsAssembled::CreateSlots(bool holdBackLatest) {
    const int count = gameInfo.GetStageArtefactCount();
    Assert(count == 8 || count == 12);
    _v.clear();
    // Otherwise the shared pointer would keep a slot of the old panel alive and on screen.
    ReleaseCapture();
    const std::vector<std::string> ids = gameInfo.GetStageArtefactIds();
    const std::vector<std::string> found = gameInfo.ActivePlayer().ArtefactsFound;
    int alreadyAssembled = gameInfo.GetRound() - 1;
    // Done before the jump below on purpose of its result: with 8 artefacts in round 4, 3 drops to
    // 2, no 3 are added, and the whole group of four is held back.
    if (holdBackLatest && alreadyAssembled != 0) --alreadyAssembled;
    Assert(alreadyAssembled >= 0);
    // The stage's hidden-object level brings four artefacts at once.
    if (count == 12 && alreadyAssembled > 4) alreadyAssembled += 3;
    // That level is one round but four artefacts, so 3 are added to its one: with 8 artefacts,
    // round 3 gives 2 and round 4 gives 3 + 3 = 6.
    if (count == 8 && alreadyAssembled > 2) alreadyAssembled += 3;
    const std::vector<Point> cells = StageCellPositions(_pos, count);
    for (size_t j = 0; j < cells.size(); ++j) {
        // A levels list that names fewer artefacts than the stage has leaves the rest of the panel empty.
        if (j >= ids.size()) {
            Assert(j < ids.size());
            break;
        }
        Slot slot = MakeSlot(cells[j], _hoverHighlight, ids[j]);
        const bool isFound = std::find(found.begin(), found.end(), ids[j]) != found.end();
        if (slot->GetArtefact() && (static_cast<int>(j) < alreadyAssembled || isFound)) slot->SetNormal();
        _v.push_back(slot);
    }
}

// Builds the altar's slots from the elements file. The old slots are dropped first, so a file that
// fails to load leaves the panel empty.
void ISpyArtefactsAssembled::LoadElementsFile() {
    Assert(_isPrepareAltar);
    Assert(_elementsFilename.size() > 0);
    _v.clear();
    ReleaseCapture();
    Xml::TiXmlDocument doc;
    // The checks run left to right, so a path that is empty or outside the game folder is not
    // opened.
    const bool isLoaded = !_elementsFilename.empty() && IsGameFolderPath(_elementsFilename) &&
                          LoadXmlDocument(_elementsFilename, doc) && doc.RootElement();
    Assert(isLoaded);
    if (!isLoaded) return;
    const std::string trainId = ConstantString(_constants, "TrainArtefactId");
    // Counts element nodes, including those without a known artefact, because each adds a slot and
    // the index must match its place in _v.
    int index = 0;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("element"); e;
         e = e->NextSiblingElement("element"), ++index) {
        std::string id;
        ReadXmlStringAttribute(e, id, "artefactId");
        if (id == trainId) _trainArtefactIndex = index;
        Artefact* artefact = artefacts.FindById(id);
        if (artefact && !artefact->AreSmallTexturesUploaded()) artefact->UploadSmallTextures();
        Slot slot = MakeSlot(Point(e), true, id);
        if (slot->GetArtefact()) {
            slot->UseAltarLayout();
            slot->SetNormal();
        }
        _v.push_back(slot);
    }
}

// Releases the small textures through the slots, so it must do that before the slots are dropped.
void ISpyArtefactsAssembled::Clear() {
    for (const Slot& slot : _v) {
        if (Artefact* artefact = slot->GetArtefact()) artefact->ReleaseSmallTextures();
    }
    _v.clear();
}

void ISpyArtefactsAssembled::Update(float dt) {
    _timer += dt;
    for (const Slot& slot : _v) slot->Update(dt);
}

void ISpyArtefactsAssembled::Draw() {
    for (const Slot& slot : _v) {
        slot->DrawCell();
        slot->Draw();
    }
}

// A pass of its own, so that tooltips can be drawn after all the slots and lie over them.
void ISpyArtefactsAssembled::DrawTooltips() {
    for (const Slot& slot : _v) slot->DrawTooltip();
}

// Moves and draws the captured slot, so it belongs in the drawing part of a frame.
void ISpyArtefactsAssembled::UpdateCaptured() {
    if (!_capturedArtefact) return;
    if (_capturedArtefact->_state == ISpyArtefactAssembled::STATE_DRAGGING) {
        _capturedArtefact->DrawDragged(Input::GamePoint());
    } else if (_capturedArtefact->_state == ISpyArtefactAssembled::STATE_DROPPED) {
        _capturedArtefact->UpdateDrop(_timer);
        // UpdateDrop may have just ended the flight, so the state is read again: a slot still
        // flying is drawn, a landed one is released.
        if (_capturedArtefact->_state == ISpyArtefactAssembled::STATE_DROPPED) {
            _capturedArtefact->DrawDropped();
        } else if (_capturedArtefact->_state == ISpyArtefactAssembled::STATE_NORMAL) {
            ReleaseCapture();
        }
    }
}

// Updates highlights and tooltips, and returns true when exactly one pickable slot is under p.
// While a slot is captured nothing changes.
bool ISpyArtefactsAssembled::MouseMove(const Point& p, bool showTooltips) {
    if (_capturedArtefact) return false;
    int pickable = 0;
    for (const Slot& slot : _v) {
        const bool inCell = slot->IsPointInCell(p);
        const int state = slot->_state;
        const bool hovered = inCell && (IsPickable(state) || state == ISpyArtefactAssembled::STATE_ASSEMBLING ||
                                        state == ISpyArtefactAssembled::STATE_PLACED);
        if (hovered) {
            if (showTooltips && slot->HasTooltip()) slot->ShowTooltipAt(p);
            if (IsPickable(state)) {
                slot->HighlightOn();
                ++pickable;
            }
        } else {
            // The tooltip goes once the pointer leaves the cell; a slot that merely changed state
            // under it loses just its highlight.
            if (!inCell && showTooltips && slot->HasTooltip()) slot->HideTooltip();
            slot->HighlightOff();
        }
    }
    return pickable == 1;
}

// The first click picks a slot up and a second one drops it; the button need not be held.
bool ISpyArtefactsAssembled::MouseDown(const Point& p) {
    if (!_capturedArtefact) {
        for (const Slot& slot : _v) {
            if (!slot->IsPointInCell(p) || !IsPickable(slot->_state)) continue;
            _capturedArtefact = slot;
            if (slot->HasTooltip()) slot->HideTooltip();
            slot->StartDrag(p);
            Sound::soundSystem.PlaySample("artefact_picked");
            if (_isLocked) SendToGameFieldUnderTop("ArtefactPicked");
            return true;
        }
        return false;
    }
    // A slot already flying back ignores clicks until it lands.
    if (_capturedArtefact->_state != ISpyArtefactAssembled::STATE_DRAGGING) return false;
    // A left click drops only between the two limits, both included; the right button drops
    // anywhere.
    if (!Input::Record().rightButton && (p.x < _dropMinX || p.x > _dropMaxX)) return false;
    DropCaptured();
    return true;
}

ISpyArtefactsAssembled::Slot ISpyArtefactsAssembled::GetSlot(int i) const {
    Assert(0 <= i && i < (int)_v.size());
    return 0 <= i && i < SlotCount() ? _v[static_cast<size_t>(i)] : Slot();
}

Point ISpyArtefactsAssembled::GetSlotPosition(int num) const {
    Assert(0 <= num && num < (int)_v.size());
    return 0 <= num && num < SlotCount() ? _v[static_cast<size_t>(num)]->GetDrawPosition() : Point();
}

// Returns the first match. A missing id is reported and gives an empty pointer, which callers must
// check.
ISpyArtefactsAssembled::Slot ISpyArtefactsAssembled::FindSlotById(const std::string& id) const {
    for (const Slot& slot : _v) {
        if (slot->GetArtefact() && slot->GetArtefact()->GetId() == id) return slot;
    }
    AssertionReportOnce("panel slot", id, "Assertion failed", "false", SourcePathOf(__FILE__), __LINE__);
    return Slot();
}

ISpyArtefactsAssembled::Slot ISpyArtefactsAssembled::GetCapturedArtefact() const {
    Assert(_capturedArtefact.get() != NULL);
    return _capturedArtefact;
}

std::string ISpyArtefactsAssembled::GetCapturedArtefactId() const {
    Assert(_capturedArtefact != NULL);
    return _capturedArtefact ? _capturedArtefact->GetArtefactId() : std::string();
}

bool ISpyArtefactsAssembled::IsDragging() const {
    return _capturedArtefact && _capturedArtefact->_state == ISpyArtefactAssembled::STATE_DRAGGING;
}

ISpyArtefactsAssembled::Slot ISpyArtefactsAssembled::GetRandomNormalSlot() const {
    Slot choice;
    int k = 0;
    for (const Slot& slot : _v) {
        if (slot->_state != ISpyArtefactAssembled::STATE_NORMAL) continue;
        ++k;
        const float r = RandomFloat(0.0f, 1.0f);
        // Picks evenly in one pass without counting first: the k-th normal slot replaces the
        // choice with probability 1/k. Of three, the second survives with 1/2 * 2/3 = 1/3, like
        // the others. With no normal slot the result is empty.
        if (1.0f / k >= r) choice = slot;
    }
    return choice;
}

ISpyArtefactsAssembled::Slot ISpyArtefactsAssembled::FindLastPlaced() const {
    for (auto i = _v.rbegin(); i != _v.rend(); ++i) {
        if ((*i)->_state == ISpyArtefactAssembled::STATE_PLACED) return *i;
    }
    return Slot();
}

// True for an empty panel as well.
bool ISpyArtefactsAssembled::AreAllPlaced() const {
    for (const Slot& slot : _v) {
        if (slot->_state != ISpyArtefactAssembled::STATE_PLACED) return false;
    }
    return true;
}

void ISpyArtefactsAssembled::LockAll() {
    _isLocked = true;
    for (const Slot& slot : _v) slot->Lock();
}

void ISpyArtefactsAssembled::UnlockAll() {
    _isLocked = false;
    for (const Slot& slot : _v) slot->Unlock();
}

// Leaves one slot unlocked while _isLocked stays true, so picking it up sends "ArtefactPicked" and
// DropCaptured refuses to drop it. With no valid index all slots stay locked.
ISpyArtefactsAssembled::Slot ISpyArtefactsAssembled::UnlockTrainArtefact() {
    LockAll();
    Assert(0 <= _trainArtefactIndex && _trainArtefactIndex < (int)_v.size());
    if (_trainArtefactIndex < 0 || _trainArtefactIndex >= SlotCount()) return Slot();
    Slot slot = _v[static_cast<size_t>(_trainArtefactIndex)];
    slot->Unlock();
    return slot;
}

void ISpyArtefactsAssembled::StartCollectedFlash() {
    // Starts the flashes 0.05 apart in panel order; slot 3 waits 0.15.
    for (size_t i = 0; i < _v.size(); ++i) _v[i]->StartCollected(0.05f * static_cast<float>(i));
}

void ISpyArtefactsAssembled::StopLevitation() {
    for (const Slot& slot : _v) slot->StopLevitation();
}

void ISpyArtefactsAssembled::FinishPlaced() {
    for (const Slot& slot : _v) slot->FinishPlaced();
}

// Places every slot with this id, where FindSlotById stops at the first.
void ISpyArtefactsAssembled::SetPlacedById(const std::string& id) {
    for (const Slot& slot : _v) {
        if (slot->GetArtefact() && slot->GetArtefact()->GetId() == id) slot->SetPlaced();
    }
}

void ISpyArtefactsAssembled::ResetSlot(const Slot& artefact) {
    Assert(artefact.get() != NULL);
    if (artefact) artefact->SetNormal();
}

void ISpyArtefactsAssembled::PlaceCaptured() {
    Assert(_capturedArtefact != NULL);
    if (_capturedArtefact) _capturedArtefact->PlaceDragged();
    ReleaseCapture();
}

void ISpyArtefactsAssembled::ReturnCaptured() {
    Assert(_capturedArtefact.get() != NULL);
    if (_capturedArtefact) _capturedArtefact->SetNormal();
    ReleaseCapture();
}

// Sends the carried slot back from the pointer. The capture is kept, since UpdateCaptured has to
// fly it home and release it.
void ISpyArtefactsAssembled::DropCaptured() {
    if (_isLocked) return;
    Assert(_capturedArtefact.get() != NULL);
    if (!_capturedArtefact) return;
    const Point m = Input::GamePoint();
    const Point c = _capturedArtefact->GetCenterPoint();
    const float d = std::hypot(static_cast<float>(m.x - c.x), static_cast<float>(m.y - c.y));
    const float speed = _dropSpeed.GetSpeed(d);
    // The flight lasts distance over speed: 300 at speed 600 lands 0.5 after now, on the clock
    // that UpdateCaptured passes to UpdateDrop.
    _capturedArtefact->StartDrop(m, _timer, _timer + d / speed);
    Sound::soundSystem.PlaySample("artefact_dropped");
}

// Picks up a slot without a click, held at its own centre and with no sound or message. Levitating
// slots are passed over, unlike in MouseDown.
void ISpyArtefactsAssembled::CaptureFirstNormal() {
    if (_capturedArtefact) return;
    for (const Slot& slot : _v) {
        if (slot->_state != ISpyArtefactAssembled::STATE_NORMAL) continue;
        _capturedArtefact = slot;
        if (slot->HasTooltip()) slot->HideTooltip();
        slot->StartDrag(slot->GetCenterPoint());
        return;
    }
}

// Sets the slots that have an artefact to normal and notes where the training artefact is, which
// UnlockTrainArtefact needs for a panel not built from a file.
void ISpyArtefactsAssembled::PrepareTraining() {
    Assert(_v.size());
    const std::string trainId = ConstantString(_constants, "TrainArtefactId");
    for (size_t i = 0; i < _v.size(); ++i) {
        if (!_v[i]->GetArtefact()) continue;
        if (_v[i]->GetArtefact()->GetId() == trainId) _trainArtefactIndex = static_cast<int>(i);
        _v[i]->SetNormal();
    }
    ReleaseCapture();
}
