/*
 * Runs a bonus level from load to release: the constructor sets up what outlives a level,
 * LoadLevel builds what belongs to one, and ReleaseResources takes that apart again. A load reads
 * the level's pictures, builds items and regions on them, restores earlier progress and picks the
 * starting state. From then on _gameState decides which mouse events count. A press or release on
 * the right region goes through PlacedByDrop and OnArtefactPlaced to the score, while a found
 * crystal piece scores directly in MouseDown. STATE_DIE, or a missing level object, turns drawing
 * and the mouse off.
 */
#include "hidden_object/ISpyBonusField.h"

#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Message.h"
#include "core/Xml.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "hidden_object/ISpyActions.h"
#include "hidden_object/ISpyEffect.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItemCommon.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/ISpyResourceManager.h"
#include "hidden_object/PlacedTickFade.h"
#include "levels/AddLifeProcess.h"
#include "levels/ISpyHintButton.h"
#include "levels/ISpyMenuButton.h"
#include "levels/ISpyProcess.h"
#include "levels/ISpyScoreProcesses.h"
#include "levels/ISpySmoothAlphaChanger.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/HandButtonSimple.h"
#include "ui/Input.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

namespace {

const char* const kField = "ISpyBonusField";

// A null element gives a null child, so lookups can be chained and checked once at the end, as
// LoadLevel does with the root and its two children.
const TiXmlElement* Child(const TiXmlElement* elem, const char* name) {
    return elem ? elem->FirstChildElement(name) : nullptr;
}

// The widget's element must hold these; the readers report what is missing.
const TiXmlElement* RequiredChild(const TiXmlElement* elem, const char* name) {
    const TiXmlElement* child = Child(elem, name);
    AssertAbout(child != nullptr, std::string("\"ISpyBonusField\" element without ") + name);
    return child;
}


}  // namespace

// Members are built in the order the class declares them, not in the order of this list.
// _constants is declared first because the panel, score counter, buttons and fader take it, and
// _effects stands before _assemblingArtefacts and _fader, which keep to its address. Moving a
// declaration can hand a constructor an unbuilt object.
ISpyBonusField::ISpyBonusField(const std::string& name, const TiXmlElement* elem)
    : Widget(name),
      _constants(RequiredChild(elem, "Constants"), "GameplayConst.xml", "Quest"),
      _panel(_constants),
      _assembledArtefacts(&_constants, RequiredChild(elem, "AssembledArtefacts"), true),
      _scoreCounter(_constants, gameInfo.getScore()),
      _menuButton(new ISpyMenuButton(this, _constants)),
      _hintButton(new ISpyHintButton(this, _constants)),
      _assemblingArtefacts(RequiredChild(elem, "AssemblingArtefacts"), &_constants, &_effects),
      _itemCommon(new ISpyItemCommon(RequiredChild(elem, "ItemSettings"), "ISpyBonusField")),
      _fader(&_effects, &_constants),
      _scroll(new BonusScript()) {
    _debugText.enabled = gameInfo.getDevOption();
    _inactionTimeHint = _constants.GetFloat("InactionTimeHint");
    _inactionTimeTutorial = _constants.GetFloat("InactionTimeTutorial");
    _delayAfterLastUse = _constants.GetFloat("DelayAfterLastUse");
    // Layers are looked up by these exact names. A misspelt name gives no error at the point of
    // use, since callers test the returned layer and go on without it.
    for (const char* layer : {"ScoreLevitation", "ScoreIncreasing", "SmallTickAlphaChanger", "StartLevel",
                              "LevelComplete", "AddLife"})
        _processes.AddLayer(layer);
    for (const char* effect : {"FindItem", "Assembled", "ShowHint", "AssembledDust", "FlashCollected", "HintParticle"})
        _effects.Add(effect);
    _constants.LoadFile("GameplayConst.xml", "Common");
}

// The buttons were built with a pointer to this field, so they go first, while the rest of the
// field is still whole.
ISpyBonusField::~ISpyBonusField() {
    _menuButton.reset();
    _hintButton.reset();
    ReleaseResources();
    _hintSlot.reset();
}

