/*
 * Plays the cut-scenes that belong to the stages, either picked from tiles on a history screen or
 * as one fixed cut-scene for the current stage. The messages InitHistory and InitMult choose
 * between these two modes and reset the shared state; ReleaseResources ends either. Update then
 * drives a chain of numbered phases: movie, change of scene, roll, crystal, closing. Entry 0 is
 * the intro, which runs on a clock of its own and moves the layers of other screens instead of
 * following the movie phases. Scripts outside are told of progress through queued words, so a path
 * that ends early must still queue its end word.
 */
#include "menus/MultCountry.h"

#include <algorithm>
#include <cmath>

#include "artefacts/Artefact.h"
#include "artefacts/Artefacts.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/CursorSet.h"
#include "core/Interpolation.h"
#include "core/Lerp.h"
#include "core/Log.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "fx/ParticleEffect.h"
#include "levels/ISpyEffects.h"
#include "levels/MenuEffectFile.h"
#include "render/RectangleTexture.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyConstants.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/Input.h"
#include "ui/Layer.h"
#include "ui/TextureLookup.h"

using namespace Menus;

namespace {

// Hands the word to the message manager, whereas SendTo and direct calls of AcceptMessage act
// before they return.
void Queue(const std::string& word) { Core::messageManager.putMessage(Message(word)); }

// Clears the container first, so that LoadScenes can be run again without doubling the buttons.
// The file's y counts down from the top and its x is the left edge, while a button stands on its
// centre: a picture of 100 by 40 at (50, 560) lands at (100, 60). Without a picture the size
// counts as zero.
void AddButtons(HandButtonContainer& container, Widget* owner, const std::vector<Levels::MenuButtonLayout>& list) {
    container.Clear();
    for (const Levels::MenuButtonLayout& b : list) {
        RectangleTexture* normal = FindTexture(b.normal);
        const int w = normal ? normal->_imageWidth : 0;
        const int h = normal ? normal->_imageHeight : 0;
        container.Add(new HandButtonSimple(b.name, owner, normal, FindTexture(b.active), FindTexture(b.pressed),
                                           b.position.x + w / 2, 600 - b.position.y + h / 2));
    }
}

// The layers the intro flies over: the menu's sea, the map, and the altar level's layer (the level is its widget
// "GameField").
const char* const kSeaLayer = "MainMenuFon";
const char* const kMapLayer = "Map";
const char* const kAltarLayer = "PrepareAltar";

const char* const kRollIds[] = {"#MultRollRome",    "#MultRollGreece", "#MultRollTroy",    "#MultRollPhoenicia",
                                "#MultRollBabylon", "#MultRollEgypt",  "#MultRollCarthage"};

}  // namespace

MultCountry::MultCountry(const std::string& name, const TiXmlElement* element) : Widget(name) {
    _x = 0;
    _y = 0;
    _width = 800;
    _height = 600;
    const TiXmlElement* constants = element ? element->FirstChildElement("Constants") : nullptr;
    _constants = std::make_unique<ISpyConstants>(constants);
    _effects = std::make_unique<ISpyEffects>();
    _historyBackground = MultTexture("#MultCountryFon");
    _background = MultTexture("#MultFon");
    _marker = MultTexture("#MultNakladka");
    _centerShade = MultTexture("#MultCenterShade");
    _noMultMap = MultTexture("#NoMultMap");
    _frame = MultTexture("#MultRamka");
    _rod = MultTexture("#MultRoll", true);
    _titleMask = MultTexture("#MainMenuTitleMask");
    for (const char* id : kRollIds) _rollTextures.push_back(MultTexture(id, true));
    LoadScenes();
    _phase = 0;
    _effects->Add("AssembledDust");
    _blinkTime = 0.0f;
    _blink = false;
}

// The crystal was given plain pointers to _constants and _effects, so it is dropped while both
// still exist.
MultCountry::~MultCountry() { DropCrystal(); }

// Empty because the state is set up by InitHistory and InitMult instead.
void MultCountry::Reset() {}

// Can be run again, as KeyPress does. It replaces the layings, so pointers got from Lay before the
// call are no longer valid, and an index past the new end falls back to -1.
void MultCountry::LoadScenes() {
    Log::RepeatCount pass;
    const Levels::MenuEffectFile file;
    AddButtons(_buttons, this, ReadMultButtons(file, "Button"));
    AddButtons(_skipButtons, this, ReadMultButtons(file, "ButtonSkip"));
    const TiXmlElement* section = file.Section("MultCountry");
    // The players are the movie player's own; a second read of the file would only add the same names again.
    if (section && _moviePlayer._videoPlayers.empty()) _moviePlayer.LoadVideos(section->FirstChildElement("Videos"));
    _layings = ReadLayings(file, this);
    if (_currentLay >= static_cast<int>(_layings.size())) _currentLay = -1;
}

// --- Common steps.

Laying* MultCountry::Lay(int index) {
    if (index < 0 || index >= static_cast<int>(_layings.size())) return nullptr;
    return &_layings[index];
}

