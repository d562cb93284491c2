#pragma once

#include <memory>
#include <string>
#include <vector>

#include "state/ISpyConstants.h"
#include "levels/ISpyEffects.h"
#include "levels/ISpyHintButton.h"
#include "hidden_object/ISpyLayers.h"
#include "levels/ISpyMenuButton.h"
#include "levels/ISpyPanel.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/ISpyScoreCounter.h"
#include "ui/Widget.h"

class ISpyObject;
class TiXmlElement;

namespace Gallery {

// The gallery's screen of the pieces every level screen is built from: the left panel with the score, the
// round and the lives, the hint button refilling after a use, the menu button, the scene objects its
// "Scene" element names, and a run of level processes that starts over every kLoopTime seconds: a caption
// popping in, a score floating up and counted onto the panel, an extra life, an artefact's caption, the
// level-complete title and the title a level opens with. A click in the scene scores; "ShowHint" (a press
// of the ready hint button, passed on by the script) uses the hint; "Init" starts the screen over. The
// extra life is the active player's only while the run shows it: it is taken back before the next run, on
// "Leave" and when the screen goes. Its tuning values are all its layer element's own "Constants": a
// level's section would report every value the screen sets otherwise (its hint refills in seconds, so that
// a run shows it ready).
class ToolkitDemo : public Widget {
public:
    static constexpr float kLoopTime = 12.0f;

    ToolkitDemo(const std::string& name, const TiXmlElement* elem);
    ~ToolkitDemo() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const ISpyHintButton& Hint() const { return *_hint; }
    const ISpyPanel& Panel() const { return _panel; }
    const ISpyScoreCounter& Score() const { return _score; }
    const ISpyProcessesLayers& Processes() const { return _processes; }
    float Clock() const { return _clock; }

private:
    // From the beginning of the run; live plays the scene's one-shot sounds and effects.
    void Start(bool live);
    // One step of the run, once the clock passes its time.
    void RunStep(size_t step);
    void PopCaption();
    void ScorePoints();
    void AddLife();
    void ArtefactCaption();
    void LevelComplete();
    void LevelStartTitle();
    // The country of the active player's stage, one of the seven.
    static int Stage();
    void TakeBackLife();
    // A floating score at the point, counted onto the panel.
    void AddScore(const Point& at, int points);
    void AddProcess(const std::string& layer, const std::shared_ptr<ISpyProcess>& process);

    ISpyConstants _constants;
    ISpyPanel _panel;
    ISpyScoreCounter _score;
    ISpyMenuButton _menu;
    std::unique_ptr<ISpyHintButton> _hint;
    ISpyProcessesLayers _processes;
    ISpyEffects _effects;
    std::vector<std::unique_ptr<ISpyObject>> _sceneObjects;
    ISpyLayers _scene;
    float _clock = 0.0f;
    size_t _nextStep = 0;
    bool _grantedLife = false;
    int _livesBefore = 0;
};

}  // namespace Gallery