// Builds a level in dependency order and picks its first state last, because that choice needs the
// restored artefacts. On a broken level file the widget ends in STATE_DIE with nothing loaded.
void ISpyBonusField::LoadLevel() {
    if (IsLoaded()) {
        // A level loads into a released widget only: the last one goes first.
        AssertAbout(!IsLoaded(), "bonus level loaded over a level that was not released");
        ReleaseResources();
    }
    // Read again for each load, because picking up an artefact may have replaced it with
    // "InactionTimeTutorial2" in MouseDown.
    _inactionTimeTutorial = _constants.GetFloat("InactionTimeTutorial");
    // Both timers must be off before the training choice below: FinishTraining may start the first
    // one, and a first visit with nothing placed starts the second.
    _hintExistsTimerOn = false;
    _tutorialTimerOn = false;
    _stat = gameInfo.GetISpyStat();
    _levelFile = gameInfo.GetBonusLevelFile();
    _regionFile = gameInfo.GetBonusLevelActionsFile();
    _assemblingArtefacts.CreateForBonusLevel();

    Xml::TiXmlDocument doc;
    // A failed read is only reported here. The null checks on the root and its children decide
    // whether loading goes on.
    const bool isLoaded = LoadDataXml(_levelFile, doc);
    AssertAbout(isLoaded, "bonus level \"" + _levelFile + "\"");
    const TiXmlElement* root = doc.FirstChildElement();
    const TiXmlElement* resources = Child(root, "Resources");
    const TiXmlElement* objects = Child(root, "objects");
    if (!root || !resources || !objects) {
        // Without its pictures there is no scene to play: the widget stays released.
        ReportBrokenDataFile(_levelFile, !root ? "no root element" : !resources ? "no \"Resources\" element"
                                                                                : "no \"objects\" element");
        // Undoes CreateForBonusLevel above, the one part of the level made before the file was
        // checked.
        _assemblingArtefacts.ReleaseAll();
        _gameState = STATE_DIE;
        return;
    }
    // Each object is given pointers to the ones made before it: pictures need the resource
    // manager, items need the pictures, and regions need both. ReleaseResources takes them down
    // the other way round.
    _resourceManager.reset(new ISpyResourceManager(resources));
    _pictures.reset(new ISpyPictures(objects, _resourceManager.get()));
    _items.reset(new ISpyItems(_itemCommon.get(), _pictures.get(), &_effects, &_constants));
    _regions.reset(new ISpyRegions(_pictures.get(), _items.get(), &_constants));
    // ReleaseResources empties this list, so each load fills it afresh. The draw list gets plain
    // pointers to these effects, so they must stay in place until the draw list is gone.
    if (_effectObjects.empty()) {
        for (int i = 0; i < _pictures->Count(); ++i) {
            const ISpyPicture* picture = _pictures->GetPicture(i);
            if (!picture || !picture->IsAttribute("effectId")) continue;
            const std::string objectId = picture->IsAttribute("objectId") ? picture->GetAttribute("objectId") : "";
            _effectObjects.emplace_back(new ISpyEffect(picture->GetAttribute("effectId"), objectId, picture->GetCenter()));
        }
    }
    _layers.reset(new ISpyLayers());
    _items->SetEffects(&_effects);
    // Regions, items and effect objects must all exist by now, since the draw order looks each of
    // them up.
    BuildDrawOrder();
    _regions->Load(_regionFile, _layers.get());
    _items->SetAssemblingArtefacts(&_assemblingArtefacts);
    // The slots must exist before RestoreUsedArtefacts marks the placed ones, and that must be
    // done before AreAllPlaced is asked below.
    _assembledArtefacts.CreateSlots(false);
    _assembledArtefacts.PrepareTraining();
    RestoreUsedArtefacts();
    _isPaused = false;

    PlayerInfo& player = gameInfo.ActivePlayer();
    const int stage = gameInfo.getStage();
    _panel.SetInfo(GetStringResource("Country" + ToString(stage)), player.lives, gameInfo.GetRoundNumber(player));
    _hintButton->ResetNearlyReady();
    _hintButton->SetReady();
    const bool firstStageFirstCycle = player.stage == 1 && player.cycle == 1;
    _fader.Init(gameInfo.GetBonusLevelArtefactId(), firstStageFirstCycle);
    // Training starts only in stage 1 of cycle 1, when the player is not yet trained and has
    // placed nothing. With one artefact already placed, or in stage 2, the training counts as done
    // at once.
    if (firstStageFirstCycle && !gameInfo.IsTrainedBonus() && player.UsedArtefacts.empty()) {
        _trainState = TRAIN_NO_MESSAGES_SHOWN;
        if (_stat) _stat->ResetBonus();
    } else {
        FinishTraining();
        if (firstStageFirstCycle) Assert(_stat && _stat->IsBonus());
    }
    // The drag tip's timer also runs for a trained player who has placed nothing. During training
    // it stands still, because UpdateDragTip counts only in TRAIN_ALL_MESSAGES_SHOWN.
    if (firstStageFirstCycle && player.UsedArtefacts.empty()) {
        _tutorialTimerOn = true;
        _tutorialTime = 0.0f;
    }
    _scroll->SetCountry(stage);
    // Must be cleared before Resume, which may call ShowCrystalPieces, and that asserts the flag
    // is still false.
    _isISpy = false;
    _levelTime = 0.0f;
    _hintState = HINT_NOSHOW;
    _hintRegion = nullptr;
    _hintSlot.reset();
    if (!_assembledArtefacts.AreAllPlaced()) {
        _gameState = STATE_INIT;
    } else {
        Resume();
    }
    _scoreCounter._value = player.score;
}

