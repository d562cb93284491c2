/*
 * Runs the altar screen: stones opened by the game's progress, the flight of a new element, energy
 * flashes, rays, the credits and a frame with buttons and a scroll. The "Init" message works out
 * how many stones are open; "NewArtefact" does the same and then starts a fall, whose events
 * UpdateNewArtefact turns into opening, shaking and flashing. _openStones is the shared boundary:
 * stones at lower indices are open, the rest closed, in updating and drawing alike.
 * _notInitialized and _newArtefactRunning decide which input is taken and what is drawn.
 */
#include "hidden_object/PrepareAltarEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Interpolation.h"
#include "core/Lerp.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/XmlAttributes.h"
#include "fx/ParticleEffect.h"
#include "levels/MenuEffectFile.h"
#include "map/CountryXml.h"
#include "map/FonPicture.h"
#include "platform/paths/DataFile.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/HandButton.h"
#include "ui/HandButtonSimple.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Input.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"

namespace HiddenObject {

namespace {

const float kPi = 3.14159265f;
const char* const kSection = "MainMenuFon";
const char* const kOwner = "PrepareAltarEffects";

const Xml::TiXmlElement* Outer(const Xml::TiXmlElement* section, const char* name) {
    return section ? section->FirstChildElement(name) : nullptr;
}

void DrawPicture(const RectangleTexture* texture, float x, float y) { Menus::DrawPictureAt(texture, x, y); }

// The position is written before Reset, so the restart already happens at the given point. When
// the container gives no effect, null is handed on.
ParticleEffect* EffectAt(EffectsContainer& effects, const std::string& name, const FPoint& at) {
    ParticleEffect* effect = effects.AddEffect(name);
    if (!effect) return nullptr;
    effect->posX = at._x;
    effect->posY = at._y;
    effect->Reset();
    return effect;
}

}  // namespace

// In the first cycle the stage sets the count: stage 4 gives 3 open stones, or 2 when a new
// artefact is about to open the third itself. Later cycles show all stones open, except that a new
// artefact in round 1 of cycle 2 leaves the last one to be opened.
int AltarOpenStones(int cycle, int stage, int round, bool newArtefact) {
    if (cycle <= 1) {
        const int open = stage - (newArtefact ? 2 : 1);
        // Stage 1 with a new artefact gives 1 - 2 = -1, which is read as all stones open but the
        // last. Without a new artefact a negative count is simply none.
        if (open < 0) return newArtefact ? PrepareAltarEffects::kStones - 1 : 0;
        return std::min(open, PrepareAltarEffects::kStones);
    }
    if (cycle == 2 && round == 1 && newArtefact) return PrepareAltarEffects::kStones - 1;
    return PrepareAltarEffects::kStones;
}

bool AltarFallPicturePath(const std::string& texFall, std::string& path) {
    path.clear();
    if (texFall.empty()) return false;
    // A leading "#" marks a texture id rather than a file, so it skips the folder test. Start
    // repeats this look at the first character to choose between lookup and loading.
    if (texFall[0] == '#') {
        path = texFall;
        return true;
    }
    if (!platform::IsGameFolderPath(texFall)) {
        Log::WriteErrorOnce("altar fall picture", texFall, kOwner,
                            "the stone's picture \"" + texFall + "\" lies outside the game folder: it is not read");
        return false;
    }
    path = texFall;
    return true;
}

// ---- the falling element ----

constexpr float NewArtefactAnim::kDurations[4];

NewArtefactAnim::~NewArtefactAnim() { Release(); }

// _picture may point at _ownPicture or at a looked-up texture. Only the owned one is released
// here, and the pointer is cleared in both cases so that no draw follows it to a freed picture.
void NewArtefactAnim::Release() {
    if (_ownPicture) _ownPicture->Release();
    _ownPicture.reset();
    _picture = nullptr;
}

void NewArtefactAnim::Start(const FonStone& stone) {
    // The picture of an earlier run goes first, since _picture is filled below only when the new
    // stone's picture is found.
    Release();
    _state = Falling;
    _timer = 0.0f;
    _splash = nullptr;
    _effects.Clear();
    std::string path;
    if (AltarFallPicturePath(stone.fallTextureName, path)) {
        if (path[0] == '#') {
            _picture = Country::CountryTexture(path, true);
        } else if (platform::DataFileExists(path)) {
            _ownPicture = std::make_unique<RectangleTexture>(path, false);
            _ownPicture->_filter = 1;
            _ownPicture->_addressMode = 1;
            _ownPicture->Upload();
            // The pixels are dropped only after Upload has used them; from here on the picture is
            // drawn from the uploaded texture.
            _ownPicture->_image.FreePixels();
            _picture = _ownPicture.get();
        } else {
            Log::WriteErrorOnce("altar fall picture", path, kOwner,
                                "the stone's picture \"" + path + "\" is missing: the element falls unseen");
        }
    }
    // Without a picture the width counts as 0 and the scale as 1, which avoids a division by zero.
    // The phases still run and report their events, so the stone opens all the same.
    const int w = _picture ? _picture->_imageWidth : 0;
    _targetX = stone.elementX;
    _targetY = stone.elementY;
    _number = stone.number;
    // Centres the element on x = 282: a width of 100 starts at 232, and an element width of 50
    // then gives a scale of 0.5.
    _startX = 282.0f - static_cast<float>(w / 2);
    _scale = w > 0 ? stone.elementWidth / static_cast<float>(w) : 1.0f;
    _rotation = stone.elementRotation;
    _y = 600.0f;
}

// Steps through falling, hovering, flying and fading, and returns an event only in the call that
// ends a phase. The caller acts on these events, so a result must not be dropped. At most one
// phase ends per call, and the time left over from a long step is not carried into the next phase.
int NewArtefactAnim::Update(float dt) {
    const float w = _picture ? static_cast<float>(_picture->_imageWidth) : 0.0f;
    const float h = _picture ? static_cast<float>(_picture->_imageHeight) : 0.0f;
    // The range test needs the timed phases to be declared in one run from Falling to Fading.
    if (_state >= Falling && _state <= Fading) _timer += dt;
    switch (_state) {
    case Falling:
        if (_timer > kDurations[0]) {
            _state = Hovering;
            _timer = 0.0f;
            return Fell;
        }
        break;
    case Hovering:
        if (_timer > kDurations[1]) {
            _state = Flying;
            _timer = 0.0f;
            // The height path is built here because it depends on the picture's height and the
            // target. Its keys are the hover height, a point 70 above the target, and the target:
            // with height 100 and target 200 they are 268, 270 and 200, so the element comes down
            // onto its stone from above.
            _yPath.Clear();
            _yPath.addKey(318.0f - h * 0.5f);
            _yPath.addKey(static_cast<float>(_targetY) + 70.0f);
            _yPath.addKey(static_cast<float>(_targetY));
            _yPath.CalculateGradient(false);
            return FlightStarted;
        }
        break;
    case Flying:
        if (_timer > kDurations[2]) {
            _state = Fading;
            _timer = 0.0f;
            // Start clears _splash, so each run makes one splash, centred on the picture at its
            // final scale.
            if (!_splash) {
                _splash = EffectAt(_effects, "Splash",
                                   FPoint(_targetX + w * _scale * 0.5f, _targetY + h * _scale * 0.5f));
            }
            return Arrived;
        }
        break;
    case Fading:
        if (_timer > kDurations[3]) {
            _state = Done;
            _timer = 0.0f;
            return Faded;
        }
        break;
    case Done:
        _state = Idle;
        Release();
        return Released;
    default:
        break;
    }
    return None;
}

// Each phase moves to the picture's centre, turns, and moves back by the same half size, so the
// turn is about the centre and not a corner. The effects are drawn after the picture and outside
// its transform, because the splash has its own position.
void NewArtefactAnim::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    if (_picture) {
        const float w = static_cast<float>(_picture->_imageWidth);
        const float h = static_cast<float>(_picture->_imageHeight);
        const Vector3 z(0.0f, 0.0f, 1.0f);
        auto draw = [&] { DrawPicture(_picture, 0.0f, 0.0f); };
        if (_state == Falling) {
            const float v = _timer / kDurations[0];
            const float e = ease(v, 0.2f, 0.2f);
            const float rest = 318.0f - h / 2.0f;
            // The end values are set outright, so rounding cannot leave the element off its rest
            // height. With a height of 100 the rest is 268, and halfway through the eased fall _y
            // is 600 + 0.5 * (268 - 600) = 434. Hovering reuses the last _y written here.
            _y = e <= 0.0f ? 600.0f : (e >= 1.0f ? rest : 600.0f + e * (rest - 600.0f));
            // The angle runs through one full turn of the sine, so the sway starts and ends
            // upright and joins the next phase without a jump.
            const float r = 2.0f * kPi * ease(v, 0.3f, 0.3f);
            device.PushMatrix();
            device.Translate(_startX, _y, 0.0f);
            device.Translate(w / 2.0f, h / 2.0f, 0.0f);
            device.Rotate(z, std::sin(r) * 6.0f);
            device.Translate(-w / 2.0f, -h / 2.0f, 0.0f);
            draw();
            device.PopMatrix();
        } else if (_state == Hovering) {
            const float v = _timer / kDurations[1];
            const float r = 2.0f * kPi * ease(v, 0.3f, 0.3f);
            // The drift's amplitude is itself a sine of the timer, so it grows from 0 and hovering
            // starts exactly where the fall ended.
            const float a = std::sin(_timer) * 8.0f;
            device.PushMatrix();
            device.Translate(_startX, _y, 0.0f);
            device.Translate(w / 2.0f, h / 2.0f, 0.0f);
            device.Translate(std::sin(1.7f * _timer) * a, std::sin(2.3f * _timer) * a, 0.0f);
            device.Rotate(z, std::sin(r) * 3.0f);
            device.Translate(-w / 2.0f, -h / 2.0f, 0.0f);
            draw();
            device.PopMatrix();
        } else if (_state == Flying) {
            const float v = _timer / kDurations[2];
            const float e = ease(v, 0.3f, 0.3f);
            // The scale follows the plain time while position and rotation follow the eased one.
            // At the end all of them meet the pose that Fading draws: target position, _scale and
            // _rotation.
            const float s = lerp(1.0f, _scale, v);
            device.PushMatrix();
            device.Translate(lerp(_startX, static_cast<float>(_targetX), e), _yPath.getGlobalFrame(e), 0.0f);
            device.Scale(s, s, 1.0f);
            device.Translate(w * s / 2.0f, h * s / 2.0f, 0.0f);
            device.Rotate(z, std::sin(2.0f * kPi * e) * 6.0f);
            device.Rotate(z, e * _rotation);
            device.Translate(-w * s / 2.0f, -h * s / 2.0f, 0.0f);
            draw();
            device.PopMatrix();
        } else if (_state == Fading) {
            const float q = std::min(_timer / kDurations[3], 1.0f);
            device.PushMatrix();
            device.Translate(static_cast<float>(_targetX), static_cast<float>(_targetY), 0.0f);
            device.Scale(_scale, _scale, 1.0f);
            device.Translate(w * _scale / 2.0f, h * _scale / 2.0f, 0.0f);
            device.Rotate(z, _rotation);
            device.Translate(-w * _scale / 2.0f, -h * _scale / 2.0f, 0.0f);
            // The opacity falls quickly at first and then levels out: 1 at the start, about 0.29
            // halfway, 0 at the end.
            device.PushAlpha(1.0f - std::sin(q * kPi / 2.0f));
            draw();
            device.PopAlpha();
            device.PopMatrix();
        }
    }
    _effects.Draw();
    device.PopMatrix();
}

