/*
 * Keeps the row as a list of shared entries that the CreateFor methods fill through Make and that
 * ReleaseAll empties. Creation also sets the shown or hidden state. That state and the row's own
 * clock decide whether and how strongly the entries are drawn, while updates and mouse moves reach
 * them even when hidden. Creation appends to the list, so ReleaseAll belongs between two levels,
 * and SetProcesses has to come before a hidden-object row is built. Calls by id pass through
 * FindById, and the bonus crystal's calls pass through Single.
 */
#include "artefacts/ISpyArtefactsAssembling.h"

#include <algorithm>

#include "artefacts/Artefacts.h"
#include "artefacts/ArtefactWrapper.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/ToolTip.h"

namespace {

constexpr size_t kHiddenObjectArtefacts = 4;

}  // namespace

// A missing "pos" or "spacing" child leaves that point as default-constructed.
ISpyArtefactsAssembling::ISpyArtefactsAssembling(const TiXmlElement* elem, const ISpyConstants* constants,
                                                 ISpyEffects* effects)
    : _constants(constants), _effects(effects) {
    Assert(elem != NULL);
    if (!elem) return;
    if (const TiXmlElement* pos = elem->FirstChildElement("pos")) _pos = Point(pos);
    if (const TiXmlElement* spacing = elem->FirstChildElement("spacing")) _spacing = Point(spacing);
}

ISpyArtefactsAssembling::~ISpyArtefactsAssembling() { ReleaseAll(); }

// Entries are shared, so a caller may still hold one after the list is cleared. Releasing the
// resources explicitly makes the pictures go now and not with the last holder.
void ISpyArtefactsAssembling::ReleaseAll() {
    for (const Entry& artefact : _artefacts) artefact->ReleaseResources();
    _artefacts.clear();
}

// To be linked once; the row stores the pointer without owning it. Entries built earlier are not
// given it afterwards.
void ISpyArtefactsAssembling::SetProcesses(ISpyProcessesLayers* processes) {
    Assert(_processes == NULL);
    Assert(processes != NULL);
    _processes = processes;
}

// An unknown id adds nothing, so list indexes can differ from the order of the ids: if the second
// of four is unknown, the third becomes index 1. The kind travels as an int because the header
// only forward-declares the class that holds the enum.
ISpyArtefactsAssembling::Entry ISpyArtefactsAssembling::Make(const std::string& id, int showType, bool showCount,
                                                             int kind, int x, int y) {
    Artefact* artefact = artefacts.FindById(id);
    if (!artefact) return Entry();
    Entry entry = std::make_shared<ISpyArtefactAssembling>(_constants, _effects, artefact, showType, showCount, true,
                                                           static_cast<ISpyArtefactAssembling::Kind>(kind), true,
                                                           false, x, y);
    _artefacts.push_back(entry);
    entry->UploadTextures();
    return entry;
}

void ISpyArtefactsAssembling::CreateForISpyLevel() {
    _state = STATE_SHOWN;
    CreateForArtefactIds(gameInfo.GetCurrentLevelArtefactIds());
}

// The parameter hides the global catalogue of the same name here; the catalogue is searched inside
// Make.
void ISpyArtefactsAssembling::CreateForArtefactIds(const std::vector<std::string>& artefacts) {
    Assert(artefacts.size() == 4);
    Assert(_processes != NULL);
    // The larger y comes first because that is the top row. With _pos (100, 200) and _spacing (80,
    // 90) the cells are (100, 290), (180, 290), (100, 200), (180, 200).
    const Point grid[kHiddenObjectArtefacts] = {Point(_pos.x, _pos.y + _spacing.y),
                                                Point(_pos.x + _spacing.x, _pos.y + _spacing.y), Point(_pos.x, _pos.y),
                                                Point(_pos.x + _spacing.x, _pos.y)};
    auto iter = artefacts.begin();
    for (size_t i = 0; i < kHiddenObjectArtefacts; ++i) {
        Assert(iter != artefacts.end());
        if (iter == artefacts.end()) break;
        // The iterator advances even when Make returns nothing, so an unknown id leaves its cell
        // empty and the later artefacts keep theirs.
        Entry entry = Make(*iter++, ShowType::MISSING_ELEMENTS_SHOW, true, ISpyArtefactAssembling::KIND_HIDDEN_OBJECT,
                           grid[i].x, grid[i].y);
        if (entry && _processes) entry->SetProcesses(_processes);
    }
    Assert(iter == artefacts.end());
}

