/*
 * Builds, draws and releases the altar scene and answers the mouse in it. LoadLevel makes the
 * pictures, items, regions and draw list, then starts a new or a resumed game from the player's
 * used artefacts. The mouse methods try a captured artefact on the regions, and a hit goes through
 * PlaceCaptured and CountHit. _gameState, _trainState and the clocks in _level are shared with the
 * frame update and decide which input counts. Draw shows the seal while it runs, otherwise the
 * scene with its panel. ReleaseLevel leaves STATE_DIE behind, which makes the mouse methods refuse
 * input.
 */
#include "hidden_object/PrepareAltarLevel.h"

#include <cmath>
#include <set>

#include "artefacts/ISpyArtefactAssembled.h"
#include "core/CursorSet.h"
#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "fx/EffectObserver.h"
#include "fx/ParticleEffect.h"
#include "fx/SplineRibbon.h"
#include "hidden_object/ISpyActions.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItemCommon.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/ISpyResourceManager.h"
#include "hidden_object/PlacedTickFade.h"
#include "levels/ISpySmoothAlphaChanger.h"
#include "levels/MenuEffectFile.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/ControlSupport.h"
#include "ui/Input.h"
#include "ui/TextureLookup.h"

namespace {

const char* const kWidget = "PrepareAltarLevel";

// The altar's scene pieces are shown and hidden by the places' reactions, never found: a layer without item
// settings of its own gets these.
const char* const kItemSettings = R"(<ItemSettings type="artefact">
    <pulse><time value="0.3"/><addKey value="1"/><addKey value="1.2"/><addKey value="1"/></pulse>
    <fly><baseTime value="0.2"/><speed value="900"/><rps value="1"/></fly><hideTime value="0.2"/></ItemSettings>)";

// The returned element may live inside fallback, so the caller must keep that document for as long
// as the element is used. A null elem also leads to the built-in settings.
const TiXmlElement* ItemSettings(const TiXmlElement* elem, Xml::TiXmlDocument& fallback) {
    if (const TiXmlElement* own = elem ? elem->FirstChildElement("ItemSettings") : nullptr) return own;
    fallback.Parse(kItemSettings);
    return fallback.RootElement();
}

const TiXmlElement* RequiredChild(const TiXmlElement* elem, const char* name) {
    const TiXmlElement* child = elem ? elem->FirstChildElement(name) : nullptr;
    AssertAbout(child != nullptr, std::string("\"PrepareAltarLevel\" element without ") + name);
    return child;
}


// Moves to the centre, turns, scales, then draws from minus half the size, so the texture turns
// and grows about its middle: one of 100 by 60 is drawn at -50, -30.
void DrawCentred(const std::string& id, float scale, float degrees, const FPoint& centre) {
    RectangleTexture* texture = FindTexture(id);
    if (!texture) return;
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    render.Translate(centre._x, centre._y, 0.0f);
    render.Rotate(Vector3(0.0f, 0.0f, 1.0f), degrees);
    render.ScaleUniform(scale);
    DrawTextureAt(texture, -texture->_imageWidth / 2, -texture->_imageHeight / 2);
    render.PopMatrix();
}

}  // namespace

const char* const PrepareAltarLevel::kLevelFile = "Levels\\PrepareAltar.xml";
const char* const PrepareAltarLevel::kActionsFile = "Levels\\PrepareAltarActions.xml";

PrepareAltarLevel::PrepareAltarLevel(const std::string& name, const TiXmlElement* elem)
    : Widget(name),
      _constants(RequiredChild(elem, "Constants"), "GameplayConst.xml", "Altar"),
      _itemCommon(new ISpyItemCommon(ItemSettings(elem, _itemSettings), "PrepareAltar")),
      _panel(_constants),
      _assembled(&_constants, RequiredChild(elem, "AssembledArtefacts"), true) {
    _panel.SetParent(this);
    _processes.AddLayer("SmallTickAlphaChanger");
    _processes.AddLayer("LevelComplete");
    _constants.LoadFile("GameplayConst.xml", "Common");
    _inactionTimeHint = _constants.GetFloat("InactionTimeHint");
    _delayAfterLastUse = _constants.GetFloat("DelayAfterLastUse");
    const TiXmlElement* amulet = RequiredChild(elem, "Amulet");
    const bool amuletRead = _amulet.Read(amulet, "PrepareAltarLevel");
    _charge.SetPaths(HiddenObject::ReadAmuletFlashPaths(elem, "PrepareAltarLevel"));
    // The ceremony needs both the amulet and a full set of flash paths; when either falls short,
    // Update goes straight to the finish window.
    _ceremonyAllowed = amuletRead && _charge.IsComplete(_amulet, "PrepareAltarLevel");
}