// The index counts from 0 while _sceneNumber counts from 1, so passing _sceneNumber asks whether a
// next scene exists: during scene 1 it looks for index 1, the second scene.
bool MultCountry::HasScene(int lay, int sceneIndex) {
    Laying* laying = Lay(lay);
    return laying && sceneIndex >= 0 && sceneIndex < static_cast<int>(laying->_scenes.size());
}

void MultCountry::StartScene(int lay) {
    Laying* laying = Lay(lay);
    if (!laying) return;
    if (Scene* scene = laying->CurrentScene()) scene->Start();
}

// Stops both groups of sounds. Other steps call StopSounds with one of the two values, because
// some sounds are to run on over a change of scene.
void MultCountry::StopSceneSounds(int lay) {
    Laying* laying = Lay(lay);
    if (!laying) return;
    if (Scene* scene = laying->CurrentScene()) {
        scene->StopSounds(true);
        scene->StopSounds(false);
    }
}

// A cut-scene runs either as a video or as a loaded movie, and _isVideo tells which of the two has
// to be ended. With neither running nothing happens, so it can be called at any time.
void MultCountry::StopMovie() {
    if (_isVideo) {
        _isVideo = false;
        _moviePlayer.StopVideo();
    } else if (_moviePlayer._loaded) {
        _moviePlayer.Unload();
    }
}

// Resets the crystal and releases its resources before destroying it. _rays and _stars refer to
// effects in the two lists, so they are cleared together with them.
void MultCountry::DropCrystal() {
    if (!_crystal) return;
    _crystal->Reset();
    _crystal->ReleaseResources();
    _raysEffects.Clear();
    _starsEffects.Clear();
    _rays = nullptr;
    _stars = nullptr;
    _crystal.reset();
}

// Drops the old crystal first, so there is at most one. A cut-scene without a crystal name, or
// with an unknown one, leaves _crystal null, and the later phases run their full time without it.
void MultCountry::MakeCrystal(int lay) {
    DropCrystal();
    Laying* laying = Lay(lay);
    if (!laying || laying->_crystalName.empty()) return;
    const int index = artefacts.GetIndexById(laying->_crystalName);
    if (index < 0) {
        Log::WriteErrorOnce("MultCountry crystal", laying->_crystalName, "Cut-scenes",
                       "no artefact \"" + laying->_crystalName + "\" for the crystal of cut-scene " +
                           std::to_string(lay));
        return;
    }
    Artefact& artefact = artefacts.GetArtefact(index);
    _crystal = std::make_unique<ISpyArtefactAssembling>(
        _constants.get(), _effects.get(), &artefact, ShowType::FOUND_ELEMENTS_SHOW, false, false,
        ISpyArtefactAssembling::KIND_COUNTRY_CRYSTAL, false, false, laying->_posCrystal.x, laying->_posCrystal.y);
    _crystal->FinishFlight();
    artefact.UploadTextures();
    artefact.UploadElementTextures();
}

void MultCountry::LoadSceneMovie(int lay) {
    Laying* laying = Lay(lay);
    Scene* scene = laying ? laying->CurrentScene() : nullptr;
    if (!scene) return;
    _moviePlayer.Load(scene->_movieName);
    // Update pauses the third movie close to its end; without this line the next movie would start
    // paused.
    _moviePlayer._paused = false;
}

// Prefers a video when one is named and the player has it, else plays the movie of the current
// scene. The caller must set _currentScene first, since LoadSceneMovie reads it.
void MultCountry::PlayLaying(int lay) {
    Laying* laying = Lay(lay);
    if (!laying) return;
    if (!laying->_videoName.empty() && _moviePlayer.HasVideo(laying->_videoName)) {
        _isVideo = true;
        _moviePlayer.PlayVideo(laying->_videoName);
    } else {
        _isVideo = false;
        LoadSceneMovie(lay);
    }
}

// Enters phase 4 with the fade and the roll's time at zero; phases 4 and 5 carry both on from
// there.
void MultCountry::StartRoll() {
    Sound::soundSystem.PlaySample("AppearRoll");
    _phase = 4;
    _fade = 0.0f;
    _blackRect = true;
    _rollTime = 0.0f;
}

Layer* MultCountry::FindLayer(const std::string& name) { return Core::guiManager.getLayer(name); }

void MultCountry::SendTo(Layer* layer, const std::string& widget, const std::string& word) {
    if (!layer) return;
    if (Widget* w = layer->getWidget(widget)) w->AcceptMessage(Message(word));
}

// Gives 0 for a missing key, which the running clock would pass at once. InitIntro gives up on a
// list that is too short for this reason.
float MultCountry::IntroKeyAt(int n) const {
    if (n < 0 || n >= static_cast<int>(_intro.timeIntro.size())) return 0.0f;
    return _intro.timeIntro[n];
}

// --- Messages.

