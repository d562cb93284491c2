/*
 * Runs the map screen between rounds: it places the flag on the player's last finished mark, fills
 * the artefact panel and prepares the flights of newly won artefacts. Commands arrive as words in
 * AcceptMessage, and most of the state they set is kept as timers, indices and flags. The usual
 * order is SetFlag, InitLevel, MoveFlag: the first finds country and target, the second builds the
 * panel's slots, the third looks up those slots for the flights. Stage, level and number come from
 * gameInfo counting from 1, while the indices kept here count from 0.
 */
#include "map/Map.h"

#include <algorithm>
#include <cstdlib>

#include "artefacts/Artefact.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Message.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "fx/PlaneRain.h"
#include "map/CountryXml.h"
#include "map/PieceFrame.h"
#include "render/RectangleTexture.h"
#include "sound/SoundSystem.h"
#include "state/GameData.h"
#include "state/GameInfo.h"
#include "ui/HandButtonSimple.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

using Country::CountryTexture;

namespace Map {

namespace {

const Xml::TiXmlElement* ChildOf(const Xml::TiXmlElement* elem, const char* name) {
    return elem ? elem->FirstChildElement(name) : nullptr;
}

// The stage's level slots of the levels list; none for a stage the list lacks.
const std::vector<MyLevelInfo>* StageSlots(int stage) {
    const auto& stages = gameInfo.StageList();
    // Stages count from 1, so stage 1 is entry 0; the altar's stage 0 gets null like a stage past
    // the end.
    if (stage < 1 || stage > static_cast<int>(stages.size())) return nullptr;
    return &stages[static_cast<size_t>(stage) - 1]._levels;
}

// A match-3 slot plays one round for each of its levels (one artefact each); every other slot is one round.
int RoundsOfSlot(const MyLevelInfo& slot) {
    return slot._type == MyLevelInfo::TYPE_MATCH3 ? static_cast<int>(slot._levelNames.size()) : 1;
}

}  // namespace

Map::Map(const std::string& name, const Xml::TiXmlElement* elem) : Widget(name) {
    // The constants are read first because the artefact panel is built with their address.
    _constants.LoadElement(ChildOf(elem, "Constants"));
    _artefactPanel.reset(new ISpyArtefactsAssembled(&_constants, ChildOf(elem, "AssembledArtefacts"), false));
    // The containers are made here by name; MoveFlag later asks for "FlyAssembled" to place its
    // effects.
    for (const char* container : {"FlyAssembled", "Assembled", "ShowHint", "ScoreLevitation"}) _panelEffects.Add(container);
    _sea = CountryTexture("#MapSea", true);
    _background = CountryTexture("#MapBackGround", true);
    _border = CountryTexture("#MapBorder", true);
    _border8 = CountryTexture("#MapBorder8", true);
    _papper = CountryTexture("#MapPapper", true);
    _papperSmall = CountryTexture("#MapPapperSmall", true);
    _bottomPapper = CountryTexture("#MapBottomPapper", true);
    _topPapper = CountryTexture("#MapTopPapper", true);
    _betweenTop = CountryTexture("#TexBetweenTextTop", true);
    _betweenBottom = CountryTexture("#TexBetweenTextBottom", true);
    _arrow = CountryTexture("#ARROW", true);
    _shadeTop = CountryTexture("#RollShadeTop", true);
    _shadeBottom = CountryTexture("#RollShadeBottom", true);
    _noActive = CountryTexture("#MapNoActive", true);
    _countryNoActive = CountryTexture("#MapCountryNoActive", true);
    _noActiveISpy = CountryTexture("#MapNoActiveISpy", true);
    _faceFlame = CountryTexture("#MapFaceFlame", true);
    LoadLayout();
    _rainPlaces = {Point(-4, 436), Point(12, 565), Point(242, 596), Point(200, 397)};
    _rainIndex = 3;
    // The place must agree with the index set above: both start at the fourth entry.
    _rainPos = _rainPlaces[3];
    _rainTimer = RandomFloat(1.0f, 7.0f);
    _sweepTimer = RandomFloat(5.0f, 10.0f);
}

Map::~Map() {
    // Flights hold panel slots, so they are dropped before the panel is cleared.
    _flights.clear();
    _pieceFrame.reset();
    if (_artefactPanel) _artefactPanel->Clear();
    _effects.Clear();
    _panelEffects.ClearAll();
    for (MapCountryMarks& marks : _layout.marks)
        if (marks.effects) marks.effects->Clear();
}

void Map::LoadLayout() {
    // A button without its picture (reported by the resource manager) is left out: it could not be seen or hit.
    RectangleTexture* flagButton = CountryTexture("#MapFlagButton", true);
    if (flagButton) {
        // The flag has one picture for all three button states. Its position here is only a start,
        // as SetFlag moves the button to the flag's target.
        _startButton.reset(new HandButtonSimple("start", this, flagButton, flagButton, flagButton, 0, 600));
        _startButtonHalf = Point(flagButton->_imageWidth / 2, flagButton->_imageHeight / 2);
    }
    const Levels::MenuEffectFile file;
    _layout = MapLayout::Read(file, _name);
    for (const Levels::MenuButtonLayout& b : _layout.buttons) {
        RectangleTexture* normal = CountryTexture(b.normal, true);
        RectangleTexture* active = CountryTexture(b.active, true);
        RectangleTexture* pressed = CountryTexture(b.pressed, true);
        if (!normal || !active || !pressed) continue;
        const int w = normal->_imageWidth / 2, h = normal->_imageHeight / 2;
        // Half the picture's size is added and y is counted from 600 the other way: a 60 by 40
        // picture at (20, 100) gives (50, 520).
        _buttons.Add(new HandButtonSimple(b.name, this, normal, active, pressed, b.position.x + w, 600 - b.position.y + h));
    }
}

// ---- Input ----

bool Map::MouseDown(const Point& p) {
    if (_inputBlocked) return false;
    bool taken = _buttons.MouseDown(p);
    // The start button is asked only if no map button took the press, and only while the flag is
    // shown.
    if (!taken && _flagShown && _startButton) taken = _startButton->MouseDown(p);
    // A press on a button closes the tool-tip and clears the wish to show it, which MoveFlag
    // checks before it brings the tip up.
    if (taken && _toolTip) {
        _toolTip->Hide();
        _toolTipShown = false;
        gameInfo.SetNeedShowMapAltarTip(false);
    }
    // The answer is false for a taken press too, so the caller does not learn from it whether a
    // button was hit.
    return false;
}

void Map::MouseUp(const Point& p) {
    if (_inputBlocked) return;
    _buttons.MouseUp(p);
    if (_flagShown && _startButton) _startButton->MouseUp(p);
}

void Map::MouseMove(const Point& p) {
    if (_inputBlocked) return;
    _buttons.MouseMove(p);
    if (_flagShown && _startButton) _startButton->MouseMove(p);
    // The artefact panel hears nothing of the mouse while the map's own tool-tip is up.
    if (!(_toolTip && _toolTip->IsShown())) _artefactPanel->MouseMove(p, true);
}

// ---- Commands ----

void Map::Send(const std::string& word) { AcceptMessage(Message(word)); }

void Map::AcceptMessage(const Message& message) {
    const std::string& word = message.publisher;
    if (word == "KeyPress") {
        // Text that is no number becomes 0, which matches none of the key codes and so changes
        // nothing.
        DeveloperKey(std::atoi(message.data.c_str()));
    } else if (word == "SetFlag") {
        SetFlag();
    } else if (word == "MoveFlag") {
        MoveFlag();
    } else if (word == "StartMusicController") {
        const int music = gameInfo.getMusicVolume();
        const Sound::SoundSystemImpl::Track* track = Sound::soundSystem.GetTrack("Map");
        // The factor keeps the track at its present loudness relative to the music setting: volume
        // 30 with music 60 gives 0.5, and 60 * 0.5 sets 30 again. It is held to at most 1, and is
        // 0 without a track or with music at 0, which also avoids dividing by zero.
        _musicFactor = track && music > 0 ? std::min(1.0f, static_cast<float>(track->volume) / static_cast<float>(music)) : 0.0f;
        Sound::soundSystem.SetMusicTrackVolume("Map", static_cast<int>(static_cast<float>(music) * _musicFactor));
    } else if (word == "InitLevel") {
        InitLevel();
    } else if (word == "ReleaseResources") {
        ReleaseResources();
    } else if (word == "StartMult") {
        // The long timer puts the sweep off while this mode runs. Country 0 with mark -1 is the
        // state before the first round.
        _sweepTimer = 1000.0f;
        _countryIndex = 0;
        _markIndex = -1;
        _multMode = true;
        LoadCrystals();
    } else if (word == "EndMult") {
        _multMode = false;
        _crystals.clear();
    } else if (word == "SetMoveFlag") {
        // Has to come before SetFlag if the flag is to travel: otherwise SetFlag puts it straight
        // on its target.
        _flagMoving = true;
    } else if (word == "ShowAltarToolTip") {
        ShowAltarToolTip();
    } else if (word == "HideToolTip") {
    } else if (word == "NewCycle") {
        NewCycle();
    } else if (word == "HideNewCycle") {
        _journeyPulse = false;
    } else if (word == "PressAltar") {
        gameInfo.IncButtonClickStat("AMap");
    } else if (word == "PressScrollTop" || word == "PressScrollBottom") {
        const bool wasRunning = _scroll.running;
        if (word == "PressScrollTop")
            _scroll.PressTop(ScrollPlayer());
        else
            _scroll.PressBottom(ScrollPlayer());
        // The buttons are brought up to date here only if the scroll stood still before the press
        // and still does after it.
        if (!wasRunning && !_scroll.running) UpdateScrollButtons();
    }
}

void Map::DeveloperKey(int code) {
    if (!gameInfo.getDevOption()) return;
    // While input is blocked only 'e' gets through.
    const bool again = code == 101 || !_inputBlocked;
    if (!again) return;
    switch (code) {
    case 101:  // 'e': the last round of the first country
        // The stage is left as it is, so this goes to level 4 of the country the player is in.
        gameInfo.setLevel(4);
        gameInfo.setNumber(1);
        _effects.Finish("NewCountry");
        break;
    case 43:  // '+': the round won
        gameInfo.CompleteLevel();
        break;
    case 45: {  // '-': one round back
        // Within a level only the number drops. From number 1 it goes to number 1 of the level
        // before: stage 3, level 2 becomes stage 3, level 1. From the start of a stage it goes to
        // level 4 of the stage before, and stage 1 wraps round to 7.
        const int level = gameInfo.getLevel(), number = gameInfo.getNumber();
        if (number == 1 && level == 1) {
            const int stage = gameInfo.getStage();
            gameInfo.setStage(stage <= 1 ? 7 : stage - 1);
            gameInfo.setLevel(4);
            gameInfo.setNumber(1);
        } else if (number == 1) {
            gameInfo.setNumber(1);
            gameInfo.setLevel(level - 1);
        } else {
            gameInfo.setNumber(number - 1);
        }
        break;
    }
    case 42: {  // '*': the next country
        const int stage = gameInfo.getStage();
        gameInfo.setStage(stage >= 7 ? 1 : stage + 1);
        // Level and number are kept from one country to the next and return to 1 only on the wrap
        // from 7 to 1.
        if (stage >= 7) {
            gameInfo.setLevel(1);
            gameInfo.setNumber(1);
        }
        _effects.Finish("NewCountry");
        break;
    }
    default:
        return;
    }
    // The same order as a real move: SetFlag keeps the old flag position because the flag is
    // marked as moving, and InitLevel must build the slots and clear old flights before MoveFlag
    // adds new ones.
    _flagMoving = true;
    Send("SetFlag");
    Send("InitLevel");
    Send("MoveFlag");
    // A won round that leads back to stage 1, round 1 means the whole journey starts again.
    if (code == 43 && gameInfo.GetRound() == 1 && gameInfo.getStage() == 1) Send("NewCycle");
}

// Counts the rounds finished in this country to find the flag's mark, then sets the texts and
// covers of all countries to match. It can be called again, but a text in state 3 then goes on to
// state 1.
void Map::SetFlag() {
    _effects.Finish("FlagEffect");
    const int stage = gameInfo.getStage();
    if (stage < 1 || stage > kCountries) {
        // The altar (stage 0) has no place on the map.
        Log::WriteErrorOnce("map-stage", std::to_string(stage), "Map",
                            "The player stands on stage " + std::to_string(stage) + ": the map shows no flag");
        _flagShown = false;
        return;
    }
    _flagShown = true;
    _countryIndex = stage - 1;
    int sum = 0;
    if (const std::vector<MyLevelInfo>* slots = StageSlots(stage)) {
        const int level = gameInfo.getLevel();
        // Full slots before the player's level are added up, then the finished rounds of a match-3
        // level. With slots of 3, 1 and 3 rounds, level 3 and number 2 give 3 + 1 + 1 = 5 finished
        // rounds, so mark index 4.
        for (int i = 0; i < level - 1 && i < static_cast<int>(slots->size()); ++i) sum += RoundsOfSlot((*slots)[static_cast<size_t>(i)]);
        if (level >= 1 && level <= static_cast<int>(slots->size()) &&
            (*slots)[static_cast<size_t>(level) - 1]._type == MyLevelInfo::TYPE_MATCH3)
            sum += gameInfo.getNumber() - 1;
    }
    _markIndex = sum - 1;
    const size_t country = static_cast<size_t>(_countryIndex);
    Point target = _flagTarget;
    // With no round finished the flag stands at the country's key instead of a mark; arriving
    // there on the move also starts the new country's effect.
    if (_markIndex == -1) {
        if (country < _layout.flag.keys.size()) target = _layout.flag.keys[country];
        if (_flagMoving) AddEffect("NewCountry", static_cast<float>(target.x + 7), static_cast<float>(target.y - 5));
    } else if (country < _layout.marks.size() && _markIndex < static_cast<int>(_layout.marks[country].rounds.size())) {
        const Point mark = _layout.marks[country].rounds[static_cast<size_t>(_markIndex)];
        // Big marks need a larger offset to bring the flag to the right spot on them.
        const bool big = IsBigMark(_markIndex, RoundsOfCountry(_countryIndex));
        target = big ? Point(mark.x + 6, mark.y + 10) : Point(mark.x + 2, mark.y + 6);
    } else {
        Log::WriteErrorOnce("map-mark", std::to_string(stage) + ":" + std::to_string(_markIndex), "Map",
                            "The map has no mark for round " + std::to_string(_markIndex + 1) + " of country " +
                                std::to_string(stage) + ": the flag stays where it is");
    }
    // A moving flag keeps its old position, which MoveFlag then takes as the start of its way. The
    // target and the start button are set at once in either case.
    if (!_flagMoving) _flagPos = FPoint(static_cast<float>(target.x), static_cast<float>(target.y));
    _flagTarget = target;
    if (_startButton) _startButton->MoveTo(target.x + _startButtonHalf.x, target.y + _startButtonHalf.y);
    if (country < _layout.marks.size()) _layout.marks[country].blink = false;
    // Asked after the effect may have been started above: while it runs, the player's own country
    // is still treated as not yet opened.
    const bool newCountryRuns = Running("NewCountry") != nullptr;
    for (int i = 0; i < kCountries; ++i) {
        MapCountryText* text = i < static_cast<int>(_layout.texts.size()) ? &_layout.texts[static_cast<size_t>(i)] : nullptr;
        MapCountryCover* cover = i < static_cast<int>(_layout.covers.size()) ? &_layout.covers[static_cast<size_t>(i)] : nullptr;
        if (i < _countryIndex || (i == _countryIndex && !newCountryRuns)) {
            if (text) text->state = 0;
            if (cover) cover->state = 1;
        } else {
            if (text) {
                // A text in state 0 takes the way through state 3 from full alpha; any other goes
                // directly to state 1.
                if (text->state == 0) {
                    text->state = 3;
                    text->alpha = 1.0f;
                } else {
                    text->state = 1;
                }
            }
            if (cover) cover->state = 0;
        }
    }
    _countryName = GetStringResource("Country" + std::to_string(_countryIndex + 1));
    _scroll.offset = 0.0f;
}

// Finds the panel slot of the player's round by counting artefacts, not rounds as SetFlag does.
// With slots of 3, 4 and 3 artefacts, level 3 and number 2 give 3 + 4 + 2 - 1 = 8, counted from 0.
int Map::PlayerSlotIndex() const {
    int e = 0;
    const std::vector<MyLevelInfo>* slots = StageSlots(gameInfo.getStage());
    const int level = gameInfo.getLevel();
    if (slots)
        for (int i = 0; i < level - 1 && i < static_cast<int>(slots->size()); ++i)
            e += static_cast<int>((*slots)[static_cast<size_t>(i)]._artId.size());
    return e + gameInfo.getNumber() - 1;
}

MapScroll::Player Map::ScrollPlayer() const {
    MapScroll::Player p;
    // The scroll counts stage and round from 0, so stage 1, round 1 becomes 0 and 0; the cycle is
    // passed on unchanged.
    p.stage = gameInfo.getStage() - 1;
    p.round = gameInfo.GetRound() - 1;
    p.cycle = gameInfo.getCycle();
    return p;
}

void Map::UpdateScrollButtons() {
    const MapScroll::Player player = ScrollPlayer();
    if (_scroll.TopButtonShown(player))
        _buttons.ShowButton("mapScrollTop");
    else
        _buttons.HideButton("mapScrollTop");
    if (_scroll.BottomButtonShown(player))
        _buttons.ShowButton("mapScrollBottom");
    else
        _buttons.HideButton("mapScrollBottom");
}

void Map::MakePieceFrame(int slotIndex) {
    _pieceFrame.reset();
    // An index outside the panel leaves the map without a frame, as the old one is already gone.
    if (slotIndex < 0 || slotIndex >= _artefactPanel->SlotCount()) return;
    const Point at = _artefactPanel->GetSlotPosition(slotIndex);
    const std::uint32_t yellow = 0x00FFFF20u;
    // The level's number picks the frame, not the slot's type; from level 4 on there is none.
    switch (gameInfo.getLevel() - 1) {
    case 0:
    case 2:
        _pieceFrame.reset(new PieceFrame(at.x - 4, at.y - 7, 66, 67, yellow, 5, 0.5f, 0.7f, 100));
        break;
    case 1:
        // The hidden-object level brings its four artefacts at once: the frame spans their column.
        _pieceFrame.reset(new PieceFrame(at.x - 4, at.y - 190, 66, 252, yellow, 5, 1.2f, 0.7f, 100));
        break;
    default:
        break;
    }
}

// Prepares the map for the player's round. It relies on the country index and flag target that
// SetFlag has set, and on the moving flag to tell an arrival from a standing start.
void Map::InitLevel() {
    _sweepTimer = RandomFloat(7.0f, 10.0f);
    _flights.clear();
    _newCycleTimer = 0.0f;
    _journeyPulse = false;
    const int stage = gameInfo.getStage();
    // Held within the countries, so the altar's stage 0 shows the first one.
    _scroll.shownStage = std::clamp(stage - 1, 0, kCountries - 1);
    _scroll.shownRound = std::max(0, gameInfo.GetRound() - 1);
    UpdateScrollButtons();
    // Only the very first round with a standing flag opens the first country this way. The text
    // starts invisible and the cover fully visible, in place of the states SetFlag gave them.
    if (stage == 1 && gameInfo.getLevel() == 1 && gameInfo.getNumber() == 1 && !_flagMoving) {
        Sound::soundSystem.PlaySample("NewCountry");
        AddEffect("NewCountry3", 73.0f, 426.0f);
        if (_countryIndex < static_cast<int>(_layout.texts.size())) {
            _layout.texts[static_cast<size_t>(_countryIndex)].state = 2;
            _layout.texts[static_cast<size_t>(_countryIndex)].alpha = 0.0f;
        }
        if (_countryIndex < static_cast<int>(_layout.covers.size())) {
            _layout.covers[static_cast<size_t>(_countryIndex)].state = 3;
            _layout.covers[static_cast<size_t>(_countryIndex)].alpha = 1.0f;
        }
    }
    // Cleared before the stage is checked, so a stage without a country leaves an empty panel and
    // no frame.
    _artefactPanel->Clear();
    _pieceFrame.reset();
    if (stage < 1 || stage > kCountries) return;
    _artefactPanel->CreateSlots(_flagMoving);
    // With the flag on its way the frame is not made here, except in round 1, where no artefact of
    // this country has been won yet.
    if (!_flagMoving || gameInfo.GetRound() == 1) {
        const int count = gameInfo.GetStageArtefactCount(), round = gameInfo.GetRound();
        // The hidden-object round brings four artefacts and the others one each, so 8 artefacts
        // take 5 rounds and 12 take 9. Round 6 or 10 therefore finds the collection complete.
        if ((count == 8 && round == 6) || (count == 12 && round == 10))
            _artefactPanel->StartCollectedFlash();
        else if (count != 8 && count != 12)
            Assert(false);
        MakePieceFrame(PlayerSlotIndex());
    }
    PlaneRain& rain = ThePlaneRain();
    if (rain._raining) {
        _effects.Finish("MapRain");
        _rainTimer = 0.0f;
        if (ParticleEffect* e = AddEffect("MapRain", static_cast<float>(_flagTarget.x - 100), static_cast<float>(_flagTarget.y + 70)))
            e->Update(2.5f);
        _rainPos = _flagTarget;
    }
}

// Sends the flag from where it stands to the target and prepares a flight for each artefact won in
// the round before. The slots must exist by now, since the flights are tied to them.
void Map::MoveFlag() {
    _scroll.StartFollowing();
    _splashMade = false;
    _flagDelay = 0.7f;
    _flagMoving = true;
    _flagProgress = 0.0f;
    _flagFrom = Point(static_cast<int>(_flagPos._x), static_cast<int>(_flagPos._y));
    const int s = gameInfo.getStage() - 1, l = gameInfo.getLevel() - 1, k = gameInfo.getNumber() - 1;
    // The first round of a country has no won round before it here, so nothing flies.
    if (l == 0 && k == 0) {
        _blinkTimer = RandomFloat(2.5f, 3.5f);
        return;
    }
    // The won round is one before the player's. Level 3, number 2 gives level index 2, number
    // index 0; level 3, number 1 goes back to the last entry of level index 1.
    int wonLevel = l, wonNumber = k - 1;
    if (k == 0) {
        wonLevel = l - 1;
        wonNumber = gameInfo.GetStageTableCount(s, wonLevel) - 1;
    }
    if (s == 1 && wonLevel == 0 && gameInfo.getNeedShowMapAltarTip()) Send("ShowAltarToolTip");
    const std::vector<MyLevelInfo>* slots = StageSlots(s + 1);
    const MyLevelInfo* slot =
        slots && wonLevel >= 0 && wonLevel < static_cast<int>(slots->size()) ? &(*slots)[static_cast<size_t>(wonLevel)] : nullptr;
    std::vector<std::string> ids;
    if (!slot) {
        Assert(slot != nullptr);
        return;
    }
    switch (slot->_type) {
    case MyLevelInfo::TYPE_MATCH3:
        ids.push_back(gameInfo.GetStageTableString(s, wonLevel, wonNumber));
        break;
    case MyLevelInfo::TYPE_ISPY:
        // The hidden-object level yields all four artefacts together, so the won number plays no
        // part.
        for (int i = 0; i < 4; ++i) ids.push_back(gameInfo.GetStageTableString(s, wonLevel, i));
        break;
    case MyLevelInfo::TYPE_BONUS:
        break;
    default:
        Assert(false);
        break;
    }
    EffectsContainer* fly = _panelEffects.Get("FlyAssembled");
    for (const std::string& id : ids) {
        if (id.empty()) continue;
        const ISpyArtefactsAssembled::Slot artefactSlot = _artefactPanel->FindSlotById(id);
        // Empty ids and artefacts without a slot in the panel are passed over; the others still
        // fly.
        if (!artefactSlot) continue;
        MapArtefactFlight flight;
        flight.id = id;
        flight.slotPosition = artefactSlot->GetDrawPosition();
        flight.slot = artefactSlot;
        if (fly) {
            if (ParticleEffect* e = fly->AddEffect("NewArtefact")) {
                e->posX = static_cast<float>(flight.slotPosition.x + 25);
                e->posY = static_cast<float>(flight.slotPosition.y + 25);
            }
        }
        // The flight is kept even if its effect could not be made, since the effect only decorates
        // it.
        _flights.push_back(flight);
    }
}

void Map::ReleaseResources() {
    // Slots whose artefacts are still on their way are set to normal before the flights are
    // dropped and the panel is cleared.
    for (const MapArtefactFlight& flight : _flights)
        if (flight.slot) flight.slot->SetNormal();
    _flights.clear();
    _artefactPanel->Clear();
    _effects.Finish("FlagEffect");
    _effects.Finish("NewCountry");
    _pieceFrame.reset();
    // A flag stopped on its way is put on its target, so the next move starts from there.
    _flagPos = FPoint(static_cast<float>(_flagTarget.x), static_cast<float>(_flagTarget.y));
    Sound::soundSystem.FadeOutTrack("AllPointFlash", 2.0f);
    _sweepRunning = false;
}

void Map::ShowAltarToolTip() {
    _toolTipShown = true;
    _toolTip.reset(new ToolTip("", "#HintWindow", Point(200, 90), Point(0, 0), Point(0, 0), 240, true));
    if (const Text* text = GetTextResource("MapAltarButtonToolTip")) _toolTip->SetFormattedText(*text);
    _toolTip->SetFont("Tutorial");
    _arrowAngle = 45.0f;
    _arrowPos = Point(390, 50);
    _toolTipTimer = 4.0f;
}

// Shows the end of the journey, country index 6 with mark 8, and starts the rewind from it. Input
// stays blocked meanwhile: the mouse handlers return at once. The covers all start at alpha 0.
void Map::NewCycle() {
    _newCycleTimer = 2.0f;
    _journeyPulse = true;
    _journeyPulseTime = 0.0f;
    _countryIndex = 6;
    _markIndex = 8;
    _rewindClock = 0.0f;
    _rewindRunning = true;
    _inputBlocked = true;
    _unblockTimer = 2.0f;
    for (MapCountryCover& cover : _layout.covers) {
        cover.state = 2;
        cover.alpha = 0.0f;
    }
}

void Map::LoadCrystals() {
    // The flag's keys come from the layout, so LoadLayout has to have run before.
    _crystals = ReadMapCrystals(Levels::MenuEffectFile(), _layout.flag.keys);
    for (MapCrystal& crystal : _crystals) {
        // A crystal whose path is empty or turned down, or whose picture has no width, stays in
        // the list without a picture.
        if (crystal.picturePath.empty() || !NamedPathInGameFolder("MenuEffect.xml", "Crystal", crystal.picturePath)) continue;
        auto picture = std::make_shared<RectangleTexture>(crystal.picturePath, false);
        if (picture->_imageWidth <= 0) continue;
        picture->_addressMode = 1;
        picture->Upload();
        // The pixels in memory can go only after Upload has passed them to the device.
        picture->_image.FreePixels();
        crystal.picture = picture;
    }
}

ParticleEffect* Map::Running(const std::string& name) const {
    for (size_t i = 0; i < _effects.Count(); ++i) {
        ParticleEffect* e = _effects.At(i);
        // Finished effects may still be in the container, so the name alone does not show that one
        // is running.
        if (e && e->Name() == name && !e->IsFinished()) return e;
    }
    return nullptr;
}

// Gives null if the effect could not be made, so a caller that goes on to use it must check, as
// InitLevel does for the rain.
ParticleEffect* Map::AddEffect(const std::string& name, float x, float y) {
    ParticleEffect* e = _effects.AddEffect(name);
    if (e) {
        e->posX = x;
        e->posY = y;
    }
    return e;
}

}  // namespace Map
