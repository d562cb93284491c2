#pragma once

#include <memory>
#include <string>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Spline.h"

class Artefact;
class ArtefactTrajectory;
class ArtefactWrapper;
class EffectsContainer;
class ISpyArtefactAssembled;
class ISpyArtefactsAssembled;
class ISpyConstants;
class ISpyEffects;
class ISpyProcessesLayers;
class ParticleEffect;
class RectangleTexture;
class SmoothTextureChanger;
class ToolTip;

namespace ShowType {
enum Type {
    FOUND_ELEMENTS_SHOW = 0,    // the elements found so far, each appearing with its show effect (crystals)
    MISSING_ELEMENTS_SHOW = 1,  // the elements still missing (artefacts)
};
}

// One artefact of the catalogue while it is put together on a screen: it shows the picture with the elements
// still missing (or, for crystals, those found), counts what is left, takes each element that arrives and,
// once all are there, plays the assembled sequence: an artefact flashes and flies along its trajectory into its
// panel slot, where a tick appears; a crystal gathers its elements in a wave of light, and the bonus crystal
// flies to the middle of the screen, is declared won and leaves upward. Its owner keeps it in a shared
// pointer, calls Update once a frame and draws it (ISpyArtefactAssemblingDraw.cpp). It tells the level
// ("GameField" of the current layer) "ArtefactFlied", "Crystal assembled", "Crystal-is-now-ours",
// "Crystal flied away" and "Crystal breaking started". Element indexes outside the artefact are reported and
// ignored; a repeated element changes nothing.
class ISpyArtefactAssembling {
public:
    enum Kind {
        KIND_HIDDEN_OBJECT = -1,
        KIND_MATCH3 = 1,
        KIND_BONUS_CRYSTAL = 2,
        KIND_COUNTRY_CRYSTAL = 3,
        KIND_HELP_CRYSTAL = 4,
        KIND_FADER_CRYSTAL = 5,
    };
    enum State {
        STATE_SHOW = 0,
        STATE_FLY = 1,
        STATE_DONE = 2,
        STATE_ASSEMBLE_EFFECT = 3,
        STATE_SHOW_FOR_NEXT_LEVEL = 4,
        STATE_WAITING_FOR_STATISTICS = 5,
        STATE_TUTORIAL_EFFECT = 6,
    };
    // The flight starts this long after the last element arrived: the fade-in of the elements and the flash.
    static constexpr float kCollectedFadeTime = 0.5f;
    static constexpr float kCollectedFlashTime = 3.0f;

    // The constants, effects and artefact are not owned and must outlive the object; a null artefact is
    // reported and stands for an artefact without pictures or elements.
    ISpyArtefactAssembling(const ISpyConstants* constants, ISpyEffects* effects, Artefact* artefact, int showType,
                           bool showCount, bool showSubstrate, Kind kind, bool centreShift, bool doBreakCrystal, int x,
                           int y);
    ~ISpyArtefactAssembling();
    ISpyArtefactAssembling(const ISpyArtefactAssembling&) = delete;
    ISpyArtefactAssembling& operator=(const ISpyArtefactAssembling&) = delete;

    // --- Set-up by the owner.
    void SetProcesses(ISpyProcessesLayers* processes);
    // Links the artefact to the slot it will fly into.
    void SetAssembledPanel(ISpyArtefactsAssembled* panel);
    void UploadTextures();
    void ReleaseResources();
    void SetAlpha(float a);

    // --- Queries.
    Point GetArtefactCenter() const;
    int GetNumOfElements() const;
    Point GetElementOffset(int i) const;
    RectangleTexture* GetElementTexture(int i) const;
    Point GetElementCenter(int i) const;
    std::string GetDescription() const;
    std::string GetStateName() const;
    bool IsDone() const { return _state == STATE_DONE; }
    bool IsFinished() const { return _state == STATE_DONE || _state == STATE_SHOW_FOR_NEXT_LEVEL; }

    // --- Progress of the elements.
    // Restores an element found earlier, without show or sound.
    void SetElementFound(int nElement);
    // A found element has reached the artefact; with record it goes into the player's progress.
    void OnElementArrived(int nElement, bool record);
    void SetAllElementsFound(bool assemble);
    void Reset();

    // --- Sequence triggers.
    void StartAssembledEffects();
    void StartFlyToPanel();
    void StartFly();
    void HideCrystalIsOursMessage();
    void StartTutorialEffect(float delay);
    void SetShowState() { _state = STATE_SHOW; }
    void SetDone();
    void FinishFlight();
    void SetAssembleEffectState();

    // --- Frame and input.
    void Update(float dt);
    void MouseMove(const Point& point);
    void DevMouseDown(const Point& point);
    void DevMouseUp();

    // --- Drawing (ISpyArtefactAssemblingDraw.cpp).
    void Draw();
    void DrawShowEffects();
    void DrawFlight();
    void DrawFoundElements(float alpha, float t);
    void DrawFoundElementsAt(float alpha, float factor);
    void DrawBreaking();

