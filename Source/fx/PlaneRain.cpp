/*
 * Alternates dry and rainy periods and derives one shared rain strength from them, which sets how
 * visible the streaks, drops, veil and haze are and how often splashes and lightning come. Init
 * reads the data files and builds the textures, drop buffer and looping effects, so it has to run
 * before the rest. Update then works out the strength first, in Cycle, and moves the splashes,
 * streak phases, lightning and drops by it. Draw paints the rain and notes that it was seen, which
 * the next Update needs before it adds splashes. DrawLightning and DrawFlash are separate calls
 * that show the strike Update has begun. Positions are on an 800 by 600 screen with y growing
 * upwards.
 */
#include "fx/PlaneRain.h"

#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "render/ResourceManager.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "core/XmlAttributes.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "platform/paths/DataFile.h"
#include "render/ImageLoader.h"
#include "render/MagnifiedPicture.h"
#include "render/PixelBuffers.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace {

constexpr float kPi = 3.14159f;
// Seconds of one splash attempt.
constexpr float kSplashStep = 0.03f;
// Fast phases 0 and 1, then the slow ones at a fifth of their speed.
const float kScrollSpeed[4] = {4.55f, 3.75f, 0.91f, 0.75f};

// One full-screen pass of streaks: base is its opacity at full rain, angle its tilt, slow and fast
// are indices into the scroll phases for the sideways and the vertical shift, and su and sv are
// how often the picture repeats across and down.
struct StreakLayer {
    int base;
    float angle;
    int slow, fast;  // the phases that move it
    float uShift;
    float su, sv;
};
// How much finer than its picture the streaks' texture is made, across and down: the layers show a texel of the
// picture over four or five pixels across (the streaks are a texel or two wide) and two or three down. Finer
// still would match the filter more closely but no longer fit the processor's caches, and cost more than
// filtering.
constexpr int kStreakFinerX = 8;
constexpr int kStreakFinerY = 2;
// The tilted layer pairs phases 3 and 1 (0.75 and 3.75), the upright one phases 2 and 0 (0.91 and
// 4.55), so the two slide at different speeds and do not move as one sheet.
const StreakLayer kLayers[2] = {{164, -1.5f, 3, 1, -0.2f, 4.4f, 2.7f}, {200, 0.0f, 2, 0, 0.0f, 3.0f, 1.4f}};

// Reports and returns: Init carries on with whatever settings or splash points it holds. The line
// comes from the caller, so that the report points at the read that failed.
void ReportNotLoaded(int line) { AssertionReport("Assertion failed", "isLoaded", SourcePathOf(__FILE__), line); }

// A value that is no number, or one beyond an int, must not decide a byte.
int ClampedByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<int>(value);
}

}  // namespace

// Held through a pointer, so the destructor does not run at exit; textures and buffers have to be
// let go by an explicit Release.
PlaneRain& ThePlaneRain() {
    static PlaneRain* rain = new PlaneRain();
    return *rain;
}

PlaneRain::PlaneRain() { SetThunderPlayer(nullptr); }

PlaneRain::~PlaneRain() { Release(); }

// A null player brings back the default one, so that _playThunder can be called without a check.
void PlaneRain::SetThunderPlayer(ThunderPlayer player) {
    // Thunder is weather: it follows the environment volume, not the effects'.
    if (!player) {
        player = [](const std::string& id, float factor) { Sound::soundSystem.PlayEnvironmentSample(id, factor); };
    }
    _playThunder = std::move(player);
}

