/*
 * Runs the animated scene behind the main menu and the Pantheon it travels to, including the intro
 * that links them. ReadSection fills the scene from the menu effect file, and messages then switch
 * the mode, the storm, the travel and the number of lit stones. Update moves the travel, buttons
 * and timers each frame, and hands the slower motions to SceneStep and WideStep when enough time
 * has gathered. The view's height decides what moves: above -600 the main menu's effects, below it
 * the Pantheon's stars, blinds, rays and tooltips. The lit stones are the first _visibleStones
 * entries of _stones, and several parallel lists are read by the same index.
 */
#include "menus/MainMenuFon.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "fx/EffectObserver.h"
#include "fx/ParticleEffect.h"
#include "fx/PlaneRain.h"
#include "levels/MenuEffectFile.h"
#include "map/CountryXml.h"
#include "menus/MainMenuRules.h"
#include "render/RectangleTexture.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/MenuSliders.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"

namespace {

// A missing section gives null instead of a crash, so the readers below can be handed the result
// directly.
const Xml::TiXmlElement* Outer(const Xml::TiXmlElement* section, const char* name) {
    return section ? section->FirstChildElement(name) : nullptr;
}

// An effect held paused between the scene's slow steps moves on by a step's time.
void StepHeld(ParticleEffect* effect, float dt) {
    if (!effect) return;
    // The pause is lifted for this one update and put back at once, so the effect advances by the
    // slow step's time and not by the frame's as well.
    effect->_paused = false;
    effect->Update(dt);
    effect->_paused = true;
}

}  // namespace

MainMenuFon::MainMenuFon(const std::string& name, const TiXmlElement* element) : Widget(name) {
    _x = 0;
    _y = 0;
    _width = 800;
    _height = 600;
    _starPeriod = RandomFloat(10.0f, 20.0f);
    _pantheonBackground = Country::CountryTexture("#PanteonBackground", true);
    _pantheonColumn = Country::CountryTexture("#PanteonColumn", true);
    _pantheonPedestal1 = Country::CountryTexture("#PanteonPedestal1", true);
    _pantheonCloudPedestal = Country::CountryTexture("#PhanteonCloudPedestal", true);
    _pantheonPedestal2 = Country::CountryTexture("#PanteonPedestal2", true);
    _pantheonPlants = Country::CountryTexture("#PanteonPlants", true);
    _sea = Country::CountryTexture("#FonSea", true);
    _sky = Country::CountryTexture("#FonSky", true);
    _stormSky = Country::CountryTexture("#FonCloudsThunderstorm", true);
    _stormSky2 = Country::CountryTexture("#FonCloudsThunderstorm1", true);
    _treesPicture = Country::CountryTexture("#FonTrees", true);
    _lion = Country::CountryTexture("#FonLion", true);
    _star = Country::CountryTexture("#FonStar", true);
    _head = Country::CountryTexture("#FonHead", true);
    _altarShade = Country::CountryTexture("#AltarShade", true);
    _altarLeft = Country::CountryTexture("#AltarMenuLeft", true);
    _altarRight = Country::CountryTexture("#AltarMenuRight", true);
    _altarTop = Country::CountryTexture("#AltarMenuTop", true);
    _altarBottom = Country::CountryTexture("#AltarMenuBottom", true);
    _altarCaption = Country::CountryTexture("#CountryName0", true);
    (void)Country::CountryTexture("#FonRay", true);
    (void)Country::CountryTexture("#FonSmoke");
    (void)Country::CountryTexture("#FlashLighting");
    _stepX = 500.0f;
    _stepY = 300.0f;
    _frameAlpha = 0.0f;
    ReadSection();
    _scrollDefaultText = GetTextResource("ScrollAltarText");
    _scrollPicture = Country::CountryTexture("#PhanteonScrollAmulet", true);
}

MainMenuFon::~MainMenuFon() = default;

