/*
 * Builds, loads, draws and frees the hidden-object level, and routes the mouse through it.
 * LoadLevel reads a level into a local ISpyLevel and moves it into _level only once it has been
 * read whole; ReleaseResources empties everything again and must come before the next load.
 * Between the two, _gameState and _level.IsLoaded() decide whether drawing and the mouse do
 * anything. A press passes the hint button, the artefacts, the menu button and the panel before it
 * reaches the scene, and a found piece ends in ScoreFoundPiece. Update and AcceptMessage move on
 * _gameState and _trainState, which the mouse code here checks.
 */
#include "hidden_object/ISpyFieldControl.h"

#include "artefacts/ISpyArtefactAssembling.h"
#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "fx/EffectsContainer.h"
#include "hidden_object/ISpyItemCommon.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "levels/AddLifeProcess.h"
#include "levels/ISpyHintButton.h"
#include "levels/ISpyMenuButton.h"
#include "levels/ISpyProcess.h"
#include "levels/ISpyScoreProcesses.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/HandButtonSimple.h"
#include "ui/Input.h"
#include "ui/TextResources.h"

namespace {

const TiXmlElement* Child(const TiXmlElement* elem, const char* name) {
    // A null parent gives a null child, so lookups can be chained without a check at each step.
    return elem ? elem->FirstChildElement(name) : nullptr;
}

// The widget's element must hold these; the readers report what is missing.
const TiXmlElement* RequiredChild(const TiXmlElement* elem, const char* name) {
    const TiXmlElement* child = Child(elem, name);
    AssertAbout(child != nullptr, std::string("\"ISpyFieldControl\" element without ") + name);
    return child;
}

}  // namespace

// With the mouse record at y = 50 the text shows 600 - 50 = 550.
void ISpyDebugText::Draw() const {
    if (!enabled) return;
    RenderDevice& render = TheRenderDevice();
    render.BindFont(font);
    // The input layer keeps the mouse with y counted down: the read-out gives game space, y up.
    const InputRecord& mouse = Input::Record();
    render.DrawString(x, y, ToString(mouse.x) + ", " + ToString(600 - mouse.y), 1.0f, false, 0);
}

// Keys that are not characters arrive as negative codes, so the arrows cannot be mistaken for
// typed letters. Up adds to y because game space has y up.
bool MoveDebugOffset(int key, FPoint& offset) {
    switch (key) {
        case -37:
            offset._x -= 1.0f;
            return true;
        case -39:
            offset._x += 1.0f;
            return true;
        case -38:
            offset._y += 1.0f;
            return true;
        case -40:
            offset._y -= 1.0f;
            return true;
        case -36:
            offset = FPoint(0.0f, 0.0f);
            return true;
        default:
            return false;
    }
}

ISpyFieldControl::ISpyFieldControl(const std::string& name, const TiXmlElement* elem)
    : Widget(name),
      _constants(RequiredChild(elem, "Constants"), "GameplayConst.xml", "HiddenObject"),
      _panel(_constants),
      _assemblingArtefacts(RequiredChild(elem, "AssemblingArtefacts"), &_constants, &_effects),
      _assembledArtefacts(&_constants, RequiredChild(elem, "AssembledArtefacts"), true),
      _itemCommon(new ISpyItemCommon(Child(elem, "ItemSettings"), "ISpyFieldControl")),
      _menuButton(new ISpyMenuButton(this, _constants)),
      _hintButton(new ISpyHintButton(this, _constants)),
      _scoreCounter(_constants, gameInfo.getScore()) {
    _debugText.enabled = gameInfo.getDevOption();
    _inactionTimeHint = _constants.GetFloat("InactionTimeHint");
    _inactionTimeTutorial = _constants.GetFloat("InactionTimeTutorial");
    // _processes is declared after _assemblingArtefacts and does not exist yet when that member is
    // constructed, so the pointer is handed over here in the body.
    _assemblingArtefacts.SetProcesses(&_processes);
    // The effect and layer names registered here are the strings that DrawEffects, DrawProcesses
    // and ProcessLayer look up later; a new one has to be added here before it can be used.
    for (const char* effect : {"FindItem", "FlyAssembled", "Assembled", "ShowHint", "ScoreLevitation", "AddLife"})
        _effects.Add(effect);
    for (const char* layer : {"ScoreLevitation", "ScoreIncreasing", "LevelComplete", "StartLevel", "AddLife", "Signature"})
        _processes.AddLayer(layer);
}