// ---- the screen ----

PrepareAltarEffects::PrepareAltarEffects(const std::string& name, const std::string& menuEffectFile)
    : Widget(name), _menuEffectFile(menuEffectFile.empty() ? Levels::MenuEffectFile::kFileName : menuEffectFile) {
    _x = 0;
    _y = 0;
    _width = 800;
    _height = 600;
    // A random start shifts the phase of the arrow's motion. The finale is not affected, since it
    // stores its start relative to this clock.
    _clock = RandomFloat(0.0f, 9.999f);
    _background = Country::CountryTexture("#PanteonBackground", true);
    _column = Country::CountryTexture("#PanteonColumn", true);
    _pedestal1 = Country::CountryTexture("#PanteonPedestal1", true);
    _cloudPedestal = Country::CountryTexture("#PhanteonCloudPedestal", true);
    _pedestal2 = Country::CountryTexture("#PanteonPedestal2", true);
    _plants = Country::CountryTexture("#PanteonPlants", true);
    _rayTex = Country::CountryTexture("#AltarRay", true);
    _shade = Country::CountryTexture("#AltarShade", true);
    _menuLeft = Country::CountryTexture("#AltarMenuLeft", true);
    _menuRight = Country::CountryTexture("#AltarMenuRight", true);
    _menuTop = Country::CountryTexture("#AltarMenuTop", true);
    _menuBottom = Country::CountryTexture("#AltarMenuBottom", true);
    _caption = Country::CountryTexture("#CountryName0", true);
    LoadMenuEffect();
    _altarText = GetTextResource("ScrollAltarText");
    _amuletTex = Country::CountryTexture("#PhanteonScrollAmulet", true);
    _arrowTex = Country::CountryTexture("#ARROW", true);
}