void MultCountry::AcceptMessage(const Message& message) {
    const std::string& word = message.publisher;
    if (word == "InitHistory") {
        InitHistory();
    } else if (word == "InitMult") {
        InitMult();
    } else if (word == "ReleaseResources") {
        ReleaseResources();
    } else if (word == "StartIntro") {
        Queue("StartIntro");
    } else if (word == "EndIntro") {
        EndIntro();
    } else if (word == "SkipScene") {
        SkipScene();
    } else if (word == "ScenePoseidon") {
        if (!_isVideo) {
            _moviePlayer.Load("video\\Intro.xml");
            _moviePlayer._paused = false;
            // Starting the fade at 0 instead of -0.75 skips the half of phase 3 that would unload
            // the movie just loaded. Only the second half runs, 0.75 seconds.
            _fade = 0.0f;
            _phase = 3;
        }
    } else if (word == "SceneSityStorm") {
        if (Laying* intro = Lay(0)) {
            if (Scene* scene = intro->CurrentScene()) scene->StopSounds(true);
            intro->_currentScene = 2;
            if (Scene* scene = intro->CurrentScene()) scene->Reset();
        }
        if (_currentLayer) {
            // The same pose that step 0 of the intro holds, without the history lift.
            _currentLayer->_scale = _intro.endScaleSity;
            _currentLayer->_posX = _intro.sityX.getGlobalFrame(1.0f);
            _currentLayer->_posY = _intro.sityY.getGlobalFrame(1.0f);
            SendTo(_currentLayer, "MainMenuFon", "MultStorm");
        }
    } else if (word == "KeyPress") {
        if (gameInfo.getDevOption()) KeyPress(message.data);
    } else {
        AssertOnce(false, "MultCountry message", word);
    }
}

void MultCountry::InitHistory() {
    const int maxStage = gameInfo.getMaxStage();
    for (size_t i = 0; i < _layings.size(); ++i) {
        // Entries up to and including the highest stage can be watched: stage 2 opens 0, 1 and 2.
        _layings[i]._isOpen = static_cast<int>(i) <= maxStage;
        _layings[i].SetState(STATE_IDLE);
    }
    StopMovie();
    _fade = 0.0f;
    _currentLay = -1;
    _rollTime = 0.0f;
    _shownLay = 0;
    _moveInTime = 0.0f;
    _rays = _stars = nullptr;
    _introAlpha = 1.0f;
    _phase = 0;
    _halfDone = false;
    _blackRect = false;
    _isHistory = true;
    _pictureMode = 0;
    Sound::soundSystem.SetTrackScaleVolume("CutscenesBack", 1.0f);
    Sound::soundSystem.SetTrackScaleVolume("Map", 0.5f);
}

void MultCountry::InitMult() {
    Sound::soundSystem.SetTrackScaleVolume("CutscenesBack", 1.0f);
    Sound::soundSystem.SetTrackScaleVolume("Map", 0.5f);
    StopMovie();
    _isHistory = false;
    const int stage = gameInfo.getMaxStage();
    for (Laying& laying : _layings) laying.SetState(STATE_IDLE);
    Laying* laying = Lay(stage);
    if (!laying) {
        // Told at load: the file has no cut-scene for this stage, so there is nothing to watch.
        Log::WriteErrorOnce("MultCountry stage", std::to_string(stage), "Cut-scenes",
                       "no cut-scene for stage " + std::to_string(stage) + "; it is skipped");
        _currentLay = -1;
        _phase = 0;
        // The script waiting for the cut-scene is told it has ended, with the word that fits the
        // intro or a later stage.
        Queue(stage == 0 ? "EndIntroMult" : "EndMult");
        return;
    }
    _currentLay = stage;
    if (_currentLay != 0) {
        _isIntro = false;
        // Has to be set before PlayLaying, which loads the movie of the current scene.
        laying->_currentScene = 0;
        PlayLaying(_currentLay);
        MakeCrystal(_currentLay);
    } else {
        _isIntro = true;
        InitIntro();
        // AbandonIntro has by now reset the phase and queued the end word. Going on would start
        // phase 2 for an intro that is over.
        if (!_isIntro) return;  // it could not start
    }
    _shownLay = _currentLay;
    laying->_isSelected = true;
    laying->SetState(STATE_CURRENT);
    laying->_isOpen = true;
    laying->_currentScene = 0;
    _moveInTime = 0.0f;
    _introAlpha = 1.0f;
    _rays = _stars = nullptr;
    _blackRect = false;
    _phase = 2;
    // Must agree with _currentScene = 0 above: the scene number is one higher than the index.
    _sceneNumber = 1;
    _fade = -0.75f;
    _crystalTime = 0.0f;
    _rollTime = 0.0f;
    _pictureMode = 2;
    StartScene(_currentLay);
}

// Puts the intro at its first step over the sea layer and reads its keys and paths anew. Callers
// must look at _isIntro afterwards, because a short key list ends the intro within this call.
void MultCountry::InitIntro() {
    _currentLayer = FindLayer(kSeaLayer);
    gameInfo.introStormMode = true;
    _isIntro = true;
    _intro = ReadIntro(Levels::MenuEffectFile());
    _introClock = 0.0f;
    _introStep = 0;
    _timerIntro = 0.0f;
    _introDone = false;
    _introKey = 1;
    // Too few keys were told as the section was read.
    if (static_cast<int>(_intro.timeIntro.size()) < kIntroKeys) AbandonIntro("", false);
}

