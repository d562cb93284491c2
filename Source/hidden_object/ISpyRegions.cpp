/*
 * Runs the places of a scene where an artefact can be used. The collection first groups the
 * pictures by region id, giving each region a mask for hit tests and an outline for drawing; a
 * region file then adds actions, artefact id, tooltip and score shift. Mouse movement picks the
 * current region, which pulses, and a use of the right artefact on it disables the region, starts
 * its actions and records the artefact in gameInfo. _currentRegion is a plain pointer into the
 * region map, so it must be cleared before the map is.
 */
#include "hidden_object/ISpyRegions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/XmlDocument.h"
#include "hidden_object/ISpyActions.h"
#include "hidden_object/ISpyPictures.h"
#include "platform/paths/DataFile.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "state/ISpyConstants.h"
#include "ui/Input.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

namespace {

const char* const kRegion = "ISpyRegion";
const char* const kRegions = "ISpyRegions";
const float kPi = 3.14159265358979f;

}  // namespace

ISpyRegion::ISpyRegion(ISpyItems* items, const ISpyConstants* constants) : _constants(constants), _items(items) {
    // PulseAlpha stays between these two constants, so checking them at compile time keeps each
    // pulse value within the 0..1 that Draw asserts.
    static_assert(0.0f <= PULSE_MINALPHA, "0.0f <= PULSE_MINALPHA");
    static_assert(PULSE_MINALPHA <= PULSE_MAXALPHA, "PULSE_MINALPHA <= PULSE_MAXALPHA");
    static_assert(PULSE_MAXALPHA <= 1.f, "PULSE_MAXALPHA <= 1.f");
    float showDelay = 0.0f;
    // Without constants the delay is 0 and the outline mode and accuracy radius keep their initial
    // values.
    if (_constants) {
        _additiveOutline = _constants->GetString("IsAdditiveOutline") == "true";
        _accuracyRadius = _constants->GetInt("AccuracyRadius");
        showDelay = _constants->GetFloat("TooltipShowDelayRegion");
    }
    _tooltip.reset(new ToolTip("Region hint", "#HintWindow", Point(0, 0), Point(10, 5), Point(0, 0), 250, true));
    _tooltip->_showDelay = showDelay;
    _tooltip->_hideDelay = 0.05f;
    _tooltip->_exclusive = true;
}

ISpyRegion::~ISpyRegion() = default;

// The name comes from the outline picture. A region without an outline, or whose outline has no
// object id, has an empty name.
std::string ISpyRegion::GetName() const {
    if (!_outline || !_outline->IsAttribute("objectId")) return std::string();
    return _outline->GetAttribute("objectId");
}

void ISpyRegion::SetMask(ISpyPicture* picture) {
    Assert(picture != NULL);
    // The picture still belongs to its ISpyPictures, which deletes it, so that list must live as
    // long as the region is used. A second mask for the same region replaces the first.
    _mask = picture;
    if (picture) _regionId = picture->GetAttribute("regionId");
}

void ISpyRegion::SetOutline(ISpyPicture* picture) {
    Assert(picture != NULL);
    _outline = picture;
    if (picture) _regionId = picture->GetAttribute("regionId");
}

void ISpyRegion::LoadActions(const TiXmlElement* element, const TiXmlElement* defaultAction, ISpyLayers* layers) {
    if (!element) return;
    // Replaces the earlier actions as a whole, so pointers to the old ones are dead after this
    // call.
    _actions.reset(new ISpyActions(element, _items, defaultAction, layers));
    const char* artefact = element->Attribute("idArtefact");
    AssertOnceAbout(artefact != NULL, kRegion, "idArtefact " + _regionId, "region \"" + _regionId + "\"");
    // An empty id keeps the region loaded, but TryUse then refuses every artefact for it.
    _artefactId = artefact ? artefact : "";
}

// Refreshes the settings of actions that exist already. A different artefact id in the new element
// is reported and not taken over: _artefactId stays as first loaded, so the region keeps answering
// to the same artefact.
void ISpyRegion::ReloadActions(const TiXmlElement* element, const TiXmlElement* defaultAction) {
    if (!element) return;
    const char* artefact = element->Attribute("idArtefact");
    AssertOnceAbout(artefact != NULL, kRegion, "idArtefact " + _regionId, "region \"" + _regionId + "\"");
    if (artefact) {
        AssertOnceAbout(_artefactId == artefact, kRegion, "reload artefact " + _regionId,
                        "region \"" + _regionId + "\"");
    }
    if (_actions) _actions->Reload(element, defaultAction);
}

