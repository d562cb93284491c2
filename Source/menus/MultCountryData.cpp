/*
 * Reads the cut-scene and intro records from the menu effects file, then advances and draws the
 * layings and captions made from them. ReadLayings builds each laying and, through ReadScene, its
 * scenes, while ReadIntro fills the camera splines and times from a separate section. At run time
 * Laying::Update passes the elapsed time to the current scene, which passes it on to its captions
 * and timed music. SwitchGlow and HoverGlow return a brightness but also change the laying's
 * state, so opening, closing and hovering finish only while they keep being called.
 */
#include "menus/MultCountryData.h"

#include <algorithm>
#include <cmath>

#include "core/Lerp.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "render/Texture.h"
#include "sound/SoundSystem.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace Menus {

namespace {

const char* const kSection = "MultCountry";

// One line in the log per fault of the file: which file, which laying, what is missing.
void ReportFault(const std::string& where, const std::string& what) {
    Log::WriteErrorOnce("MultCountry data", where + ": " + what, "Cut-scenes",
                   std::string(Levels::MenuEffectFile::kFileName) + ", section \"" + kSection + "\", " + where + ": " +
                       what);
}

// The value starts as the fallback, so an attribute that the reader does not write leaves the
// fallback in place.
float FloatOr(const Xml::TiXmlElement* e, const char* name, float fallback) {
    float value = fallback;
    ReadXmlFloatAttribute(e, value, name);
    return value;
}

// The names a record cannot do without: the first one missing, or empty when all are there.
std::string FirstMissing(const Xml::TiXmlElement* e, std::initializer_list<const char*> names) {
    // Only an absent attribute counts as missing: one that is present but empty passes. The names
    // are tested in the order given, so a record lacking several reports just the first.
    for (const char* name : names)
        if (!e->Attribute(name)) return name;
    return {};
}

// Returns false before touching the scene when a required name is absent. A bad caption or music
// entry is less serious: it is reported and skipped, and the rest of the scene is still read.
bool ReadScene(const Xml::TiXmlElement* e, const std::string& where, Scene& scene) {
    const std::string missing = FirstMissing(e, {"movieName", "musicName"});
    if (!missing.empty()) {
        ReportFault(where, "no \"" + missing + "\"; the cut-scene ends before this scene");
        return false;
    }
    // Either name may be an empty string here. For the music that means a scene without a track of
    // its own, which Start and StopSounds test for before they call the sound system.
    scene._movieName = e->Attribute("movieName");
    scene._musicName = e->Attribute("musicName");
    scene._texts._lines.clear();
    int lineIndex = 0;
    for (const Xml::TiXmlElement* t = e->FirstChildElement("Text"); t; t = t->NextSiblingElement("Text"), ++lineIndex) {
        if (!t->Attribute("Text")) {
            // The index counts skipped lines too, so the number in the log is the line's place in
            // the file and not its place in the list that is kept.
            ReportFault(where + ", line " + std::to_string(lineIndex), "no \"Text\"; the line is left out");
            continue;
        }
        SceneTextLine line;
        line.textId = t->Attribute("Text");
        line.text = GetTextResource(line.textId);
        line.time = FloatOr(t, "Time", 0.0f);
        line.pause = FloatOr(t, "Pause", 0.0f);
        line.pos = Levels::MenuEffectFile::ReadPoint(t->FirstChildElement("pos"));
        scene._texts._lines.push_back(line);
    }
    scene._texts.Reset();
    // Reset does not touch the pause, so it is cleared separately. The first caption then waits
    // only for the one second that Reset puts on the clock, plus its own pause.
    scene._texts._pause = 0.0f;
    scene._music.clear();
    for (const Xml::TiXmlElement* m = e->FirstChildElement("Music"); m; m = m->NextSiblingElement("Music")) {
        if (!m->Attribute("Name")) {
            ReportFault(where, "a \"Music\" entry without \"Name\" is left out");
            continue;
        }
        SceneMusic music;
        music.name = m->Attribute("Name");
        music.pause = FloatOr(m, "Pause", 0.0f);
        scene._music.push_back(music);
    }
    return true;
}

}  // namespace

