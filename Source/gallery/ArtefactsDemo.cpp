#include "gallery/ArtefactsDemo.h"

#include <iterator>

#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/Xml.h"
#include "state/GameInfo.h"

namespace Gallery {

namespace {

// Where the screen puts the player while it builds what a level would: the hidden-object level of the
// fourth stage, its fifth round.
constexpr int kStage = 4;
constexpr int kLevel = 2;

// What the level would record in the player's progress (found artefacts, the training's end) is put back as
// it was when the object goes: the gallery must not change a saved game.
class ProfileKept {
public:
    ProfileKept() : _player(gameInfo.ActivePlayer()), _saved(_player) {}
    ~ProfileKept() { _player = _saved; }
    ProfileKept(const ProfileKept&) = delete;
    ProfileKept& operator=(const ProfileKept&) = delete;

private:
    PlayerInfo& _player;
    PlayerInfo _saved;
};

// The player the screen stands in for, whatever the real one has found so far: at that round, with no
// artefact or element of it found yet.
void StandIn(PlayerInfo& player) {
    player.stage = kStage;
    player.level = kLevel;
    player.number = 1;
    player.ArtefactsFound.clear();
    player.ElementsFound.clear();
    player.trainingElements.clear();
}

// The elements that arrive, in order: all four of the first artefact, then two of the second and one of the third.
struct Arrival {
    int artefact;
    int element;
};
constexpr Arrival kArrivals[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {2, 1}};

std::unique_ptr<TiXmlElement> CopyOf(const TiXmlElement* elem, const char* name) {
    const TiXmlElement* child = elem ? elem->FirstChildElement(name) : nullptr;
    return std::unique_ptr<TiXmlElement>(child ? new TiXmlElement(*child) : new TiXmlElement(name));
}

}  // namespace

ArtefactsDemo::ArtefactsDemo(const std::string& name, const TiXmlElement* elem)
    : Widget(name), _constants(elem ? elem->FirstChildElement("Constants") : nullptr) {
    _assemblingElement = CopyOf(elem, "AssemblingArtefacts");
    _assembledElement = CopyOf(elem, "AssembledArtefacts");
    _effects.Add("AssembledDust");
    _effects.Add("FlashCollected");
    _processes.AddLayer("Signature");
}

ArtefactsDemo::~ArtefactsDemo() { Stop(); }

void ArtefactsDemo::Stop() {
    _row.reset();
    _panel.reset();
    _processes.Clear();
}

void ArtefactsDemo::Start() {
    Stop();
    _clock = 0.0f;
    _nextArrival = 0;
    _landed = 0;
    ProfileKept kept;
    StandIn(gameInfo.ActivePlayer());
    _panel.reset(new ISpyArtefactsAssembled(&_constants, _assembledElement.get(), true));
    _panel->CreateSlots(false);
    _row.reset(new ISpyArtefactsAssembling(_assemblingElement.get(), &_constants, &_effects));
    _row->SetProcesses(&_processes);
    _row->CreateForISpyLevel();
    for (int i = 0; i < _row->Count(); ++i) _row->GetArtefact(i)->SetAssembledPanel(_panel.get());
}

void ArtefactsDemo::FillPanel() {
    if (!_panel) return;
    // An artefact in the hand goes back first, so that every slot can flash.
    if (_panel->IsDragging()) _panel->ReturnCaptured();
    for (int i = 0; i < _panel->SlotCount(); ++i) {
        ISpyArtefactsAssembled::Slot slot = _panel->GetSlot(i);
        if (slot->GetArtefact()) slot->SetNormal();
    }
    _panel->StartCollectedFlash();
}

void ArtefactsDemo::AcceptMessage(const Message& message) {
    if (message.is("Init")) {
        Start();
    } else if (message.is("FillPanel")) {
        FillPanel();
    } else if (message.is("ArtefactFlied")) {
        ++_landed;
    }
}

void ArtefactsDemo::Update(float dt) {
    if (!_row || !_panel) return;
    _clock += dt;
    while (_nextArrival < std::size(kArrivals) && _clock >= kFirstArrival + kArrivalStep * _nextArrival) {
        const Arrival& arrival = kArrivals[_nextArrival++];
        if (auto artefact = _row->GetArtefact(arrival.artefact)) {
            ProfileKept kept;
            StandIn(gameInfo.ActivePlayer());
            artefact->OnElementArrived(arrival.element, false);
        }
    }
    _row->Update(dt);
    _panel->Update(dt);
    _processes.Update(dt);
}

void ArtefactsDemo::Draw() {
    if (!_row || !_panel) return;
    _panel->Draw();
    _row->Draw();
    for (int i = 0; i < _row->Count(); ++i) _row->GetArtefact(i)->DrawFlight();
    if (auto signature = _processes.GetLayer("Signature")) signature->Draw();
    _row->DrawTooltips();
    _panel->DrawTooltips();
    _panel->UpdateCaptured();
}

void ArtefactsDemo::MouseMove(const Point& p) {
    Widget::MouseMove(p);
    if (!_row || !_panel) return;
    _row->MouseMove(p);
    _panel->MouseMove(p, true);
}

bool ArtefactsDemo::MouseDown(const Point& p) {
    if (!_panel) return false;
    if (_panel->MouseDown(p)) return true;
    // This screen has no place to put an artefact: a press anywhere else sends it back.
    if (!_panel->IsDragging()) return false;
    _panel->DropCaptured();
    return true;
}

}  // namespace Gallery