void ISpyRegion::SetTooltipText(const TiXmlElement* element) {
    Assert(element != NULL);
    if (!element) return;
    const char* artefact = element->Attribute("idArtefact");
    Assert(artefact != NULL);
    if (!artefact) return;
    // The text key is built from the artefact id: "lv6" looks up "lv6-Region".
    _tooltip->SetText(GetStringResource(std::string(artefact) + "-Region"));
}

const std::string& ISpyRegion::GetArtefactId() const {
    AssertOnceAbout(_artefactId.size() > 0, kRegion, "no artefact " + _regionId, "region \"" + _regionId + "\"");
    return _artefactId;
}

bool ISpyRegion::AreActionsRunning() const { return _actions && _actions->IsRunning(); }

bool ISpyRegion::HitTest(const Point& p) const {
    // A disabled region is not hit anywhere, which is how a used region drops out of both hovering
    // and TryUse.
    if (!_isEnabled || !_mask) return false;
    const int r = _accuracyRadius;
    // Tests a square around the point to forgive a near miss: a radius of 2 tries up to 25 points,
    // and 0 tries just the point itself.
    for (int dx = -r; dx <= r; ++dx) {
        for (int dy = -r; dy <= r; ++dy) {
            if (_mask->HitTest(Point(p.x + dx, p.y + dy))) return true;
        }
    }
    return false;
}

// Restarting the clock makes each pulse begin at the lowest alpha.
void ISpyRegion::StartPulse() {
    _pulsing = true;
    _pulseTime = 0.0f;
}

float ISpyRegion::PulseAlpha(float t) {
    // A cosine wave between the two limits: the minimum at t = 0, halfway at half of
    // PULSE_HALF_PERIOD, the maximum at the full PULSE_HALF_PERIOD and the minimum again at twice
    // that.
    return PULSE_MINALPHA + (PULSE_MAXALPHA - PULSE_MINALPHA) * (1.0f - std::cos(kPi * t / PULSE_HALF_PERIOD)) / 2.0f;
}

void ISpyRegion::StartFlash() { StartFlashing(0.0f, true); }

// The delay is a negative start of the flash clock. With 0.5 the clock begins at -0.5, Update
// counts it up, and Draw shows nothing until it reaches 0, after which the flash has its full
// duration.
void ISpyRegion::StartFlashDelayed(float delay) { StartFlashing(-delay, false); }

void ISpyRegion::StartFlashing(float clock, bool singleSweep) {
    // Flashing a disabled region is reported but still goes ahead.
    AssertOnceAbout(_isEnabled, kRegion, "flash disabled " + _regionId, "region \"" + _regionId + "\"");
    _flashTime = clock;
    _singleSweep = singleSweep;
    _flashing = true;
}

// Time reaches the actions whether or not the region is enabled, which they need because Use
// disables the region just before starting them.
void ISpyRegion::Update(float dt) {
    if (_actions) _actions->Update(dt);
    else AssertOnceAbout(_actions != NULL, kRegion, "no actions " + _regionId, "region \"" + _regionId + "\"");
    if (_pulsing) _pulseTime += dt;
    _tooltip->Update(dt);
    if (_flashing) {
        _flashTime += dt;
        if (_flashTime > FLASH_DURATION) _flashing = false;
    }
}

