#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Geometry.h"
#include "hidden_object/ISpyObject.h"

class ISpyActions;
class ISpyConstants;
class ISpyItems;
class ISpyLayers;
class ISpyPicture;
class ISpyPictures;
class TiXmlElement;
class ToolTip;

// A drop target in a level picture: the place where one artefact belongs. Its mask picture (never drawn)
// decides the hits, its outline picture is what it draws while the dragged artefact hovers over it (a pulse)
// and what a flash sweeps over. Using the region switches it off and plays its timed actions.
//
// A region the level pictures give no mask or no outline never hits, draws nothing and flashes nothing (the
// level is reported once, naming the region).
class ISpyRegion : public ISpyObject {
public:
    static constexpr float PULSE_HALF_PERIOD = 0.25f;
    static constexpr float PULSE_MINALPHA = 0.2f;
    static constexpr float PULSE_MAXALPHA = 1.0f;
    static constexpr float FLASH_DURATION = 1.5f;

    ISpyRegion(ISpyItems* items, const ISpyConstants* constants);
    ~ISpyRegion() override;

    void Draw(bool highlight) override;
    // The outline picture's "objectId": the draw list finds the region by it.
    std::string GetName() const override;
    void Update(float dt);

    void SetMask(ISpyPicture* picture);
    void SetOutline(ISpyPicture* picture);
    ISpyPicture* GetMask() const { return _mask; }
    ISpyPicture* GetOutline() const { return _outline; }
    bool HasPictures() const { return _mask && _outline; }

    void LoadActions(const TiXmlElement* element, const TiXmlElement* defaultAction, ISpyLayers* layers);
    void ReloadActions(const TiXmlElement* element, const TiXmlElement* defaultAction);
    void SetTooltipText(const TiXmlElement* element);
    // Reported when the region file gave the region no artefact.
    const std::string& GetArtefactId() const;
    // The same without the report, for walks over every region.
    const std::string& GetArtefactIdRaw() const { return _artefactId; }
    const std::string& GetRegionId() const { return _regionId; }
    ISpyActions* GetActions() const { return _actions.get(); }
    bool AreActionsRunning() const;

    // Any mask pixel within the accuracy radius (a (2R+1) x (2R+1) square about p); never while disabled.
    bool HitTest(const Point& p) const;
    void StartFlash();
    void StartFlashDelayed(float delay);

    void ShowTooltip(const Point& p);
    void MoveTooltip(const Point& p);
    void HideTooltip();
    void DrawTooltip();

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled) { _isEnabled = enabled; }
    bool IsPulsing() const { return _pulsing; }
    void StartPulse();
    void StopPulse() { _pulsing = false; }
    float GetPulseTime() const { return _pulseTime; }
    // The outline's alpha at pulse clock t: 0.2 at 0, 1 at 0.25 s, 0.2 again at 0.5 s.
    static float PulseAlpha(float t);

    bool IsFlashing() const { return _flashing; }
    float GetFlashTime() const { return _flashTime; }
    bool IsSingleSweep() const { return _singleSweep; }

    const Point& GetScoreShift() const { return _scoreShift; }
    void SetScoreShift(const Point& shift) { _scoreShift = shift; }
    int GetAccuracyRadius() const { return _accuracyRadius; }
    ToolTip* GetTooltip() const { return _tooltip.get(); }

private:
    void StartFlashing(float clock, bool singleSweep);

    const ISpyConstants* _constants;
    ISpyPicture* _mask = nullptr;
    ISpyPicture* _outline = nullptr;
    std::unique_ptr<ISpyActions> _actions;
    bool _isEnabled = true;
    bool _pulsing = false;
    float _pulseTime = 0.0f;
    ISpyItems* _items;
    std::string _regionId;
    std::string _artefactId;
    std::unique_ptr<ToolTip> _tooltip;
    Point _scoreShift{0, 0};
    bool _additiveOutline = false;
    int _accuracyRadius = 0;
    bool _flashing = false;
    float _flashTime = 0.0f;
    bool _singleSweep = false;
};

// Every region of a level, by region id in byte-wise order: every walk over them (hover, drop, flashes) runs
// in that order, so of two overlapping regions the one whose id sorts first wins.
//
// An artefact that no region of the level takes (a panel artefact the level lacks, or a used one from a saved
// game) is reported once and every caller skips it: GetRegionByArtefact gives null.
class ISpyRegions {
public:
    using Map = std::map<std::string, std::unique_ptr<ISpyRegion>>;

    // Binds every picture with a "regionId" attribute as the mask or outline of its region.
    ISpyRegions(ISpyPictures* pictures, ISpyItems* items, const ISpyConstants* constants);
    ISpyRegions(const ISpyRegions&) = delete;
    ISpyRegions& operator=(const ISpyRegions&) = delete;
    ~ISpyRegions();

    // The region file: each region's actions (over the draw list), artefact, tool-tip text and score shift.
    // False (after the report) when the file is no XML document.
    bool Load(const std::string& file, ISpyLayers* layers);
    // The same from the file's text: the one entry point for a fuzz harness.
    bool LoadText(const std::string& text, const std::string& name, ISpyLayers* layers);
    // Re-reads the file into the regions there are: actions and score shifts, not the tool-tip texts.
    bool Reload(const std::string& file);

    // Null (reported) when there is no such region.
    ISpyRegion* GetRegion(const std::string& regionId) const;
    // The first region (in id order) of that artefact; null, reported once per artefact, when there is none.
    ISpyRegion* GetRegionByArtefact(const std::string& artefactId) const;
    ISpyRegion* GetCurrent() const { return _currentRegion; }

    void Update(float dt);
    void DrawTooltips();

    // Hover: the region under the pointer becomes current and pulses; quiet leaves the tool-tips alone.
    void MouseMove(const Point& p, bool quiet);
    ISpyRegion* FindRegionAt(const Point& p, bool quiet) const;
    void ClearCurrent(bool quiet);

    // The drop of the dragged artefact at p: true when the current region took it (and is used).
    bool TryUse(const Point& p, const std::string& artefactId);
    // Uses the artefact's region without a drop test; its outline's centre, or (0, 0) when there is none.
    Point UseRegion(const std::string& artefactId);
    // Undoes a use: enabled, actions rewound, the artefact no longer used by the player.
    void EnableRegion(const std::string& artefactId);
    void SetCurrentByArtefact(const std::string& artefactId);
    // The current region's outline centre plus its score shift.
    Point GetCurrentScorePos() const;
    void StopPulse();
    void FlashAll();

    const Map& Regions() const { return _mapRegions; }

private:
    ISpyRegion* GetOrCreateRegion(const std::string& regionId);
    void Use(ISpyRegion* region);
    bool Read(const std::string& text, const std::string& name, ISpyLayers* layers, bool reload);

    const ISpyConstants* _constants;
    Map _mapRegions;
    ISpyRegion* _currentRegion = nullptr;
    ISpyItems* _items;
};
