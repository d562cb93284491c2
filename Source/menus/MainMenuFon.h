#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/SlowSteps.h"
#include "core/Spline.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "map/FonBoat.h"
#include "map/FonLight.h"
#include "map/FonShore.h"
#include "map/FonSky.h"
#include "map/FonStone.h"
#include "map/FonToolTip.h"
#include "menus/MenuTravel.h"
#include "ui/HandButtonContainer.h"
#include "ui/Scroll.h"
#include "ui/Widget.h"

class ParticleEffect;
class RectangleTexture;
class Text;
class TiXmlElement;

// The living scene behind the main menu: a sea with boats, waves, gulls, people, flags and trees under a sky,
// and far above it the Pantheon with its seven stones, which light up as the player wins the stages. The view
// travels between the two ("NaDno"), a scripted intro plays a storm over the sea while the view rises to the
// Pantheon, and at the Pantheon the altar menu slides in. It reads its section of "MenuEffect.xml" (named as
// the widget) at construction and on the developer key, the stones again from "MainMenuFon" on "Init", and
// the intro's stone tracks from "Mult" on "StartMult".
//
// The scene is drawn for seven stones: the number of lit stones stays within 0..7 and within the stones the
// file gives; a slot without a stone, a light mask or a key stone draws and sends nothing.
class MainMenuFon : public Widget {
public:
    enum Mode { kIntro = 0, kStonesRising = 1, kWaitingForPress = 2, kFree = 3 };
    static constexpr int kSlots = 7;
    // The scene's slow motions (boats, waves, flags, people, gulls, trees, clouds, rays, blinds, light masks,
    // the sea's glitter, the stones' stars, the storm's rise) advance together, by the time gone since their last
    // step, once at least this much has gone: in the frames between, nothing of them changes, so the graphics device need
    // not draw again what lies under and over them. What moves fast (the view's travel, the intro's stones,
    // the energy flashes, the lion's shine and its spinning star), the buttons and the other particle effects
    // move on every frame.
    static constexpr float kSceneStep = 1.0f / 20.0f;

    MainMenuFon(const std::string& name, const TiXmlElement* element);
    ~MainMenuFon() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // What tests and the shots look at.
    const std::vector<FonBoat>& Boats() const { return _boats; }
    // The stones' star effects still running.
    std::vector<ParticleEffect*> StarEffects() const;
    const EffectsContainer& SeaEffects() const { return _effects; }
    const std::vector<FonCloud>& BackClouds() const { return _cloudsBack; }
    int GetMode() const { return _mode; }
    int VisibleStones() const { return _visibleStones; }
    const Menus::MenuTravel& Travel() const { return _travel; }
    bool SlidePending() const { return _slidePending; }
    bool Storm() const { return _storm; }
    float StormProgress() const { return _stormProgress; }
    // How far the storm has heaved the sea world and the foreground, in whole units.
    Point StormHeave() const;
    const std::vector<FonStone>& Stones() const { return _stones; }
    const std::vector<FonIntroStone>& IntroStones() const { return _introStones; }
    const std::list<std::unique_ptr<FonEnergyFlash>>& Flashes() const { return _flashes; }
    const std::vector<FonLightMask>& LightMasks() const { return _lightMasks; }
    bool PantheonRaysShown() const;

private:
    void ReadSection();
    void ReadStones(const TiXmlElement* outer);
    void ReadMult();
    void SortVisibleStones();
    void StopRain(bool disable);
    void ResetThunders();
    void FinishStarEffects();
    void RestartStarEffects();
    void SetVisibleStones(int count);
    void IntroStep(float dt);
    void FreeSceneStep(float dt);
    // The slow motions' step, by dt, the time gone since the last; `wide` is the wide step's time, 0 when this
    // step is not one.
    void SceneStep(float dt, float wide);
    // Every second slow step: the cloud bands and the light rays, which cover most of the screen, so that the
    // steps between draw again only the small things moving on the sea.
    void WideStep(float dt);
    void StormStep(float dt);
    // The heights the scene is drawn at: whole units while the free scene travels (MenuTravel::DrawnSkyY), the
    // intro's exact heights while it flies its course under the cut-scene's frame.
    float DrawnSkyY() const;
    float DrawnViewY() const;
    // Draw parts, in drawing order.
    void DrawPantheon();
    void DrawSeaWorld();
    void DrawForeground();
    void DrawAltarMenu();
    void Shake() const;

