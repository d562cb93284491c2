#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"

class ISpyArtefactAssembling;
class ISpyConstants;
class ISpyEffects;
class ISpyProcessesLayers;
class RectangleTexture;
class TiXmlElement;

// The artefacts a level screen is assembling (the assembling row): four on a hidden-object level, one on a
// match-3 level, the crystal on a bonus level. It builds them for the current level from the game state,
// places them, fades them in as a group and passes the frame's update, drawing and mouse moves on; the
// level's items and fields reach an artefact by its id. An id the list does not hold is reported and the
// first artefact answers instead (nothing, when the list is empty). The panel is linked by the fields:
// GetArtefact(i)->SetAssembledPanel(panel) for every listed artefact.
class ISpyArtefactsAssembling {
public:
    enum State { STATE_HIDDEN = 0, STATE_SHOWN = 1 };
    using Entry = std::shared_ptr<ISpyArtefactAssembling>;

    // elem is the screen's "AssemblingArtefacts" element (children "pos" and "spacing").
    ISpyArtefactsAssembling(const TiXmlElement* elem, const ISpyConstants* constants, ISpyEffects* effects);
    ~ISpyArtefactsAssembling();
    ISpyArtefactsAssembling(const ISpyArtefactsAssembling&) = delete;
    ISpyArtefactsAssembling& operator=(const ISpyArtefactsAssembling&) = delete;

    void SetProcesses(ISpyProcessesLayers* processes);
    // The current level's artefacts, from the game state.
    void CreateForISpyLevel();
    void CreateForMatch3Level();
    void CreateForBonusLevel();
    // The hidden-object row for these ids, on its 2 x 2 grid, top row first: what CreateForISpyLevel does
    // with the level's ids. Fewer or more than four ids are reported; only those there are are placed.
    void CreateForArtefactIds(const std::vector<std::string>& ids);
    // Where the row stands; the match-3 screen moves it so that its artefact's centre lands where it wants.
    void SetPos(int x, int y) { _pos = Point(x, y); }
    void Show();
    // Every artefact lets go of its pictures and the list empties: the next level builds its own.
    void ReleaseAll();

    void Update(float dt);
    void Draw();
    void DrawTooltips();
    void MouseMove(const Point& p);
    void StartAssembledEffects();
    void DrawDebugState();

    // Null (reported) outside the list.
    Entry GetArtefact(int index) const;
    Entry FindById(const std::string& id) const;
    int Count() const { return static_cast<int>(_artefacts.size()); }
    int GetNumOfElements() const;
    bool IsAnyShowEffect() const;
    bool AreAllDone() const;
    void HideCrystalIsOursMessage();
    void StartFly();

    std::string GetDescription(const std::string& id) const;
    void SetElementFound(const std::string& id, int nElement);
    RectangleTexture* GetElementTexture(const std::string& id, int nElement) const;
    Point GetElementCenter(const std::string& id, int nElement) const;
    Point GetElementScreenPos(const std::string& id, int nElement) const;
    void OnElementArrived(const std::string& id, int nElement);
    void StartFlyToPanel(const std::string& id);

    int GetState() const { return _state; }
    const Point& GetPos() const { return _pos; }
    const Point& GetSpacing() const { return _spacing; }
    // The group's alpha now: it fades in over a second after it was shown.
    float GroupAlpha() const;

private:
    // One artefact of the catalogue at (x, y), its pictures uploaded; none for an id the catalogue lacks.
    Entry Make(const std::string& id, int showType, bool showCount, int kind, int x, int y);
    // The one artefact of a match-3 or bonus level; reported when the list holds another number.
    Entry Single() const;

    const ISpyConstants* _constants;
    ISpyEffects* _effects;
    std::list<Entry> _artefacts;
    Point _pos;
    Point _spacing;
    int _state = STATE_SHOWN;
    float _timer = 0.0f;
    float _showStart = 0.0f;
    float _fadeTime = 1.0f;
    ISpyProcessesLayers* _processes = nullptr;
};