// The element is not read: the empty file name makes the main constructor use the default menu
// effect file.
PrepareAltarEffects::PrepareAltarEffects(const std::string& name, const Xml::TiXmlElement*)
    : PrepareAltarEffects(name, std::string()) {}

PrepareAltarEffects::~PrepareAltarEffects() {
    // The stone symbols point into the stones and rays: they go first.
    _symbols.clear();
}

// Replaces everything that comes from the menu effect file, so it serves both the first load and
// the developer's reset. The order matters: the index maps need the stones in file order, and the
// symbols need the final stone and ray lists.
void PrepareAltarEffects::LoadMenuEffect() {
    const Levels::MenuEffectFile file(_menuEffectFile);
    const Xml::TiXmlElement* section = file.Section(kSection);
    FonStone::ReadAll(Outer(section, "Stone"), _stone);
    _numberByIndex.clear();
    _indexByNumber.clear();
    // Taken in file order, before SortOpenStones runs. The maps tie a stone's number to its index
    // in the file, which is also the index of its ray, and so still find the right ray after the
    // stones have been sorted.
    for (size_t i = 0; i < _stone.size(); ++i) {
        _numberByIndex[static_cast<int>(i)] = _stone[i].number;
        _indexByNumber[_stone[i].number] = static_cast<int>(i);
    }
    FonBlind::ReadAll(Outer(section, "Blinds"), _blinds);
    // The loader fills four cloud lists, of which this screen keeps one; the other three end with
    // this method.
    std::vector<FonCloud> storm, back, mainMenu;
    FonCloud::ReadAll(Outer(section, "Clouds"), storm, back, _clouds, mainMenu);
    SortOpenStones();
    FonLightMask::ReadAll(Outer(section, "LightMask"), _lightMasks);
    std::vector<FonRay> menuRays;
    FonRay::ReadAll(Outer(section, "Rays"), _raysAltar, menuRays);
    // The symbols hold plain pointers into _stone and _raysAltar, so they are remade once both
    // lists are read. Anything that reallocates either list later must make them again.
    CreateStoneSymbols();
    FonKeyStone::ReadAll(Outer(section, "FlashStone"), _keyStones);
    _buttons.Clear();
    for (const Xml::TiXmlElement* e : Levels::MenuEffectFile::List(section, "Button", "ButtonAltar")) {
        const Levels::MenuButtonLayout b = Levels::MenuEffectFile::ReadButton(e);
        // Every button of the altar sits on the frame's bottom bar, whatever its position says.
        _buttons.Add(new HandButtonSimple(b.name, this, FindTexture(b.normal), FindTexture(b.active),
                                          FindTexture(b.pressed), 288, 23));
    }
    _skipButtons.Clear();
    _skipButtons.Add(new HandButtonSimple("skipMegaScroll", this, FindTexture("#CreditsSkipNormal"),
                                          FindTexture("#CreditsSkipActive"), FindTexture("#CreditsSkipPressed"), 400,
                                          53));
    _trembleX.Clear();
    _trembleY.Clear();
    for (const Xml::TiXmlElement* key : Levels::MenuEffectFile::List(section, "KeyTremble", "Key")) {
        float x = 0.0f, y = 0.0f;
        ReadXmlFloatAttribute(key, x, "x");
        ReadXmlFloatAttribute(key, y, "y");
        _trembleX.addKey(x);
        _trembleY.addKey(y);
    }
    // Gradients are computed once all keys are in, so code that replaces the keys has to end with
    // the same two calls.
    _trembleX.CalculateGradient(false);
    _trembleY.CalculateGradient(false);
    FonToolTip::ReadAll(Outer(section, "SlotToolTips"), _toolTips);
}

void PrepareAltarEffects::CreateStoneSymbols() {
    AssertOnceAbout(_stone.size() == kStones, "altar stones", "count", kOwner);
    AssertOnceAbout(_raysAltar.size() == kStones, "altar rays", "count", kOwner);
    _symbols.clear();
    for (FonRay& ray : _raysAltar) ray.fadeSpeed = 5.0f;
    _startFinishingFlag = false;
    // The order table indexes both lists up to the last stone, so a shorter list would be read
    // past its end. With a wrong count there are no symbols and the finishing effect lights
    // nothing.
    if (_stone.size() != kStones || _raysAltar.size() != kStones) return;
    // The middle stone lights first, then those to its right, then those to its left.
    const int order[kStones] = {3, 4, 5, 6, 0, 1, 2};
    for (int n = 0; n < kStones; ++n) {
        auto symbol = std::make_shared<StoneSymbol>();
        symbol->stone = &_stone[static_cast<size_t>(order[n])];
        symbol->ray = &_raysAltar[static_cast<size_t>(order[n])];
        // This is the place in the lighting order, not the stone's index: stone 3 gets 0 and stone
        // 2 gets 6. StoneSymbol::Draw works out its delays from it.
        symbol->_number = n;
        _symbols.push_back(symbol);
    }
}

// Sorts the open stones alone by number and leaves the closed ones in their places, so the next
// stone to open does not change. Numbers 5, 2, 7, 1 with three open become 2, 5, 7, 1.
void PrepareAltarEffects::SortOpenStones() {
    const size_t count = std::min(_stone.size(), static_cast<size_t>(std::max(0, _openStones)));
    std::stable_sort(_stone.begin(), _stone.begin() + static_cast<long>(count),
                     [](const FonStone& a, const FonStone& b) { return a.number < b.number; });
}