// False leaves the settings as they were, since nothing is read before the root is found. A drop
// count out of range is logged and clamped but still counts as loaded.
bool LoadRainSettingsFromText(const std::string& text, RainSettings& s) {
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc)) return false;
    const Xml::TiXmlElement* root = doc.FirstChildElement();
    if (!root) return false;
    ReadXmlIntAttribute(root, s.numOfDrops, "numOfDrops");
    ReadXmlFloatAttribute(root, s.dropAngleFrom, "dropAngleFrom");
    ReadXmlFloatAttribute(root, s.dropAngleTo, "dropAngleTo");
    ReadXmlFloatAttribute(root, s.dropLengthFrom, "dropLengthFrom");
    ReadXmlFloatAttribute(root, s.dropLengthTo, "dropLengthTo");
    ReadXmlFloatAttribute(root, s.dropSpeedFrom, "dropSpeedFrom");
    ReadXmlFloatAttribute(root, s.dropSpeedTo, "dropSpeedTo");
    ReadXmlFloatAttribute(root, s.dropSpinFrom, "dropSpinFrom");
    ReadXmlFloatAttribute(root, s.dropSpinTo, "dropSpinTo");
    // The count sizes both the drop buffer and the drop list in Init, so it must be within range
    // before it leaves here: -5 becomes 0.
    if (s.numOfDrops < 0 || s.numOfDrops > PlaneRain::MAX_DROPS) {
        Log::WriteError("RainSettings.xml", "numOfDrops " + std::to_string(s.numOfDrops) + " is outside 0.." +
                                                std::to_string(PlaneRain::MAX_DROPS));
        s.numOfDrops = std::clamp(s.numOfDrops, 0, PlaneRain::MAX_DROPS);
    }
    return true;
}

bool LoadSplashPointsFromText(const std::string& text, std::vector<std::vector<Point>>& stages) {
    // Filled before parsing, so that even a failed load leaves one empty list per stage and drops
    // the points of an earlier load.
    stages.assign(PlaneRain::STAGES, std::vector<Point>());
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc)) return false;
    const Xml::TiXmlElement* root = doc.FirstChildElement();
    if (!root) return false;
    for (int n = 1; n <= PlaneRain::STAGES; ++n) {
        const Xml::TiXmlElement* stage = root->FirstChildElement(("Stage_" + std::to_string(n)).c_str());
        if (!stage) continue;
        for (const Xml::TiXmlElement* p = stage->FirstChildElement("Point"); p; p = p->NextSiblingElement("Point"))
            stages[n - 1].push_back(Point(p));
    }
    return true;
}

// Stages count from 1 while the lists count from 0. A stage outside the table gives a shared empty
// list, which Splash takes as no splashes.
const std::vector<Point>& PlaneRain::SplashPoints(int stage) const {
    static const std::vector<Point> kNone;
    if (stage < 1 || stage > static_cast<int>(_splashPoints.size())) return kNone;
    return _splashPoints[stage - 1];
}

// ---- Set-up ----

void PlaneRain::Init() {
    _enabled = true;
    _paused = false;
    StartDrySpell();

    std::string text;
    if (!platform::ReadDataFile("RainSettings.xml", text) || !LoadRainSettingsFromText(text, _settings))
        ReportNotLoaded(__LINE__);
    _audibleLevel = 0.0f;

    _dropBuffer.Create(_settings.numOfDrops);
    _drops.assign(static_cast<size_t>(_settings.numOfDrops), RainDrop());
    _intensity = 0.0f;
    _lightningActive = false;
    _thunderPending = false;
    _dropTexture = Core::resourceManager.GetTexture("#RainDrop");
    _boltTexture = nullptr;
    _boltLookedUp = false;

    _streaks.Release();
    _streaks = Texture();
    _streaks.name = "textures\\rain2.png";
    _streaks._filter = 1;
    _streakTexels.clear();
    _streaksMagnified = false;
    if (LoadImageFile(_streaks.name, _streaks._image)) {
        _streaks.Upload();
        // Kept for the finer texture the first heavy rain makes (see MagnifyStreaks).
        if (_streaks._image.components == 4 && _streaks._image.width > 0 && _streaks._image.height > 0) {
            // The copy is made here because the decoded texels lie in PixelBuffers, not in the
            // texture. A picture without four components, or too big for that buffer, is not kept,
            // and the streaks then stay at their plain resolution.
            const size_t bytes = static_cast<size_t>(_streaks._image.width) * _streaks._image.height * 4;
            if (bytes <= PixelBuffers::PixelsSize())
                _streakTexels.assign(PixelBuffers::Pixels(), PixelBuffers::Pixels() + bytes);
        }
    }
    _streaks._image.FreePixels();

    for (RainDrop& drop : _drops) {
        ResetDrop(drop);
        // ResetDrop puts a drop above the top edge; spreading the heights over the screen keeps
        // the first drops from coming down together as one front.
        drop.y = RandomFloat(0.0f, 600.0f);
    }
    for (float& phase : _scroll) phase = RandomFloat(0.0f, 1.0f);
    _lightningTimer = 0.0f;
    _nextLightning = RandomFloat(5.0f, 10.0f);
    _flashDuration = RandomFloat(0.1f, 1.5f);

    // A second set-up starts them anew rather than beside the first ones.
    _rainContainer.Clear();
    _noiseContainer.Clear();
    _splashes.Clear();
    auto start = [](EffectsContainer& container, const char* name) {
        ParticleEffect* effect = container.AddEffect(name);
        effect->posX = 400.0f;
        effect->posY = 600.0f;
        effect->Reset();
        return EffectHandle{effect->Id()};
    };
    _rainEffect = start(_rainContainer, "Rain");
    _noiseEffect = start(_noiseContainer, "RainNoise");

    if (!platform::ReadDataFile("CountryRain.xml", text) || !LoadSplashPointsFromText(text, _splashPoints))
        ReportNotLoaded(__LINE__);
    _splashTimer = 0.0f;
    _maxIntensity = 1.0f;
}