// Appends the scene's objects in the order the level file lists its pictures, so that order sets
// the drawing. The first matching attribute decides: "regionId" goes before "idArtefact", then
// "effectId", and a picture with none of them is an ordinary item.
void ISpyBonusField::BuildDrawOrder() {
    for (int i = 0; i < _pictures->Count(); ++i) {
        const ISpyPicture* picture = _pictures->GetPicture(i);
        if (!picture) continue;
        const std::string objectId = picture->IsAttribute("objectId") ? picture->GetAttribute("objectId") : "";
        if (picture->IsAttribute("regionId")) {
            const std::string type = picture->IsAttribute("type") ? picture->GetAttribute("type") : "";
            // Masks decide hits only; other types were reported when the regions were bound.
            if (type != "outline") continue;
            ISpyRegion* region = _regions->GetRegion(picture->GetAttribute("regionId"));
            if (region) _layers->Append(region);
        } else if (picture->IsAttribute("idArtefact")) {
            // The crystal's pieces enter the scene only when the crystal has broken.
            continue;
        } else if (!picture->IsAttribute("effectId")) {
            // A picture whose item does not exist is left out of the drawing rather than appended
            // as null.
            if (ISpyItem* item = _items->GetItem(objectId)) _layers->Append(item);
        } else {
            for (const std::unique_ptr<ISpyEffect>& effect : _effectObjects) {
                if (effect->GetName() == objectId) {
                    _layers->Append(effect.get());
                    break;
                }
            }
        }
    }
}

void ISpyBonusField::RestoreUsedArtefacts() {
    // A copy: the set is the player's record, which nothing here should change while it is walked.
    const std::set<std::string> used = gameInfo.ActivePlayer().UsedArtefacts;
    // The qualifier is needed: inside the class the bare name would find this method instead of
    // the shared function.
    HiddenObject::RestoreUsedArtefacts(used, *_regions, _assembledArtefacts);
}

void ISpyBonusField::Resume() {
    // The reactions restored above may have started effects: they settle before the first frame shows.
    for (int i = 0; i < 24; ++i) Core::TheEffectObserver().Update(0.4f);
    PlayerInfo& player = gameInfo.ActivePlayer();
    const bool firstStageFirstCycle = player.stage == 1 && player.cycle == 1;
    // Starts false when there are no crystals, so an empty list does not count as a finished
    // crystal.
    bool crystalDone = _assemblingArtefacts.Count() > 0;
    for (int i = 0; i < _assemblingArtefacts.Count(); ++i) {
        ISpyArtefactsAssembling::Entry crystal = _assemblingArtefacts.GetArtefact(i);
        if (!crystal || !crystal->IsFinished()) crystalDone = false;
    }
    if (firstStageFirstCycle && !player.isTrainedBonusCrystal) {
        _gameState = STATE_SHOW_CRYSTAL;
        _fader.Start(_delayAfterLastUse);
        ResetHover();
    } else if (firstStageFirstCycle && crystalDone) {
        // No completion text is started here, so Update finds the "LevelComplete" layer idle and
        // moves on to the statistics.
        _gameState = STATE_LEVEL_COMPLETE;
        _assembledArtefacts.FinishPlaced();
        _assemblingArtefacts.Show();
        _scroll->SetOpened();
        ResetHover();
    } else {
        // Does in one go what the fader's messages do step by step in a played level. The scroll
        // is set open instead of being moved, and the pieces are appended at once.
        _gameState = STATE_ASSEMBLE_CRYSTAL;
        _assembledArtefacts.FinishPlaced();
        _assemblingArtefacts.Show();
        _panel.StartShowCount();
        _scroll->SetOpened();
        ShowCrystalPieces();
    }
}