void MultCountry::AbandonIntro(const std::string& why, bool report) {
    if (report) Log::WriteErrorOnce("MultCountry intro", why, "Cut-scenes", "the intro ends early: " + why);
    // Ended as the player's skip would end it: the layers back in place, the scripts told to go on.
    EndIntro();
    StopSceneSounds(0);
    StopMovie();
    _phase = 0;
    _currentLay = -1;
    if (!_isHistory)
        Queue("EndIntroMult");
    else
        Queue("EndIntro");
}

void MultCountry::ReleaseResources() {
    if (_isIntro) {
        _isIntro = false;
        // Called directly and not queued, so the moved layers are back in place before this screen
        // goes on with its release.
        AcceptMessage(Message("EndIntro"));
    }
    if (Laying* laying = Lay(_currentLay)) {
        StopSceneSounds(_currentLay);
        laying->_isSelected = false;
    }
    DropCrystal();
    StopMovie();
    if (_isHistory) Sound::soundSystem.SetTrackScaleVolume("CutscenesBack", 1.0f);
}

// Puts the three layers back to position 0 and scale 1 and tells their widgets. The layer pointer
// ends up null, which UpdateIntro would report as a missing layer if _introDone were not set here.
void MultCountry::EndIntro() {
    _introDone = true;
    _isIntro = false;
    const char* const layers[] = {kMapLayer, kSeaLayer, kAltarLayer};
    const char* const widgets[] = {"Map", "MainMenuFon", "GameField"};
    for (int i = 0; i < 3; ++i) {
        _currentLayer = FindLayer(layers[i]);
        if (!_currentLayer) continue;
        _currentLayer->_posX = _currentLayer->_posY = _currentLayer->_posZ = 0.0f;
        _currentLayer->_scale = 1.0f;
        SendTo(_currentLayer, widgets[i], "EndMult");
    }
    _currentLayer = nullptr;
    gameInfo.introStormMode = false;
}

void MultCountry::SkipScene() {
    Laying* laying = Lay(_currentLay);
    if (!laying) return;
    if (_isIntro) {
        // Jumps to the next key still ahead, but at least to key 3. The timeline takes one step
        // per frame, so the actions of steps passed over still run in their order.
        _introKey = std::max(_introKey, 3);
        _introClock = IntroKeyAt(_introKey);
        return;
    }
    // The move-in and the change of scene are already on their way to the next movie, so a skip is
    // ignored during them.
    if (_phase == 1 || _phase == 3) return;
    if (Scene* scene = laying->CurrentScene()) {
        scene->StopSounds(true);
        scene->StopSounds(false);
    }
    gameInfo.IncButtonClickStat("SkipScene" + std::to_string(_sceneNumber));
    // Ends the whole cut-scene after the third scene, for a video, once the roll has begun, or
    // when there is no next scene. Otherwise phase 3 fades over to the next one.
    if (_sceneNumber > 2 || _isVideo || _phase > 3 || !HasScene(_currentLay, _sceneNumber)) {
        _pictureMode = 4;
        if (_isHistory) laying->SetState(STATE_CLOSING);
        Queue("EndMult");
        _introAlpha = 0.0f;
        if (_rays) _rays->Finish();
        if (_stars) _stars->Finish();
        // Forgotten after Finish, so that phase 7 does not finish them a second time.
        _rays = _stars = nullptr;
    } else {
        _phase = 3;
    }
}

void MultCountry::KeyPress(const std::string& code) {
    if (code == "117") {
        // The sounds are stopped before LoadScenes replaces the layings that the current scene
        // belongs to.
        StopSceneSounds(_currentLay);
        StopMovie();
        DropCrystal();
        if (_isIntro) {
            Queue("EndIntro");
            _isIntro = false;
        }
        LoadScenes();
        InitHistory();
        _phase = 0;
    } else if (code == "115") {
        SkipScene();
    } else if (code == "109") {
        if (!_isIntro) return;
        InitIntro();
        // Marks the steps before the map as done, so their actions do not run. The next one is
        // step 5, at key 4.
        _introStep = 4;
        _introClock = IntroKeyAt(3);
    }
}

// --- Frames.

void MultCountry::Update(float dt) {
    for (HandButton* b : _buttons.Buttons()) b->Update(dt);
    for (HandButton* b : _skipButtons.Buttons()) b->Update(dt);
    // The player moves on before StepPhase, so the phases compare against this frame's movie time.
    _moviePlayer.Update(dt);
    _layTime += 4.0f * dt;
    if (_blink) {
        _blinkTime += dt;
        if (_blinkTime > 1.0f) {
            _blink = false;
            _blinkTime = 0.0f;
        }
    }
    // Holds the third movie just short of its end, so its last picture stays behind the roll until
    // StopMovie.
    if (_sceneNumber == 3 && _moviePlayer._loaded && _moviePlayer._time > _moviePlayer._duration - 0.05f)
        _moviePlayer._paused = true;
    StepPhase(dt);
    EndPictureFade(dt);
    if (_phase == 7 || (_phase == 6 && _rollTime > 0.7f)) _crystalTime += 0.07f * dt;
    // Phase 5 starts its time at -0.2, and that stretch counts as not moved yet.
    _moveTime = _rollTime >= 0.0f ? ease(_rollTime, 0.2f, 0.2f) : 0.0f;
    for (Laying& laying : _layings) laying.Update(dt);
    if (_isIntro) UpdateIntro(dt);
}