// Also switches the rain off, so Update and the drawing calls do nothing with the emptied state
// until it is enabled again.
void PlaneRain::Release() {
    _rainContainer.Clear();
    _noiseContainer.Clear();
    _splashes.Clear();
    Core::TheEffectObserver().RemoveFinished();
    _rainEffect = EffectHandle();
    _noiseEffect = EffectHandle();
    _streaks.Release();
    _streakTexels.clear();
    _streaksMagnified = false;
    _dropBuffer.Release();
    _dropTexture = nullptr;
    _boltTexture = nullptr;
    _boltLookedUp = false;
    _drops.clear();
    _enabled = false;
}

// Restarts the weather without reloading anything, so it relies on an earlier Init for drops,
// textures and effects.
void PlaneRain::Reset() {
    // A full phase with _raining false makes the next Update end the period at once, which flips
    // it to rain: the weather starts over with a shower, not a dry spell.
    _phase = 1.0f;
    _raining = false;
    _enabled = true;
    _lightningActive = false;
    // Below zero, so the wait for the next strike is a second longer than _nextLightning.
    _lightningTimer = -1.0f;
    _paused = false;
}

// The later conditions override the earlier ones: stage 3 in an odd round gets 1000 seconds, not
// 100 to 250, and the preview or the intro storm shortens even that. The rate is the phase gained
// per second, so 1000 seconds give 0.001.
void PlaneRain::StartDrySpell() {
    _raining = false;
    float length = RandomFloat(100.0f, 250.0f);
    const int stage = gameInfo.ActivePlayer().stage;
    if (stage > 7 || stage == 1) length = RandomFloat(240.0f, 480.0f);
    if (gameInfo.GetRound() % 2 != 0) length = 1000.0f;
    if (gameInfo.getPreviewSSMode()) length = RandomFloat(10.0f, 30.0f);
    else if (gameInfo.introStormMode) length = RandomFloat(25.0f, 45.0f);
    _lightningActive = false;
    _rate = 1.0f / length;
    _lightningTimer = 0.0f;
    _intensity = 0.0f;
}

// Draw sets the level to the current intensity. Once drawing stops, repeated calls here fade it by
// one unit per second, so rain heard at 0.8 is silent after 0.8 seconds.
float PlaneRain::LowerAudibleLevel(float dt) {
    _audibleLevel = std::max(0.0f, _audibleLevel - dt);
    return _audibleLevel;
}

// ---- Update ----

void PlaneRain::Update(float dt) {
    if (!_enabled) return;
    if ((gameInfo.isScreensaver() || gameInfo.getPreviewSSMode()) && !_forced) return;
    Cycle(dt);
    // Splashes are added only if Draw ran since the last full Update; otherwise they would pile up
    // unseen while another screen is shown.
    if (_drawnThisFrame) Splash(dt);
    _drawnThisFrame = false;
    for (int i = 0; i < 4; ++i) {
        _scroll[i] += kScrollSpeed[i] * dt;
        // Takes off all whole turns at once, so a long step also ends within 0..1: 2.3 becomes
        // 0.3.
        if (_scroll[i] >= 1.0f) _scroll[i] -= std::floor(_scroll[i]);
    }
    Lightning(dt);
    for (RainDrop& drop : _drops) {
        // Heavier rain falls faster: at intensity 1 a drop covers twice the distance it does in
        // the dry.
        drop.speedFactor = _intensity + 1.0f;
        MoveDrop(drop, dt);
        if (drop.y < -drop.length) ResetDrop(drop);
    }
}