// Adds the crystal's pieces to the draw list, which BuildDrawOrder left them out of. It may run
// once per load: a second run would append the pieces twice, which the assertion on _isISpy guards
// against until LoadLevel clears the flag.
void ISpyBonusField::ShowCrystalPieces() {
    Assert(_isISpy == false);
    _isISpy = true;
    if (!IsLoaded()) return;
    for (int i = 0; i < _pictures->Count(); ++i) {
        const ISpyPicture* picture = _pictures->GetPicture(i);
        if (!picture || !picture->IsAttribute("idArtefact") || !picture->IsAttribute("objectId")) continue;
        ISpyItem* item = _items->GetItem(picture->GetAttribute("objectId"));
        if (!item) continue;
        // A piece found in an earlier visit is already in the crystal.
        const int state = item->GetState();
        if (state != ISpyItem::ITEM_ACTIVE && state != ISpyItem::ITEM_INACTIVE) continue;
        _layers->Append(item);
        if (state != ISpyItem::ITEM_INACTIVE) item->SetState(ISpyItem::ITEM_ACTIVE);
    }
}

// Frees the level but keeps what the constructor made, so LoadLevel can follow. Processes and
// effects are cleared first, while the objects they may show still exist.
void ISpyBonusField::ReleaseResources() {
    _processes.Clear();
    _assembledArtefacts.Clear();
    _gameState = STATE_DIE;
    _fader.ReleaseResources();
    _effects.ClearAll();
    _assemblingArtefacts.ReleaseAll();
    // The regions' reactions take their own effects out of the draw list as they go, so the list outlives
    // them; both point into the items and pictures, which go after them.
    _hintRegion = nullptr;
    _hintSlot.reset();
    _regions.reset();
    _layers.reset();
    _items.reset();
    _pictures.reset();
    _resourceManager.reset();
    _effectObjects.clear();
}