// Runs in the constructor and again on a developer key, so the buttons, sky keys, effects and
// timers are started afresh here and not added to the earlier ones.
void MainMenuFon::ReadSection() {
    const Levels::MenuEffectFile file;
    const Xml::TiXmlElement* section = file.Section(_name);
    _buttons = std::make_unique<HandButtonContainer>();
    for (const Xml::TiXmlElement* e : Levels::MenuEffectFile::List(section, "Button", "Button")) {
        const Levels::MenuButtonLayout b = Levels::MenuEffectFile::ReadButton(e);
        // The Pantheon's buttons all sit on the altar menu's bottom bar, whatever their position says.
        _buttons->Add(new HandButtonSimple(b.name, this, FindTexture(b.normal), FindTexture(b.active),
                                           FindTexture(b.pressed), 288, 23));
    }
    _skyKeys.Clear();
    for (const Xml::TiXmlElement* key : Levels::MenuEffectFile::List(section, "KeyMove", "Key")) {
        float y = 0.0f;
        ReadXmlFloatAttribute(key, y, "y");
        _skyKeys.addKey(y);
    }
    // The gradient is worked out once all keys are in, since it depends on the whole list. The
    // travel steps along these keys, so it is reset after them.
    _skyKeys.CalculateGradient(false);
    _travel.Reset(false);

    FonTree::ReadAll(Outer(section, "Trees"), _trees);
    FonBoat::ReadAll(Outer(section, "Boat"), _boats);
    FonWave::ReadAll(Outer(section, "Volna"), "Volna", _waves);
    FonFlag::ReadAll(Outer(section, "Flags"), _flags);
    _effects.Clear();
    for (const Xml::TiXmlElement* e : Levels::MenuEffectFile::List(section, "Effects", "Effects")) {
        std::string effectName;
        ReadXmlStringAttribute(e, effectName, "name");
        ParticleEffect* effect = _effects.AddEffect(effectName);
        if (!effect) continue;
        const Xml::TiXmlElement* position = e->FirstChildElement("position");
        float x = 0.0f, y = 0.0f;
        if (position) {
            ReadXmlFloatAttribute(position, x, "x");
            ReadXmlFloatAttribute(position, y, "y");
        }
        // The position is set before Reset so that the effect starts in its place; without a
        // "position" element it stands at (0, 0).
        effect->posX = x;
        effect->posY = y;
        effect->Reset();
        // The sea's glitter twinkles with the scene's slow motions, not in every frame.
        effect->_paused = true;
    }
    ReadStones(Outer(section, "Stone"));
    FonGull::ReadAll(Outer(section, "Gull"), _gulls);
    FonHuman::ReadAll(Outer(section, "Human"), _humans);
    SortVisibleStones();
    FonBlind::ReadAll(Outer(section, "Blinds"), _blinds);
    FonLightMask::ReadAll(Outer(section, "LightMask"), _lightMasks);
    FonCloud::ReadAll(Outer(section, "Clouds"), _clouds, _cloudsBack, _cloudsPantheon, _cloudsMainMenu);
    FonStormCloud::ReadAll(Outer(section, "CloudsStormNew"), _stormClouds);
    FonThunder::ReadAll(Outer(section, "Thunders"), _thunders);
    FonSkyBetween::ReadAll(Outer(section, "SkyBetweens"), _skyPieces);
    // Set back to defaults first, so that reading again a section without an "AltarPlane" does not
    // keep the former plane.
    _altarPlane = FonAltarPlane();
    if (const Xml::TiXmlElement* plane = Outer(section, "AltarPlane")) _altarPlane.Read(plane);
    FonRay::ReadAll(Outer(section, "Rays"), _pantheonRays, _menuRays);
    FonKeyStone::ReadAll(Outer(section, "FlashStone"), _keyStones);
    _flashTimers.clear();
    // One timer for each slot, drawn separately, so the stones do not all flash at the same
    // moment.
    for (int i = 0; i < kSlots; ++i) _flashTimers.push_back(RandomFloat(5.0f, 12.0f));
    FonToolTip::ReadAll(Outer(section, "SlotToolTips"), _toolTips);
    // Sized to match _toolTips, because FreeSceneStep walks both lists with one index.
    _toolTipTimers.assign(_toolTips.size(), -3.0f);
}

