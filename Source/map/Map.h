#pragma once

#include <memory>
#include <string>
#include <vector>

#include "artefacts/ISpyArtefactsAssembled.h"
#include "core/Geometry.h"
#include "core/Xml.h"
#include "fx/EffectsContainer.h"
#include "levels/ISpyEffects.h"
#include "map/MapLayout.h"
#include "map/MapScroll.h"
#include "state/ISpyConstants.h"
#include "ui/HandButtonContainer.h"
#include "ui/Widget.h"

class HandButtonSimple;
class ParticleEffect;
class PieceFrame;
class RectangleTexture;
class ToolTip;

namespace Map {

// An artefact appearing in its slot of the panel after the level that won it. Its picture is the artefact's own
// small one, looked up at each draw: a level that lets its pictures go takes it away.
struct MapArtefactFlight {
    ISpyArtefactsAssembled::Slot slot;
    std::string id;
    Point slotPosition;
    float progress = -0.7f;
    float speed = 0.7f;
};

// The world map between the levels: the seven countries with their round marks, the flag that stands on the
// player's round and travels to the next one after a won level (with the journey scroll following it), the
// stage's artefact panel, boats, waves, a passing rain and the buttons; the flag itself is the "start" button.
// The scripts drive it with messages ("SetFlag", "InitLevel", "MoveFlag", "NewCycle", ...); it answers through
// its buttons' reports. Its layout is the section named like the widget in "MenuEffect.xml"; what that section
// lacks is reported once and left out, and every index into the layout is checked. A player outside stages
// 1..7 (the altar) shows no flag (reported once).
class Map : public Widget {
public:
    Map(const std::string& name, const Xml::TiXmlElement* elem);
    ~Map() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // What tests and the gallery look at.
    const MapLayout& Layout() const { return _layout; }
    const FPoint& FlagPos() const { return _flagPos; }
    const Point& FlagTarget() const { return _flagTarget; }
    bool FlagMoving() const { return _flagMoving; }
    bool FlagShown() const { return _flagShown; }
    float FlagProgress() const { return _flagProgress; }
    float FlagDelay() const { return _flagDelay; }
    int CountryIndex() const { return _countryIndex; }
    int MarkIndex() const { return _markIndex; }
    bool RewindRunning() const { return _rewindRunning; }
    bool InputBlocked() const { return _inputBlocked; }
    const MapScroll& Scroll() const { return _scroll; }
    const std::vector<MapArtefactFlight>& Flights() const { return _flights; }
    const PieceFrame* Frame() const { return _pieceFrame.get(); }
    const EffectsContainer& Effects() const { return _effects; }
    const std::vector<MapCrystal>& Crystals() const { return _crystals; }
    bool MultMode() const { return _multMode; }
    HandButtonContainer& Buttons() { return _buttons; }
    const std::string& CountryName() const { return _countryName; }

private:
    void LoadLayout();
    void SetFlag();
    void InitLevel();
    void MoveFlag();
    void NewCycle();
    void DeveloperKey(int code);
    void ReleaseResources();
    void ShowAltarToolTip();
    void UpdateScrollButtons();
    void MakePieceFrame(int slotIndex);
    // The slot index of the player's round in the stage's panel.
    int PlayerSlotIndex() const;
    MapScroll::Player ScrollPlayer() const;
    void Send(const std::string& word);

    void UpdateFlag(float dt);
    void UpdateRewind(float dt);
    void UpdateRain(float dt);
    void UpdateSweep(float dt);
    void UpdateFlights(float dt);
    void UpdateToolTip(float dt);
    void LoadCrystals();
    void UpdateCrystals(float dt);
    void DrawCrystal(const MapCrystal& crystal);

    void DrawCountries();
    void DrawCountryMarks(int country, int current, float lit);
    void DrawCountryName(const MapCountryText& text) const;
    void DrawScroll();
    void DrawRoundList(int country, int round, int height);
    void DrawFlag();
    void DrawCloth(RectangleTexture* texture, bool shadow);
    void DrawArrow();
    void DrawWavesAndBoats();

    // The running effect of that name in the map's container, or null.
    ParticleEffect* Running(const std::string& name) const;
    ParticleEffect* AddEffect(const std::string& name, float x, float y);

    ISpyConstants _constants;
    ISpyEffects _panelEffects;
    std::unique_ptr<ISpyArtefactsAssembled> _artefactPanel;
    EffectsContainer _effects;
    HandButtonContainer _buttons;
    std::unique_ptr<HandButtonSimple> _startButton;
    Point _startButtonHalf;
    MapLayout _layout;
    std::vector<MapArtefactFlight> _flights;
    std::vector<MapCrystal> _crystals;
    std::unique_ptr<PieceFrame> _pieceFrame;
    std::unique_ptr<ToolTip> _toolTip;
    std::string _countryName;

    FPoint _flagPos;
    Point _flagFrom;
    Point _flagTarget;
    bool _flagMoving = false;
    bool _flagShown = false;
    float _flagProgress = 1.0f;
    float _flagDelay = 0.0f;
    bool _splashMade = false;
    int _countryIndex = 0;
    int _markIndex = -1;
    MapScroll _scroll;
    bool _multMode = false;
    bool _inputBlocked = false;
    float _unblockTimer = 0.0f;
    bool _toolTipShown = false;
    float _toolTipTimer = -1.0f;
    float _arrowTime = 0.0f;
    float _arrowAngle = 0.0f;
    Point _arrowPos;
    float _newCycleTimer = 0.0f;
    bool _journeyPulse = false;
    float _journeyPulseTime = -1.0f;
    bool _rewindRunning = false;
    float _rewindClock = 0.0f;
    float _sweepTimer = 0.0f;
    bool _sweepRunning = false;
    int _sweepCountry = 0;
    int _sweepMark = -1;
    float _sweepClock = 0.0f;
    float _blinkTimer = 0.0f;
    float _musicFactor = 1.0f;
    float _newCountryAge = 0.0f;
    float _rainTimer = 0.0f;
    std::vector<Point> _rainPlaces;
    Point _rainPos;
    int _rainIndex = 3;

    RectangleTexture* _sea = nullptr;
    RectangleTexture* _background = nullptr;
    RectangleTexture* _border = nullptr;
    RectangleTexture* _border8 = nullptr;
    RectangleTexture* _papper = nullptr;
    RectangleTexture* _papperSmall = nullptr;
    RectangleTexture* _bottomPapper = nullptr;
    RectangleTexture* _topPapper = nullptr;
    RectangleTexture* _betweenTop = nullptr;
    RectangleTexture* _betweenBottom = nullptr;
    RectangleTexture* _arrow = nullptr;
    RectangleTexture* _shadeTop = nullptr;
    RectangleTexture* _shadeBottom = nullptr;
    RectangleTexture* _noActive = nullptr;
    RectangleTexture* _countryNoActive = nullptr;
    RectangleTexture* _noActiveISpy = nullptr;
    RectangleTexture* _faceFlame = nullptr;
};

}  // namespace Map