// Phase 1 brings in a chosen cut-scene, 2 plays, 3 changes the scene, 4 and 5 run the roll, 6
// shows the crystal, 7 adds rays and stars. In 0 and 8 nothing moves here; EndPictureFade leads
// from 8 back to 0.
void MultCountry::StepPhase(float dt) {
    Laying* laying = Lay(_currentLay);
    switch (_phase) {
    case 1: {
        _moveInTime += 0.75f * dt;
        // The switch happens once, about 0.67 seconds in, while the move itself takes about 1.33
        // seconds.
        if (_moveInTime > 0.5f && !_halfDone) {
            _pictureMode = 2;
            if (laying && laying->_isOpen) {
                if (_currentLay != _shownLay) {
                    // _isVideo still describes the cut-scene being left, since PlayLaying below
                    // has not changed it yet.
                    if (_isVideo) {
                        StopMovie();
                    } else if (_shownLay == 0) {
                        Queue("EndIntro");
                        _isIntro = false;
                        _moviePlayer.Unload();
                    }
                }
                if (_currentLay != 0) {
                    PlayLaying(_currentLay);
                } else {
                    InitIntro();
                    if (!_isIntro) break;  // it could not start
                    AcceptMessage(Message("StartIntro"));
                }
                _shownLay = _currentLay;
                _halfDone = true;
                _blackRect = false;
                StartScene(_currentLay);
            } else {
                _halfDone = true;
                _phase = 0;
                StopMovie();
            }
            _blink = true;
        }
        // The phase is tested again because a locked entry has just set it to 0.
        if (_phase == 1 && _moveInTime > 1.0f) {
            _moveInTime = 0.0f;
            _phase = 2;
        }
        break;
    }
    case 2:
        // The intro's own timeline decides when it goes on, not the length of a movie.
        if (_isIntro) break;
        if (_isVideo) {
            if (_moviePlayer.GetVideoTime() > _moviePlayer.GetVideoDuration() - 3.25f) StartRoll();
        } else if (!_moviePlayer._loaded) {
            // A scene whose movie did not load has nothing to wait for.
            if (_sceneNumber < 3 && HasScene(_currentLay, _sceneNumber)) {
                _fade = -0.75f;
                _phase = 3;
            } else {
                StartRoll();
            }
        } else if (_sceneNumber < 3 && HasScene(_currentLay, _sceneNumber)) {
            // The lead of 0.75 seconds matches the fade's start at -0.75, so the picture is fully
            // covered about when the movie ends.
            if (_moviePlayer._time > _moviePlayer._duration - 0.75f) {
                if (laying)
                    if (Scene* scene = laying->CurrentScene()) scene->StopSounds(false);
                _fade = -0.75f;
                _phase = 3;
            }
        } else if (_moviePlayer._time > _moviePlayer._duration - 9.5f) {
            StartRoll();
        }
        break;
    case 3: {
        const float before = _fade;
        _fade += dt;
        // The fade runs from -0.75 to 0.75 and the scene is swapped as it passes zero. Comparing
        // with the value before the step makes this happen once, and a very long frame still swaps
        // first and ends the phase in a later frame.
        if (before < 0.0f && _fade >= 0.0f) {
            Assert(!_isVideo);
            if (_isIntro) {
                _moviePlayer.Unload();
                Queue("GoFromPoseidon");
            } else {
                _moviePlayer.Unload();
                if (laying)
                    if (Scene* scene = laying->CurrentScene()) scene->StopSounds(true);
                if (HasScene(_currentLay, _sceneNumber)) {
                    ++_sceneNumber;
                    // Set after the increase, so going from scene 1 to 2 selects index 1. The
                    // movie and the sounds below both read it.
                    laying->_currentScene = _sceneNumber - 1;
                    LoadSceneMovie(_currentLay);
                    StartScene(_currentLay);
                }
            }
        }
        if (before >= 0.0f && _fade >= 0.75f) {
            _phase = 2;
            _fade = -0.75f;
        }
        break;
    }
    case 4:
        // Takes 2.5 seconds, in which the fade reaches 0.5. Phase 5 runs from -0.2 to 1 in about
        // 2.7 seconds and brings the fade to its cap of 1.
        _rollTime += 0.4f * dt;
        _fade = std::min(1.0f, _fade + 0.2f * dt);
        if (_rollTime > 1.0f) {
            _phase = 5;
            _rollTime = -0.2f;
        }
        break;
    case 5:
        _rollTime += 0.45f * dt;
        _fade = std::min(1.0f, _fade + 0.2f * dt);
        if (_rollTime > 1.0f) {
            _rollTime = 0.0f;
            // The fade has just about reached its full value here, so the movie can end unseen.
            StopMovie();
            _phase = 6;
            if (_crystal) _crystal->SetAllElementsFound(true);
            Sound::soundSystem.PlaySample("AppearCrystall");
        }
        break;
    case 6:
        if (_crystal) _crystal->Update(dt);
        _rollTime += 0.2f * dt;
        if (_rollTime > 1.0f) {
            _rollTime = 0.0f;
            _phase = 7;
            const Point centre = _crystal ? _crystal->GetArtefactCenter() : Point(0, 0);
            // The artefact's centre is relative to the crystal's position: (300, 200) and (50, 60)
            // give (350, 260). For the Phoenicia crystal the rays alone stand 20 units further
            // left.
            const Point at = laying ? Point(laying->_posCrystal.x + centre.x, laying->_posCrystal.y + centre.y)
                                    : centre;
            const bool phoenicia = _crystal && _crystal->GetArtefact() &&
                                   _crystal->GetArtefact()->GetId() == "PhoeniciaCrystal";
            _rays = _raysEffects.AddEffect("CrystalRays");
            _stars = _starsEffects.AddEffect("CrystalStars");
            if (_rays) {
                _rays->posX = static_cast<float>(at.x - (phoenicia ? 20 : 0));
                _rays->posY = static_cast<float>(at.y);
                // Reset comes after the position has been set, for the rays as for the stars.
                _rays->Reset();
            }
            if (_stars) {
                _stars->posX = static_cast<float>(at.x);
                _stars->posY = static_cast<float>(at.y);
                _stars->Reset();
            }
        }
        break;
    case 7:
        if (_crystal) _crystal->Update(dt);
        _rollTime += 0.12f * dt;
        // About 6.25 seconds in, which leaves two more seconds for the effects to die away before
        // the picture closes.
        if (_rollTime > 0.75f) {
            if (_rays) _rays->Finish();
            if (_stars) _stars->Finish();
            _rays = _stars = nullptr;
        }
        if (_rollTime > 1.0f) {
            _rollTime = 0.0f;
            _phase = 8;
            _pictureMode = 4;
            if (laying) {
                laying->SetState(STATE_CLOSING);
                if (Scene* scene = laying->CurrentScene()) scene->StopSounds(false);
            }
            _layTime = 0.0f;
            Sound::soundSystem.FadeOutTrack("CutscenesBack", 0.5f);
            Sound::soundSystem.FadeInTrack("Map", 0.5f, true);
            _introAlpha = 0.0f;
            // On the history screen no word is sent, as the screen stays open for another choice.
            if (!_isHistory) Queue("EndMult");
        }
        break;
    default:
        break;
    }
}