void MainMenuFon::ReadStones(const TiXmlElement* outer) {
    FonStone::ReadAll(outer, _stones);
    // _stoneNumber mirrors the order of _stones and must be rebuilt whenever that order changes:
    // the energy flashes look up a stone's number by its slot.
    _stoneNumber.clear();
    for (const FonStone& stone : _stones) _stoneNumber.push_back(stone.number);
}

void MainMenuFon::SortVisibleStones() {
    // The lit stones stand in the order of their countries.
    const size_t count = std::min(_stones.size(), static_cast<size_t>(std::max(0, _visibleStones)));
    // Just the lit front part is sorted, and the rest keeps its place. With three lit, the numbers
    // 5, 2, 7, 1 become 2, 5, 7, 1. The count is held between zero and the list's size, so the end
    // of the range stays inside the list.
    std::stable_sort(_stones.begin(), _stones.begin() + static_cast<long>(count),
                     [](const FonStone& a, const FonStone& b) { return a.number < b.number; });
    _stoneNumber.clear();
    for (const FonStone& stone : _stones) _stoneNumber.push_back(stone.number);
}

void MainMenuFon::ReadMult() {
    const Levels::MenuEffectFile file;
    // Tracks and stones are paired by index, so the stones must already be in their sorted order
    // when this runs; "StartMult" sorts them just before.
    _introStones.clear();
    const Xml::TiXmlElement* mult = file.Section("Mult");
    size_t i = 0;
    for (const Xml::TiXmlElement* track = mult ? mult->FirstChildElement("FishStoneTrack") : nullptr; track;
         track = track->NextSiblingElement("FishStoneTrack"), ++i) {
        // Each track lifts a copy of the stone of its index; tracks beyond the stones have nothing to lift.
        if (i >= _stones.size()) {
            Log::WriteErrorOnce("intro stone track", std::to_string(i), "MainMenuFon",
                                "\"Mult\" has more \"FishStoneTrack\" than stones; the rest are left out");
            break;
        }
        float pause = 0.0f;
        ReadXmlFloatAttribute(track, pause, "pauseStone");
        _introStones.emplace_back(_stones[i], pause);
        FonIntroStone& stone = _introStones.back();
        // The copy starts fully opaque with its symbol lit; the symbol begins to fade when
        // "MultMoveStone" sets symbolFading.
        stone.alpha = 1.0f;
        stone.fadeTime = 1.5f;
        stone.symbolAlpha = 255.0f;
        stone.symbolFading = false;
    }
}

void MainMenuFon::SetVisibleStones(int count) {
    // Seven slots, and never more than the stones the file gives.
    _visibleStones = std::clamp(count, 0, std::min(kSlots, static_cast<int>(_stones.size())));
}

void MainMenuFon::StopRain(bool disable) {
    // The rain is one shared object, so its state is put back by hand. With disable it is also
    // switched off, while without it the enabled flag is left alone.
    PlaneRain& rain = ThePlaneRain();
    rain._phase = 0.0f;
    rain._intensity = 0.0f;
    rain._paused = false;
    rain._raining = false;
    if (disable) rain._enabled = false;
}

void MainMenuFon::ResetThunders() {
    for (FonThunder& thunder : _thunders) thunder.Reset();
}

void MainMenuFon::FinishStarEffects() {
    for (const EffectHandle& star : _starEffectList) {
        // The stars are kept as handles, not pointers, because an effect can end by itself; Get
        // then gives null and there is nothing to finish.
        ParticleEffect* effect = star.Get();
        if (!effect) continue;
        // Let go to the effect observer, which runs it out.
        effect->_paused = false;
        effect->Finish();
    }
    // Once off the list, a star is no longer stepped by SceneStep, which would pause it again and
    // stop it from running out.
    _starEffectList.clear();
}

std::vector<ParticleEffect*> MainMenuFon::StarEffects() const {
    std::vector<ParticleEffect*> live;
    for (const EffectHandle& star : _starEffectList)
        if (ParticleEffect* effect = star.Get()) live.push_back(effect);
    // Ended stars are dropped, so the result can be shorter than the number of lit stones and its
    // positions need not match their slots.
    return live;
}

