#pragma once

#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Spline.h"
#include "fx/EffectsContainer.h"
#include "menus/TextWithEffects.h"
#include "ui/HandButtonContainer.h"
#include "ui/Widget.h"

class HandButtonSimple;
class RectangleTexture;
class TiXmlElement;

namespace Menus {

// What a finished level leaves for its statistics panel.
struct LevelEndValues {
    int tiles = 0;
    int matches = 0;
    int pieces = 0;
    int timeBonus = 0;
    int lastScore = 0;
    int score = 0;
    float levelTime = 0.0f;
    float hiddenObjectTime = 0.0f;
    float accuracy = 0.0f;  // 0..1
    int accuracyBonus = 0;
    bool outstandingAccuracy = false;
    int artefactsPlaced = 0;
};

// One line of the panel before it is laid out: the caption's text id and the value as shown.
struct StatEntry {
    enum Kind { ORDINARY, TOTAL, OUTSTANDING };
    std::string captionKey;
    std::string value;
    Kind kind = ORDINARY;
};

// Minutes and seconds, each at least two digits; the fraction of a second is dropped.
std::string FormatLevelTime(float seconds);
// A share 0..1 as a whole percentage, halves away from zero.
std::string FormatAccuracy(float share);
// The lines a level type shows, in order; an unknown type shows none.
std::vector<StatEntry> StatEntries(int levelType, const LevelEndValues& values);
// The active player's values from the game state.
LevelEndValues CurrentLevelEndValues(int levelType);

}  // namespace Menus

// One line of the column: a caption drawn at once and a value that flies in and lands.
struct StatLine {
    float delay = 0.0f;
    float flight = 0.0f;
    float flightSpeed = 3.0f;
    float glow = 0.0f;
    float glowSpeed = 2.0f;
    float tilt = 0.0f;
    float grow = 1.5f;
    int captionX = 0;
    int captionY = 0;
    std::string caption;
    std::string captionFont = "TextInPanel20";
    float valueX = 0.0f;
    float valueY = 0.0f;
    std::string value;
    std::string valueFont;
    std::string sound;
    int state = 0;  // 0 waiting or flying, 1 landed
    float pulseDepth = 0.0f;
    std::string effect = "StatBoom1";
    Color colour{255, 255, 255, 255};
};

// The panel that sums up a finished level: its lines fly in one after another, the level-end tip burns in
// line by line, then "Ok" (the button, Enter or Escape) queues Message("Ok", "press") for the layer's
// script. A press or a key before that only hurries the showing to its end.
class GameStatistics : public Widget {
public:
    enum LevelType { TYPE_MATCH3 = 0, TYPE_MATCH3_BONUS = 1, TYPE_ISPY = 2, TYPE_BONUS_QUEST = 3,
                     TYPE_MATCH3_RELAXED = 4 };

    GameStatistics(const std::string& name, const TiXmlElement* element);
    ~GameStatistics() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int LevelType() const { return _levelType; }
    bool OkShown() const { return _okShown; }
    const std::vector<StatLine>& Lines() const { return _lines; }
    const TextWithEffects& Texts() const { return _textEffects; }
    const Point& PanelPos() const { return _panelPos; }
    float OutstandingTilt() const { return _outstandingTilt; }
    bool OkButtonVisible() const;
    int CaptionX() const { return _captionX; }
    int ValueX() const { return _valueX; }
    const Point& CaptionPos() const { return _captionPos; }

private:
    void Start();
    void BuildLines();
    void LayOutTip();
    void FastForward();
    void Ok();
    void SetLevelType(const std::string& type);
    void DrawValue(const StatLine& line);

    std::string _valueFont = "HiScore";
    std::string _totalFont = "StatTotalScore";
    std::string _outstandingFont = "HiScore";
    TextWithEffects _textEffects;
    RectangleTexture* _background = nullptr;
    RectangleTexture* _backgroundStandard = nullptr;
    RectangleTexture* _backgroundRelaxed = nullptr;
    std::string _caption;
    std::string _tipTitle;
    float _appear = 1.0f;
    float _pulseTime = 0.0f;
    float _pulseSpeed = 0.0f;
    Point _panelPos{408, 300};
    SplinePath<float> _pulseCurve;
    bool _effectsEnabled = true;
    int _captionX = -115;
    int _valueX = 60;
    HandButtonContainer _buttons;
    std::vector<StatLine> _lines;
    EffectsContainer _boomEffects;
    bool _okShown = false;
    int _levelType = TYPE_MATCH3;
    Point _tipPos{0, -95};
    Point _tipPosStandard{0, -95};
    Point _tipPosRelaxed{0, -75};
    Point _captionPos{-2, 190};
    Point _captionPosDefault{-2, 190};
    int _tipBaseY = 243;
    Point _okPos{-2, -212};
    HandButtonSimple* _buttonOk = nullptr;
    EffectsContainer _textEffectsContainer;
    float _outstandingTilt = 70.0f;
};