// The position is handed over at creation, so SetPos has to be called before this; later it would
// not move the entry.
void ISpyArtefactsAssembling::CreateForMatch3Level() {
    Assert(_artefacts.size() == 0);
    _state = STATE_SHOWN;
    Make(gameInfo.GetCurrentMatch3ArtefactId(), ShowType::MISSING_ELEMENTS_SHOW, false,
         ISpyArtefactAssembling::KIND_MATCH3, _pos.x, _pos.y);
}

// The crystal starts hidden and stays undrawn until Show, though its updates already run.
void ISpyArtefactsAssembling::CreateForBonusLevel() {
    _state = STATE_HIDDEN;
    Make(gameInfo.GetBonusLevelArtefactId(), ShowType::FOUND_ELEMENTS_SHOW, true,
         ISpyArtefactAssembling::KIND_BONUS_CRYSTAL, _pos.x, _pos.y);
}

void ISpyArtefactsAssembling::Show() {
    Assert(_state == STATE_HIDDEN);
    _state = STATE_SHOWN;
    // The fade counts from this moment: shown at 12.5 on the clock, the row has alpha 0 then and
    // 0.5 at 13.0.
    _showStart = _timer;
}

void ISpyArtefactsAssembling::Update(float dt) {
    _timer += dt;
    for (const Entry& artefact : _artefacts) artefact->Update(dt);
}

// The clamp holds the row at full alpha once the fade time has passed, so 2.5 seconds after the
// start still gives 1. _fadeTime must stay above zero because it divides.
float ISpyArtefactsAssembling::GroupAlpha() const {
    const float normalizedTime = (_timer - _showStart) / _fadeTime;
    Assert(normalizedTime >= 0.f);
    return std::clamp(normalizedTime, 0.0f, 1.0f);
}

void ISpyArtefactsAssembling::Draw() {
    // Leaving before the push keeps PushAlpha and PopAlpha paired.
    if (_state != STATE_SHOWN) return;
    RenderDevice& render = TheRenderDevice();
    render.PushAlpha(GroupAlpha());
    for (const Entry& artefact : _artefacts) artefact->Draw();
    render.PopAlpha();
}

// A separate pass from Draw, so the screen can draw other things between the artefacts and their
// tool-tips. Both use the same group alpha and fade together.
void ISpyArtefactsAssembling::DrawTooltips() {
    if (_state != STATE_SHOWN) return;
    RenderDevice& render = TheRenderDevice();
    render.PushAlpha(GroupAlpha());
    for (const Entry& artefact : _artefacts) {
        if (ToolTip* tooltip = artefact->GetTooltip()) tooltip->Draw();
    }
    render.PopAlpha();
}

void ISpyArtefactsAssembling::MouseMove(const Point& p) {
    for (const Entry& artefact : _artefacts) artefact->MouseMove(p);
}

void ISpyArtefactsAssembling::StartAssembledEffects() {
    for (const Entry& artefact : _artefacts) artefact->StartAssembledEffects();
}

void ISpyArtefactsAssembling::DrawDebugState() {
    Assert(_artefacts.size() == 1);
    if (_artefacts.empty()) return;
    // The text appears when either the developer option is on or a debug screen is selected.
    if (!gameInfo.getDevOption() && gameInfo.getDebugScreen() == 0) return;
    RenderDevice& render = TheRenderDevice();
    render.BindFont("arial");
    render.DrawString(800, 450, _artefacts.front()->GetStateName(), 1.0f, false, 1);
}