void MainMenuFon::RestartStarEffects() {
    // The old stars are finished first, so that a repeated "Init" does not put a second star on a
    // stone. Each new one is placed and reset, then tinted by its slot's ray.
    FinishStarEffects();
    for (int i = 0; i < _visibleStones; ++i) {
        ParticleEffect* effect = _starEffects.AddEffect("AltarStoneStar");
        if (!effect) continue;
        const FPoint centre = _stones[static_cast<size_t>(i)].Centre();
        effect->posX = centre._x;
        effect->posY = centre._y;
        effect->Reset();
        FonRay::TintStar(effect, _pantheonRays, i);
        // The stones' stars twinkle with the scene's slow motions, not in every frame.
        effect->_paused = true;
        _starEffectList.push_back(EffectHandle{effect->Id()});
    }
}

bool MainMenuFon::PantheonRaysShown() const { return _mode == kFree && _visibleStones == kSlots; }

void MainMenuFon::AcceptMessage(const Message& message) {
    // The publisher field carries the command word, and some commands take a value from the data
    // field. The intro goes through the modes in this switch: "StartMult" enters kIntro,
    // "MultMoveStone" kStonesRising, "MultPress" kWaitingForPress, and "EndMult" returns to kFree.
    // An unknown word is reported and changes nothing.
    const std::string& word = message.publisher;
    if (word == "NaDno") {
        _travel.moving = true;
        for (FonRay& ray : _pantheonRays) {
            // Direction 1 leads down to the Pantheon, so its rays come up on that way and go out
            // on the way back.
            if (_travel.direction == 1) {
                ray.Show(0.0f);
            } else {
                ray.Hide(0.0f);
            }
        }
    } else if (word == "MainMenu") {
        _travel.moving = false;
        _stepX = 500.0f;
        _stepY = 500.0f;
        _frameAlpha = 0.0f;
    } else if (word == "StartMult") {
        _storm = false;
        _stormProgress = _stormTint = 0.0f;
        ResetThunders();
        _travel.Reset(false);
        _mode = kIntro;
        // The order matters: all slots are lit first so that the sort covers them, and the sort
        // comes before ReadMult, which copies the stones by index.
        SetVisibleStones(kSlots);
        _rainLevel = 0.0f;
        SortVisibleStones();
        StopRain(true);
        ReadMult();
        FinishStarEffects();
    } else if (word == "MultMoveDown") {
        _travel.Reset(true);
        for (FonRay& ray : _pantheonRays) ray.Show(0.0f);
        SetVisibleStones(kSlots);
        ThePlaneRain()._paused = false;
    } else if (word == "MultStorm") {
        _storm = true;
        for (FonStormCloud& cloud : _stormClouds) {
            // Clouds that have a light texture start again from zero, so a second run of the intro
            // does not resume a half-finished storm.
            if (cloud.lightTexture) cloud.move = cloud.appear = cloud.time = 0.0f;
        }
    } else if (word == "MultMoveStone") {
        _mode = kStonesRising;
        SetVisibleStones(kSlots);
        for (FonIntroStone& stone : _introStones) stone.symbolFading = true;
        StopRain(true);
    } else if (word == "EndMult") {
        _storm = false;
        _stormProgress = _stormTint = 0.0f;
        _mode = kFree;
        _rainLevel = 0.0f;
        // The intro showed every slot; from here the count follows the player's cycle and stage
        // again, and the storm's tint is taken off the sky.
        SetVisibleStones(Menus::VisibleStonesFor(gameInfo.getCycle(), gameInfo.getStage()));
        _travel.Reset(false);
        _skyColor = Color(255, 255, 255, 255);
        ResetThunders();
        FinishStarEffects();
        _starEffects.Clear();
        StopRain(false);
        ThePlaneRain()._enabled = true;
    } else if (word == "MultPress") {
        _mode = kWaitingForPress;
    } else if (word == "StartAppear" || word == "StartDisappear") {
        // Accepted: the scene shows nothing for them.
    } else if (word == "Init") {
        const Levels::MenuEffectFile file;
        // The stones are read again because sorting changed their order in place. Which stones
        // count as lit depends on the file's order: if the file gives 5, 2, 7 and an earlier sort
        // left 2, 5, 7, a count of 1 must light 5, not 2.
        ReadStones(Outer(file.Section("MainMenuFon"), "Stone"));
        SetVisibleStones(Menus::VisibleStonesFor(gameInfo.getCycle(), gameInfo.getStage()));
        RestartStarEffects();
        SortVisibleStones();
        _scroll.ChangeContent(_scrollDefaultText, _scrollPicture);
    } else if (word == "SetStepX") {
        _stepX = StringToFloat(message.data);
    } else if (word == "SetStepY") {
        _stepY = StringToFloat(message.data);
    } else if (word == "SetStepAlpha") {
        _frameAlpha = StringToFloat(message.data);
    } else if (word == "KeyPress") {
        // Keys act only with the developer option on. Code 110 steps the number of lit stones,
        // with seven slots going 6, 7, 0, and code 117 reads the whole section again.
        if (!gameInfo.getDevOption()) return;
        const int code = StringToInt(message.data);
        if (code == 110) {
            // Round the seven slots; a file with fewer stones goes round those.
            const int slots = std::min(kSlots, static_cast<int>(_stones.size()));
            _visibleStones = _visibleStones >= slots ? 0 : _visibleStones + 1;
        } else if (code == 117) {
            ReadSection();
        }
    } else if (word == "ShowHead") {
        _showHead = !_showHead;
    } else {
        AssertOnceAbout(false, "MainMenuFon message", word, "MainMenuFon");
    }
}

