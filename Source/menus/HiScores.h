#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "fx/EffectsContainer.h"
#include "ui/HandButtonContainer.h"
#include "ui/Widget.h"

class ParticleEffect;
class RectangleTexture;
class TiXmlElement;

namespace Menus {

// Where a hi-score was made, as the table shows it: the country's name and the round; a stage outside the
// seven countries shows the first, a round below 1 shows as 1.
std::string HiScorePlace(int stage, int round);

}  // namespace Menus

// One row of the table; time is its fade: hidden below 0, fully shown from 1, kept at most 2.
struct HiScoresRow {
    int x = 40;
    int y = 0;
    float time = 0.0f;
    std::string name;
    std::string place;
    std::string cycle;
    std::string score;
};

// The best results of every player, the rows fading in one after another under a falling title effect,
// and an Ok button whose reports go to the layer's script.
class HiScores : public Widget {
public:
    HiScores(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<HiScoresRow>& Rows() const { return _rows; }
    bool IsFinished() const { return _finished; }
    float TitleTime() const { return _titleTime; }
    const std::string& Title() const { return _title; }
    const Point& TitlePos() const { return _titlePos; }

private:
    void Start();

    RectangleTexture* _background = nullptr;
    HandButtonContainer _buttons;
    EffectsContainer _effects;
    ParticleEffect* _titleEffect = nullptr;
    float _titleTime = 0.0f;
    Point _titlePos{405, 480};
    bool _finished = false;
    Point _panelPos{400, 300};
    std::string _title;
    std::vector<HiScoresRow> _rows;
    std::string _cycleWord;
};