// The order is set by hand. The buttons hold a pointer to this widget and go first. _level must be
// released here because it was read with a raw pointer to _itemCommon, which is declared later and
// would otherwise be destroyed before it.
ISpyFieldControl::~ISpyFieldControl() {
    _menuButton.reset();
    _hintButton.reset();
    _processes.Clear();
    _assembledArtefacts.Clear();
    _effects.ClearAll();
    _assemblingArtefacts.ReleaseAll();
    _level.Release();
}

void ISpyFieldControl::LoadLevel() {
    // Both clocks are stopped first; FinishTraining, further down, may start them again for this
    // level.
    _hintExistsTimerOn = false;
    _tutorialTimerOn = false;
    if (_assembledArtefacts.SlotCount() != 0) {
        // A level loads only into an empty artefact panel: the last one was never released.
        Assert(false);
        return;
    }
    // The assembling row has four places; a levels list that names fewer artefacts has no level to play.
    const std::vector<std::string> ids = gameInfo.GetCurrentLevelArtefactIds();
    if (ids.size() < 4) {
        AssertAbout(ids.size() >= 4, "the hidden-object level \"" + gameInfo.GetCurrentISpyLevelFile() + "\" names " +
                                         ToString(static_cast<int>(ids.size())) + " artefacts");
        // STATE_DIE turns off drawing, updates and the mouse, so a refused level behaves like a
        // released one.
        _gameState = STATE_DIE;
        return;
    }
    const std::string fileName = gameInfo.GetCurrentISpyLevelFile();
    Xml::TiXmlDocument doc;
    const bool isLoaded = LoadDataXml(fileName, doc);
    AssertAbout(isLoaded, "hidden-object level \"" + fileName + "\"");
    // A level without its pictures is not played: the widget stays released.
    ISpyLevel level;
    // Reading into the local object means that a failed read never leaves a half-filled _level
    // behind.
    if (!level.Read(doc.FirstChildElement(), fileName, _itemCommon.get(), &_effects, &_constants)) {
        _gameState = STATE_DIE;
        return;
    }
    _stat = gameInfo.GetISpyStat();
    _assemblingArtefacts.CreateForArtefactIds(ids);
    level.items->SetAssemblingArtefacts(&_assemblingArtefacts);
    level.items->SetEffects(&_effects);
    // From here on _level.items is valid, which the FinishTraining call below needs to enable the
    // items.
    _level = std::move(level);
    // The pause flag survives ReleaseResources; left set, it would keep Update from advancing the
    // new level.
    _isPaused = false;

    _assembledArtefacts.CreateSlots(false);
    for (int i = 0; i < _assemblingArtefacts.Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(i))
            artefact->SetAssembledPanel(&_assembledArtefacts);
    }
    PlayerInfo& player = gameInfo.ActivePlayer();
    // Stage 3, for example, takes its title from the string "Country3".
    _panel.SetInfo(GetStringResource("Country" + ToString(gameInfo.getStage())), player.lives,
                   gameInfo.GetRoundNumber(player));
    _hintButton->SetReady();

    _gameState = STATE_INIT;
    // Only a new player who has not finished the training starts with the tutorial; Update opens
    // its first window once play begins. Everyone else goes straight to the trained state.
    if (gameInfo.IsFirstStageFirstCycle() && !gameInfo.IsTrainedISpy()) {
        if (_stat) _stat->ResetISpy();
        _trainState.state = TrainState::TRAIN_NO_MESSAGES_SHOWN;
    } else {
        if (gameInfo.IsFirstStageFirstCycle()) Assert(_stat && _stat->IsISpy());
        FinishTraining();
    }
    // Set directly, so the counter opens at the player's present score without passing through
    // AddScore.
    _scoreCounter._value = player.score;
}