Message MainMenuFon::QueryState(const Message&) { return Message(); }

bool MainMenuFon::MouseDown(const Point& p) {
    // Presses are ignored while the view travels, but releases and moves still reach the buttons,
    // so one pressed before the travel is not left waiting for its release.
    if (_travel.moving) return false;
    return _buttons->MouseDown(p);
}

void MainMenuFon::MouseUp(const Point& p) { _buttons->MouseUp(p); }

void MainMenuFon::MouseMove(const Point& p) {
    _buttons->MouseMove(p);
    // Passed to each stone in turn, so that a later stone knows an earlier one already has the
    // mouse.
    bool stoneHasMouse = false;
    for (int i = 0; i < _visibleStones; ++i) {
        FonStone& stone = _stones[static_cast<size_t>(i)];
        const int hover = stone.MouseMove(p, stoneHasMouse);
        if (hover == FonStone::Entered) {
            // The scroll can refuse the change; the stone then gets no highlight and does not
            // claim the mouse.
            if (_scroll.ChangeContent(const_cast<Text*>(stone.text), stone.scrollTexture)) {
                stoneHasMouse = true;
                // A single highlight is kept, so the former one is finished before its pointer is
                // replaced.
                if (_underMouseEffect) _underMouseEffect->Finish();
                _underMouseEffect = _starEffects.AddEffect("AltarStoneUnderMouse");
                if (_underMouseEffect) {
                    const FPoint centre = stone.Centre();
                    _underMouseEffect->posX = centre._x;
                    _underMouseEffect->posY = centre._y;
                    _underMouseEffect->Reset();
                }
            }
        } else if (hover == FonStone::Left && _underMouseEffect) {
            _scroll.ChangeContent(_scrollDefaultText, _scrollPicture);
            _underMouseEffect->Finish();
            _underMouseEffect = nullptr;
        } else if (hover == FonStone::Still) {
            stoneHasMouse = true;
        }
    }
    if (_mode == kFree && _travel.viewY < -600.0f) {
        // A stone has precedence over the tooltips: while one holds the mouse they are given (0,
        // 0) in place of the pointer's position.
        FonToolTip::MouseMoveAll(_toolTips, stoneHasMouse ? Point(0, 0) : p);
    }
}