// Besides the menu button itself, this gates the Escape key and the "Restart" message, so a state
// added here also becomes one that can be restarted.
bool ISpyBonusField::CanPressMenu() const {
    switch (_gameState) {
        case STATE_INIT:
        case STATE_INTRO:
        case STATE_WELCOME:
        case STATE_PLAY:
        case STATE_SHOW_CRYSTAL:
        case STATE_ASSEMBLE_CRYSTAL:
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

// Clears highlights by acting as if the mouse were at the origin. Regions exist only while a level
// is loaded, hence the check; the slots and the hint button belong to the field itself.
void ISpyBonusField::ResetHover() {
    const Point origin(0, 0);
    _assembledArtefacts.MouseMove(origin, true);
    if (_regions) _regions->ClearCurrent(false);
    _hintButton->MouseMove(origin);
}

std::shared_ptr<ISpyProcessesLayer> ISpyBonusField::ProcessLayer(const std::string& name) const {
    return _processes.GetLayer(name);
}

void ISpyBonusField::DrawProcesses(const std::string& layer) {
    if (std::shared_ptr<ISpyProcessesLayer> processes = ProcessLayer(layer)) processes->Draw();
}

void ISpyBonusField::DrawEffects(const std::string& name) {
    if (EffectsContainer* container = _effects.Get(name)) container->Draw();
}

// Returns true when the event must be dropped. Before the first load the state is still
// STATE_INIT, so the event is dropped without a report; after a release it is reported.
bool ISpyBonusField::RefuseDead(const char* what) {
    if (_gameState != STATE_DIE && IsLoaded()) return false;
    // The level's parts are gone: the event has nothing to act on.
    AssertOnceAbout(_gameState != STATE_DIE, kField, what, std::string("mouse ") + what + " on a released bonus level");
    return true;
}

// Later calls paint over earlier ones. The fader comes between the scene and the panel, so what it
// draws covers the scene but leaves the panel, buttons and crystal on top.
void ISpyBonusField::Draw() {
    if (_gameState == STATE_DIE || !IsLoaded()) {
        AssertOnce(_gameState != STATE_DIE, kField, "draw");
        return;
    }
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    // The offset applies to the scene layers alone, as the matrix is restored before the fader and
    // the interface are drawn.
    render.Translate(_debugOffset._x, _debugOffset._y, 0.0f);
    _layers->Draw(false);
    render.PopMatrix();
    _fader.Draw();

    _panel.Draw();
    _menuButton->Draw();
    _assemblingArtefacts.Draw();
    _assemblingArtefacts.DrawTooltips();
    _assembledArtefacts.Draw();
    _scoreCounter.Draw();
    _hintButton->Draw();

    _regions->DrawTooltips();
    _scroll->Draw();
    _assembledArtefacts.DrawTooltips();
    _assembledArtefacts.UpdateCaptured();

    DrawEffects("FindItem");
    for (int i = 0; i < _assemblingArtefacts.Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(i)) artefact->DrawShowEffects();
    }
    DrawEffects("Assembled");
    DrawEffects("ShowHint");
    DrawEffects("HintParticle");
    _items->DrawFlying();
    for (const char* layer : {"ScoreLevitation", "StartLevel", "LevelComplete"}) DrawProcesses(layer);
    _debugText.Draw();
    if (gameInfo.getDebugScreen() != 0) _assemblingArtefacts.DrawDebugState();
}

// Returns true only when the menu button took the press. Each other outcome returns false, even
// when the press placed an artefact or found a piece.
bool ISpyBonusField::MouseDown(const Point& p) {
    if (RefuseDead("press")) return false;
    if (CanPressMenu() && _menuButton->MouseDown(p)) return true;
    const bool onPanel = _panel._background && _panel._background->HitTest(p);
    const bool rightButton = Input::Record().rightButton;
    if (_gameState == STATE_PLAY || _gameState == STATE_ASSEMBLE_CRYSTAL) {
        const Rect& button = _hintButton->Button().HitRect();
        // The right and bottom edges are outside: a button at x 10 with width 20 takes 10 to 29,
        // not 30.
        const bool inButton =
            button.x <= p.x && p.x < button.x + button.width && button.y <= p.y && p.y < button.y + button.height;
        // The artefact is let go before the button sees the press, because StartHint refuses to
        // give a hint while one is carried.
        if (inButton && _assembledArtefacts.IsDragging()) _assembledArtefacts.DropCaptured();
        if (_hintButton->MouseDown(p)) return false;
    }
    if (_gameState == STATE_ASSEMBLE_CRYSTAL) {
        if (onPanel) return false;
        if (_layers->MouseDown(p)) {
            // The piece's "ElementFound" has counted the hit already: n is the run including it.
            Sound::soundSystem.PlaySample("found_item_crystal");
            const int n = _stat ? _stat->GetHitsInSuccession() : 1;
            // A run raises the reward by one step per hit. With a base of 100 and a step of 50,
            // the first piece gives 100 and the third in a row 200.
            const int points =
                _constants.GetInt("FindElementPointsBase") + _constants.GetInt("FindElementPointsStep") * (n - 1);
            if (std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("ScoreLevitation"))
                layer->AddProcess(std::make_shared<ISpyScoreLevitation>(Point(p.x, p.y + 10), "+" + ToString(points)));
            AddScore(points);
            return false;
        }
        // A miss counts only while there is something left to click.
        if (_items->HasClickableElement()) {
            Sound::soundSystem.PlaySample("false_click");
            if (_stat) _stat->AddMiss();
        }
    } else if (_gameState == STATE_LEVEL_COMPLETE) {
        ShowStatistics();
    } else if (_gameState == STATE_PLAY) {
        // Only a fresh pick-up switches to the second delay. _tutorialTime is not reset, so the
        // time already waited counts towards the new limit.
        const bool wasDragging = _assembledArtefacts.IsDragging();
        if (_assembledArtefacts.MouseDown(p)) {
            if (!wasDragging && _tutorialTimerOn) _inactionTimeTutorial = _constants.GetFloat("InactionTimeTutorial2");
            return false;
        }
        if (_assembledArtefacts.IsDragging()) {
            // This is the click-then-click way of placing: the artefact was picked up by an
            // earlier press and this press names the spot. Dragging ends in MouseUp instead.
            if (_regions->TryUse(p, _assembledArtefacts.GetCapturedArtefactId())) {
                if (EffectsContainer* hint = _effects.Get("ShowHint")) hint->Clear();
                PlacedByDrop();
                return false;
            }
            // A right click or a click on the panel while carrying an artefact is not a wrong
            // guess, so it costs no miss.
            if (!rightButton && !onPanel) {
                Sound::soundSystem.PlaySample("false_using_click");
                if (_stat) _stat->AddBonus1Miss();
            }
        }
    }
    if (_gameState != STATE_INIT && _gameState != STATE_INTRO && _hintState == HINT_NOSHOW &&
        _trainState == TRAIN_ALL_MESSAGES_SHOWN)
        _regions->MouseMove(p, _assembledArtefacts.IsDragging());
    return false;
}

// The order matters: OnArtefactPlaced reads the run of hits before AddBonus1Hit adds this one, so
// the first placement scores with a run of 0. Resetting _hintExistsTime puts off the tip about
// hints after each placement.
void ISpyBonusField::PlacedByDrop() {
    _hintExistsTime = 0.0f;
    OnArtefactPlaced();
    gameInfo.SetTrainedBonus();
    if (_stat) _stat->AddBonus1Hit();
    _tutorialTimerOn = false;
}

void ISpyBonusField::MouseUp(const Point& p) {
    if (RefuseDead("release")) return;
    if (CanPressMenu()) _menuButton->MouseUp(p);
    if (_gameState == STATE_PLAY || _gameState == STATE_ASSEMBLE_CRYSTAL) _hintButton->MouseUp(p);
    // Releasing over a wrong spot does nothing here: the artefact stays in hand and no miss is
    // counted, so the player can still click its place.
    if (!Input::Record().pressed && _gameState == STATE_PLAY && _assembledArtefacts.IsDragging() &&
        _regions->TryUse(p, _assembledArtefacts.GetCapturedArtefactId())) {
        PlacedByDrop();
    }
}

void ISpyBonusField::MouseMove(const Point& p) {
    if (RefuseDead("move")) return;
    Widget::MouseMove(p);
    if (CanPressMenu()) _menuButton->MouseMove(p);
    if (_gameState == STATE_INIT || _gameState == STATE_INTRO) return;
    if (_hintState == HINT_NOSHOW) {
        // The hint button also reacts in TRAIN_HINT_EXISTS, when a tip about it is open, while the
        // slots below are left out in that state.
        if ((_gameState == STATE_PLAY || _gameState == STATE_ASSEMBLE_CRYSTAL) &&
            (_trainState == TRAIN_ALL_MESSAGES_SHOWN || _trainState == TRAIN_HINT_EXISTS) &&
            !_assembledArtefacts.IsDragging())
            _hintButton->MouseMove(p);
        if (_trainState == TRAIN_ALL_MESSAGES_SHOWN) {
            if (_panel._background && _panel._background->HitTest(p)) {
                _regions->ClearCurrent(_assembledArtefacts.IsDragging());
            } else {
                _regions->MouseMove(p, false);
                _layers->MouseMove(p);
            }
        }
    }
    if (_trainState != TRAIN_HINT_EXISTS) _assembledArtefacts.MouseMove(p, _trainState == TRAIN_ALL_MESSAGES_SHOWN);
}

// The captured artefact is needed by the tick's fade, so PlaceCaptured comes last. For the points,
// a base of 500, a step of 100 and 2 earlier hits in a row give 700.
void ISpyBonusField::OnArtefactPlaced() {
    const int m = _stat ? _stat->GetBonus1HitsInSuccession() : 0;
    const int points = _constants.GetInt("UseRegionPointsStep") * m + _constants.GetInt("UseRegionPointsBase");
    if (std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("ScoreLevitation"))
        layer->AddProcess(std::make_shared<ISpyScoreLevitation>(_regions->GetCurrentScorePos(), "+" + ToString(points)));
    HiddenObject::StartPlacedTickFade(_processes, _assembledArtefacts.GetCapturedArtefact());
    if (_trainState == TRAIN_USE) HideTrainWindow();
    AddScore(points);
    _assembledArtefacts.PlaceCaptured();
}

// Placements, found pieces and the accuracy bonus from ShowStatistics all pass through here, which
// keeps the counter and the panel in step with the score.
void ISpyBonusField::AddScore(int points) { AddLevelScore(_processes, _scoreCounter, _panel, points); }