// Works for picture modes above 2 and takes about 0.67 seconds. At the end mode 4 becomes 0, while
// 3 and 5 become 1. The movie, the sounds and the crystal are dropped only then, so they last
// while the picture fades.
void MultCountry::EndPictureFade(float dt) {
    if (_pictureMode <= 2) return;
    if (_phase == 1)
        _introAlpha = 1.0f;
    else
        _introAlpha += 1.5f * dt;
    if (_introAlpha <= 1.0f) return;
    _blink = true;
    _pictureMode = _pictureMode == 4 ? 0 : 1;
    StopMovie();
    if (_shownLay == 0) {
        Queue("EndIntro");
        _isIntro = false;
    }
    _introAlpha = 0.0f;
    _phase = 0;
    StopSceneSounds(_currentLay);
    _shownLay = _currentLay;
    _blackRect = false;
    DropCrystal();
}

// --- The intro.

void MultCountry::UpdateIntro(float dt) {
    if (_introDone) return;
    if (!_currentLayer) {
        // The timeline looks a layer up as it enters a step, so a null found in the next frame is
        // told by that step's number.
        const char* missing = _introStep >= 6 ? kAltarLayer : _introStep >= 5 ? kMapLayer : kSeaLayer;
        AbandonIntro("no layer \"" + std::string(missing) + "\"", true);
        return;
    }
    IntroStepAction(dt);
    // The last step can end the intro in its action, and the timeline must not go on after that.
    if (!_isIntro || _introDone) return;
    IntroTimeline(dt);
}