void MainMenuFon::StormStep(float dt) {
    if (_mode != kIntro || !_storm) return;
    // The storm gathers slowly and then faster: 0.1 a second up to 0.4, which takes four seconds,
    // then 0.2 a second, three more seconds to 1. Until 0.4 is passed, the sky, rain, storm clouds
    // and thunder do not change.
    _stormProgress = std::min(1.0f, _stormProgress + (_stormProgress < 0.4f ? 0.1f : 0.2f) * dt);
    if (_stormProgress <= 0.4f) return;
    _stormTint = std::min(1.0f, _stormTint + 0.2f * dt);
    const float t = _stormTint;
    // Blends from the dark value up to 255 as the tint grows. At t = 0.5 the sky is (165, 155,
    // 150), and at t = 1 it is white again.
    auto mix = [t](int dark) { return static_cast<unsigned char>(std::lround(dark + (255 - dark) * t)); };
    _skyColor = Color(mix(75), mix(55), mix(45), 255);
    // A level of exactly zero means the rain has not begun. Setting 0.01 makes this reset happen
    // once and lets IntroStep, which needs a level above zero, take over the level.
    if (_rainLevel == 0.0f) {
        _rainLevel = 0.01f;
        ThePlaneRain().Reset();
    }
    for (FonStormCloud& cloud : _stormClouds) cloud.Update(dt);
    for (FonThunder& thunder : _thunders) thunder.Update(dt);
}

void MainMenuFon::IntroStep(float dt) {
    PlaneRain& rain = ThePlaneRain();
    if (_mode == kStonesRising) {
        for (FonIntroStone& stone : _introStones) stone.Update(dt);
    }
    if (_mode != kStonesRising && _rainLevel > 0.0f) {
        // The level follows the rain's intensity: 2 gives 0.61, and about 3.3 reaches the cap of
        // 1, where the rain is paused.
        _rainLevel = std::min(1.0f, rain._intensity * 0.3f + 0.01f);
        if (_rainLevel >= 1.0f) rain._paused = true;
    }
}

void MainMenuFon::FreeSceneStep(float dt) {
    // While this flag is set neither branch below can run, so one journey does not add a new
    // slider and restart the music in every frame of its last stretch.
    if (_slidePending) {
        if (_travel.viewY == -600.0f) _slidePending = false;
    } else if (_travel.moving && _travel.direction == 1 && _travel.travel >= 0.9f) {
        _slidePending = true;
        if (Layer* layer = Core::guiManager.getLayer("MainMenuFon"))
            Core::controllerManager.addController(new MenuPushSlider(layer, false));
        Sound::soundSystem.FadeInTrack("Altar", 2.0f, true);
    } else if (_travel.moving && _travel.direction == -1 && _travel.travel <= 0.1f) {
        _slidePending = true;
        if (Layer* layer = Core::guiManager.getLayer("MyMainMenu"))
            Core::controllerManager.addController(new MenuPushSlider(layer, true));
        Sound::soundSystem.FadeInTrack("MainMenu", 2.0f, true);
    }
    if (_travel.AtPantheon()) {
        for (int i = 0; i < _visibleStones && i < static_cast<int>(_flashTimers.size()); ++i) {
            float& timer = _flashTimers[static_cast<size_t>(i)];
            timer -= dt;
            if (timer >= 0.0f) continue;
            // The timer is renewed before the key stone is looked up, so a stone without one waits
            // for the next turn and is not tried again each frame.
            timer = RandomFloat(5.0f, 12.0f);
            // A stone without its key stone has no path for its energy.
            if (static_cast<size_t>(i) >= _keyStones.size()) continue;
            const FonKeyStone& key = _keyStones[static_cast<size_t>(i)];
            _flashes.push_back(std::make_unique<FonEnergyFlash>(key.colour, _stoneNumber[static_cast<size_t>(i)],
                                                                key.keys, 285.0f, 539.0f));
        }
    }
    for (auto it = _flashes.begin(); it != _flashes.end();) {
        // True from Update means the flash is over. Erasing gives the next iterator, so the loop
        // advances by itself only when nothing was removed.
        if ((*it)->Update(dt)) {
            it = _flashes.erase(it);
        } else {
            ++it;
        }
    }
    if (_travel.viewY < -600.0f) {
        for (size_t i = 0; i < _toolTips.size(); ++i) {
            FonToolTip& spot = *_toolTips[i];
            spot.Update(dt);
            if (spot.toolTip && spot.toolTip->IsShown()) {
                // Counts from -3 to 2 at three units a second, about 1.7 seconds a round, and
                // starts over. While the tooltip is hidden the value stands still.
                _toolTipTimers[i] += 3.0f * dt;
                if (_toolTipTimers[i] > 2.0f) _toolTipTimers[i] = -3.0f;
            }
        }
    }
}