// Gives a wait between 5 and about 12 seconds. The remainder keeps the random value within 0 to
// 32767, so the fraction never exceeds 1.
float PrepareAltarEffects::NewEnergyTimer() {
    return 5.0f + static_cast<float>(std::rand() % 32768) / 32767.0f * 6.999f;
}

void PrepareAltarEffects::AddStar(int stoneIndex, ParticleEffect* effect) {
    FonRay::TintStar(effect, _raysAltar, stoneIndex);
}

void PrepareAltarEffects::AddEnergyFlash(int keyIndex, int number, float x, float y) {
    // An index without a key stone makes no flash, so a short list in the file gives fewer flashes
    // and no bad access.
    if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= _keyStones.size()) return;
    const FonKeyStone& key = _keyStones[static_cast<size_t>(keyIndex)];
    _energyFlashes.push_back(std::make_unique<FonEnergyFlash>(key.colour, number, key.keys, x, y));
}

// Sets the screen up from the game's progress. _newArtefactRunning must already have its value,
// because it lowers the number of open stones by the one still to come.
void PrepareAltarEffects::Init() {
    _notInitialized = false;
    _creditsActive = false;
    _skipRequested = false;
    _scrollKept = false;
    GameInfo& info = gameInfo;
    // Limited by the stones actually loaded, because the loops over open stones index _stone
    // directly.
    _openStones = std::min(AltarOpenStones(info.getCycle(), info.getStage(), info.GetRound(), _newArtefactRunning),
                           static_cast<int>(_stone.size()));
    for (int i = 0; i < _openStones; ++i) {
        // Placed before the sort below, while a freshly loaded stone still has the same index as
        // the ray that tints its star.
        AddStar(i, EffectAt(_effects, "AltarStoneStar", _stone[static_cast<size_t>(i)].Centre()));
    }
    SortOpenStones();
    for (size_t i = static_cast<size_t>(_openStones); i < _stone.size(); ++i) _stone[i].symbolVisible = false;
    if (_openStones == kStones) {
        for (FonRay& ray : _raysAltar) ray.appear = true;
    }
    // Every stone gets a timer, including the closed ones, so a stone opened later already has one
    // to count down.
    _energyTimers.assign(kStones, 0.0f);
    for (float& timer : _energyTimers) timer = NewEnergyTimer();
    _scroll.ChangeContent(_altarText, _amuletTex);
    _buttons.SetBlinking("map", 1.0f, 3.0f);
}

// _scrollKept stays set until the next Init; meanwhile, moving the mouse off a stone does not
// bring back the altar's own text.
void PrepareAltarEffects::HoldScrollOn(const FonStone& stone) {
    _scroll.ChangeContent(stone.text, stone.scrollTexture);
    _scrollKept = true;
    _scroll.HoldFor(5.0f);
}

// Takes the first closed stone, so _openStones must be below the number of stones. Both callers
// check this first.
void PrepareAltarEffects::StartNewArtefact() {
    const FonStone& stone = _stone[static_cast<size_t>(_openStones)];
    _newArtefact.Start(stone);
    Sound::soundSystem.PlaySample("NewCrystall");
    HoldScrollOn(stone);
}

void PrepareAltarEffects::AcceptMessage(const Message& message) {
    const std::string& word = message.publisher;
    if (word == "NewArtefact") {
        // Set before Init runs, since Init counts the open stones differently when a new artefact
        // is on its way.
        _newArtefactRunning = true;
        AcceptMessage(Message("Init"));
        // Leaves at least one stone closed for the element to open: a count of 7 becomes 6.
        _openStones = std::min(_openStones, kStones - 1);
        if (static_cast<size_t>(_openStones) >= _stone.size()) {
            // Without the stone to open there is nothing to play.
            _newArtefactRunning = false;
            return;
        }
        StartNewArtefact();
        // The last stone only prepares the credits here. They become visible when the element has
        // faded.
        if (_openStones == kStones - 1) _credits.Start(GetTextResource("FinalCredits"), true);
    } else if (word == "Init") {
        Init();
    } else if (word == "KeyPress") {
        if (_notInitialized || _newArtefactRunning || !gameInfo.getDevOption()) return;
        DeveloperKey(StringToInt(message.data));
    } else if (word == "ReleaseResources") {
        // The pointer refers to an effect in _effects, so it is dropped before the container is
        // emptied.
        _underMouseEffect = nullptr;
        _effects.Clear();
        // Undoes the lowering of this sample's volume that UpdateCredits does while the credits
        // run.
        Sound::soundSystem.SetSampleVolume("CrystallFlash", 1.0f);
    } else if (word == "HideTrainWindow") {
        _buttons.SetBlinking("map", 1.0f, 3.0f);
        // Starts a ten-second wait for the map button hint. "HideTrainWindowOnMap" cancels it by
        // setting the delay to 0, which UpdateHint reads as nothing pending.
        _hintDelay = 10.0f;
        _arrowShown = false;
    } else if (word == "HideTrainWindowOnMap") {
        _arrowShown = false;
        _hintDelay = 0.0f;
    } else if (word == "SkipMegaScroll") {
        _skipRequested = true;
    } else {
        AssertOnceAbout(false, "altar screen message", word, kOwner);
    }
}

void PrepareAltarEffects::DeveloperKey(int code) {
    // The first code plays the arrival of the next stone without going through Init; the second
    // takes the screen back to no open stones.
    if (code == 110 && _openStones <= kStones - 1 && static_cast<size_t>(_openStones) < _stone.size()) {
        _energyTimers.assign(kStones, 0.0f);
        for (float& timer : _energyTimers) timer = RandomFloat(5.0f, 12.0f);
        _newArtefactRunning = true;
        StartNewArtefact();
    } else if (code == 99) {
        if (_underMouseEffect) _underMouseEffect->Finish();
        _underMouseEffect = nullptr;
        _effects.Clear();
        _trembleX.Clear();
        _trembleY.Clear();
        _trembleX.addKey(0.0f);
        _trembleY.addKey(0.0f);
        for (int i = 0; i < 10; ++i) {
            _trembleX.addKey(RandomFloat(-10.0f, 10.0f));
            _trembleY.addKey(RandomFloat(-10.0f, 10.0f));
        }
        _trembleX.addKey(0.0f);
        _trembleY.addKey(0.0f);
        _trembleX.CalculateGradient(false);
        _trembleY.CalculateGradient(false);
        _openStones = 0;
        // At kStones the finale loop has nothing left to add, so a finale under way stops here.
        _keyFlashIndex = kStones;
        LoadMenuEffect();
        for (FonStone& stone : _stone) stone.symbolVisible = false;
    }
}