    // Pictures of the resource manager.
    RectangleTexture* _pantheonBackground = nullptr;
    RectangleTexture* _pantheonColumn = nullptr;
    RectangleTexture* _pantheonPedestal1 = nullptr;
    RectangleTexture* _pantheonCloudPedestal = nullptr;
    RectangleTexture* _pantheonPedestal2 = nullptr;
    RectangleTexture* _pantheonPlants = nullptr;
    RectangleTexture* _sea = nullptr;
    RectangleTexture* _sky = nullptr;
    RectangleTexture* _stormSky = nullptr;
    RectangleTexture* _stormSky2 = nullptr;
    RectangleTexture* _treesPicture = nullptr;
    RectangleTexture* _lion = nullptr;
    RectangleTexture* _star = nullptr;
    RectangleTexture* _head = nullptr;
    RectangleTexture* _altarShade = nullptr;
    RectangleTexture* _altarLeft = nullptr;
    RectangleTexture* _altarRight = nullptr;
    RectangleTexture* _altarTop = nullptr;
    RectangleTexture* _altarBottom = nullptr;
    RectangleTexture* _altarCaption = nullptr;
    RectangleTexture* _scrollPicture = nullptr;

    // Scene content.
    std::unique_ptr<HandButtonContainer> _buttons = std::make_unique<HandButtonContainer>();
    std::vector<FonStone> _stones;
    std::vector<int> _stoneNumber;
    int _visibleStones = 0;
    std::vector<FonIntroStone> _introStones;
    std::vector<FonBoat> _boats;
    std::vector<FonWave> _waves;
    std::vector<FonFlag> _flags;
    std::vector<FonHuman> _humans;
    std::vector<FonGull> _gulls;
    std::vector<FonTree> _trees;
    std::vector<FonBlind> _blinds;
    std::vector<FonLightMask> _lightMasks;
    std::vector<FonCloud> _clouds, _cloudsBack, _cloudsPantheon, _cloudsMainMenu;
    std::vector<FonStormCloud> _stormClouds;
    std::vector<FonThunder> _thunders;
    std::vector<FonSkyBetween> _skyPieces;
    FonAltarPlane _altarPlane;
    std::vector<FonRay> _pantheonRays, _menuRays;
    std::vector<FonKeyStone> _keyStones;
    std::vector<float> _flashTimers;
    std::list<std::unique_ptr<FonEnergyFlash>> _flashes;
    std::vector<std::unique_ptr<FonToolTip>> _toolTips;
    std::vector<float> _toolTipTimers;
    SplinePath<float> _skyKeys;
    EffectsContainer _effects;
    EffectsContainer _starEffects;
    // Looked up at each use: the effect observer deletes a star that ended by itself.
    std::vector<EffectHandle> _starEffectList;
    ParticleEffect* _underMouseEffect = nullptr;
    Scroll _scroll;
    Text* _scrollDefaultText = nullptr;

    // The travel and the intro.
    int _mode = kFree;
    Menus::MenuTravel _travel;
    bool _slidePending = true;
    bool _storm = false;
    float _stormProgress = 0.0f;
    float _stormTint = 0.0f;
    Color _skyColor{255, 255, 255, 255};
    float _rainLevel = 0.0f;
    float _stepX = 500.0f;
    float _stepY = 300.0f;
    float _frameAlpha = 0.0f;
    bool _showHead = false;
    float _headAlpha = 0.0f;
    float _starTimer = 0.0f;
    float _starPeriod = 10.0f;
    float _lionTime = 1.5f;
    SlowSteps _steps{kSceneStep};
    float _starTime = 1.5f;
};