void MainMenuFon::Update(float dt) {
    Widget::Update(dt);
    if (_mode != kFree) IntroStep(dt);
    // The head fades in or out in about 0.83 seconds, and a toggle halfway turns the fade round
    // from the alpha it has reached.
    _headAlpha = std::clamp(_headAlpha + (_showHead ? 1.2f : -1.2f) * dt, 0.0f, 1.0f);
    for (HandButton* button : _buttons->Buttons()) button->Update(dt);
    if (_travel.moving) {
        const float before = _travel.viewY;
        _travel.Step(dt, _mode == kFree ? 1.3f : 1.0f, _skyKeys);
        // Comparing the height before and after the step catches the one frame in which the view
        // passes -600, say from -598 to -603. The scene then sends itself the message that starts
        // the stones rising, which also leaves kIntro, so it is not sent twice.
        if (_mode == kIntro && before >= -600.0f && _travel.viewY < -600.0f) AcceptMessage(Message("MultMoveStone"));
        for (FonSkyBetween& piece : _skyPieces) {
            if (piece.speedRotate != 0.0f) piece.Turn(dt);
        }
    }
    // Comes after the travel step, so the slides and flashes are decided on this frame's position.
    if (_mode == kFree) FreeSceneStep(dt);
    if (_travel.viewY < -600.0f) _scroll.Update(dt);
    _starTimer += dt;
    if (_starTimer > _starPeriod) {
        _starTimer = 0.0f;
        _starPeriod = RandomFloat(10.0f, 20.0f);
    }
    // Advance gathers frame time and returns true when a slow step is due, with the time to move
    // by. The wide time stays at zero unless the still slower step is due as well.
    if (float step = 0.0f, wide = 0.0f; _steps.Advance(dt, step, wide)) SceneStep(step, wide);
    if (_mode != kFree) ThePlaneRain().Update(dt);
}

void MainMenuFon::SceneStep(float dt, float wide) {
    StormStep(dt);
    // Outside the storm the boats get 0, whatever progress was last reached.
    const float storm = _storm ? _stormProgress : 0.0f;
    // The effects move on only while they are drawn, as the effect observer moves those it keeps.
    if (_travel.viewY > -600.0f) {
        for (size_t i = 0; i < _effects.Count(); ++i) StepHeld(_effects.At(i), dt);
    }
    for (FonBoat& boat : _boats) boat.Update(dt, storm);
    for (FonWave& wave : _waves) wave.Update(dt);
    for (FonFlag& flag : _flags) flag.Update(dt);
    for (FonHuman& human : _humans) human.Update(dt);
    for (FonGull& gull : _gulls) gull.Update(dt);
    for (FonTree& tree : _trees) tree.Update(dt);
    // Both height tests are strict, so at exactly -600 neither the main menu's effects nor the
    // Pantheon's parts are stepped.
    if (_travel.viewY < -600.0f) {
        for (FonBlind& blind : _blinds) blind.Update(dt);
        for (FonLightMask& mask : _lightMasks) mask.Update(dt);
        // A star may have ended by itself (an effect without emitters) and be gone.
        for (const EffectHandle& star : _starEffectList) StepHeld(star.Get(), dt);
    }
    if (wide > 0.0f) WideStep(wide);
}

void MainMenuFon::WideStep(float dt) {
    // The back clouds, the main menu's clouds and its rays move wherever the view is, while the
    // Pantheon's rays and clouds wait until the view is below -600. A ray told to show or hide
    // there makes no progress until then.
    for (FonCloud& cloud : _cloudsBack) cloud.Step(dt);
    for (FonCloud& cloud : _cloudsMainMenu) cloud.Step(dt);
    for (FonRay& ray : _menuRays) ray.Update(dt);
    if (_travel.viewY < -600.0f) {
        for (FonRay& ray : _pantheonRays) ray.Update(dt);
        for (FonCloud& cloud : _cloudsPantheon) cloud.Step(dt);
    }
}