PrepareAltarLevel::~PrepareAltarLevel() { ReleaseLevel(); }

// Gates the panel and the Escape key. Dragging is not covered: MouseDown and MouseUp reach the
// slots and regions without asking here. A state missing from the switch trips the assertion and
// counts as no input.
bool PrepareAltarLevel::IsInputAllowed() const {
    switch (_gameState) {
        case STATE_FIRST:
        case STATE_INTRO:
        case STATE_PLAY:
            return true;
        case STATE_LEVEL_COMPLETE:
        case 4:
        case STATE_DIE:
            return false;
        default:
            Assert(false);
            return false;
    }
}

void PrepareAltarLevel::LoadLevel() {
    if (IsLoaded()) ReleaseLevel();
    _panel.Load();
    _stat = gameInfo.GetISpyStat();
    Xml::TiXmlDocument doc;
    const bool isLoaded = LoadDataXml(kLevelFile, doc);
    AssertAbout(isLoaded, std::string("altar level \"") + kLevelFile + "\"");
    const TiXmlElement* root = doc.FirstChildElement();
    const TiXmlElement* resources = root ? root->FirstChildElement("Resources") : nullptr;
    const TiXmlElement* objects = root ? root->FirstChildElement("objects") : nullptr;
    if (!root || !resources || !objects) {
        // Without its scene there is nothing to place: the level stays released and is not reported finished.
        ReportBrokenDataFile(kLevelFile, !root ? "no root element" : !resources ? "no \"Resources\" element"
                                                                                : "no \"objects\" element");
        // With _finished set FinishLevel would do nothing, and STATE_DIE turns the mouse away
        // without a report.
        _gameState = STATE_DIE;
        _finished = true;
        return;
    }
    // Each object is handed pointers to ones made before it, which fixes this order. The draw list
    // needs items and regions, and the region actions are loaded against the filled layers.
    _resourceManager.reset(new ISpyResourceManager(resources));
    _pictures.reset(new ISpyPictures(objects, _resourceManager.get()));
    _items.reset(new ISpyItems(_itemCommon.get(), _pictures.get(), &_effects, &_constants));
    _regions.reset(new ISpyRegions(_pictures.get(), _items.get(), &_constants));
    _layers.reset(new ISpyLayers());
    BuildDrawList();
    _regions->Load(kActionsFile, _layers.get());
    _assembled.LoadElementsFile();
    RestoreUsedArtefacts();
    // A fresh LevelState clears the clocks, the slide and the shake of the last run, so the
    // tutorial limit has to be read after it.
    _level = LevelState{};
    _level.inactionTimeTutorial = _constants.GetFloat("InactionTimeTutorial");
    // Used artefacts mean a resumed game: no intro, no opening tutorial, straight to play.
    // Otherwise the altar's statistics are reset and the slots stay locked until the tutorial
    // unlocks them.
    if (gameInfo.HasUsedArtefacts()) {
        _gameState = STATE_PLAY;
        _trainState = TRAIN_DONE;
        if (_stat) Assert(_stat->IsAltar());
    } else {
        if (_stat) _stat->ResetAltar();
        _gameState = STATE_FIRST;
        _trainState = TRAIN_NONE;
        _assembled.LockAll();
    }
    _isPaused = false;
    _finished = false;
    _completed = false;
    _amulet.Reset();
    _charge.Reset();
    _amuletGlow.Clear();
}

// The order of the pictures becomes the drawing order. A region enters through its outline
// picture, masks are passed over, and another type is reported. Of the rest, those with an
// objectId and no idArtefact enter as items.
void PrepareAltarLevel::BuildDrawList() {
    for (int i = 0; i < _pictures->Count(); ++i) {
        const ISpyPicture* picture = _pictures->GetPicture(i);
        if (!picture) continue;
        if (picture->IsAttribute("regionId")) {
            const std::string type = picture->IsAttribute("type") ? picture->GetAttribute("type") : "";
            if (type == "outline") {
                if (ISpyRegion* region = _regions->GetRegion(picture->GetAttribute("regionId"))) _layers->Append(region);
            } else if (type != "mask") {
                AssertOnceAbout(false, kWidget, picture->GetAttribute("regionId"),
                                "region picture of type \"" + type + "\"");
            }
        } else if (!picture->IsAttribute("idArtefact") && picture->IsAttribute("objectId")) {
            if (ISpyItem* item = _items->GetItem(picture->GetAttribute("objectId"))) _layers->Append(item);
        }
    }
}