Message PrepareAltarEffects::QueryState(const Message& message) {
    if (message.publisher == "GetHideScroll") {
        // The answer is one character whose value is 1 or 0, not the digit "1" or "0".
        return Message(_name, std::string(1, static_cast<char>(_skipRequested ? 1 : 0)));
    }
    return Message();
}

// ---- the update ----

void PrepareAltarEffects::UpdateCredits(float dt) {
    if (!_creditsActive) return;
    if (!_skipRequested) {
        for (HandButton* button : _skipButtons.Buttons()) button->Update(dt);
        // Half a unit per second, so the credits take two seconds to appear. The text starts to
        // move only once they are fully visible, which is also when the skip button takes clicks.
        _creditsFade = std::min(1.0f, _creditsFade + dt * 0.5f);
        if (_creditsFade >= 1.0f) _credits.Update(dt);
        if (_flashVolume > 0.2f) {
            _flashVolume -= dt * 0.3f;
            Sound::soundSystem.SetSampleVolume("CrystallFlash", _flashVolume);
        }
    } else {
        // After a skip the credits fade out over two seconds, and only then does _creditsActive
        // hand the mouse back to the altar's buttons.
        _creditsFade -= dt * 0.5f;
        if (_creditsFade < 0.0f) {
            _creditsFade = 0.0f;
            _creditsActive = false;
        }
        if (_creditsFade != 0.0f) _credits.Update(dt);
    }
}

void PrepareAltarEffects::UpdateFinishing(float dt) {
    if (_startFinishingFlag) {
        for (const std::shared_ptr<StoneSymbol>& symbol : _symbols) {
            // A symbol starts to count only after StartFinishEffect. On a screen without Init,
            // Update returns before the general ray step, so the started rays are advanced here.
            if (!symbol->_isFinishEffectStarted) continue;
            symbol->timer += dt;
            FonStone& stone = *symbol->stone;
            if (stone.symbolFading) stone.symbolAlpha = std::max(0.0f, stone.symbolAlpha - 100.0f * dt);
            if (symbol->rayStarted) symbol->ray->Update(dt);
        }
    }
    // The finale: seven flashes half a second apart (the clock runs at half speed).
    while (_keyFlashIndex < kStones && _keyFlashStart + 0.25f * static_cast<float>(_keyFlashIndex) < _clock) {
        // A long step can add several flashes at once, since the loop catches up with the clock.
        // With a start of 10.0 the flash with index 2 comes once the clock passes 10.5.
        AddEnergyFlash(_keyFlashIndex, _numberByIndex[_keyFlashIndex], 285.0f, 539.0f);
        ++_keyFlashIndex;
    }
}

void PrepareAltarEffects::UpdateEnergyTimers(float dt) {
    // Only open stones count down, each on its own timer, which is drawn anew when it runs out so
    // that the flashes stay irregular.
    for (int i = 0; i < _openStones && static_cast<size_t>(i) < _energyTimers.size(); ++i) {
        float& timer = _energyTimers[static_cast<size_t>(i)];
        timer -= dt;
        if (timer >= 0.0f) continue;
        timer = NewEnergyTimer();
        AddEnergyFlash(i, _numberByIndex[i], 285.0f, 539.0f);
    }
}

// Turns the element's phases into changes of the screen. Fell raises _openStones, so the stone
// being opened is at _openStones before that event and at _openStones - 1 in the later ones.
void PrepareAltarEffects::UpdateNewArtefact(float dt) {
    const int event = _newArtefact.Update(dt);
    if (event == NewArtefactAnim::Fell) {
        // Any value above 0 starts the shake; UpdateShakeAndFlashes carries it on and ends it.
        _trembleProgress += dt;
        const size_t i = static_cast<size_t>(_openStones);
        if (i < _lightMasks.size()) {
            _lightMasks[i].on = false;
            _lightMasks[i].alphaFactor = 1.0f;
        }
        if (i < _stone.size()) _stone[i].StartCrumble();
        Sound::soundSystem.PlaySample("StatueBreak");
        _openStones = std::min(_openStones + 1, static_cast<int>(_stone.size()));
    } else if (event == NewArtefactAnim::FlightStarted) {
        const int i = _openStones - 1;
        AddStar(i, EffectAt(_effects, "AltarStoneStar", _stone[static_cast<size_t>(i)].Centre()));
        Sound::soundSystem.PlaySample("ArtefactFly");
        if (_openStones == kStones) {
            // Arms the finale that UpdateFinishing plays. The clock runs at half speed, so the 0.4
            // added here is a wait of 0.8 seconds.
            _keyFlashIndex = 0;
            _keyFlashStart = _clock + 0.4f;
            // The long final shake.
            _trembleX.Clear();
            _trembleY.Clear();
            _trembleX.addKey(0.0f);
            _trembleY.addKey(0.0f);
            // The random keys lie between -20 and 20. The zero before them and the three small
            // keys after them let the picture leave its place and settle back without a jump.
            for (int k = 0; k < 25; ++k) {
                _trembleX.addKey(static_cast<float>(std::rand() % 32768) / 32767.0f * 39.999f - 20.0f);
                _trembleY.addKey(static_cast<float>(std::rand() % 32768) / 32767.0f * 39.999f - 20.0f);
            }
            for (float x : {-1.0f, 1.0f, 0.0f}) _trembleX.addKey(x);
            for (float y : {5.0f, 2.0f, 0.0f}) _trembleY.addKey(y);
            _trembleX.CalculateGradient(false);
            _trembleY.CalculateGradient(false);
        }
    } else if (event == NewArtefactAnim::Arrived) {
        const int i = _openStones - 1;
        FonStone& stone = _stone[static_cast<size_t>(i)];
        stone.falling = true;
        // The flash goes to the middle of the symbol; without a texture the symbol's position
        // itself is used.
        float x = static_cast<float>(stone.symbolPosition.x), y = static_cast<float>(stone.symbolPosition.y);
        if (stone.symbolTexture) {
            x += stone.symbolTexture->_imageWidth / 2.0f;
            y += stone.symbolTexture->_imageHeight / 2.0f;
        }
        AddEnergyFlash(i, _openStones, x, y);
    } else if (event == NewArtefactAnim::Faded) {
        if (gameInfo.getStage() == 2) ShowTrainWindow("Adventure-continue", "");
        if (_openStones == kStones) {
            _creditsFade = 0.0f;
            _creditsActive = true;
            Sound::soundSystem.FadeOutAllTracks(2.0f);
            Sound::soundSystem.FadeInTrack("Match3_1", 2.0f, true);
        }
        // Ends the calls to this method and returns drawing to the normal order. Clicks go to the
        // altar's buttons again, unless the credits have just begun.
        _newArtefactRunning = false;
    }
}