RectangleTexture* MultTexture(const std::string& id, bool clamp) {
    if (id.empty()) return nullptr;
    RectangleTexture* texture = FindLinearTexture(id);
    // The mode is set on the texture itself and not for a single draw, so it stays in force for
    // later draws with this texture.
    if (texture && clamp) texture->_addressMode = 1;
    return texture;
}

// --- Captions.

void SceneTexts::Reset() {
    _alpha = 0.0f;
    _index = -1;
    _time = 1.0f;
}

// The pause is spent first, and the line's clock stands still meanwhile. A line's time includes
// both fades: with a time of 5 it fades in over about one second (255 at 250 per second), holds,
// and fades out when the clock falls to 1. A line whose time is 1 or less therefore never fades
// in.
void SceneTexts::Update(float dt) {
    if (_pause > 0.0f) {
        _pause -= dt;
        return;
    }
    _time -= dt;
    if (_time <= 1.0f)
        _alpha = std::max(0.0f, _alpha - 250.0f * dt);
    else if (_alpha < 255.0f)
        _alpha = std::min(255.0f, _alpha + 250.0f * dt);
    if (_time < 0.0f) {
        ++_index;
        if (_index >= 0 && _index < static_cast<int>(_lines.size())) {
            _time = _lines[_index].time;
            _pause = _lines[_index].pause;
        } else {
            // Past the last line, or with no lines at all, nothing is current and the clock is set
            // to 1000 seconds. If the scene is still being updated when that runs out, the index
            // goes from -1 to 0 and the captions start again.
            _index = -1;
            _time = 1000.0f;
        }
    }
}

const SceneTextLine* SceneTexts::Current() const {
    if (_index < 0 || _index >= static_cast<int>(_lines.size())) return nullptr;
    return &_lines[_index];
}

void SceneTexts::Draw() const {
    const SceneTextLine* line = Current();
    // Current gives null before the first line and after the last, and a line may hold a null
    // text, so both are tested before the size is read.
    if (!line || !line->text) return;
    if (_alpha < 255.0f) line->text->SetColor(Color(255, 255, 255, static_cast<int>(std::max(0.0f, _alpha))));
    DrawCaptionBand(line->pos, line->text->width, line->text->height, std::clamp(_alpha / 255.0f, 0.0f, 1.0f));
    TheRenderDevice().DrawText(line->pos, *line->text, 1, 2);
}

void DrawCaptionBand(const Point& centre, int width, int height, float alpha) {
    if (alpha <= 0.0f || width <= 0 || height <= 0) return;
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.SetCurrentTexture(nullptr);
    // Nested layers of thin shade: dark behind the letters, fading out over the last steps of the margin. Each
    // pixel is shaded once, with what all the layers over it together leave (a caption band drawn layer on layer
    // blends the middle four times over).
    const int kLayers = 4, kStepX = 9, kStepY = 4;
    const int marginX = kLayers * kStepX, marginY = kLayers * kStepY;
    const int layerAlpha = static_cast<int>(alpha * kCaptionBandLayerAlpha);
    // The product was cut to a whole number, so a caption near the start or end of its fade can
    // come out at zero and draws no band.
    if (layerAlpha <= 0) return;
    float kept = 1.0f;  // the share of what lies under that the layers so far leave
    for (int i = 0; i < kLayers; ++i) {
        // Each ring is darker than the one outside it because the shares multiply. With a layer
        // alpha of 51, each layer leaves 0.8 of what is below: the shares are 0.8, 0.64, 0.512 and
        // 0.4096, and the rings are drawn at alpha 51, 92, 124 and 151.
        kept *= 1.0f - layerAlpha / 255.0f;
        const int w = width + 2 * (marginX - i * kStepX), h = height + 2 * (marginY - i * kStepY);
        const float x = static_cast<float>(centre.x - w / 2), y = static_cast<float>(centre.y - h / 2);
        device.PushColor(Color(0, 0, 0, static_cast<int>(std::lround(255.0f * (1.0f - kept)))));
        if (i + 1 < kLayers) {
            // The next layer, kStepX and kStepY further in on every side, is the hole.
            device.DrawTexturedQuadAround(x, y, static_cast<float>(w), static_cast<float>(h), x + kStepX, y + kStepY,
                                          x + w - kStepX, y + h - kStepY);
        } else {
            device.DrawTexturedQuadF(x, y, static_cast<float>(w), static_cast<float>(h));
        }
        device.PopColor();
    }
}

