/*
 * Update adds the frame time to one clock and passes the steps that have come due to RunStep,
 * which mostly queues processes on named layers. Those layers then move and draw the pieces, while
 * Start empties them and rewinds the clock for the next round. Clicks in the scene share AddScore
 * with the run, so both feed the same counter and sparkles. The extra life touches the player's
 * real count, so the old count is saved before the grant and put back through TakeBackLife.
 */
#include "gallery/ToolkitDemo.h"

#include <algorithm>
#include <cstring>

#include "core/Math.h"
#include "core/Xml.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "levels/AddLifeProcess.h"
#include "hidden_object/ISpyEffect.h"
#include "levels/ISpyLevelComplete.h"
#include "levels/ISpyScoreProcesses.h"
#include "hidden_object/ISpySound.h"
#include "levels/LetterTextProcess.h"
#include "levels/LevelStartTextProcess.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "state/GameInfo.h"
#include "ui/TextResources.h"

namespace Gallery {

namespace {

// The hidden-object field's process layers, in the order it makes them.
const char* const kLayers[] = {"ScoreLevitation", "ScoreIncreasing", "LevelComplete", "StartLevel", "AddLife",
                               "Signature"};
// And the order it draws them in.
const char* const kDrawnLayers[] = {"AddLife", "Signature", "ScoreLevitation", "LevelComplete", "StartLevel"};

const char* const kSparkles = "Sparkles";
// Where the run shows its pieces, right of the panel.
const Point kPopCaptionAt(520, 470);
const Point kScoreAt(620, 360);
const Point kArtefactCaptionAt(520, 170);
// Where a hidden-object level opens with its title.
const Point kTitleAt(525, 300);
const int kRunPoints = 250;
const int kClickPoints = 100;
// Clicks left of this belong to the panel.
const int kSceneLeft = 200;

}  // namespace

ToolkitDemo::ToolkitDemo(const std::string& name, const TiXmlElement* elem)
    : Widget(name),
      _constants(elem ? elem->FirstChildElement("Constants") : nullptr),
      _panel(_constants),
      _score(_constants, 0),
      _menu(this, _constants),
      _hint(new ISpyHintButton(this, _constants)) {
    // The layers and the sparkle container must exist before the first step runs, because
    // AddProcess and AddScore skip names they cannot find.
    for (const char* layer : kLayers) _processes.AddLayer(layer);
    _effects.Add(kSparkles);
    const Xml::TiXmlElement* scene = elem ? elem->FirstChildElement("Scene") : nullptr;
    // Elements with other names are passed over, and a missing "Scene" gives an empty scene.
    for (const Xml::TiXmlElement* e = scene ? scene->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Value(), "effect") == 0) _sceneObjects.emplace_back(new ISpyEffect(e));
        if (std::strcmp(e->Value(), "sound") == 0) _sceneObjects.emplace_back(new ISpySound(e));
    }
    // The scene gets plain pointers; _sceneObjects remains the owner.
    for (const auto& object : _sceneObjects) _scene.Append(object.get());
    _width = 800;
    _height = 600;
    // Made with the layer at start-up: the scene is set up without a sound.
    Start(false);
}

ToolkitDemo::~ToolkitDemo() { TakeBackLife(); }

// Puts back the saved count instead of subtracting one, so the result is right whether or not the
// process has added its life yet: saved at 3, it returns to 3 from either 3 or 4. The flag makes
// repeated calls harmless.
void ToolkitDemo::TakeBackLife() {
    if (!_grantedLife) return;
    gameInfo.setLives(_livesBefore);
    _panel._lives = _livesBefore;
    _grantedLife = false;
}

void ToolkitDemo::Start(bool live) {
    // Must come before SetInfo below, which reads the player's lives for the panel.
    TakeBackLife();
    _clock = 0.0f;
    _nextStep = 0;
    _processes.Clear();
    _effects.ClearAll();
    _score._value = 0;
    _panel.SetInfo(GetStringResource("Country" + ToString(Stage())), gameInfo.getLives(), gameInfo.GetRound());
    _hint->Restart(false);
    for (ISpyObject* object : _scene) {
        // An object still locked from the previous run is released first, so that it is reset and
        // locked afresh.
        if (object->IsLocked()) object->Unlock(true);
        object->Reset();
        object->Lock(live);
    }
}

void ToolkitDemo::AddProcess(const std::string& layer, const std::shared_ptr<ISpyProcess>& process) {
    if (std::shared_ptr<ISpyProcessesLayer> found = _processes.GetLayer(layer)) found->AddProcess(process);
}

void ToolkitDemo::AddScore(const Point& at, int points) {
    AddProcess("ScoreLevitation", std::make_shared<ISpyScoreLevitation>(Point(at.x, at.y + 10), "+" + ToString(points)));
    // The counter rises through this process, not at once. It gets a plain pointer to _score,
    // which is declared before _processes and so outlives the layers on destruction.
    AddProcess("ScoreIncreasing", std::make_shared<ISpyScoreIncreaser>(&_score, points));
    if (EffectsContainer* sparkles = _effects.Get(kSparkles)) {
        if (ParticleEffect* effect = sparkles->AddEffect("OneWildDot")) {
            effect->posX = static_cast<float>(at.x);
            effect->posY = static_cast<float>(at.y);
            effect->Reset();
        }
    }
}