void PrepareAltarEffects::UpdateHint(float dt) {
    if (_hintDelay <= 0.0f) return;
    _hintDelay -= dt;
    // Reaching 0 exactly counts: the delay must not stop at 0 without its hint.
    if (_hintDelay <= 0.0f) {
        ShowTrainWindow("AltarMapButton", "");
        _arrowAngle = 0.0f;
        _arrowPos = Point(283, 50);
        _arrowShown = true;
    }
}

void PrepareAltarEffects::UpdateShakeAndFlashes(float dt) {
    if (_trembleProgress > 0.0f) {
        // A shake normally takes one second. With all stones open it runs at a fifth of the speed
        // and takes five.
        _trembleProgress += _openStones > kStones - 1 ? dt * 0.2f : dt;
        if (_trembleProgress > 1.0f) _trembleProgress = 0.0f;
    }
    for (auto it = _energyFlashes.begin(); it != _energyFlashes.end();) {
        FonEnergyFlash& flash = **it;
        // A ribbon that reaches its target leaves the flash: fewer ribbons after the step is an arrival (the
        // last one's too, in the step that ends the flash).
        const size_t ribbons = flash.Ribbons().size();
        const bool finished = flash.Update(dt);
        if (flash.Ribbons().size() < ribbons) {
            // An arriving ribbon reveals the symbols of all open stones and switches on the light
            // of the newest. When every stone is open it also lets the rays appear, at a much
            // slower fade than the one set on loading.
            for (int i = 0; i < _openStones; ++i) _stone[static_cast<size_t>(i)].symbolVisible = true;
            const int mask = _openStones - 1;
            if (mask >= 0 && static_cast<size_t>(mask) < _lightMasks.size()) _lightMasks[static_cast<size_t>(mask)].on = true;
            if (_openStones == kStones) {
                for (FonRay& ray : _raysAltar) {
                    ray.fadeSpeed = 0.25f;
                    ray.appear = true;
                }
            }
        }
        if (finished) {
            it = _energyFlashes.erase(it);
        } else {
            ++it;
        }
    }
    for (FonRay& ray : _raysAltar) ray.Update(dt);
}

void PrepareAltarEffects::Update(float dt) {
    Widget::Update(dt);
    _scroll.Update(dt);
    for (std::unique_ptr<FonToolTip>& tip : _toolTips) tip->Update(dt);
    UpdateCredits(dt);
    for (HandButton* button : _buttons.Buttons()) button->Update(dt);
    _clock += dt * 0.5f;
    UpdateFinishing(dt);
    for (FonStone& stone : _stone) stone.Update(dt);
    for (FonBlind& blind : _blinds) blind.Update(dt);
    for (FonCloud& cloud : _clouds) cloud.Step(dt);
    for (size_t i = 0; i < _lightMasks.size(); ++i) {
        FonLightMask& mask = _lightMasks[i];
        mask.Update(dt);
        // A closed stone's glow follows its light.
        if (i < _stone.size()) _stone[i].glow = mask.alphaCurve.getGlobalFrame(mask.time) / 255.0f * mask.alphaFactor;
    }
    UpdateEnergyTimers(dt);
    if (_newArtefactRunning) UpdateNewArtefact(dt);
    UpdateHint(dt);
    // Without Init the scene still moves, but the shake, the flashes and the general ray step
    // wait.
    if (_notInitialized) return;
    UpdateShakeAndFlashes(dt);
}

// ---- the drawing ----

void PrepareAltarEffects::DrawPantheonBack() {
    DrawPicture(_background, 0.0f, 0.0f);
    for (const FonBlind& blind : _blinds) blind.Draw();
    // The list is in painting order, from back to front, so changing it changes which picture
    // covers which.
    for (RectangleTexture* picture : {_column, _plants, _pedestal1, _cloudPedestal, _pedestal2}) {
        DrawPicture(picture, 0.0f, 0.0f);
    }
}

void PrepareAltarEffects::DrawClosedStone(int i) {
    AssertOnce(i >= 0 && i < static_cast<int>(_stone.size()), "altar closed stone", std::to_string(i));
    if (i < 0 || i >= static_cast<int>(_stone.size())) return;
    // The light is drawn over the fragments. The two lists come from separate parts of the file,
    // so the mask's index is checked on its own.
    _stone[static_cast<size_t>(i)].DrawFragments();
    if (static_cast<size_t>(i) < _lightMasks.size()) _lightMasks[static_cast<size_t>(i)].Draw();
}

void PrepareAltarEffects::DrawStones() {
    RenderDevice& device = TheRenderDevice();
    const int count = static_cast<int>(_stone.size());
    const int open = std::min(_openStones, count);
    if (!_notInitialized) {
        for (int i = 0; i < open; ++i) _stone[static_cast<size_t>(i)].DrawSymbol();
    }
    for (const std::shared_ptr<StoneSymbol>& symbol : _symbols) symbol->Draw();
    if (_newArtefactRunning) {
        const int number = _newArtefact.Number();
        // An element whose number is below the open count is drawn among the open stones: with
        // number 3 and 5 open the order is 0, 1, 2, element, 3, 4. Otherwise the stones go from
        // last to first and the element lies on top of them all.
        if (number < open) {
            for (int i = 0; i < number; ++i) _stone[static_cast<size_t>(i)].Draw();
            _newArtefact.Draw();
            for (int i = std::max(0, number); i < open; ++i) _stone[static_cast<size_t>(i)].Draw();
        } else {
            for (int i = count - 1; i >= 0; --i) {
                if (i >= open) {
                    DrawClosedStone(i);
                } else {
                    _stone[static_cast<size_t>(i)].Draw();
                }
            }
            _newArtefact.Draw();
        }
        for (const std::unique_ptr<FonEnergyFlash>& flash : _energyFlashes) flash->Draw(-1);
    } else if (!_notInitialized) {
        for (int i = count - 1; i >= 0; --i) {
            if (i < open) {
                _stone[static_cast<size_t>(i)].Draw();
                // Each flash is given the number of the stone just drawn, so it can be layered
                // between the stones. While a new artefact runs, the flashes are drawn once after
                // everything, with -1 in place of a number.
                for (const std::unique_ptr<FonEnergyFlash>& flash : _energyFlashes)
                    flash->Draw(_stone[static_cast<size_t>(i)].number);
            } else {
                DrawClosedStone(i);
            }
        }
    }
    _effects.Draw();
    if (_openStones == kStones) {
        for (const FonRay& ray : _raysAltar) ray.Draw();
    }
    device.PushMatrix();
    // The clouds come last and lie in front of the stones, 45 lower than their own positions say.
    device.Translate(0.0f, -45.0f, 0.0f);
    for (const FonCloud& cloud : _clouds) cloud.Draw(1.0f, 0.0f);
    device.PopMatrix();
}