// --- Scenes.

void Scene::Reset() {
    _texts.Reset();
    // Re-arms every timed track, including those that have already played, so a restarted scene
    // plays them again after their pauses.
    for (SceneMusic& music : _music) music.countdown = music.pause;
}

void Scene::Start() {
    Reset();
    if (!_musicName.empty()) Sound::soundSystem.PlayTrack(_musicName, false);
}

void Scene::Update(float dt) {
    _texts.Update(dt);
    for (SceneMusic& music : _music) {
        // A countdown below zero marks a track as already started or stopped, which keeps it from
        // starting again on each update. A pause of 0 still plays, on the first update that takes
        // time off it, but a negative pause in the file never does.
        if (music.countdown < 0.0f) continue;
        music.countdown -= dt;
        if (music.countdown < 0.0f) Sound::soundSystem.PlayTrack(music.name, false);
    }
}

// The flag chooses between two groups: false fades the scene's own track and leaves the timed ones
// playing or counting down, true fades the timed ones.
void Scene::StopSounds(bool all) {
    if (!all) {
        if (!_musicName.empty()) Sound::soundSystem.FadeOutTrack(_musicName, 0.5f);
        return;
    }
    for (SceneMusic& music : _music) {
        Sound::soundSystem.FadeOutTrack(music.name, 0.5f);
        // Disarms the entry, so a track that was still waiting does not start after the stop.
        music.countdown = -1.0f;
    }
}

// --- Layings.

void Laying::SetState(int state) {
    // Closing also clears the selection, which makes Update fade the country's name out. The other
    // states are only stored; the scenes keep their progress.
    _state = state;
    if (state == STATE_CLOSING) {
        for (Scene& scene : _scenes) scene.Reset();
        _isSelected = false;
    } else if (state == STATE_IDLE) {
        for (Scene& scene : _scenes) scene.Reset();
    }
}

Scene* Laying::CurrentScene() {
    if (_currentScene < 0 || _currentScene >= static_cast<int>(_scenes.size())) return nullptr;
    return &_scenes[_currentScene];
}

void Laying::Update(float dt) {
    // This clock runs in every state, and the hover methods restart it when needed. At 4 per
    // second, a full hover or name fade takes a quarter of a second.
    _hoverTime += 4.0f * dt;
    if (_isSelected)
        _textAlpha = std::min(1.0f, _textAlpha + 4.0f * dt);
    else
        _textAlpha = std::max(0.0f, _textAlpha - 4.0f * dt);
    if (_isOpen && (_state == STATE_CURRENT || _state == STATE_CLOSING))
        if (Scene* scene = CurrentScene()) scene->Update(dt);
}

float Laying::SwitchGlow(float layTime) {
    switch (_state) {
    case STATE_OPENING:
        if (layTime > 1.0f) {
            _state = STATE_CURRENT;
            _isSelected = true;
            return 1.0f;
        }
        return std::clamp(layTime, 0.0f, 1.0f);
    case STATE_CLOSING:
        if (layTime > 1.0f) {
            SetState(STATE_IDLE);
            return 0.0f;
        }
        return std::clamp(1.0f - layTime, 0.0f, 1.0f);
    case STATE_CURRENT:
        return 1.0f;
    default:
        return 0.0f;
    }
}

void Laying::HoverEnter() {
    // Hovering starts only from idle, so it cannot disturb a laying that is opening, current or
    // closing. A laying whose hover is still fading must first be returned to idle by HoverGlow.
    if (_state != STATE_IDLE || _hoverAnim) return;
    _state = STATE_HOVER;
    _hoverAnim = true;
    if (_hoverTime > 1.0f) _hoverTime = 0.0f;
    _hoverFrom = _hoverTime;
}