// The buttons and _itemCommon stay alive for the next LoadLevel, unlike in the destructor.
// Clearing the assembled panel matters to that load, which refuses to run while the panel still
// has slots.
void ISpyFieldControl::ReleaseResources() {
    _gameState = STATE_DIE;
    _processes.Clear();
    _assembledArtefacts.Clear();
    _effects.ClearAll();
    _assemblingArtefacts.ReleaseAll();
    _level.Release();
}

// Also guards Escape and "Restart", so a state added here opens all three.
bool ISpyFieldControl::CanPressMenu() const {
    switch (_gameState) {
        case STATE_INIT:
        case STATE_INTRO:
        case STATE_WELCOME:
        case STATE_PLAY:
            return true;
        case STATE_LEVEL_COMPLETE:
        case STATE_STATISTICS:
        case STATE_DIE:
            return false;
        default:
            Assert(false);
            return false;
    }
}

// Reports the mouse at (0, 0) so that whatever was hovered lets go. It skips the HintButtonLive
// and training checks on purpose of reaching parts that no longer receive real moves.
void ISpyFieldControl::ResetHover() {
    const Point origin(0, 0);
    _assembledArtefacts.MouseMove(origin, true);
    for (int i = 0; i < _assemblingArtefacts.Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(i)) artefact->MouseMove(origin);
    }
    _hintButton->MouseMove(origin);
}

std::shared_ptr<ISpyProcessesLayer> ISpyFieldControl::ProcessLayer(const std::string& name) const {
    return _processes.GetLayer(name);
}

void ISpyFieldControl::DrawProcesses(const std::string& layer) {
    if (std::shared_ptr<ISpyProcessesLayer> processes = ProcessLayer(layer)) processes->Draw();
}

void ISpyFieldControl::DrawEffects(const std::string& name) {
    if (EffectsContainer* container = _effects.Get(name)) container->Draw();
}

// Returns true when the caller must drop the event. The report is keyed by what, so press, release
// and move are each reported separately.
bool ISpyFieldControl::RefuseDead(const char* what) {
    if (_gameState != STATE_DIE && _level.IsLoaded()) return false;
    // The level's parts are gone: the event has nothing to act on.
    AssertOnceAbout(_gameState != STATE_DIE && _level.IsLoaded(), "ISpyFieldControl", what,
                    std::string("mouse ") + what + " on a released hidden-object level");
    return true;
}

void ISpyFieldControl::Draw() {
    if (_gameState == STATE_DIE || !_level.IsLoaded()) return;
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    // The debug offset sits between PushMatrix and PopMatrix, so it shifts the scene layers but
    // not the panel, the buttons or the effects.
    render.Translate(_debugOffset._x, _debugOffset._y, 0.0f);
    _level.layers->Draw(_debugDraw);
    render.PopMatrix();
    DrawEffects("ShowHint");

    _panel.Draw();
    _menuButton->Draw();
    _hintButton->Draw();
    _assemblingArtefacts.Draw();
    _assembledArtefacts.Draw();
    _scoreCounter.Draw();

    DrawProcesses("AddLife");
    DrawEffects("AddLife");
    DrawEffects("FindItem");
    // Pieces in flight are drawn after the panel and both artefact rows, so they pass over them.
    _level.items->DrawFlying();

    DrawProcesses("Signature");
    DrawEffects("FlyAssembled");
    // A second loop, after both rows are drawn, keeps a flying artefact from being covered by its
    // neighbours.
    for (int i = 0; i < _assemblingArtefacts.Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(i)) artefact->DrawFlight();
    }
    DrawEffects("Assembled");

    _assemblingArtefacts.DrawTooltips();
    _assembledArtefacts.DrawTooltips();
    for (const char* layer : {"ScoreLevitation", "LevelComplete", "StartLevel"}) DrawProcesses(layer);
    _debugText.Draw();
}

// The button is dead during the greeting, the artefact presentation and the find-a-piece step, but
// works while either hint tip is open.
bool ISpyFieldControl::HintButtonLive() const {
    const int train = _trainState.state;
    return _gameState == STATE_PLAY &&
           (train == TrainState::TRAIN_ALL_MESSAGES_SHOWN || train == TrainState::TRAIN_HINT_EXISTS ||
            train == TrainState::TRAIN_HINT_DELAY);
}