void ToolkitDemo::PopCaption() {
    auto caption = std::make_shared<LetterTextProcess>(GetStringResource("ToolkitPop"), kPopCaptionAt, 0.0f, 0.5f,
                                                       Point(0, 0));
    caption->SetFont("ActiveFont");
    caption->SetMode(LetterTextProcess::MODE_POP);
    AddProcess("Signature", caption);
}

void ToolkitDemo::ScorePoints() { AddScore(kScoreAt, kRunPoints); }

void ToolkitDemo::AddLife() {
    // An earlier grant is undone first; otherwise the raised count would be saved as the one to
    // return to.
    TakeBackLife();
    _livesBefore = gameInfo.getLives();
    _grantedLife = true;
    AddProcess("AddLife", std::make_shared<AddLifeProcess>(&_panel));
}

void ToolkitDemo::ArtefactCaption() {
    auto text = std::make_shared<Text>();
    text->SetText(GetStringResource("ToolkitCaption"), "UnderArtefact", 300, 1.0f);
    // The string is empty because the finished text is handed over through SetText below.
    auto caption = std::make_shared<LetterTextProcess>("", kArtefactCaptionAt, -0.5f, 0.4f, Point(0, 0));
    caption->SetMode(LetterTextProcess::MODE_CAPTION);
    caption->SetNoShadow();
    caption->SetText(text);
    AddProcess("Signature", caption);
}

void ToolkitDemo::LevelComplete() { StartLevelComplete(&_processes, "ISpy"); }

void ToolkitDemo::LevelStartTitle() {
    AddProcess("StartLevel", std::make_shared<LevelStartTextProcess>(kTitleAt, Stage(), gameInfo.GetRound(), "ISpy"));
}

// Keeps the text key within "Country1" to "Country7": stage 0 gives 1 and stage 9 gives 7.
int ToolkitDemo::Stage() { return std::min(std::max(gameInfo.getStage(), 1), 7); }

// The step numbers are indexes into kStepTimes in Update, so the two must change together. The
// last entry, at 9.5 seconds, lands in the default case and ends the extra life well before the
// loop restarts.
void ToolkitDemo::RunStep(size_t step) {
    switch (step) {
    case 0: PopCaption(); break;
    case 1: ScorePoints(); break;
    case 2: AddLife(); break;
    case 3: ArtefactCaption(); break;
    case 4: LevelComplete(); break;
    case 5: LevelStartTitle(); break;
    default: TakeBackLife(); break;
    }
}

void ToolkitDemo::Update(float dt) {
    // When each step of the run happens, in the order RunStep takes them.
    static const float kStepTimes[] = {0.4f, 1.0f, 1.8f, 2.6f, 3.6f, 7.4f, 9.5f};
    _clock += dt;
    // A loop, so that a long frame skips no step: going from 0.9 to 2.0 seconds runs steps 1 and
    // 2, in order.
    while (_nextStep < sizeof kStepTimes / sizeof kStepTimes[0] && _clock >= kStepTimes[_nextStep]) {
        RunStep(_nextStep);
        ++_nextStep;
    }
    _processes.Update(dt);
    _panel.Update(dt);
    _hint->Update(dt);
    _menu.Update(dt);
    // Comes last, so the processes finish this frame before they are cleared. Time beyond the
    // loop's end is dropped, as Start sets the clock to zero.
    if (_clock >= kLoopTime) Start(true);
}

void ToolkitDemo::Draw() {
    RenderDevice& render = TheRenderDevice();
    _scene.Draw(false);
    _panel.Draw();
    render.BindFont("ScoreBig");
    render.DrawString(_panel.LivesPos().x, _panel.LivesPos().y, ToString(_panel._lives), 1.0f, true, 2);
    _score.Draw();
    _menu.Draw();
    if (EffectsContainer* sparkles = _effects.Get(kSparkles)) sparkles->Draw();
    // Later layers cover earlier ones. "ScoreIncreasing" is updated with the rest but is not in
    // this list.
    for (const char* name : kDrawnLayers) {
        if (std::shared_ptr<ISpyProcessesLayer> layer = _processes.GetLayer(name)) layer->Draw();
    }
    _hint->Draw();
}

bool ToolkitDemo::MouseDown(const Point& p) {
    // The buttons come first, so a press on one never scores. Next, a press left of x 200 is
    // passed on, and a scene object may take the press before it counts as a scoring click.
    if (_menu.MouseDown(p) || _hint->MouseDown(p)) return true;
    if (p.x < kSceneLeft) return false;
    if (_scene.MouseDown(p)) return true;
    AddScore(p, kClickPoints);
    return true;
}

void ToolkitDemo::MouseUp(const Point& p) {
    // Both buttons hear the release, wherever it happens, so neither depends on the other having
    // ignored the press.
    _menu.MouseUp(p);
    _hint->MouseUp(p);
}

void ToolkitDemo::MouseMove(const Point& p) {
    _menu.MouseMove(p);
    _hint->MouseMove(p);
    _scene.MouseMove(p);
}

void ToolkitDemo::AcceptMessage(const Message& message) {
    if (message.is("Init")) {
        Start(true);
    } else if (message.is("Leave")) {
        TakeBackLife();
    } else if (message.is("ShowHint")) {
        if (_hint->IsReady()) _hint->Restart(true);
    }
}

}  // namespace Gallery