void ISpyRegion::Draw(bool highlight) {
    // The outline is the only picture drawn, and just while the region pulses or flashes; the mask
    // serves hit tests alone.
    if (!_outline) return;
    RenderDevice& render = TheRenderDevice();
    if (_pulsing) {
        const float alpha = PulseAlpha(_pulseTime);
        AssertOnce(0 <= alpha && alpha <= 1, kRegion, "alpha");
        render.PushAlpha(alpha);
        if (_additiveOutline) render.SetBlendMode(RenderDevice::BLEND_ADD);
        _outline->Draw(highlight, _outline->GetCorner(), _outline->GetXZoom(), _outline->GetYZoom(), 0.0f,
                       _outline->GetColor());
        // Set back whether or not additive blending was chosen, so drawing after a pulse goes on
        // in normal mode.
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        render.PopAlpha();
    }
    if (_flashing && _flashTime >= 0.0f) {
        const float t = std::min(_flashTime / FLASH_DURATION, 1.0f);
        // An immediate flash passes kind 2, a single sweep; a delayed one passes kind 1, which
        // sweeps in and back.
        _outline->DrawFlash(t, _singleSweep ? 2 : 1);
    }
}

void ISpyRegion::ShowTooltip(const Point& p) { _tooltip->ShowAt(p); }

void ISpyRegion::MoveTooltip(const Point& p) { _tooltip->ShowAt(p); }

void ISpyRegion::HideTooltip() { _tooltip->Hide(); }

void ISpyRegion::DrawTooltip() { _tooltip->Draw(); }

// ---------------------------------------------------------------------------------------------------------

ISpyRegions::ISpyRegions(ISpyPictures* pictures, ISpyItems* items, const ISpyConstants* constants)
    : _constants(constants), _items(items) {
    if (!pictures) return;
    for (int i = 0; i < pictures->Count(); ++i) {
        ISpyPicture* picture = pictures->GetPicture(i);
        if (!picture || !picture->IsAttribute("regionId")) continue;
        const std::string regionId = picture->GetAttribute("regionId");
        AssertOnce(regionId.size() > 0, kRegions, "empty regionId");
        if (regionId.empty()) continue;
        // A missing type becomes the empty string and ends in the reporting branch, which creates
        // no region for the picture.
        const std::string type = picture->IsAttribute("type") ? picture->GetAttribute("type") : std::string();
        if (type == "mask") {
            // Mask and outline may come in either order: the first creates the region and the
            // second finds it by the shared id.
            GetOrCreateRegion(regionId)->SetMask(picture);
        } else if (type == "outline") {
            GetOrCreateRegion(regionId)->SetOutline(picture);
        } else {
            AssertOnceAbout(false, kRegions, "type " + regionId, "region \"" + regionId + "\" picture type \"" + type + "\"");
        }
    }
}

ISpyRegions::~ISpyRegions() {
    // Dropped first so that it does not point at a freed region while the map is being cleared.
    _currentRegion = nullptr;
    _mapRegions.clear();
}

ISpyRegion* ISpyRegions::GetOrCreateRegion(const std::string& regionId) {
    auto it = _mapRegions.find(regionId);
    if (it != _mapRegions.end()) return it->second.get();
    ISpyRegion* region = new ISpyRegion(_items, _constants);
    // The map owns the region through a unique_ptr, so the returned pointer stays good while
    // further regions are added.
    _mapRegions.emplace(regionId, std::unique_ptr<ISpyRegion>(region));
    return region;
}

bool ISpyRegions::Load(const std::string& file, ISpyLayers* layers) {
    std::string text;
    // A failed read is turned into empty text, so Read reports it in the same way as an unreadable
    // document.
    if (!platform::ReadDataFile(file, text)) text.clear();
    return Read(text, file, layers, false);
}

bool ISpyRegions::LoadText(const std::string& text, const std::string& name, ISpyLayers* layers) {
    return Read(text, name, layers, false);
}

bool ISpyRegions::Reload(const std::string& file) {
    std::string text;
    if (!platform::ReadDataFile(file, text)) text.clear();
    return Read(text, file, nullptr, true);
}