void PrepareAltarLevel::RestoreUsedArtefacts() {
    // A copy: the player's record is not to change while it is walked.
    const std::set<std::string> used = gameInfo.ActivePlayer().UsedArtefacts;
    HiddenObject::RestoreUsedArtefacts(used, *_regions, _assembled);
}

// The objects go in the reverse of the order in LoadLevel, because the later ones were given
// pointers to the earlier ones. Effects, processes and slots are emptied while those objects still
// exist.
void PrepareAltarLevel::ReleaseLevel() {
    _fires.Clear();
    _imprints.Clear();
    _processes.Clear();
    _assembled.Clear();
    _gameState = STATE_DIE;
    _amulet.Reset();
    _charge.Reset();
    _amuletGlow.Clear();
    _regions.reset();
    _layers.reset();
    _items.reset();
    _pictures.reset();
    _resourceManager.reset();
}

// True means the mouse event must be dropped. In STATE_DIE that is expected and silent; an
// unloaded level in another state is reported.
bool PrepareAltarLevel::RefuseReleased(const char* what) {
    if (IsLoaded() && _gameState != STATE_DIE) return false;
    AssertOnceAbout(_gameState != STATE_DIE, kWidget, what, std::string("mouse ") + what + " on a released altar level");
    return true;
}

// Runs on each hit: the hint countdown starts over, while the tutorial timer is switched off, so
// one placed artefact cancels the drag lesson.
void PrepareAltarLevel::StopHintTimers() {
    _level.hintClock = 0.0f;
    _level.tutorialClock = 0.0f;
    _level.tutorialTimerOn = false;
}

void PrepareAltarLevel::CountHit() {
    if (_stat) _stat->AddBonus1Hit();
    StopHintTimers();
}

void PrepareAltarLevel::PlaceCaptured() {
    // The fade needs the captured artefact, so it starts before the capture is turned into a
    // placement. Hits by mouse and by the developer key share this path, and each shakes the
    // scene.
    HiddenObject::StartPlacedTickFade(_processes, _assembled.GetCapturedArtefact());
    if (_trainState == TRAIN_USE) HideTrainWindow();
    _assembled.PlaceCaptured();
    _level.shake.Start();
}

// The slots are asked first, then the regions if an artefact is held, then the panel. True means
// that the slots or the panel took the press; a hit on a region alone gives false.
bool PrepareAltarLevel::MouseDown(const Point& p) {
    if (RefuseReleased("press")) return false;
    const bool wasDragging = _assembled.IsDragging();
    if (_assembled.MouseDown(p)) {
        // A press taken with nothing in hand changes the tutorial limit but not its clock. With 8
        // already counted and a new limit of 5, the drag lesson opens at the next unpaused update.
        if (!wasDragging && _level.tutorialTimerOn)
            _level.inactionTimeTutorial = _constants.GetFloat("InactionTimeTutorial2");
        return true;
    }
    bool panelTook = false;
    if (_assembled.IsDragging()) {
        const std::string id = _assembled.GetCapturedArtefactId();
        if (_regions->TryUse(p, id)) {
            // The fire is found by the artefact's id, so placing artefact "7" ends the effect
            // "Flame7".
            _fires.Finish("Flame" + id);
            PlaceCaptured();
            CountHit();
        } else {
            panelTook = IsInputAllowed() && _panel.MouseDown(p);
            // A press counts as a miss when it is not the right button and the panel has not taken
            // it.
            if (!Input::Record().rightButton && !panelTook) {
                Sound::soundSystem.PlaySample("false_using_click");
                if (_stat) _stat->AddBonus1Miss();
            }
        }
    }
    if (!IsInputAllowed() || !(panelTook || _panel.MouseDown(p))) {
        if (_trainState == TRAIN_DONE) _regions->MouseMove(p, false);
        return false;
    }
    return true;
}

void PrepareAltarLevel::MouseUp(const Point& p) {
    if (RefuseReleased("release")) return;
    if (IsInputAllowed()) _panel.MouseUp(p);
    // Lets an artefact be placed by drag and release as well as by a second click. A release that
    // hits no region costs nothing and leaves the artefact captured.
    if (Input::Record().pressed || !_assembled.IsDragging()) return;
    if (_regions->TryUse(p, _assembled.GetCapturedArtefactId())) {
        PlaceCaptured();
        CountHit();
    }
}