// Poses the current layer for the step reached. Changing the step is left to IntroTimeline, apart
// from the move from 0 to 1. Steps 3 and 4 leave the layer where it is.
void MultCountry::IntroStepAction(float dt) {
    Layer& layer = *_currentLayer;
    const float lift = _isHistory ? 15.0f : 0.0f;
    Laying* intro = Lay(0);
    switch (_introStep) {
    case 0:
        _timerIntro += 0.4f * dt;
        layer._scale = _intro.endScaleSity;
        layer._posX = _intro.sityX.getGlobalFrame(1.0f);
        layer._posY = _intro.sityY.getGlobalFrame(1.0f) + lift;
        if (IntroKeyAt(0) < _timerIntro) {
            _timerIntro = 0.0f;
            _introStep = 1;
            SendTo(_currentLayer, "MainMenuFon", "StartAppear");
        }
        break;
    case 1:
    case 2:
        _timerIntro += 0.016f * dt;
        if (_timerIntro > 1.0f) {
            _timerIntro = 1.0f;
        } else {
            // Runs backwards from 1, so the flight starts at the end pose that step 0 held and
            // there is no jump. It would take 62.5 seconds in full.
            const float k = ease(1.0f - _timerIntro, 0.1f, 0.3f);
            layer._scale = lerp<float>(_intro.startScaleSity, _intro.endScaleSity, k);
            layer._posX = _intro.sityX.getGlobalFrame(k);
            layer._posY = _intro.sityY.getGlobalFrame(k) + lift;
        }
        break;
    case 5:
    case 6:
        // Changes the sounds and the scene once on entering a step; IntroTimeline clears the flag
        // for the next one.
        if (!_stepStarted) {
            _stepStarted = true;
            if (intro) {
                if (Scene* scene = intro->CurrentScene()) scene->StopSounds(true);
                intro->_currentScene = _introStep == 5 ? 3 : 4;
                if (Scene* scene = intro->CurrentScene()) scene->Reset();
            }
        }
        if (_introStep == 5) {
            _timerIntro += _intro.mapTimerScale * dt;
            if (_timerIntro > 1.0f) {
                _timerIntro = 1.0f;
            } else {
                layer._scale = 1.15f;
                const float k = ease(_timerIntro, 0.2f, 0.2f);
                layer._posX = _intro.mapX.getGlobalFrame(k);
                layer._posY = _intro.mapY.getGlobalFrame(k) + lift;
            }
        } else {
            layer._scale = _intro.scaleAltar;
            layer._posX = _intro.posAltar[0];
            layer._posY = _intro.posAltar[1];
            layer._posZ = _intro.posAltar[2];
            _timerIntro = std::min(1.0f, _timerIntro + dt);
        }
        break;
    case 7:
        if (!_isHistory) {
            // Brings the altar layer from its intro pose to its normal place in two seconds, so
            // play can go on without a cut.
            const float k = ease(_timerIntro, 0.3f, 0.1f);
            layer._posX = lerp<float>(_intro.posAltar[0], 0.0f, k);
            layer._posY = lerp<float>(_intro.posAltar[1], 0.0f, k);
            layer._posZ = lerp<float>(_intro.posAltar[2], 0.0f, k);
            layer._scale = lerp<float>(_intro.scaleAltar, 1.0f, k);
            _timerIntro += 0.5f * dt;
            if (_timerIntro > 1.0f) {
                _timerIntro = 1.0f;
                Queue("EndIntroMult");
            }
        } else if (_pictureMode == 0) {
            Queue("EndIntro");
            _isIntro = false;
            StopSceneSounds(0);
        }
        break;
    default:
        break;
    }
}

// The clock runs at a quarter of real time, so 1 between two keys means four seconds. The branches
// exclude each other: one step is taken per frame, even when the clock has passed several keys.
void MultCountry::IntroTimeline(float dt) {
    _introClock += 0.25f * dt;
    const float key6 = IntroKeyAt(6) + (_isHistory ? 0.5f : 0.0f);
    Laying* intro = Lay(0);
    if (_introClock > IntroKeyAt(1) && _introStep < 2) {
        if (intro) {
            if (Scene* scene = intro->CurrentScene()) scene->StopSounds(true);
            intro->_currentScene = 1;
            if (Scene* scene = intro->CurrentScene()) scene->Reset();
        }
        Queue("GoToPoseidon");
        // The timer is not reset here, so the flight begun in step 1 carries on through step 2.
        _introStep = 2;
        _introKey = 2;
    } else if (_introClock > IntroKeyAt(2) && _introStep < 3) {
        // Set back to the key, so a skip that jumped ahead still leaves the time between keys 2
        // and 3 to run.
        _introClock = IntroKeyAt(2);
        _introKey = 3;
        _introStep = 3;
        _phase = 3;
        Queue("GoFromPoseidon");
    } else if (_introClock > IntroKeyAt(3) && _introStep < 4) {
        _timerIntro = 0.0f;
        _introKey = 4;
        _introStep = 4;
        SendTo(_currentLayer, "MainMenuFon", "MultMoveDown");
    } else if (_introClock > IntroKeyAt(4) && _introStep < 5) {
        _timerIntro = 0.0f;
        _stepStarted = false;
        _introKey = 5;
        _introStep = 5;
        Queue(_isHistory ? "GoToMap" : "GoToMapNoHistory");
        _currentLayer = FindLayer(kMapLayer);
    } else if (_introClock > IntroKeyAt(5) && _introStep <= 5) {
        _stepStarted = false;
        _introKey = 6;
        _introStep = 6;
        // Chosen so that the timer, which gains 1 per second in step 6, reaches 1 at key 6. With
        // keys 0.5 apart the step lasts two seconds and starts at -1.
        _timerIntro = 1.0f - 4.0f * (IntroKeyAt(6) - IntroKeyAt(5));
        Queue(_isHistory ? "GoToAltar" : "GoToAltarNoHistory");
        _currentLayer = FindLayer(kAltarLayer);
    } else if (_introStep == 6 && _introClock > key6) {
        _timerIntro = 0.0f;
        _stepStarted = false;
        _introKey = 1;
        _introStep = 7;
        SendTo(_currentLayer, "GameField", "StopBlick");
        if (Laying* chosen = Lay(_currentLay))
            if (Scene* scene = chosen->CurrentScene()) scene->StopSounds(false);
        if (_isHistory) {
            _pictureMode = 4;
            if (Laying* chosen = Lay(_currentLay)) chosen->SetState(STATE_CLOSING);
            Sound::soundSystem.FadeInTrack("Map", 1.0f, true);
        }
        _layTime = 0.0f;
        _introAlpha = 0.0f;
    }
}