// Shared by loading and reloading. Loading creates regions the pictures did not name and gives
// them new actions; reloading touches known regions alone and leaves their pictures, artefact and
// tooltip as they are. The result is false when the document as a whole cannot be used; a faulty
// region element is skipped and the result is still true.
bool ISpyRegions::Read(const std::string& text, const std::string& name, ISpyLayers* layers, bool reload) {
    if (!reload) AssertOnceAbout(layers != NULL, kRegions, "pLayers " + name, "region file \"" + name + "\"");
    Xml::TiXmlDocument doc;
    // The order matters: empty text does not reach the parser, and the root is asked for only
    // after parsing succeeded.
    const bool isLoaded = !text.empty() && ParseXmlDocument(text, doc, name) && doc.RootElement();
    AssertOnceAbout(isLoaded, kRegions, "isLoaded " + name, "region file \"" + name + "\"");
    if (!isLoaded) return false;
    const Xml::TiXmlElement* root = doc.RootElement();
    const Xml::TiXmlElement* defaultAction = root->FirstChildElement("defaultAction");
    for (const Xml::TiXmlElement* e = root->FirstChildElement("region"); e; e = e->NextSiblingElement("region")) {
        const char* id = e->Attribute("idRegion");
        AssertOnceAbout(id != NULL, kRegions, "idRegion " + name, "region file \"" + name + "\"");
        // A region without its id could bind no picture: it is left out.
        if (!id || !*id) continue;
        ISpyRegion* region = nullptr;
        if (reload) {
            auto it = _mapRegions.find(id);
            if (it != _mapRegions.end()) region = it->second.get();
        } else {
            region = GetOrCreateRegion(id);
        }
        AssertOnceAbout(region != NULL, kRegions, std::string("pRegion ") + id, "region \"" + std::string(id) + "\"");
        if (!region) continue;
        if (reload) {
            region->ReloadActions(e, defaultAction);
        } else {
            // A repeated id replaces what the earlier element gave; the current region may be among them.
            if (region == _currentRegion) _currentRegion = nullptr;
            region->LoadActions(e, defaultAction, layers);
            region->SetTooltipText(e);
        }
        const Xml::TiXmlElement* shift = e->FirstChildElement("scoreShift");
        // Applies to loading and reloading alike; without the element the region keeps the shift
        // it had.
        if (shift) region->SetScoreShift(Point(shift));
    }
    if (!reload) {
        // A region the pictures bind only half of (or not at all) could neither be hit nor drawn.
        for (auto& entry : _mapRegions) {
            AssertOnceAbout(entry.second->HasPictures(), kRegions, "pictures " + name + " " + entry.first,
                            "region \"" + entry.first + "\" of \"" + name + "\" needs one mask and one outline picture");
        }
    }
    return true;
}

ISpyRegion* ISpyRegions::GetRegion(const std::string& regionId) const {
    auto i = _mapRegions.find(regionId);
    AssertOnceAbout(i != _mapRegions.end(), kRegions, "region " + regionId, "region \"" + regionId + "\"");
    return i == _mapRegions.end() ? nullptr : i->second.get();
}

ISpyRegion* ISpyRegions::GetRegionByArtefact(const std::string& artefactId) const {
    for (auto& entry : _mapRegions) {
        // The first match in map order wins if several regions name the same artefact.
        if (entry.second->GetArtefactIdRaw() == artefactId) return entry.second.get();
    }
    AssertOnceAbout(false, kRegions, "artefact " + artefactId, "no region takes artefact \"" + artefactId + "\"");
    return nullptr;
}

void ISpyRegions::Update(float dt) {
    // Updates each region and not just the current one, since actions, flashes and tooltips may
    // still be running elsewhere.
    for (auto& entry : _mapRegions) entry.second->Update(dt);
}

void ISpyRegions::DrawTooltips() {
    for (auto& entry : _mapRegions) entry.second->DrawTooltip();
}

// Moves the hover from region to region. The quiet flag leaves the tooltips untouched, but the
// current region and its pulse change all the same.
void ISpyRegions::MouseMove(const Point& p, bool quiet) {
    // While the current region plays its actions the hover is frozen, so moving away neither
    // changes the region nor starts another pulse.
    if (_currentRegion && _currentRegion->AreActionsRunning()) return;
    // Staying on the same region returns here, so its pulse runs on instead of restarting with
    // each move.
    if (_currentRegion && _currentRegion->HitTest(p)) {
        if (!quiet) _currentRegion->MoveTooltip(p);
        return;
    }
    if (_currentRegion) {
        _currentRegion->StopPulse();
        if (!quiet) _currentRegion->HideTooltip();
    }
    // The old region has just failed the hit test at this point, so the search finds another one
    // or none.
    _currentRegion = FindRegionAt(p, quiet);
    if (_currentRegion) {
        _currentRegion->StartPulse();
        if (!quiet) _currentRegion->ShowTooltip(p);
    }
}