void PrepareAltarLevel::MouseMove(const Point& p) {
    if (RefuseReleased("move")) return;
    Widget::MouseMove(p);
    if (IsInputAllowed()) _panel.MouseMove(p);
    if (_gameState == STATE_FIRST || _gameState == STATE_INTRO) return;
    if (_trainState == TRAIN_DONE) {
        // The scene takes the hover left of x = 531. At 530 a region can become current; from 531
        // on the current one is cleared.
        if (p.x < 531) {
            _regions->MouseMove(p, false);
            _layers->MouseMove(p);
        } else {
            _regions->ClearCurrent(false);
        }
    }
    if (_assembled.MouseMove(p, _trainState == TRAIN_DONE) && Core::cursorSet) Core::cursorSet->ShowActive();
}

void PrepareAltarLevel::DrawScene() {
    for (ISpyObject* object : *_layers) {
        ISpyItem* item = dynamic_cast<ISpyItem*>(object);
        const ISpyPicture* picture = item ? item->GetPicture() : nullptr;
        if (picture && picture->IsAttribute("blockId")) {
            // The stone of slot n stands with its fire and its press's back picture until its artefact is placed.
            const int n = std::atoi(picture->GetAttribute("blockId").c_str());
            // An index outside the slots gives no region, so that stone is drawn as if its
            // artefact were still to be placed. A disabled region means the artefact is in place,
            // and the stone is skipped along with its fire and back picture.
            ISpyArtefactsAssembled::Slot slot = n >= 0 && n < _assembled.SlotCount() ? _assembled.GetSlot(n) : nullptr;
            ISpyRegion* region = slot ? _regions->GetRegionByArtefact(slot->GetArtefactId()) : nullptr;
            if (region && !region->IsEnabled()) continue;
            const std::vector<AltarPress>& presses = _seal.Presses();
            if (n >= 0 && n < static_cast<int>(presses.size()) && !presses[n].textureBack.empty()) {
                RectangleTexture* back = FindTexture(presses[n].textureBack);
                if (back)
                    DrawTextureAt(back, presses[n].centre.x - back->_imageWidth / 2,
                                  presses[n].centre.y - back->_imageHeight / 2);
            }
            if (n >= 0) {
                if (ParticleEffect* fire = _fires.At(static_cast<size_t>(n))) fire->Draw();
            }
        }
        object->Draw(false);
    }
}

void PrepareAltarLevel::DrawSeal() {
    // The passes set the depth: back pictures with fires, then the imprints, then the press
    // pictures above both.
    std::vector<AltarPress>& presses = _seal.Presses();
    for (size_t i = 0; i < presses.size(); ++i) {
        const AltarPress& press = presses[i];
        if (RectangleTexture* back = press.textureBack.empty() ? nullptr : FindTexture(press.textureBack))
            DrawTextureAt(back, press.centre.x - back->_imageWidth / 2, press.centre.y - back->_imageHeight / 2);
        // Fires are added as presses strike, so early on there are fewer fires than presses: with
        // two lit, the press at index 2 draws none.
        if (_fires.Count() > i) {
            if (ParticleEffect* fire = _fires.At(i)) fire->Draw();
        }
    }
    _imprints.Draw();
    RenderDevice& render = TheRenderDevice();
    for (const AltarPress& press : presses) {
        RectangleTexture* texture = press.texture.empty() ? nullptr : FindTexture(press.texture);
        AssertOnceAbout(texture != nullptr, kWidget, "press " + press.texture, "seal press picture");
        if (!texture) continue;
        const int x = press.centre.x - texture->_imageWidth / 2;
        const int y = press.centre.y - texture->_imageHeight / 2;
        DrawTextureAt(texture, x, y);
        const float glint = press.GlintAlpha();
        // The glint is the same picture drawn again with additive blending, so it brightens the
        // press by its alpha. Normal blending is put back for the next press.
        if (glint > 0.0f) {
            render.SetBlendMode(RenderDevice::BLEND_ADD);
            render.PushAlpha(glint);
            DrawTextureAt(texture, x, y);
            render.PopAlpha();
            render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        }
    }
}