void PrepareAltarEffects::DrawFrame() {
    DrawPicture(_shade, 0.0f, 0.0f);
    DrawPicture(_menuLeft, 0.0f, 18.0f);
    DrawPicture(_menuTop, 0.0f, 569.0f);
    DrawPicture(_menuBottom, 0.0f, 0.0f);
    for (HandButton* button : _buttons.Buttons()) button->Draw(Point(0, 0), 1.0f);
    // Aligned to the right edge of the 800 wide screen: a width of 120 puts it at x = 680. The
    // null test is needed because the width is read here.
    if (_menuRight) DrawPicture(_menuRight, static_cast<float>(800 - _menuRight->_imageWidth), 18.0f);
    _scroll.Draw(0.0f);
    DrawPicture(_caption, 605.0f, 520.0f);
    if (!_newArtefactRunning && !_creditsActive) {
        // Starts at the first closed stone, so with 5 open the tips 5 and 6 are drawn.
        for (size_t i = static_cast<size_t>(std::max(0, _openStones)); i < _toolTips.size(); ++i) _toolTips[i]->Draw();
    }
}

void PrepareAltarEffects::DrawArrow() {
    if (!_arrowTex) return;
    RenderDevice& device = TheRenderDevice();
    // k runs between 0 and 0.1 and makes the arrow wider as it gets flatter, from 1.1 by 1 to 1.2
    // by 0.91. b lifts it by up to 8, and as it is applied after the rotation the arrow moves
    // along its own axis.
    const float k = std::fabs(0.1f * std::sin(11.0f * _clock + 0.7853981f));
    const float b = std::fabs(8.0f * std::sin(11.0f * _clock));
    Texture::Bind(_arrowTex);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    const Vector3 z(0.0f, 0.0f, 1.0f);
    for (int pass = 0; pass < 2; ++pass) {
        // The shadow goes first, shifted by 4 to the right and 4 down, so that the arrow covers
        // it. It uses other texture coordinates than the arrow.
        const bool shadow = pass == 0;
        device.PushMatrix();
        device.Translate(static_cast<float>(_arrowPos.x + (shadow ? 4 : 0)),
                         static_cast<float>(_arrowPos.y - (shadow ? 4 : 0)), 0.0f);
        device.Rotate(z, _arrowAngle);
        device.Translate(0.0f, b, 0.0f);
        device.Scale(1.1f + k, 1.0f - 0.9f * k, 1.0f);
        device.DrawTexturedQuadUV(Rect(-32, -4, 64, 54), shadow ? 0.5f : 0.0f, shadow ? 1.0f : 0.5f, 0.065625f, 1.0f);
        device.PopMatrix();
    }
    device.ResetColor();
}

void PrepareAltarEffects::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    // The shake moves the scene alone: the matrix is popped before the frame, the credits and the
    // arrow, which stay still.
    if (_trembleProgress > 0.0f) {
        device.Translate(_trembleX.getGlobalFrame(_trembleProgress), _trembleY.getGlobalFrame(_trembleProgress), 0.0f);
    }
    DrawPantheonBack();
    DrawStones();
    // Put back before the frame is drawn, so that no blend mode or colour of the scene carries
    // over into it.
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
    device.PopMatrix();
    if (!_notInitialized) DrawFrame();
    if (_creditsActive) {
        _credits.Draw(_creditsFade);
        device.PushAlpha(_creditsFade);
        for (HandButton* button : _skipButtons.Buttons()) button->Draw(Point(0, 0), 1.0f);
        device.PopAlpha();
    }
    if (_arrowShown) DrawArrow();
    if (gameInfo.getDevOption()) {
        // Where the mouse is in game space, for placing the scene's elements.
        const InputRecord& input = Input::Record();
        device.BindFont("TextInPanel17");
        device.DrawString(50, 440, std::to_string(input.x), 1.0f, false, 0);
        // Turns the y axis over, since the scene counts upwards from the bottom: an input y of 500
        // is shown as 100.
        device.DrawString(50, 470, std::to_string(600 - input.y), 1.0f, false, 0);
    }
}

// ---- the mouse ----

bool PrepareAltarEffects::MouseDown(const Point& p) {
    // While the credits run the altar's own buttons get no clicks, and the skip button answers
    // only once it is fully visible.
    if (_creditsActive) return _creditsFade >= 1.0f && _skipButtons.MouseDown(p);
    if (_notInitialized || _newArtefactRunning) return false;
    return _buttons.MouseDown(p);
}

void PrepareAltarEffects::MouseUp(const Point& p) {
    // Passed on in every state, so a button pressed before the credits or a new artefact began
    // still gets its release.
    _buttons.MouseUp(p);
    if (_creditsActive && _creditsFade >= 1.0f) _skipButtons.MouseUp(p);
}