// The result is true for a menu press, for the skip to the statistics and for a found piece; hint
// button presses return false even when they were used.
bool ISpyFieldControl::MouseDown(const Point& p) {
    if (RefuseDead("press")) return false;
    const int presses = _inactiveHintPresses;
    // Any press but another one on the refilling hint button ends the run of such presses.
    struct RunEnd {
        ISpyFieldControl& field;
        int presses;
        ~RunEnd() {
            if (field._inactiveHintPresses == presses) field._inactiveHintPresses = 0;
        }
    } runEnd{*this, presses};

    if (HintButtonLive()) {
        if (_hintButton->MouseDown(p)) return false;
        // The button refused the press although the mouse is over it, so it is still refilling.
        // Raising the counter makes it differ from presses, and runEnd then leaves the run alone;
        // at two, PlayStateWork may show the delay tip.
        if (_hintButton->Button().IsMouseOver()) {
            ++_inactiveHintPresses;
            return false;
        }
    }
    for (int i = 0; i < _assemblingArtefacts.Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(i)) artefact->DevMouseDown(p);
    }
    if (CanPressMenu() && _menuButton->MouseDown(p)) return true;
    // The panel shields the scene behind it: a click on it is neither a find nor a miss.
    if (_panel._background && _panel._background->HitTest(p)) return false;
    // A click during the completion show cuts it short.
    if (_gameState == STATE_LEVEL_COMPLETE) {
        ShowStatistics();
        return true;
    }
    if (_gameState != STATE_PLAY || _trainState.state == TrainState::TRAIN_HELLO ||
        _trainState.state == TrainState::TRAIN_SHOW_ARTEFACTS)
        return false;
    if (_level.layers->MouseDown(p)) {
        ScoreFoundPiece(p);
        return true;
    }
    // With nothing left to click, a stray press is not counted as a miss.
    if (_level.items && _level.items->HasClickableElement()) {
        Sound::soundSystem.PlaySample("false_click");
        if (_stat) _stat->AddMiss();
    }
    return false;
}

void ISpyFieldControl::ScoreFoundPiece(const Point& p) {
    // The item's "ElementFound" has counted the hit already: n is the run including it.
    const int n = _stat ? _stat->GetHitsInSuccession() : 1;
    // The first hit of a run earns the base; the third earns the base plus two steps. Without
    // statistics n is 1 and the base is paid.
    const int points = _constants.GetInt("FindElementPointsBase") + _constants.GetInt("FindElementPointsStep") * (n - 1);
    if (std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("ScoreLevitation"))
        layer->AddProcess(std::make_shared<ISpyScoreLevitation>(Point(p.x, p.y + 10), "+" + ToString(points)));
    AddScore(points);
    Sound::soundSystem.PlaySample("found_item");
    // A find restarts the hint clock from zero but ends the tutorial clock for good, since the
    // player has shown he knows how to search.
    if (_hintExistsTimerOn) _hintExistsTime = 0.0f;
    _tutorialTimerOn = false;
}

void ISpyFieldControl::MouseUp(const Point& p) {
    if (RefuseDead("release")) return;
    if (CanPressMenu()) _menuButton->MouseUp(p);
    if (HintButtonLive()) _hintButton->MouseUp(p);
    for (int i = 0; i < _assemblingArtefacts.Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(i)) artefact->DevMouseUp();
    }
}

void ISpyFieldControl::MouseMove(const Point& p) {
    if (RefuseDead("move")) return;
    Widget::MouseMove(p);
    _level.layers->MouseMove(p);
    if (CanPressMenu()) _menuButton->MouseMove(p);
    if (HintButtonLive()) _hintButton->MouseMove(p);
    // The rows react to the mouse only outside the tutorial steps and tips.
    if (_trainState.state == TrainState::TRAIN_ALL_MESSAGES_SHOWN) {
        _assemblingArtefacts.MouseMove(p);
        _assembledArtefacts.MouseMove(p, true);
    }
}

void ISpyFieldControl::AddScore(int points) { AddLevelScore(_processes, _scoreCounter, _panel, points); }