void Laying::HoverLeave() {
    if (!_hoverAnim) return;
    _hoverAnim = false;
    if (_hoverTime > 1.0f) {
        _hoverTime = 0.0f;
        _hoverFrom = 0.0f;
    } else {
        _hoverFrom = _hoverTime;
    }
}

// Entered with the clock at zero, a laying glows at 0.4 after a tenth of a second and stays at 1
// once the clock passes 1. After a leave, the same limit ends the hover state and allows a new
// HoverEnter.
float Laying::HoverGlow() {
    if (_state != STATE_HOVER) return 0.0f;
    if (_hoverAnim) return _hoverTime > 1.0f ? 1.0f : lerp<float>(_hoverFrom, 1.0f, _hoverTime);
    if (_hoverTime > 1.0f) {
        _state = STATE_IDLE;
        _hoverTime = 0.0f;
        _hoverFrom = 0.0f;
        return 0.0f;
    }
    return lerp<float>(_hoverFrom, 0.0f, _hoverTime);
}

void Laying::Draw(float offset, bool withTile) const {
    RenderDevice& device = TheRenderDevice();
    if (_textAlpha > 0.0f && _state != STATE_IDLE) {
        Assert(0 <= _textAlpha && _textAlpha <= 1);
        device.PushAlpha(_textAlpha);
        device.BindFont("CountryName");
        device.DrawString(400, 525, _countryName, 1.0f, false, 2);
        device.PopAlpha();
    }
    if (!withTile) return;
    device.PushMatrix();
    if (offset > 0.0f) device.Translate(offset, 2.0f * offset, 0.0f);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    RectangleTexture* tile = _isOpen ? _texture : _textureNoOpen;
    if (tile) {
        Texture::Bind(tile);
        device.DrawTexturedQuad(_position.x, _position.y, tile->_textureWidth, tile->_textureHeight);
    }
    device.BindFont(_isOpen ? "MultCountryOpen" : "MultCountryNoOpen");
    // The name is centred on the width of the unopened picture even when the open one is drawn, so
    // it does not shift when a country opens. Without that picture the width is 65, the same as in
    // the laying's rectangle.
    const int w = _textureNoOpen ? _textureNoOpen->_imageWidth : 65;
    device.DrawString(_position.x + w / 2 - 1, _position.y + 32, _countryName, 1.0f, false, 2);
    device.PopMatrix();
}

// --- Reading.

std::vector<Laying> ReadLayings(const Levels::MenuEffectFile& file, MultCountry* owner) {
    std::vector<Laying> layings;
    const std::vector<const Xml::TiXmlElement*> elements = file.List(kSection, "Layings", "Laying");
    for (size_t i = 0; i < elements.size(); ++i) {
        const Xml::TiXmlElement* e = elements[i];
        const std::string where = "laying " + std::to_string(i);
        const std::string missing = FirstMissing(e, {"tex", "texNoOpen", "texNoMult", "countryName"});
        if (!missing.empty()) {
            // The layings after it keep their indices: a laying stands for its stage.
            ReportFault(where, "no \"" + missing + "\"; this cut-scene and those after it are left out");
            break;
        }
        Laying laying;
        laying._texture = MultTexture(e->Attribute("tex"), true);
        laying._textureNoOpen = MultTexture(e->Attribute("texNoOpen"), true);
        laying._textureNoMult = MultTexture(e->Attribute("texNoMult"), true);
        laying._rotation = FloatOr(e, "rotation", 0.0f);
        laying._scaleX = FloatOr(e, "scaleX", 1.0f);
        laying._scaleY = FloatOr(e, "scaleY", 1.0f);
        laying._position = Levels::MenuEffectFile::ReadPoint(e->FirstChildElement("position"));
        if (e->Attribute("videoName")) laying._videoName = e->Attribute("videoName");
        laying._countryName = GetStringResource(e->Attribute("countryName"));
        if (e->Attribute("crystalName"))
            laying._crystalName = e->Attribute("crystalName");
        else if (i > 0)
            ReportFault(where, "no \"crystalName\"; the cut-scene shows no crystal");
        laying._posCrystal = Levels::MenuEffectFile::ReadPoint(e->FirstChildElement("posCrystal"));
        laying._alpha = FloatOr(e, "alpha", 0.0f);
        int sceneIndex = 0;
        for (const Xml::TiXmlElement* s = e->FirstChildElement("Scene"); s;
             s = s->NextSiblingElement("Scene"), ++sceneIndex) {
            Scene scene;
            // Stops at the first unusable scene instead of skipping it, because scenes are found
            // by index and later ones would move into the wrong place.
            if (!ReadScene(s, where + ", scene " + std::to_string(sceneIndex), scene)) break;
            laying._scenes.push_back(std::move(scene));
        }
        const int needed = i == 0 ? kIntroScenes : kCountryScenes;
        if (static_cast<int>(laying._scenes.size()) < needed)
            ReportFault(where, std::to_string(laying._scenes.size()) + " scenes of the " + std::to_string(needed) +
                                   " it plays; the cut-scene ends after the last one");
        // The rectangle is derived from the position read above and from fixed numbers, not from
        // the texture, so it is set even when no picture was found.
        laying._rect = Rect(laying._position.x + 4, laying._position.y + 3, 65, 100);
        laying._owner = owner;
        layings.push_back(std::move(laying));
    }
    if (static_cast<int>(layings.size()) < kLayingCount)
        ReportFault("layings", std::to_string(layings.size()) + " of " + std::to_string(kLayingCount) +
                                   "; the stages without one show no cut-scene");
    return layings;
}