void PrepareAltarEffects::MouseMove(const Point& p) {
    if (_creditsActive) {
        if (_creditsFade >= 1.0f) _skipButtons.MouseMove(p);
        return;
    }
    _buttons.MouseMove(p);
    bool hovered = false;
    const int open = std::min(_openStones, static_cast<int>(_stone.size()));
    for (int i = open - 1; i >= 0; --i) {
        FonStone& stone = _stone[static_cast<size_t>(i)];
        // Each stone is told whether an earlier one in this walk already has the pointer.
        const int hover = stone.MouseMove(p, hovered);
        if (hover == FonStone::Entered) {
            // When the scroll does not take the new content, the stone gets no effect either, so
            // the glow and the text stay in step.
            if (_scroll.ChangeContent(stone.text, stone.scrollTexture)) {
                hovered = true;
                if (_underMouseEffect) _underMouseEffect->Finish();
                _underMouseEffect = EffectAt(_effects, "AltarStoneUnderMouse", stone.Centre());
                // Looked up by number, because sorting may have moved the stone away from its
                // ray's index.
                const auto ray = _indexByNumber.find(stone.number);
                if (ray != _indexByNumber.end()) FonRay::TintStar(_underMouseEffect, _raysAltar, ray->second);
            }
        } else if (hover == FonStone::Left && _underMouseEffect) {
            if (!_scrollKept) _scroll.ChangeContent(_altarText, _amuletTex);
            _underMouseEffect->Finish();
            _underMouseEffect = nullptr;
        } else if (hover == FonStone::Still) {
            hovered = true;
        }
    }
    // While a stone is hovered the tips get the screen's corner instead of the real position, so
    // that a stone and a slot tip do not answer the same pointer.
    FonToolTip::MouseMoveAll(_toolTips, hovered ? Point(0, 0) : p);
}

// ---- the finishing effect of the altar level ----

void PrepareAltarEffects::ResetRaySpeed() {
    for (FonRay& ray : _raysAltar) ray.fadeSpeed = 1.0f;
}

void PrepareAltarEffects::StartFinishing() {
    AssertOnce(_startFinishingFlag == false, "altar finishing", _name);
    // Lets UpdateFinishing advance the symbol timers. CreateStoneSymbols clears the flag again, so
    // the effect can run once per load.
    _startFinishingFlag = true;
    Sound::soundSystem.PlaySample("LightAppearing");
    for (const std::shared_ptr<StoneSymbol>& symbol : _symbols) symbol->StartFinishEffect();
}

void PrepareAltarEffects::ShowStoneDust(const std::string& name) {
    for (FonStone& stone : _stone) {
        // Names are compared with the prefix added, so the caller passes the full name; one that
        // fits no stone does nothing.
        if ("Phanteon" + stone.name == name) stone.ShowDust(0.0f);
    }
}

void PrepareAltarEffects::StoneSymbol::StartFinishEffect() {
    AssertOnce(_isFinishEffectStarted == false, "altar symbol finishing", std::to_string(_number));
    _isFinishEffectStarted = true;
    timer = 0.0f;
}

void PrepareAltarEffects::StoneSymbol::Draw() {
    if (!_isFinishEffectStarted || !stone || !ray) return;
    const float n = static_cast<float>(_number);
    // The delay of 0.2 per symbol is taken back by an equally shorter glow phase, so all symbols
    // reach full light together: 0.5 + 3.5 + 0.3 = 4.3 seconds for number 0, and 1.2 + 0.5 + 2.3 +
    // 0.3 = 4.3 for number 6. The hold m then staggers the fade, which starts at 4.4 and 5.0
    // seconds.
    const float tau = timer - 0.2f * n;
    const float s = 3.5f - 0.2f * n;
    const float m = 0.1f * n + 0.1f;
    float alpha = 0.0f, alpha2 = 0.0f;
    if (tau < 0.0f) {
        alpha = alpha2 = 0.0f;
    } else if (tau - 0.5f < 0.0f) {
        // Done once, on the first draw after the delay. rayStarted also makes UpdateFinishing step
        // this ray and lets it be drawn below.
        if (!rayStarted) {
            ray->fadeSpeed = 0.5f;
            ray->appear = true;
            rayStarted = true;
        }
        // The symbol rises from 0 to 1 in half a second and the glow to half of that: at tau =
        // 0.25 they are 0.5 and 0.25.
        alpha = 2.0f * (tau - 0.5f) + 1.0f;
        alpha2 = alpha * 0.5f;
    } else if (tau - 0.5f - s < 0.0f) {
        alpha = 1.0f;
        // The glow creeps from 0.5 to 0.6 during this phase, and the next one starts at 0.6, so
        // there is no visible step.
        alpha2 = 0.5f + 0.1f * (1.0f + (tau - 0.5f - s) / s);
    } else if (tau - 0.5f - s - 0.3f < 0.0f) {
        // d runs from 0 to 1 in 0.3 seconds, and its square makes the flare speed up: halfway the
        // glow is 0.7, at the end 1.
        const float d = 1.0f + (tau - 0.5f - s - 0.3f) / 0.3f;
        alpha = 1.0f;
        alpha2 = 0.6f + 0.4f * d * d;
    } else if (tau - 0.5f - s - 0.3f - m < 0.0f) {
        alpha = alpha2 = 1.0f;
    } else if (tau - 0.5f - s - 0.3f - m - 3.7f < 0.0f) {
        // Hiding is asked for once, as the symbol begins to fade; repeating it in each draw would
        // issue the request over and over.
        if (!rayHidden) {
            ray->Hide(0.2f);
            rayHidden = true;
        }
        // f runs 0..1 over the fade, so the symbol goes out from full light.
        const float f = 1.0f + (tau - 0.5f - s - 0.3f - m - 3.7f) / 3.7f;
        alpha = alpha2 = 1.0f - f * f;
    }
    AssertOnce(0.0f <= alpha && alpha <= 1.0f, "altar symbol alpha", std::to_string(_number));
    AssertOnce(0.0f <= alpha2 && alpha2 <= 1.0f, "altar symbol glow", std::to_string(_number));
    RenderDevice& device = TheRenderDevice();
    // The symbol is drawn twice, plainly with alpha and then added with alpha2, which gives the
    // light on top. Clamping absorbs rounding at the phase borders. After the last phase both
    // values stay 0 and the symbol is invisible.
    device.PushAlpha(std::clamp(alpha, 0.0f, 1.0f));
    stone->DrawSymbol();
    device.PopAlpha();
    device.PushAlpha(std::clamp(alpha2, 0.0f, 1.0f));
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    stone->DrawSymbol();
    // Restored before the ray and whatever follows, which would otherwise be drawn additively too.
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopAlpha();
    if (rayStarted) ray->Draw();
}

}  // namespace HiddenObject