ISpyArtefactsAssembling::Entry ISpyArtefactsAssembling::GetArtefact(int index) const {
    Assert(0 <= index && index < (int)_artefacts.size());
    if (index < 0 || index >= Count()) return Entry();
    auto i = _artefacts.begin();
    // A list has no direct indexing, so the iterator walks to the entry; with four entries the
    // valid indexes are 0 to 3.
    std::advance(i, index);
    Assert(i != _artefacts.end());
    return *i;
}

// Because of the fallback, a non-null result does not prove that the id matched; a caller that
// depends on it must compare the ids. The null checks in the methods below cover the empty list.
ISpyArtefactsAssembling::Entry ISpyArtefactsAssembling::FindById(const std::string& id) const {
    for (const Entry& artefact : _artefacts) {
        if (artefact->GetArtefact()->GetId() == id) return artefact;
    }
    AssertionReportOnce("assembling artefact", id, "Assertion failed", "false", SourcePathOf(__FILE__), __LINE__);
    return _artefacts.empty() ? Entry() : _artefacts.front();
}

int ISpyArtefactsAssembling::GetNumOfElements() const {
    int count = 0;
    for (const Entry& artefact : _artefacts) count += artefact->GetNumOfElements();
    return count;
}

// Asks each artefact's wrapper element by element and stops at the first effect still showing.
bool ISpyArtefactsAssembling::IsAnyShowEffect() const {
    for (const Entry& artefact : _artefacts) {
        for (int i = 0; i < artefact->GetNumOfElements(); ++i) {
            if (artefact->Wrapper().IsShowEffect(i)) return true;
        }
    }
    return false;
}

// An empty list counts as done, since no entry is there to object.
bool ISpyArtefactsAssembling::AreAllDone() const {
    for (const Entry& artefact : _artefacts) {
        if (!artefact->IsFinished()) return false;
    }
    return true;
}

ISpyArtefactsAssembling::Entry ISpyArtefactsAssembling::Single() const {
    Assert(_artefacts.size() == 1);
    return _artefacts.size() == 1 ? _artefacts.front() : Entry();
}

void ISpyArtefactsAssembling::HideCrystalIsOursMessage() {
    if (Entry crystal = Single()) crystal->HideCrystalIsOursMessage();
}

void ISpyArtefactsAssembling::StartFly() {
    if (Entry crystal = Single()) crystal->StartFly();
}

std::string ISpyArtefactsAssembling::GetDescription(const std::string& id) const {
    Entry artefact = FindById(id);
    return artefact ? artefact->GetDescription() : std::string();
}

void ISpyArtefactsAssembling::SetElementFound(const std::string& id, int nElement) {
    if (Entry artefact = FindById(id)) artefact->SetElementFound(nElement);
}

RectangleTexture* ISpyArtefactsAssembling::GetElementTexture(const std::string& id, int nElement) const {
    Entry artefact = FindById(id);
    return artefact ? artefact->GetElementTexture(nElement) : nullptr;
}

Point ISpyArtefactsAssembling::GetElementCenter(const std::string& id, int nElement) const {
    Entry artefact = FindById(id);
    return artefact ? artefact->GetElementCenter(nElement) : Point();
}

Point ISpyArtefactsAssembling::GetElementScreenPos(const std::string& id, int nElement) const {
    Entry artefact = FindById(id);
    if (!artefact) return Point();
    // The offset is relative to the artefact's position: an artefact at (200, 300) with offset
    // (15, -5) gives (215, 295).
    const Point offset = artefact->GetElementOffset(nElement);
    return Point(artefact->GetPos().x + offset.x, artefact->GetPos().y + offset.y);
}

void ISpyArtefactsAssembling::OnElementArrived(const std::string& id, int nElement) {
    if (Entry artefact = FindById(id)) artefact->OnElementArrived(nElement, true);
}

void ISpyArtefactsAssembling::StartFlyToPanel(const std::string& id) {
    if (Entry artefact = FindById(id)) artefact->StartFlyToPanel();
}