// Sets the intensity for the frame. The sine is raised 2.5 times and cut at the maximum, which
// gives a quick rise, a long plateau and a quick fall: with a maximum of 1 the plateau runs from a
// phase of about 0.13 to 0.87. While paused the phase stands still, and so does the strength.
void PlaneRain::Cycle(float dt) {
    if (!_paused) _phase += _rate * dt;
    if (_phase >= 1.0f) {
        EndPeriod(dt);
        return;
    }
    _intensity = _raining ? std::min(std::sin(kPi * _phase) * 2.5f, _maxIntensity) : 0.0f;
}

// Switches between dry and rainy and draws the new period's length and maximum. The phase restarts
// from this frame's step alone, so the intensity set here is close to zero at ordinary frame times
// whichever period begins.
void PlaneRain::EndPeriod(float dt) {
    _phase = _rate * dt;
    _intensity = std::sin(kPi * _phase) * 2.5f;
    const int stage = gameInfo.ActivePlayer().stage;
    float length = stage == 1   ? RandomFloat(240.0f, 480.0f)
                   : stage == 5 ? RandomFloat(120.0f, 240.0f)
                                : RandomFloat(180.0f, 300.0f);
    if (gameInfo.getPreviewSSMode()) length = RandomFloat(10.0f, 30.0f);
    else if (gameInfo.introStormMode) length = RandomFloat(25.0f, 35.0f);
    _raining = !_raining;
    _rate = 1.0f / length;
    PickMaximum();
}

// Draws the plateau strength of the coming period. Volume 3 gives heavy rain in about half the
// cases and otherwise asks medium, which itself turns light about three times in ten, so roughly
// 50% heavy, 35% medium and 15% light.
void PlaneRain::PickMaximum() {
    const int volume = gameInfo.getPreviewSSMode() || gameInfo.introStormMode ? 3 : gameInfo.GetLevelRainVolume();
    auto light = [] { return RandomFloat(0.3625f, 0.425f); };
    auto medium = [&] { return RandomInt(0, 100) < 30 ? light() : RandomFloat(0.5875f, 0.675f); };
    switch (volume) {
    case 0: _maxIntensity = 0.0f; break;
    case 1: _maxIntensity = light(); break;
    case 2: _maxIntensity = medium(); break;
    case 3:
        _maxIntensity = RandomInt(0, 100) < 50 ? medium() : RandomFloat(0.8625f, 1.0f);
        // The intro storm replaces the draw above, so it is heavy every time and strong enough for
        // lightning.
        if (gameInfo.introStormMode) _maxIntensity = RandomFloat(0.875f, 1.0f);
        break;
    default: break;  // a volume outside the table keeps the last maximum
    }
}

// At least 1, the first stage of the splash table. A stage beyond the table is let through and
// simply has no points.
int PlaneRain::SplashStage() const {
    const int stage = gameInfo.getPreviewSSMode() ? gameInfo.GetPreviewStage()
                      : gameInfo.introStormMode   ? 5
                                                  : gameInfo.ActivePlayer().stage;
    return std::max(1, stage);
}

// Stages from 8 on count as stage 1 here, unlike in SplashStage; Lightning uses the result to tell
// whether thunder may sound.
int PlaneRain::ThunderStage() const {
    if (gameInfo.getPreviewSSMode()) return gameInfo.GetPreviewStage();
    const int stage = gameInfo.ActivePlayer().stage;
    return stage >= 8 ? 1 : stage;
}