ISpyRegion* ISpyRegions::FindRegionAt(const Point& p, bool /*quiet*/) const {
    for (auto& entry : _mapRegions) {
        // Where regions overlap, including by their accuracy radius, the first in map order gets
        // the point.
        if (entry.second->HitTest(p)) return entry.second.get();
    }
    return nullptr;
}

void ISpyRegions::ClearCurrent(bool quiet) {
    if (_currentRegion) {
        _currentRegion->StopPulse();
        if (!quiet) _currentRegion->HideTooltip();
    }
    _currentRegion = nullptr;
}

// Works on the region chosen by an earlier MouseMove and does no search of its own. The point is
// tested again because it may have left that region, or the region may have been disabled since.
bool ISpyRegions::TryUse(const Point& p, const std::string& artefactId) {
    if (_currentRegion && _currentRegion->AreActionsRunning()) return false;
    if (Input::Record().rightButton) return false;
    if (!_currentRegion) return false;
    if (!_currentRegion->HitTest(p)) return false;
    // A place the region file gave no artefact takes none.
    if (_currentRegion->GetArtefactIdRaw().empty() || _currentRegion->GetArtefactIdRaw() != artefactId) return false;
    // _currentRegion stays set after the use: MouseMove needs it to see the running actions, and
    // GetCurrentScorePos reads the place from it.
    Use(_currentRegion);
    return true;
}

void ISpyRegions::Use(ISpyRegion* region) {
    // Disabling comes first, so from here on HitTest fails and the same region cannot be used
    // twice.
    region->SetEnabled(false);
    region->StopPulse();
    region->HideTooltip();
    // A region without actions is still marked as used, just with nothing to play.
    if (region->GetActions()) region->GetActions()->Start();
    gameInfo.AddUsedArtefact(region->GetArtefactIdRaw());
}

// Uses a region by its artefact with no pointer position or hit test involved. It becomes the
// current region, so the hover stays frozen while its actions run. The result is the outline's
// centre, or (0, 0) when the region or its outline is missing.
Point ISpyRegions::UseRegion(const std::string& artefactId) {
    ISpyRegion* region = GetRegionByArtefact(artefactId);
    if (!region) return Point(0, 0);
    _currentRegion = region;
    Use(region);
    return region->GetOutline() ? region->GetOutline()->GetCenter().ToPoint() : Point(0, 0);
}

// Takes back what Use did: the region can be hit again, its actions are rewound and the artefact
// leaves the used list.
void ISpyRegions::EnableRegion(const std::string& artefactId) {
    ISpyRegion* region = GetRegionByArtefact(artefactId);
    if (!region) return;
    region->SetEnabled(true);
    if (region->GetActions()) region->GetActions()->Rewind();
    gameInfo.RemoveUsedArtefact(artefactId);
}

void ISpyRegions::SetCurrentByArtefact(const std::string& artefactId) {
    ISpyRegion* region = GetRegionByArtefact(artefactId);
    if (!region) return;
    // No hit test is made, so the next MouseMove lets the region go unless the point is on it or
    // its actions are running.
    _currentRegion = region;
    region->StartPulse();
}

Point ISpyRegions::GetCurrentScorePos() const {
    Assert(_currentRegion != NULL);
    if (!_currentRegion || !_currentRegion->GetOutline()) return Point(0, 0);
    // Despite its name this is the outline's centre. A centre of (200, 150) with a shift of (10,
    // -20) gives (210, 130).
    const Point corner = _currentRegion->GetOutline()->GetCenter().ToPoint();
    const Point& shift = _currentRegion->GetScoreShift();
    return Point(corner.x + shift.x, corner.y + shift.y);
}

// Ends the pulses without changing the current region. While the pointer stays on that region
// MouseMove does not start its pulse again; it has to leave and come back.
void ISpyRegions::StopPulse() {
    for (auto& entry : _mapRegions) entry.second->StopPulse();
}

void ISpyRegions::FlashAll() {
    for (auto& entry : _mapRegions) {
        // Regions lacking pictures are passed over, as there may be no outline to flash.
        if (entry.second->HasPictures()) entry.second->StartFlash();
    }
}