// --- Input.

namespace {

// The right and upper edges do not count, so two tiles that touch are not both hit.
bool Inside(const Rect& r, const Point& p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

void MultCountry::MouseMove(const Point& p) {
    if (!_isHistory) {
        _skipButtons.MouseMove(p);
        return;
    }
    _buttons.MouseMove(p);
    bool overTile = false;
    for (Laying& laying : _layings) {
        const bool inside = Inside(laying._rect, p);
        // A tile that is opening or open does not count as hovered unless its hover animation is
        // running, so it cannot be chosen again by a second click.
        laying._isHover = inside && (laying._state == STATE_IDLE || laying._hoverAnim);
        overTile = overTile || laying._isHover;
        if (!inside)
            laying.HoverLeave();
        else
            laying.HoverEnter();
    }
    // Comes after the buttons have had the move, so the tile's cursor wins.
    if (overTile && Core::cursorSet) Core::cursorSet->ShowActive();
}

bool MultCountry::MouseDown(const Point& p) {
    if (!_isHistory) {
        if (_isIntro) {
            // Only the click is counted here.
            if (_skipButtons.MouseDown(p)) gameInfo.IncButtonClickStat("SkipIntro");
        } else {
            // Outside the intro a click anywhere skips, with no button needed.
            AcceptMessage(Message("SkipScene"));
        }
        return false;
    }
    // On the history screen a press changes just the cursor and the buttons; the tile is chosen on
    // release.
    if (Input::Record().rightButton) return false;
    for (const Laying& laying : _layings)
        if (laying._isHover && Core::cursorSet) {
            Core::cursorSet->ShowPress();
            break;
        }
    _buttons.MouseDown(p);
    return false;
}

void MultCountry::MouseUp(const Point& p) {
    if (!_isHistory) {
        _skipButtons.MouseUp(p);
        return;
    }
    _buttons.MouseUp(p);
    // Not zero while phase 1 is moving a cut-scene in, and a second choice has to wait until that
    // is over.
    if (_moveInTime != 0.0f) return;
    int chosen = -1;
    for (size_t i = 0; i < _layings.size(); ++i)
        if (_layings[i]._isHover) {
            chosen = static_cast<int>(i);
            break;
        }
    if (chosen < 0) return;
    Sound::soundSystem.PlaySample("HistoryLay");
    // The entry that was current closes and the others go idle. This comes before the chosen one
    // is set to open, which it would otherwise undo.
    for (Laying& laying : _layings) laying.SetState(laying._state == STATE_CURRENT ? STATE_CLOSING : STATE_IDLE);
    // The old entry is kept here, so that phase 1 and the code below know whose movie and sounds
    // to end.
    _shownLay = _currentLay;
    _currentLay = chosen;
    Laying& laying = _layings[chosen];
    laying.SetState(STATE_OPENING);
    _layTime = 0.0f;
    if (laying._isOpen) {
        DropCrystal();
        _phase = 1;
        _sceneNumber = 1;
        laying._currentScene = 0;
        _fade = -0.75f;
        _moveInTime = 0.0f;
        if (chosen != 0)
            MakeCrystal(chosen);
        else
            Queue("EndIntro");
        _crystalTime = 0.0f;
        _halfDone = false;
        _rollTime = 0.0f;
        if (_shownLay != -1) StopSceneSounds(_shownLay);
    } else {
        if (_pictureMode != 0) {
            const int was = _pictureMode;
            // For a locked entry, mode 3 replaces a picture already up and mode 5 starts from
            // none. Both end in mode 1.
            _pictureMode = 3;
            if (was > 2 && _moviePlayer._loaded) {
                _moviePlayer.Unload();
                _phase = 0;
                _blackRect = false;
            }
            if (Laying* shown = Lay(_shownLay))
                if (shown->_isOpen) StopSceneSounds(_shownLay);
        } else {
            _pictureMode = 5;
        }
        _halfDone = false;
        _introAlpha = 0.0f;
    }
    if (chosen != 0) {
        Sound::soundSystem.FadeOutTrack("Map", 0.5f);
        Sound::soundSystem.FadeInTrack("CutscenesBack", 0.5f, true);
    } else {
        // The intro fades both tracks out and starts neither of them.
        Sound::soundSystem.FadeOutTrack("Map", 0.5f);
        Sound::soundSystem.FadeOutTrack("CutscenesBack", 0.5f);
    }
}