// Makes one attempt per 0.03 seconds gathered and carries the remainder over, so the splash rate
// does not depend on the frame rate. The cap of 30 seconds means about 1000 attempts at most, and
// its negated test also catches a timer that is no number.
void PlaneRain::Splash(float dt) {
    _splashTimer += dt;
    // However long a step a caller passes, a frame makes a bounded number of attempts.
    if (!(_splashTimer <= 30.0f)) _splashTimer = 30.0f;
    const std::vector<Point>& points = SplashPoints(SplashStage());
    if (points.empty()) {
        _splashTimer = 0.0f;
        return;
    }
    // The chance of an attempt grows with the intensity: at 0.5 the threshold is 5000 and a draw
    // below 4900 out of 9900 passes, about half. At 0.01 or less none does.
    const int threshold = TruncateToInt(_intensity * 10000.0);
    while (_splashTimer > kSplashStep) {
        const int r = RandomInt(0, 9900);
        if (r + 100 < threshold) {
            // The index relies on RandomInt leaving out its upper bound, since points.size() is
            // one past the last point.
            const Point& p = points[static_cast<size_t>(RandomInt(0, static_cast<int>(points.size())))];
            // Points low on the screen count as near and get larger splashes: 1.5 at y 0, 1.1 at y
            // 100 and 0.7 from y 200 up.
            const float scale = 1.5f - 0.8f * std::min(p.y / 200.0f, 1.0f);
            ParticleEffect* effect = _splashes.AddEffect("RainBlow");
            if (!effect->_emitters.empty()) {
                // The emitter is this effect's own copy, so the scaling does not touch the
                // definition or other splashes. It is set before Reset, because particles take
                // their values at birth.
                ParticleSystem& first = effect->_emitters.front();
                first.Param(PARAM_X).scale = scale;
                first.Param(PARAM_Y).scale = scale;
                first._alphaFactor = scale;
            }
            effect->posX = static_cast<float>(p.x);
            effect->posY = static_cast<float>(p.y);
            effect->Reset();
        }
        _splashTimer -= kSplashStep;
    }
}

// One timer serves two purposes: between strikes it measures the wait, during a strike the age of
// the flash, so it is zeroed at both changes. Thunder has its own timer, because its delay may
// outlast or end within the flash.
void PlaneRain::Lightning(float dt) {
    const bool menu = gameInfo.introStormMode;
    _lightningTimer += dt;
    if (_thunderPending) _thunderTimer += dt;
    // Light and medium maxima stay at or below 0.675, so it takes a heavy period to pass 0.75. The
    // wait also runs on through dry spells, so a strike may come as soon as the rain is strong
    // enough.
    if (_lightningTimer > _nextLightning && !_lightningActive && _intensity > 0.75f) {
        _lightningActive = true;
        // The brightness starts dark, jumps to full, dips to 100 or less, flickers through random
        // keys and ends dark. The gradients are worked out after the last key is in, before the
        // curve is read.
        _flashCurve.Clear();
        _flashCurve.addKey(0.0f);
        _flashCurve.addKey(255.0f);
        _flashCurve.addKey(RandomFloat(0.0f, 100.0f));
        const int k = RandomInt(0, 3);
        for (int i = 0; i <= k; ++i) _flashCurve.addKey(RandomFloat(0.0f, 255.0f));
        _flashCurve.addKey(0.0f);
        _flashCurve.CalculateGradient(false);
        _flashDuration = menu ? RandomFloat(0.3f, 1.7f) : RandomFloat(0.7f, 1.2f);
        _lightningTimer = 0.0f;
        _thunderPending = true;
        _thunderTimer = 0.0f;
        _thunderDelay = RandomFloat(0.1f, 0.5f);
        _boltPoint = FPoint(RandomFloat(60.0f, 640.0f), RandomFloat(300.0f, 420.0f));
    }
    // Stage 6 keeps its thunder pending for good: the sky there only flashes.
    if (_thunderPending && _thunderTimer >= _thunderDelay && ThunderStage() != 6) {
        _thunderPending = false;
        // In the intro storm the pending thunder is used up without a sound.
        if (!menu) _playThunder("Thunder" + std::to_string(RandomInt(1, 6)), 1.0f);
    }
    if (_lightningActive && _lightningTimer >= _flashDuration) {
        _lightningActive = false;
        _lightningTimer = 0.0f;
        _nextLightning = menu ? RandomFloat(0.3f, 1.3f) : RandomFloat(15.0f, 40.0f);
    }
}

// An angle of zero falls straight down and a positive one leans to the right. The start lies one
// drop length above the top edge, so a drop does not pop into view.
void PlaneRain::ResetDrop(RainDrop& drop) {
    const RainSettings& s = _settings;
    drop.length = RandomFloat(s.dropLengthFrom, s.dropLengthTo);
    drop.speed = RandomFloat(s.dropSpeedFrom, s.dropSpeedTo);
    drop.spin = RandomFloat(s.dropSpinFrom, s.dropSpinTo);
    drop.angle = RandomFloat(s.dropAngleFrom, s.dropAngleTo);
    drop.vx = drop.speed * std::sin(drop.angle);
    drop.vy = -drop.speed * std::cos(drop.angle);
    drop.vz = 0.0f;
    drop.x = RandomFloat(0.0f, 800.0f);
    drop.y = 600.0f + drop.length;
    drop.z = 0.0f;
}