std::vector<Levels::MenuButtonLayout> ReadMultButtons(const Levels::MenuEffectFile& file, const std::string& inner) {
    return file.Buttons(kSection, inner);
}

MultIntroData ReadIntro(const Levels::MenuEffectFile& file) {
    MultIntroData intro;
    const Xml::TiXmlElement* section = file.Section("Mult");
    if (section) {
        intro.endScaleSity = FloatOr(section, "endScaleSity", 0.0f);
        intro.startScaleSity = FloatOr(section, "StartScaleSity", 0.0f);
        intro.scaleAltar = FloatOr(section, "ScaleAltar", 0.0f);
        intro.mapTimerScale = FloatOr(section, "mapTimerScale", 0.0f);
        for (const Xml::TiXmlElement* key : Levels::MenuEffectFile::List(section, "KeyMoveSity", "Key")) {
            // Each key feeds both splines, so the X and Y tracks always have the same number of
            // keys.
            const Point p = Levels::MenuEffectFile::ReadPoint(key);
            intro.sityX.addKey(static_cast<float>(p.x));
            intro.sityY.addKey(static_cast<float>(p.y));
        }
        for (const Xml::TiXmlElement* key : Levels::MenuEffectFile::List(section, "KeyMoveMap", "Key")) {
            const Point p = Levels::MenuEffectFile::ReadPoint(key);
            intro.mapX.addKey(static_cast<float>(p.x));
            intro.mapY.addKey(static_cast<float>(p.y));
        }
        for (const Xml::TiXmlElement* t = section->FirstChildElement("TimeIntro"); t;
             t = t->NextSiblingElement("TimeIntro"))
            intro.timeIntro.push_back(FloatOr(t, "Key", 0.0f));
        const Point altar = Levels::MenuEffectFile::ReadPoint(section->FirstChildElement("PosAltar"));
        intro.posAltar[0] = static_cast<float>(altar.x);
        intro.posAltar[1] = static_cast<float>(altar.y);
    }
    // The gradients depend on the keys, so they are calculated after the last one is added. This
    // also runs when the section is absent and the splines are empty; the count check below then
    // reports 0 keys.
    intro.sityX.CalculateGradient(false);
    intro.sityY.CalculateGradient(false);
    intro.mapX.CalculateGradient(false);
    intro.mapY.CalculateGradient(false);
    if (static_cast<int>(intro.timeIntro.size()) < kIntroKeys)
        Log::WriteErrorOnce("MultCountry data", "Mult: TimeIntro", "Cut-scenes",
                       std::string(Levels::MenuEffectFile::kFileName) + ", section \"Mult\": " +
                           std::to_string(intro.timeIntro.size()) + " \"TimeIntro\" keys of the " +
                           std::to_string(kIntroKeys) + " the intro needs; the intro ends early");
    return intro;
}

}  // namespace Menus