    // --- What owners and tests read.
    ToolTip* GetTooltip() const { return _tooltip.get(); }
    Artefact* GetArtefact() const { return _artefact; }
    ArtefactWrapper& Wrapper() const { return *_pArtefact; }
    const ArtefactTrajectory* Trajectory() const { return _trajectory.get(); }
    int GetState() const { return _state; }
    int GetRemaining() const { return _remaining; }
    float Timer() const { return _timer; }
    float StartFlyTime() const { return _startFly; }
    const Point& GetPos() const { return _pos; }
    const Point& GetBasePos() const { return _basePos; }
    const Point& GetCrystalPos() const { return _crystalPos; }
    bool IsCrystal() const { return _isCrystal; }
    float AssembledAlpha() const { return _assembledAlpha; }

private:
    void ChangeBackToComplete();
    void StartFlight(const Point& from);
    void Land();
    void StartWave(bool countWave);
    void UpdateWave(float dt);
    void Send(const std::string& publisher) const;
    // The named container of the screen's effects, or null when the screen has none of that name.
    EffectsContainer* Effects(const std::string& name) const;
    bool HitsBackPicture(const Point& point) const;

    // Drawing steps.
    Point PictureOrigin() const;
    void DrawBackPicture();
    void DrawSubstrate();
    void DrawFull(const Point& at);
    void DrawElementPicture(int i, int x, int y);
    void DrawPictureAt(float s, float angle, float x, float y);
    void DrawCount(float lumin);
    void DrawTick(float t);
    void DrawCollected();
    void DrawCrystalWave();
    void DrawTutorialEffect();
    void DrawDust();
    // An element of a crystal at its centre ec, pushed out twice by offset, turned, grown and glowing.
    void DrawPulsingElement(int i, const Point& ec, const FPoint& offset, float degrees, float scale, float lumin,
                            float lights);

    const ISpyConstants* _constants;
    ISpyEffects* _effects;
    Artefact* _artefact;
    std::unique_ptr<ArtefactWrapper> _pArtefact;
    Point _pos;
    int _wavePassedCount = 0;
    float _assembledAlpha = 0.0f;
    bool _countWave = false;
    float _timer = 0.0f;
    float _startFly = 0.0f;
    float _assembleStart = 0.0f;
    int _state = STATE_SHOW;
    std::unique_ptr<ArtefactTrajectory> _trajectory;
    RectangleTexture* _tickTexture = nullptr;
    RectangleTexture* _backArtefactComplete = nullptr;
    RectangleTexture* _backArtefactIncomplete = nullptr;
    std::unique_ptr<SmoothTextureChanger> _backChanger;
    Point _basePos;
    Point _tickOffset{27, 27};
    float _tickTime = 0.8f;
    int _remaining = 0;
    int _lastFoundElement = -1;
    Point _circlePos;
    ISpyArtefactsAssembled* _assembledPanel = nullptr;
    std::shared_ptr<ISpyArtefactAssembled> _assembledArt;
    Point _centerShift;
    ParticleEffect* _flyEffect = nullptr;
    Color _shadowColorLow{0, 0, 0, 70};
    Color _shadowColorHigh{0, 0, 0, 140};
    Point _shadowOffset{10, -10};
    float _shadowScaleGain = 0.1f;
    float _liftScaleGain = 0.1f;
    float _tickDelay = 1.8f;
    int _showType;
    bool _showCount;
    bool _showSubstrate;
    bool _isMatch3;
    bool _isCrystal;
    float _substrAlpha = 1.0f;
    float _waveStarted = 0.0f;
    float _waveDelaySpeed = 100.0f;
    float _waveEndSpeed = 120.0f;
    float _waveEndDelay = 5.0f;
    float _shakeAngle = 8.0f;
    float _pushMax = 8.0f;
    float _pushMin = 4.0f;
    bool _isFlyingAway = false;
    bool _hasFlownAway = false;
    float _flyAwayTime = 1.5f;
    float _flyAwayStart = 0.0f;
    Point _centerPos;
    bool _breakingStarted = false;
    float _collectedFlashTime = kCollectedFlashTime;
    float _collectedFadeTime = kCollectedFadeTime;
    std::unique_ptr<ToolTip> _tooltip;
    Point _crystalPos;
    float _waveStartTime = 0.0f;
    SplinePath<FPoint> _flyAwayPath;
    bool _doBreakCrystal;
    bool _isCrystalIsOursMessageShowing = false;
    bool _isBonusCrystal;
    float _crystalFlyTime;
    std::string _countFont;
    bool _tickSoundPlayed = false;
    Point _dragDelta;
    Point _dragPos;
    bool _isDragging = false;
    Point _pictureShift;
    float _tutorialStart = 0.0f;
    float _tutorialTime = 4.0f;
    ISpyProcessesLayers* _processes = nullptr;
};