// Moves the drop, then turns its velocity by the same angle as its picture, so a spinning drop
// stays lined up with its path.
void PlaneRain::MoveDrop(RainDrop& drop, float dt) {
    drop.x += drop.speedFactor * dt * drop.vx;
    drop.y += drop.speedFactor * dt * drop.vy;
    drop.z += drop.speedFactor * dt * drop.vz;
    const float a = drop.spin * dt;
    drop.angle += a;
    const float c = std::cos(a), s = std::sin(a);
    const float vx = drop.vx * c - drop.vy * s;
    // Needs the old vx, which is why the new one waits in a local until this line is done.
    drop.vy = drop.vx * s + drop.vy * c;
    drop.vx = vx;
}

// ---- Drawing ----

void PlaneRain::Draw() {
    // Set even when the rain is disabled or too weak to paint: it tells Update that the screen was
    // drawn, not that rain was visible.
    _drawnThisFrame = true;
    if (!_enabled) return;
    _audibleLevel = _intensity;
    if (_intensity < 0.02f) return;
    RenderDevice& device = TheRenderDevice();
    Texture::Bind(&_streaks);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    DrawStreaks();
    device.ResetColor();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    DrawDrops();
    DrawRainEffects();
    _splashes.Draw();
}

// Swaps the streak picture for the finer, already filtered one. If that cannot be made, the plain
// texture with its filter stays in use.
void PlaneRain::MagnifyStreaks() {
    // Set before the attempt, so a failure is not tried again on each frame.
    _streaksMagnified = true;
    if (_streakTexels.empty() || !PixelBuffers::ReservePixels(_streakTexels.size())) return;
    // The magnifier works in place on the shared pixel buffer, which other pictures may have used
    // since Init, so the saved texels are put back first.
    std::copy(_streakTexels.begin(), _streakTexels.end(), PixelBuffers::Pixels());
    ImageInfo& image = _streaks._image;
    image.components = 4;
    if (!MagnifyRepeatingInPlace(image, kStreakFinerX, kStreakFinerY)) return;
    // The smoothing is now in the texels themselves, so the finer texture is sampled without a
    // filter; this is set before the upload.
    _streaks._filter = 0;
    _streaks.Upload();
    _streakTexels.clear();
}

void PlaneRain::DrawStreaks() {
    // Streaks begin above an intensity of 0.2 and are full at 1: at 0.6 the share is about 0.5 and
    // the layers get alphas of about 82 and 100.
    const float f = (_intensity - 0.2f) / 0.8f;
    if (!(f > 0.0f)) return;
    // Two layers of streaks cover the whole screen, each showing a texel of its picture over several pixels:
    // filtered once beforehand into a finer picture, they are sampled texel by texel, the same streaks (to a
    // small fraction of a pixel) at a fraction of the cost. Made when the rain first needs them, not at start.
    if (!_streaksMagnified) {
        MagnifyStreaks();
        // Draw bound the streaks before the finer picture was uploaded, so they are bound anew.
        Texture::Bind(&_streaks);
    }
    RenderDevice& device = TheRenderDevice();
    for (const StreakLayer& layer : kLayers) {
        const int alpha = ClampedByte(f * layer.base);
        Assert(alpha >= 0);
        device.SetAlpha(alpha);
        device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
        device.LoadIdentity();
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), layer.angle);
        device.Translate(layer.uShift - _scroll[layer.slow], _scroll[layer.fast], 0.0f);
        device.Scale(layer.su, layer.sv, 1.0f);
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.DrawTexturedQuad(0, 0, 800, 600);
        // The texture matrix goes back to identity after each layer; otherwise the drops and
        // effects drawn next would have their pictures tilted and scrolled too.
        device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
        device.LoadIdentity();
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    }
}