void PrepareAltarLevel::DrawAmulet() {
    if (_amulet.GetState() == HiddenObject::AltarAmulet::Hidden) return;
    const FPoint centre = _amulet.Centre();
    const float scale = _amulet.DrawScale();
    const float turn = _amulet.Turn();
    DrawCentred(_amulet.ShadeTexture(), scale, turn, centre);
    DrawCentred(_amulet.Texture(), scale, turn, centre);
    if (_amulet.GetState() == HiddenObject::AltarAmulet::FlyingIn) return;
    RenderDevice& render = TheRenderDevice();
    // Sector positions are relative to the amulet's centre, so one matrix turns and scales them
    // with it. The glow effect already got the centre as its position in UpdateFlashes and is
    // drawn after that matrix is dropped.
    render.PushMatrix();
    render.Translate(centre._x, centre._y, 0.0f);
    render.Rotate(Vector3(0.0f, 0.0f, 1.0f), turn);
    render.ScaleUniform(scale);
    for (const HiddenObject::AltarAmuletSector& sector : _amulet.Sectors()) {
        if (sector.glow <= 0.0f) continue;
        render.PushAlpha(sector.glow);
        DrawTextureAt(FindTexture(sector.texture), sector.position.x, sector.position.y);
        render.PopAlpha();
    }
    render.PopMatrix();
    _amuletGlow.Draw();
}

void PrepareAltarLevel::DrawFlashes() {
    RenderDevice& render = TheRenderDevice();
    for (HiddenObject::AmuletFlash& flash : _charge.Flashes()) {
        // Arrivals are handled while drawing, not in Update: a flash that reports one lowers the
        // amulet's scale by 0.02 and plays the sound.
        if (flash.TakeArrival()) {
            _amulet.LowerScale(0.02f);
            Sound::soundSystem.PlaySample("Boom");
        }
        render.SetBlendMode(RenderDevice::BLEND_ADD);
        render.PushColor(flash.GetColor());
        for (const char* texture : {"#Energy3", "#Energy2"}) {
            Texture::Bind(FindTexture(texture));
            for (HiddenObject::AmuletFlash::Ribbon& r : flash.Ribbons()) {
                if (r.delay > 0.0f) continue;
                r.ribbon->Draw();
                if (std::string(texture) == "#Energy2") {
                    r.ribbon->_scrollFactor = 2.0f;
                    r.ribbon->_textureScale = 1.5f;
                }
            }
        }
        RectangleTexture* ball = FindTexture("#flash_ball");
        for (HiddenObject::AmuletFlash::Ribbon& r : flash.Ribbons()) {
            float x = 0.0f, y = 0.0f, end = 0.0f;
            r.ribbon->GetHeadPoint(x, y, end);
            int side = 0;
            // Once progress is far enough the ball follows ballSize, with up to a third added at
            // random: 30 gives 30 to 40. The added 1 keeps the modulo from dividing by zero for
            // sizes below 3, and a size of 0 gives a side of 0, which is skipped.
            if ((2.0f * HiddenObject::AmuletFlash::kBandFactor + 1.0f) * r.progress > 1.2f) {
                const int size = static_cast<int>(std::max(r.ballSize, 0.0f));
                side = size + RandomRaw() % (1 + size / 3);
            } else {
                side = RandomInt(25, 49);
            }
            if (side <= 0 || !ball) continue;
            Texture::Bind(ball);
            render.DrawTexturedQuadF(x - side / 2.0f, y - side / 2.0f, static_cast<float>(side), static_cast<float>(side));
        }
        render.PopColor();
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
    }
}

void PrepareAltarLevel::Draw() {
    // A finished level is still seen while the screen fades away from it; a released one has nothing to show.
    if (!IsLoaded()) {
        AssertOnceAbout(IsLoaded(), kWidget, "draw", "draw of a released altar level");
        return;
    }
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    const FPoint shake = _level.shake.Offset();
    // The shake moves the seal or the scene; the panel, slots, amulet and flashes are drawn
    // outside this matrix and stay still.
    render.Translate(shake._x, shake._y, 0.0f);
    if (_seal.IsRunning()) {
        DrawSeal();
    } else {
        DrawScene();
    }
    render.PopMatrix();
    if (!_seal.IsRunning()) {
        _panel.Draw(_level.slide.xShift, _level.slide.yShift, _level.slide.fade);
        render.PushMatrix();
        // The slots and tooltips follow the panel's sideways slide through this matrix, while the
        // panel itself takes the shift as arguments.
        render.Translate(_level.slide.xShift, 0.0f, 0.0f);
        _assembled.Draw();
        _assembled.DrawTooltips();
        _assembled.UpdateCaptured();
        _regions->DrawTooltips();
        if (std::shared_ptr<ISpyProcessesLayer> layer = _processes.GetLayer("LevelComplete")) layer->Draw();
        render.PopMatrix();
    }
    DrawAmulet();
    DrawFlashes();
}
