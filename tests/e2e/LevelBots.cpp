#include "LevelBots.h"

#include <algorithm>
#include <cstdlib>

#include "GameDriver.h"
#include "GamePictures.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/PrepareAltarLevel.h"
#include "ui/GUIManager.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

namespace LevelBots {

// --- Match-3 (bot)

// --- Hidden-object, bonus, altar (bot2)

namespace {

// A tutorial window stands this long before the bot closes it, as a player would read it first.
constexpr int kReadFrames = 40;
// An answer the window did not take is given again after this long.
constexpr int kAnswerAgainFrames = 60;
// After a click the piece starts its pulse at once; a few frames let the field take the next one apart.
constexpr int kAfterClick = 2;
// After a drop the place plays its reaction; the panel settles meanwhile.
constexpr int kAfterDrag = 6;
// Presses on one piece or drops of one artefact, each at another point, before the bot gives it up.
constexpr size_t kTries = 4;
// A retry presses at least this far from the earlier presses (a click finds a piece within 5 units).
constexpr int kRetryDistance = 12;

// Game space (y up) to the window's pixels (y down) of the 800 by 600 window the driver opens.
Point WindowPixel(const Point& game) { return Point(game.x, 600 - game.y); }

bool FarFrom(const std::vector<Point>& tried, const Point& p) {
    return std::all_of(tried.begin(), tried.end(), [&p](const Point& q) {
        return std::max(std::abs(q.x - p.x), std::abs(q.y - p.y)) >= kRetryDistance;
    });
}

// The level's widget "GameField" of that layer, of that type; null while there is none.
template <typename Field>
Field* GameFieldOf(const std::string& layerName) {
    Layer* layer = Core::guiManager.getLayer(layerName);
    return layer && layer->IsWidgetExists("GameField") ? dynamic_cast<Field*>(layer->getWidget("GameField")) : nullptr;
}

// The tutorial window on top of the screen; null when the top layer holds none.
ISpyTrainWindow* TopWindow() {
    Layer* top = Core::mainScreen.Layers().empty() ? nullptr : Core::mainScreen.GetTopLayer();
    return top && top->IsWidgetExists("TrainWindow") ? dynamic_cast<ISpyTrainWindow*>(top->getWidget("TrainWindow"))
                                                     : nullptr;
}

// A press there lands on the window on top, not on the level under it.
bool UnderTopWindow(const Point& p) {
    const ISpyTrainWindow* window = TopWindow();
    if (!window) return false;
    const Rect r = window->WindowRect();
    return r.x <= p.x && p.x <= r.x + r.width && r.y <= p.y && p.y <= r.y + r.height;
}

bool OnScreen(const std::string& layerName) {
    const std::vector<std::string> names = ScreenLayerNames();
    return std::find(names.begin(), names.end(), layerName) != names.end();
}

bool Clickable(const ISpyItem& item) {
    return item.IsElement() && item.HasTarget() && item.GetState() == ISpyItem::ITEM_ACTIVE;
}

std::vector<std::string> ClickablePieces(const ISpyItems& items) {
    std::vector<std::string> names;
    for (const auto& entry : items.Items())
        if (Clickable(*entry.second)) names.push_back(entry.first);
    return names;
}

// Would a press at p find another piece, drawn over this one? A piece takes a press within 5 units of its
// opaque pixels; pieces far from p are not looked at.
bool Covered(const ISpyItem* piece, const Point& p, ISpyLayers* drawList) {
    if (!drawList) return false;
    auto it = std::find(drawList->begin(), drawList->end(), static_cast<const ISpyObject*>(piece));
    if (it == drawList->end()) return false;
    for (++it; it != drawList->end(); ++it) {
        const ISpyItem* above = dynamic_cast<const ISpyItem*>(*it);
        if (!above || !Clickable(*above) || !above->GetPicture()) continue;
        const FPoint& c = above->GetPicture()->GetCenter();
        if (std::abs(c._x - p.x) > 150 || std::abs(c._y - p.y) > 150) continue;
        for (int dx = -5; dx <= 5; ++dx)
            for (int dy = -5; dy <= 5; ++dy)
                if (above->GetPicture()->HitTest(Point(p.x + dx, p.y + dy))) return true;
    }
    return false;
}

bool Placed(int state) {
    return state == ISpyArtefactAssembled::STATE_PLACED || state == ISpyArtefactAssembled::STATE_FADING ||
           state == ISpyArtefactAssembled::STATE_FADED;
}

}  // namespace

ISpyFieldControl* HiddenObjectField() { return GameFieldOf<ISpyFieldControl>("ISpyFieldControl"); }
ISpyBonusField* BonusField() { return GameFieldOf<ISpyBonusField>("ISpyBonusField"); }
PrepareAltarLevel* AltarLevel() { return GameFieldOf<PrepareAltarLevel>("PrepareAltar"); }

void SceneHand::Click(const Point& pixel) {
    _events.push_back({Event::Move, pixel, {}});
    _events.push_back({Event::Press, pixel, {}});
    _events.push_back({Event::Release, pixel, {}});
}

void SceneHand::Drag(const Point& from, const Point& to, int moves) {
    _events.push_back({Event::Move, from, {}});
    _events.push_back({Event::Press, from, {}});
    for (int k = 1; k <= moves; ++k)
        _events.push_back({Event::Move, Point(from.x + (to.x - from.x) * k / moves, from.y + (to.y - from.y) * k / moves), {}});
    _events.push_back({Event::Release, to, {}});
}

void SceneHand::Key(const std::string& name) { _events.push_back({Event::Key, Point(), name}); }

void SceneHand::Wait(int frames) {
    for (int i = 0; i < frames; ++i) _events.push_back({Event::Idle, Point(), {}});
}

bool SceneHand::Step() {
    if (_events.empty()) return false;
    const Event e = _events.front();
    _events.pop_front();
    switch (e.kind) {
        case Event::Move:
            _game.MoveMouse(e.at.x, e.at.y);
            break;
        case Event::Press:
            _game.Press(e.at.x, e.at.y);
            break;
        case Event::Release:
            _game.Release(e.at.x, e.at.y);
            break;
        case Event::Key:
            _game.TapKey(e.key);
            break;
        case Event::Idle:
            break;
    }
    return true;
}

SceneBot::SceneBot(GameDriver& game, const std::string& layer) : _game(game), _hand(game), _layer(layer) {}

void SceneBot::Frame(int frame) {
    if (_won || !OnScreen(_layer)) return;
    ++_frames;
    // A gesture is played out whole: a press is never left without its release.
    if (_hand.Step()) return;
    CheckLastGesture();
    if (IsWon()) {
        _won = true;
        _wonAt = frame;
        return;
    }
    if (AnswerWindow()) return;
    Play();
}

void SceneBot::CheckLastGesture() {
    if (_pieces && !_piece.empty()) {
        // A press finds the piece drawn on top there: another than the one meant is still a find.
        const std::vector<std::string> now = ClickablePieces(*_pieces);
        const bool foundOne = std::any_of(_clickable.begin(), _clickable.end(), [&now](const std::string& name) {
            return std::find(now.begin(), now.end(), name) == now.end();
        });
        if (!foundOne) ++_misses;
    }
    if (_panel && !_artefact.empty()) {
        ISpyArtefactsAssembled::Slot slot = _panel->FindSlotById(_artefact);
        if (slot && !Placed(slot->_state)) ++_misses;
    }
    _pieces = nullptr;
    _piece.clear();
    _clickable.clear();
    _panel = nullptr;
    _artefact.clear();
}

bool SceneBot::AnswerWindow() {
    if (TopLayerName() == _layer) {
        _windowFrames = 0;
        return false;
    }
    ISpyTrainWindow* window = TopWindow();
    // Something else over the level (a transition's layer): wait for it.
    if (!window) return true;
    // No OK button: the window asks for the play it names and goes when it is done.
    if (!window->HasOkButton()) return false;
    if (window->IsHiding() || window->IsKilled()) {
        _windowFrames = 0;
        return true;
    }
    if (++_windowFrames >= kReadFrames) {
        _hand.Key("Return");
        _windowsClosed.push_back(TopLayerName());
        _windowFrames = -kAnswerAgainFrames;
    }
    return true;
}

bool SceneBot::ClickNextPiece(ISpyItems* items, ISpyLayers* drawList) {
    if (!items) return false;
    for (const auto& entry : items->Items()) {
        const ISpyItem* item = entry.second;
        if (!Clickable(*item)) continue;
        const ISpyPicture* picture = item->GetPicture();
        std::vector<Point>& tried = _tried[entry.first];
        if (!picture || tried.size() >= kTries) continue;
        auto onPiece = [&](const Point& q) { return picture->HitTest(q) && FarFrom(tried, q) && !UnderTopWindow(q); };
        // Where no piece drawn over it would take the press; else anywhere on it.
        Point p = PointNear(picture->GetCenter(), [&](const Point& q) { return onPiece(q) && !Covered(item, q, drawList); });
        if (p.x < 0) p = PointNear(picture->GetCenter(), onPiece);
        if (p.x < 0) {
            // Nowhere left to press on it; a window over it may go.
            if (!TopWindow()) tried.resize(kTries);
            continue;
        }
        tried.push_back(p);
        _hand.Click(WindowPixel(p));
        _hand.Wait(kAfterClick);
        ++_clicks;
        _pieces = items;
        _piece = entry.first;
        _clickable = ClickablePieces(*items);
        return true;
    }
    return false;
}

bool SceneBot::DragNextArtefact(ISpyArtefactsAssembled& panel, ISpyRegions* regions) {
    if (!regions || panel.IsDragging()) return false;
    // A place plays its reaction while it stays current: the next drop waits for its end.
    if (ISpyRegion* current = regions->GetCurrent(); current && current->AreActionsRunning()) return false;
    for (int i = 0; i < panel.SlotCount(); ++i) {
        ISpyArtefactsAssembled::Slot slot = panel.GetSlot(i);
        if (!slot || slot->_state != ISpyArtefactAssembled::STATE_NORMAL) continue;
        const std::string id = slot->GetArtefactId();
        std::vector<Point>& tried = _tried[id];
        if (tried.size() >= kTries) continue;
        ISpyRegion* region = regions->GetRegionByArtefact(id);
        if (!region || !region->IsEnabled() || !region->GetMask()) continue;
        // The artefact is taken from its cell and put on a point of its place that no other place claims.
        const Point from = slot->GetCenterPoint();
        const Point to = PointNear(region->GetMask()->GetCenter(), [&](const Point& q) {
            return regions->FindRegionAt(q, true) == region && FarFrom(tried, q) && !UnderTopWindow(q);
        });
        if (to.x < 0 || UnderTopWindow(from)) {
            if (!TopWindow()) tried.resize(kTries);
            continue;
        }
        tried.push_back(to);
        _hand.Drag(WindowPixel(from), WindowPixel(to));
        _hand.Wait(kAfterDrag);
        ++_drags;
        _panel = &panel;
        _artefact = id;
        return true;
    }
    return false;
}

HiddenObjectBot::HiddenObjectBot(GameDriver& game) : SceneBot(game, "ISpyFieldControl") {}

bool HiddenObjectBot::IsWon() {
    ISpyFieldControl* field = HiddenObjectField();
    if (!field) return false;
    const int state = field->GetGameState();
    return state == ISpyFieldControl::STATE_LEVEL_COMPLETE || state == ISpyFieldControl::STATE_STATISTICS;
}

void HiddenObjectBot::Play() {
    ISpyFieldControl* field = HiddenObjectField();
    if (!field || field->GetGameState() != ISpyFieldControl::STATE_PLAY || field->IsPaused()) return;
    // The tutorial's first windows keep the scene from being played until they are closed.
    const int train = field->GetTrainState();
    if (train == ISpyFieldControl::TrainState::TRAIN_HELLO || train == ISpyFieldControl::TrainState::TRAIN_SHOW_ARTEFACTS)
        return;
    ClickNextPiece(field->Items(), field->Layers());
}

BonusBot::BonusBot(GameDriver& game) : SceneBot(game, "ISpyBonusField") {}

bool BonusBot::IsWon() {
    ISpyBonusField* field = BonusField();
    if (!field) return false;
    const int state = field->GetGameState();
    return state == ISpyBonusField::STATE_LEVEL_COMPLETE || state == ISpyBonusField::STATE_STATISTICS;
}

void BonusBot::Play() {
    ISpyBonusField* field = BonusField();
    if (!field || field->IsPaused()) return;
    if (field->GetGameState() == ISpyBonusField::STATE_PLAY) {
        DragNextArtefact(field->Assembled(), field->Regions());
    } else if (field->GetGameState() == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL) {
        ClickNextPiece(field->Items(), field->Layers());
    }
}

AltarBot::AltarBot(GameDriver& game) : SceneBot(game, "PrepareAltar") {}

bool AltarBot::IsWon() {
    PrepareAltarLevel* level = AltarLevel();
    return level && level->IsFinished();
}

void AltarBot::Play() {
    PrepareAltarLevel* level = AltarLevel();
    if (!level || level->GetGameState() != PrepareAltarLevel::STATE_PLAY || level->IsPaused() ||
        !level->IsInputAllowed())
        return;
    DragNextArtefact(level->Assembled(), level->Regions());
}

}  // namespace LevelBots