void PlaneRain::DrawDrops() {
    if (_drops.empty()) return;
    // Drops fade in sooner than the streaks and are opaque from an intensity of 0.3: at 0.15 the
    // alpha is 127. It fills the top byte of a white colour.
    const float share = _intensity / 0.3f;
    const std::uint32_t alpha = _intensity <= 0.0f ? 0 : share >= 1.0f ? 255 : ClampedByte(share * 255.0f);
    const std::uint32_t argb = alpha << 24 | 0x00FFFFFF;
    for (size_t i = 0; i < _drops.size(); ++i) {
        const RainDrop& d = _drops[i];
        // The quad is twelve times as long as it is wide, so a drop of length 36 is 3 wide. All
        // quads are rewritten, then go out in one draw.
        _dropBuffer.SetRotatedQuadCentered(argb, static_cast<int>(i), d.x, d.y, d.length / 12.0f, d.length, d.angle);
    }
    Texture::Bind(_dropTexture);
    _dropBuffer.Draw(static_cast<int>(_drops.size()));
}

// Sets the strength of the two looping effects just before drawing them. The veil is full from an
// intensity of 0.48; the haze starts at 0.6 and is at half strength at 0.8. An effect that is gone
// or has no emitters is skipped.
void PlaneRain::DrawRainEffects() {
    // A veil of fine drops from light rain on, and a haze that only heavy rain brings.
    if (ParticleEffect* rain = RainEffect(); rain && !rain->_emitters.empty())
        rain->_emitters.front()._alphaFactor = std::clamp(_intensity / 0.48f, 0.0f, 1.0f);
    if (ParticleEffect* noise = NoiseEffect(); noise && !noise->_emitters.empty())
        noise->_emitters.front()._alphaFactor = std::clamp((_intensity - 0.6f) / 0.4f, 0.0f, 1.0f);
    _rainContainer.Draw();
    _noiseContainer.Draw();
}

// Draws the bolt with added light, its brightness read from the flash curve at the share of the
// flash that has passed. Blend mode and colour are put back at the end for whatever is drawn next.
void PlaneRain::DrawLightning() {
    if (!_enabled || !_lightningActive) return;
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    int alpha = 0;
    if (_lightningTimer > 0.0f && _flashDuration > 0.0f)
        alpha = std::clamp(TruncateToInt(_flashCurve.getGlobalFrame(_lightningTimer / _flashDuration)), 0, 255);
    device.SetAlpha(alpha);
    // Only the screens that show a bolt need its picture: it is looked up (and a missing one reported) the
    // first time one does.
    if (!_boltTexture && !_boltLookedUp) {
        _boltLookedUp = true;
        _boltTexture = Core::resourceManager.GetTexture("#RainLightning");
        if (_boltTexture) _boltTexture->_filter = 1;
    }
    if (_boltTexture && _boltTexture->_imageHeight > 0) {
        Texture::Bind(_boltTexture);
        // The room between the bolt's point and y 580, as a share of the picture's height, less a
        // small margin. For a picture 256 high, a point at y 300 gives 1.04 and full size, while y
        // 420 gives 0.575 and a shrunken bolt. The height was checked above, as it divides here.
        const float s = (580.0f - _boltPoint._y) / static_cast<float>(_boltTexture->_imageHeight) - 0.05f;
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(_boltPoint._x, _boltPoint._y, 0.0f);
        // A bolt that would reach above the sky's top is shrunk to fit under it.
        if (s < 1.0f) device.ScaleUniform(std::max(s, 0.0f));
        device.DrawTexturedQuad(0, 0, _boltTexture->_textureWidth, _boltTexture->_textureHeight);
        device.PopMatrix();
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
}

// Lights up the whole screen in step with the bolt, using the same curve and timer.
void PlaneRain::DrawFlash() {
    if (!_enabled || !_lightningActive) return;
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    // The quad has to be plain white, so the texture is taken off for it and the former one put
    // back afterwards for the caller.
    platform::gpu::Texture* current = device.GetCurrentTexture();
    device.SetCurrentTexture(nullptr);
    const float value = _flashCurve.getGlobalFrame(_lightningTimer / _flashDuration);
    const int brightness = std::clamp(TruncateToInt(value), 0, 255);
    // About a third of the bolt's brightness, so the scene stays visible: a peak of 255 adds 89.
    device.SetAlpha(static_cast<int>(brightness * 0.35f));
    device.DrawTexturedQuad(0, 0, 800, 600);
    device.SetCurrentTexture(current);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
}
