// The looping examples of the help screen's first three pages: chips, artefact pieces flying in and the sun
// filling (page 1); a hidden-object scene whose pieces are found with the hint button (page 2); a crystal put
// together piece by piece (page 3).
#include <algorithm>
#include <cmath>
#include <string>

#include "artefacts/Artefacts.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/Lerp.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "levels/ISpyHintButton.h"
#include "map/PieceFrame.h"
#include "menus/Help.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/TextureLookup.h"

namespace {

constexpr float kPi = 3.1415925f;
const Vector3 kAxisZ(0.0f, 0.0f, 1.0f);
constexpr float kFlightStartX = 600.0f;
constexpr float kFlightStartY = 100.0f;

Artefact* CatalogueArtefact(const std::string& id) {
    const int index = artefacts.GetIndexById(id);
    return index >= 0 ? &artefacts.GetArtefact(index) : nullptr;
}

int IndexOf(const Artefact* artefact) { return artefact ? artefact->GetIndex() : -1; }

void DrawPicture(RectangleTexture* texture, float x, float y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuadF(x, y, float(texture->_textureWidth), float(texture->_textureHeight));
}

void DrawElementAt(Artefact* artefact, int i, int x, int y) {
    if (!artefact || !artefact->IsElementIndex(i)) return;
    const ArtefactElement& e = artefact->GetElement(i);
    artefact->DrawElement(i, x + e.x, y + e.y);
}

}  // namespace

void Help::BuildExamples() {
    _bonus = FindLinearTexture("#HelpBonus");
    _helmetLight = FindLinearTexture("#helmet_light");
    _arrow = FindLinearTexture("#ARROW");
    _artForHint = FindLinearTexture("#ArtForHint");
    _overlay = FindLinearTexture("#Help3Nakladka");
    _cursor = FindLinearTexture("#CurNormal");
    const Point sunPlaces[kSunPieces] = {{40, 32}, {41, 25}, {33, 9}, {22, 2}, {6, 11}, {3, 34}, {15, 39}, {0, 0}};
    for (int i = 0; i < kSunPieces; ++i) {
        SunPiece& piece = _sunPieces[size_t(i)];
        piece.texture = FindLinearTexture(i < 7 ? "#SunSimvol" + std::to_string(i + 1) : std::string("#SunSimvol"));
        piece.x = sunPlaces[i].x;
        piece.y = sunPlaces[i].y;
    }
    _burstColors = {Color(255, 211, 0), Color(62, 128, 255), Color(255, 223, 0), Color(255, 107, 67),
                    Color(254, 94, 235), Color(100, 255, 140), Color(0, 194, 255), Color(255, 0, 255)};
    // Each showing of the screen takes the cursor along a slightly different way.
    const float r1 = RandomFloat(0.0f, 70.0f), r2 = RandomFloat(0.0f, 70.0f);
    // r1 and r2 are drawn once per Help object, so its loops repeat one path. The path begins at x
    // 700 to 770 and ends at 400 to 470; the four keys between are fixed, which is what the timed
    // press in UpdateSet2 relies on.
    for (float x : {700 + r1, 630.0f, 620.0f, 595.0f, 590.0f, 470 - r2}) _cursorX.addKey(x);
    for (float y : {300 + r1, 290.0f, 280.0f, 363.0f, 367.0f, 300 + 1.5f * r2}) _cursorY.addKey(y);
    _cursorX.CalculateGradient(false);
    _cursorY.CalculateGradient(false);
    // Starts and ends at 0 so that a chip comes down where it rose; the middle keys hold it near
    // 2.
    for (float k : {0.0f, 2.0f, 2.0f, 0.0f}) _hopCurve.addKey(k);
    _hopCurve.CalculateGradient(false);
    _frame = std::make_unique<PieceFrame>(95, 289, 88, 48, 0xFFFFFF20u, 4, 1.0f, 1.5f, 255);
    _rome4 = CatalogueArtefact("Rome4");
    _rome5 = CatalogueArtefact("Rome5");
    _greece1 = CatalogueArtefact("Greece1");
}

void Help::UploadExampleTextures() {
    Artefact* shown[] = {_rome4, _rome5, _greece1};
    for (size_t i = 0; i < 3; ++i) {
        Artefact* a = shown[i];
        // An artefact counts as uploaded when both its own textures and its elements' are there. A
        // missing one is marked false, which is why ReleaseExampleTextures can use shown[i]
        // without a null test.
        _uploaded[i] = a && !(a->AreTexturesUploaded() && a->AreElementTexturesUploaded());
        if (!_uploaded[i]) continue;
        a->UploadElementTextures();
        a->UploadTextures();
    }
    _uploaded[3] = _crystalArtefact && _crystal && !_crystalArtefact->AreTexturesUploaded();
    if (_uploaded[3]) _crystal->UploadTextures();
}

void Help::ReleaseExampleTextures() {
    Artefact* shown[] = {_rome4, _rome5, _greece1};
    for (size_t i = 0; i < 3; ++i) {
        if (!_uploaded[i]) continue;
        shown[i]->ReleaseElementTextures();
        shown[i]->ReleaseTextures();
    }
    if (_uploaded[3] && _crystal) _crystal->ReleaseResources();
    // Clearing the marks makes a second call do nothing, as when the destructor follows a
    // "Release".
    _uploaded = {};
}

// Needs _example.artefact to be set first. Replaces the flight in progress; for an artefact or
// element that doesn't exist it leaves no flight, and the example's flying part then stands still.
// The target is the element's own offset plus dx and dy: with e.x = 10 and dx = 328 it lies at x
// 338.
void Help::StartFlight(int kind, int element, int dx, int dy) {
    Artefact* artefact = HelpArtefact(_example.artefact);
    if (!artefact || !artefact->IsElementIndex(element)) {
        _flight.reset();
        return;
    }
    const ArtefactElement& e = artefact->GetElement(element);
    _flight = std::make_unique<HelpFlyingElement>(kind, element, kFlightStartX, kFlightStartY, float(e.x + dx),
                                                  float(e.y + dy), _example.artefact, _flames);
}

void Help::BeginWindow(int x, int y, int width, int height, float shiftX, float shiftY) {
    RenderDevice& device = TheRenderDevice();
    // The content moves with the layer while it slides in or out; the window stays.
    const Layer* layer = Core::guiManager.FindLayer("Help");
    const float layerX = layer ? layer->_posX : 0.0f, layerY = layer ? layer->_posY : 0.0f;
    // y counts from the bottom in the widget but from the top in the viewport call. If the logical
    // height is 768 and _y is 0, a window at y 265 with height 170 starts 768 - 435 = 333 from the
    // top.
    device.Begin2DViewport(_x + x, device.LogicalHeight() - (_y + y + height), width, height);
    device.PushMatrix();
    device.Translate(shiftX - x + layerX, shiftY - y + layerY, 0.0f);
}

// Closes what BeginWindow opened and sets the viewport to the whole logical screen, not to the one
// before, so windows can't be nested.
void Help::EndWindow() {
    RenderDevice& device = TheRenderDevice();
    device.PopMatrix();
    device.SetViewport(0, 0, device.LogicalWidth(), device.LogicalHeight());
    device.End2D();
}

void Help::DrawArrow() {
    if (!_arrow) return;
    RenderDevice& device = TheRenderDevice();
    // The arrow bounces up to 8 units while m, 0 to 0.1, stretches it an eighth of a turn out of
    // step. At m = 0.1 the scales are 1.1 * 0.85 = 0.935 across and 0.91 * 0.85 = 0.7735 along.
    // fabs makes each half wave a full bounce of about 0.57 seconds.
    const float m = std::fabs(0.1f * std::sin(5.5f * _clock + kPi / 4));
    const float h = std::fabs(8.0f * std::sin(5.5f * _clock));
    Texture::Bind(_arrow);
    device.PushColor(_color);
    // The shadow first, from the right half of the picture; the arrow from the left half.
    for (int shadow = 1; shadow >= 0; --shadow) {
        device.PushMatrix();
        device.Translate(float(_example.arrow.x + 4 * shadow), float(_example.arrow.y - 4 * shadow), 0.0f);
        device.Rotate(kAxisZ, _example.arrowAngle);
        device.Translate(80.0f, h + 30.0f, 0.0f);
        device.Scale((1 + m) * 0.85f, (1 - 0.9f * m) * 0.85f, 1.0f);
        device.DrawTexturedQuadUV(Rect(-32, 0, 64, 64), shadow ? 0.5f : 0.0f, shadow ? 1.0f : 0.5f, 0.0f, 1.0f);
        device.PopMatrix();
    }
    device.PopColor();
}

void Help::DrawAssembledArtefact(Artefact* artefact, int x, int y) {
    if (!artefact) return;
    RenderDevice& device = TheRenderDevice();
    const float f = _example.flashTime;
    // w is 0 at f = 0 and f = 1 and 1 at f = 0.5, so the shaking swells from rest and is back at
    // rest when the flash time reaches 1. At f = 0.5 the artefact is moved by (-1, 0).
    const float w = 0.5f - 0.5f * std::cos(2 * kPi * f);
    device.PushMatrix();
    device.Translate(float(x), float(y), 0.0f);
    device.Translate(w * std::sin(3 * kPi * f), 1.5f * w * std::sin(4 * kPi * f), 0.0f);
    artefact->DrawCollectedFlash(1.4f * f, Point(0, 0), false);
    device.PopMatrix();
}

// ---- Example 1: a match-3 field.

void Help::StartSet1() {
    _current = 0;
    _effects.Clear();
    _flames.Clear();
    _bursts.clear();
    _example.flashTime = 0.0f;
    _example.artAlpha = 255.0f;
    _example.complete = _example.fading = false;
    _example.shinePos = -1.0f;
    _example.nextElement = 0;
    _example.sunFill = 0.0f;
    // At 0.5 a second the phase takes 8 seconds to climb from -4 to 0, so the first chip waits
    // that long; its hop then lasts 2 seconds.
    _example.hopPhase = -4.0f;
    _example.sunBurstsStarted = 0;
    _example.artefact = IndexOf(_rome4);
    StartFlight(1, 0, 328, 309);
    if (_crystal) _crystal->Reset();
}

void Help::UpdateSet1(float dt) {
    HelpExampleState& ex = _example;
    ex.hopPhase += 0.5f * dt;
    if (ex.hopPhase > 1.0f) ex.hopPhase = -4.0f;
    // Filling from 0 to 1 takes 10 seconds, fading from 1 to 2 takes 5.
    ex.sunFill += dt * (ex.sunFill < 1.0f ? 0.1f : 0.2f);
    _bursts.erase(std::remove_if(_bursts.begin(), _bursts.end(), [dt](HelpSparkle& b) { return b.Update(dt); }),
                  _bursts.end());
    if (ex.sunFill > 2.0f) {
        ex.sunFill = 0.0f;
        ex.sunBurstsStarted = 0;
    }
    ex.shinePos += 0.7f * dt;
    // From -5 the shine needs about 5.7 seconds to reach -1, where DrawSet1 begins to show it; the
    // sweep from -1 to 2 then takes about 4.3.
    if (ex.shinePos > 2.0f) ex.shinePos = -5.0f;
    // complete stays true while fading, so the assembled artefact is still drawn as its alpha
    // falls, and no flight is advanced meanwhile. The flash runs 5 seconds before the fade, which
    // takes about 1.3.
    if (ex.complete) {
        ex.flashTime += 0.2f * dt;
        if (ex.flashTime >= 1.0f) ex.fading = true;
    } else if (_flight) {
        _flight->Advance(dt);
        if (_flight->IsDone()) {
            ++ex.nextElement;
            if (ex.nextElement > 2) {
                ex.complete = true;
            } else {
                StartFlight(1, ex.nextElement, 328, 309);
            }
        }
    }
    if (ex.fading) {
        ex.artAlpha -= 200.0f * dt;
        if (ex.artAlpha < 0.0f) {
            ex.artAlpha = 255.0f;
            ex.complete = ex.fading = false;
            ex.flashTime = 0.0f;
            ex.nextElement = 0;
            StartFlight(1, 0, 328, 309);
        }
    }
    if (_frame) _frame->Update(dt);
}

void Help::DrawChips() {
    // The chips are the pieces' small pictures, which come with the pieces' own.
    if (!_rome4 || !_rome4->HasSmallElements() || !_rome4->AreElementTexturesUploaded()) return;
    RenderDevice& device = TheRenderDevice();
    for (int k = 0; k < 2 && _rome4->IsElementIndex(k); ++k) {
        const ArtefactElement& e = _rome4->GetElement(k);
        const int x = 160 + 40 * k - e.small_cx, y = 437 - e.small_cy;
        // The second chip runs 0.3 ahead, which is 0.6 seconds. Its phase is capped at 1, the end
        // of the curve, so it rests at height 0 until the first is down as well.
        const float e1 = std::min(1.0f, 0.3f * k + _example.hopPhase);
        const float p = e1 > 0.0f ? _hopCurve.getGlobalFrame(e1) : 0.0f;
        const float size =
            0.5f * std::sin(2.7f * _clock - k + 1) * std::sin(0.77f * _clock + k + 1) + 3.5f + p / 4;
        // The lights lie on the big picture: under the chip they are drawn at the chip's scale.
        device.PushMatrix();
        device.Translate(float(x), float(y), 0.0f);
        device.ScaleUniform(e.smallScale);
        _rome4->DrawElementLights(k, 0.5f * _clock, 1.0f, size, 0, 0);
        device.PopMatrix();
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        // At p = 2 the shadow moves 6 right and 6 down with alpha 100 while the chip moves 3 left
        // and 3 up; the growing gap makes the chip look lifted. At p = 0 there is no shadow.
        if (p > 0.0f) {
            device.PushMatrix();
            device.Translate(float(x) + 3 * p, float(y) - 3 * p, 0.0f);
            device.Scale(0.97f, 1.03f, 1.0f);
            device.PushColor(Color(0, 0, 0, static_cast<unsigned char>(std::clamp(50.0f * p, 0.0f, 255.0f))));
            _rome4->DrawSmallElement(k, 0, 0);
            device.PopColor();
            device.PopMatrix();
        }
        _rome4->DrawSmallElement(k, TruncateToInt(x - 1.5f * p), TruncateToInt(y + 1.5f * p));
    }
}

void Help::DrawSun() {
    RenderDevice& device = TheRenderDevice();
    HelpExampleState& ex = _example;
    device.PushMatrix();
    device.Translate(583.0f, 328.0f, 0.0f);
    const float s = ex.sunFill;
    auto piece = [&](int i, float alpha) {
        const SunPiece& sp = _sunPieces[size_t(i)];
        device.PushAlpha(std::clamp(alpha, 0.0f, 1.0f));
        DrawPicture(sp.texture, float(sp.x), float(sp.y));
        device.PopAlpha();
    };
    if (s < 1.0f) {
        // At s = 0.4, 8 * s is 3.2: pieces 0 to 2 are drawn full and piece 3 at 0.2. Since s is
        // below 1 here, n is at most 7.
        const int n = TruncateToInt(8 * s);
        for (int i = 0; i < n; ++i) piece(i, 1.0f);
        if (n < kSunPieces) piece(n, 8 * s - n);
        // Each completed piece gives off one burst. The loop catches up when a slow frame
        // completes more than one, and the counter, which UpdateSet1 clears together with sunFill,
        // keeps a later draw from repeating them.
        while (ex.sunBurstsStarted < n) {
            _bursts.emplace_back(ex.sunBurstsStarted, _burstColors[size_t(ex.sunBurstsStarted)], 0.77f);
            ++ex.sunBurstsStarted;
        }
    } else {
        // The full sun bursts once more, brighter, and fades.
        if (ex.sunBurstsStarted <= kSunPieces) {
            _bursts.emplace_back(7, _burstColors[7], 1.0f);
            ex.sunBurstsStarted = kSunPieces + 1;
        }
        for (int i = 0; i < kSunPieces; ++i) piece(i, 2.0f - s);
    }
    for (const HelpSparkle& burst : _bursts) burst.Draw();
    device.PopMatrix();
}

void Help::DrawSet1() {
    RenderDevice& device = TheRenderDevice();
    HelpExampleState& ex = _example;
    if (_frame) _frame->Draw();
    DrawChips();
    if (ex.complete) {
        const float alpha = ex.fading ? ex.artAlpha / 255.0f : 1.0f;
        AssertOnce(0 <= ex.artAlpha && ex.artAlpha <= 255, "0 <= _artAlpha && _artAlpha <= 255", _name);
        device.PushAlpha(std::clamp(alpha, 0.0f, 1.0f));
        DrawAssembledArtefact(_rome4, 332, 295);
        device.PopAlpha();
    } else {
        for (int i = 0; i < ex.nextElement; ++i) DrawElementAt(_rome4, i, 332, 295);
        // The shift brings the flight onto the resting place: its target offset (328, 309) plus
        // (4, -14) is (332, 295), where the landed elements are drawn. Changing one of the three
        // pairs alone would make an element jump on landing.
        BeginWindow(265, 265, 224, 170, 4.0f, -14.0f);
        if (_flight) _flight->Draw();
        _flames.Draw();
        EndWindow();
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    DrawPicture(_bonus, 540.0f, 263.0f);
    if (_bonus && ex.shinePos > -1.0f) {
        device.PushMatrix();
        device.Translate(540.0f, 263.0f, 0.0f);
        Texture::Bind(_bonus);
        device.DrawShineStrips(float(_bonus->_imageWidth), float(_bonus->_imageHeight), float(_bonus->_textureWidth),
                               float(_bonus->_textureHeight), 24, ex.shinePos);
        device.PopMatrix();
    }
    DrawSun();
}

// ---- Example 2: a hidden-object scene and the hint.

void Help::StartSet2() {
    HelpExampleState& ex = _example;
    _current = 1;
    ex.arrow = Point(135, 325);
    ex.arrowAngle = 0.0f;
    ex.flashTime = 0.0f;
    ex.artAlpha = 255.0f;
    ex.pause = 1.0f;
    ex.complete = ex.fading = false;
    ex.artefact = IndexOf(_rome5);
    ex.nextElement = _rome5 ? _rome5->GetElementCount() - 1 : 0;
    _effects.Clear();
    _flames.Clear();
    StartFlight(2, ex.nextElement, 292, 280);
    if (_crystal) _crystal->Reset();
    ex.hintClock = 0.0f;
    ex.hintPressed = ex.hintUsed = false;
    if (_hintButton) _hintButton->SetReady();
    ex.itemX = 585.0f, ex.itemY = 360.0f, ex.itemZ = 0.0f;
}

void Help::UpdateSet2(float dt) {
    HelpExampleState& ex = _example;
    ex.hintClock += 0.15f * dt;
    // hintClock runs from 0 to 1 in about 6.7 seconds while the cursor acts, then from -1 back to
    // 0 in the same time as a rest. DrawSet2 uses the second half of the rest to fade the item in
    // again.
    if (ex.hintClock > 1.0f) {
        ex.hintUsed = false;
        ex.hintClock = -1.0f;
        ex.itemX = 585.0f, ex.itemY = 360.0f, ex.itemZ = 0.0f;
    }
    if (ex.hintClock > 0.0f && ex.hintClock <= 1.0f && _hintButton) {
        const int X = TruncateToInt(_cursorX.getGlobalFrame(ex.hintClock));
        const int Y = TruncateToInt(_cursorY.getGlobalFrame(ex.hintClock));
        const Point at(X + _x, Y + _y);
        _hintButton->MouseMove(at);
        // The press is repeated in each frame between 0.27 and 0.32, about a third of a second.
        // The release comes once per cycle, because hintUsed stays set until the clock wraps.
        if (ex.hintClock > 0.27f && ex.hintClock < 0.32f) _hintButton->MouseDown(at);
        if (ex.hintClock > 0.32f && !ex.hintUsed) {
            ex.hintPressed = ex.hintUsed = true;
            _hintButton->MouseUp(at);
        }
        if (ex.hintPressed) {
            if (ParticleEffect* hint = _effects.AddEffect("IspyHint")) {
                hint->posX = 601.0f;
                hint->posY = 392.0f;
                hint->Reset();
            }
            ex.hintPressed = false;
            _hintButton->Restart(false);
        }
        if (ex.hintClock > 0.62f && ex.hintClock <= 0.72f) {
            // The item closes the gap to the cursor over a tenth of the cycle, so it doesn't jump
            // when it is picked up: at 0.67 w is 0.5 and it is halfway. After 0.72 it keeps 10
            // left of the cursor.
            const float w = (ex.hintClock - 0.62f) / 0.1f;
            ex.itemX = lerp<float>(585.0f, float(X - 10), w);
            ex.itemY = lerp<float>(360.0f, float(Y), w);
        } else if (ex.hintClock > 0.72f) {
            ex.itemX = float(X - 10);
            ex.itemY = float(Y);
        }
    }
    if (_hintButton) _hintButton->Update(dt);

    const int last = _rome5 ? _rome5->GetElementCount() - 1 : 0;
    // The flash takes 5 seconds, then complete gives way to fading and the alpha falls from 255 in
    // about 2.6 seconds. Unlike in the first example, the two flags aren't set together, so
    // DrawSet2 tests for either.
    if (ex.complete) {
        ex.flashTime += 0.2f * dt;
        if (ex.flashTime >= 1.0f) {
            ex.complete = false;
            ex.fading = true;
            ex.artAlpha = 255.0f;
        }
    } else if (ex.fading) {
        ex.artAlpha -= 100.0f * dt;
        if (ex.artAlpha < 0.0f) {
            ex.artAlpha = 255.0f;
            ex.complete = ex.fading = false;
            ex.flashTime = 0.0f;
            ex.nextElement = last;
            StartFlight(2, ex.nextElement, 292, 280);
        }
    } else if (_flight) {
        _flight->Advance(dt);
        if (_flight->IsDone()) {
            // After a flight ends, pause falls from 1 to 0 in half a second, during which DrawSet2
            // fades the same element out of the standing artefact; then the next lower one flies.
            // Element 0 skips the wait and completes the example at once.
            ex.pause -= 2.0f * dt;
            if (ex.nextElement < 1) {
                ex.nextElement = last;
                ex.complete = true;
                ex.artAlpha = 0.0f;
                ex.pause = 1.0f;
            } else if (ex.pause < 0.0f) {
                ex.pause = 1.0f;
                --ex.nextElement;
                StartFlight(2, ex.nextElement, 292, 280);
            }
        }
    }
}

void Help::DrawSet2() {
    RenderDevice& device = TheRenderDevice();
    HelpExampleState& ex = _example;
    const int last = _rome5 ? _rome5->GetElementCount() - 1 : 0;
    DrawElementAt(_rome5, last, 155, 270);
    DrawArrow();
    if (!ex.complete && !ex.fading) {
        for (int i = 0; i <= ex.nextElement; ++i) {
            // While the flight is under way pause is exactly 1 and the element is drawn in full;
            // with pause at 0.4 it is drawn at 0.4, and the elements below it stay full.
            const bool leaving = i == ex.nextElement && 0.0f < ex.pause && ex.pause < 1.0f;
            device.PushAlpha(leaving ? ex.pause : 1.0f);
            DrawElementAt(_rome5, i, 332, 300);
            device.PopAlpha();
        }
    }
    BeginWindow(314, 285, 174, 170, 40.0f, 21.0f);
    if (_flight) _flight->Draw();
    _flames.Draw();
    EndWindow();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    if (ex.complete || ex.fading) {
        const float a = std::clamp(ex.artAlpha / 255.0f, 0.0f, 1.0f);
        device.PushAlpha(ex.fading ? a : 1.0f);
        DrawAssembledArtefact(_rome5, 332, 300);
        device.PopAlpha();
        // During the flash artAlpha is 0, so the full picture is hidden. In the fade pause is
        // still 1, so the picture stands in full while the flash fades, until the next round draws
        // the elements in its place.
        device.PushAlpha(ex.fading ? std::clamp(ex.pause, 0.0f, 1.0f) : a);
        if (_rome5) DrawPicture(_rome5->GetFullTexture(), 332.0f, 300.0f);
        device.PopAlpha();
    }
    if (_hintButton) {
        device.PushMatrix();
        device.Translate(29.0f, 5.0f, 0.0f);
        _hintButton->Draw();
        device.PopMatrix();
    }
    if (ex.hintClock > 0.0f) {
        const float X = float(TruncateToInt(_cursorX.getGlobalFrame(ex.hintClock)));
        const float Y = float(TruncateToInt(_cursorY.getGlobalFrame(ex.hintClock)));
        // The window spans x 534 to 708. As the path begins at 700 or beyond and ends well before
        // 534, the cursor comes in at the right edge and leaves with the item at the left one.
        BeginWindow(534, 265, 174, 220, 0.0f, 1.0f);
        DrawPicture(_artForHint, ex.itemX, ex.itemY);
        DrawPicture(_cursor, X, Y);
        EndWindow();
    } else if (ex.hintClock > -0.5f) {
        device.PushAlpha(std::clamp(2.0f * (ex.hintClock + 0.5f), 0.0f, 1.0f));
        DrawPicture(_artForHint, 585.0f, 360.0f);
        device.PopAlpha();
    }
}

// ---- Example 3: a crystal.

void Help::StartSet3() {
    HelpExampleState& ex = _example;
    _current = 2;
    ex.arrow = Point(370, 360);
    ex.arrowAngle = 0.0f;
    ex.pause = 0.0f;
    ex.artefact = IndexOf(_crystalArtefact);
    ex.crystalElement = 0;
    ex.fading = false;
    if (_crystal) _crystal->Reset();
    _effects.Clear();
    _flames.Clear();
    StartFlight(3, 0, 517, 272);
}

void Help::UpdateSet3(float dt) {
    HelpExampleState& ex = _example;
    if (!_crystal) return;
    _crystal->Update(dt);
    // fading covers the whole wait after the last element, 15 seconds; DrawSet3 dims the crystal
    // in the last 4 of them.
    if (ex.fading) {
        ex.pause -= dt;
        if (ex.pause < 0.0f) {
            ex.fading = false;
            ex.crystalElement = 0;
            _crystal->Reset();
            StartFlight(3, 0, 517, 272);
        }
    } else if (_flight) {
        _flight->Advance(dt);
        if (_flight->IsDone()) {
            // The crystal is told of the arrival before the index moves on; the index then counts
            // the elements in place, so reaching the total ends the round.
            _crystal->OnElementArrived(ex.crystalElement, false);
            ++ex.crystalElement;
            if (ex.crystalElement >= _crystal->GetNumOfElements()) {
                ex.fading = true;
                ex.pause = 15.0f;
            } else {
                StartFlight(3, ex.crystalElement, 517, 272);
            }
        }
    }
}

void Help::DrawSet3() {
    RenderDevice& device = TheRenderDevice();
    HelpExampleState& ex = _example;
    if (_greece1) {
        device.PushMatrix();
        device.Translate(85.0f, 335.0f, 0.0f);
        device.ScaleUniform(0.6f);
        for (int i = 0; i < _greece1->GetElementCount(); ++i) {
            const ArtefactElement& e = _greece1->GetElement(i);
            const float size = 0.4f * std::sin(2.7f * _clock - i) * std::sin(0.77f * _clock + i) + 3.5f;
            _greece1->DrawElementLights(i, 0.5f * _clock, 1.0f, size, e.x - 15, e.y - 5);
        }
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        DrawPicture(_greece1->GetFullTexture(), 0.0f, 0.0f);
        device.PopMatrix();
    }
    {
        const float alpha = 0.5f + 0.5f * std::sin(7.0f * _clock);
        AssertOnce(0 <= alpha && alpha <= 1, "0 <= alpha && alpha <= 1", _name);
        // Here the shift equals the window's corner, so the two cancel and coordinates count from
        // that corner: the picture starts at (35, -20) and its lowest 20 units are cut off.
        BeginWindow(94, 284, 173, 183, 94.0f, 284.0f);
        device.PushAlpha(std::clamp(alpha, 0.0f, 1.0f));
        DrawPicture(_helmetLight, 35.0f, -20.0f);
        device.PopAlpha();
        EndWindow();
    }
    if (_cursor) {
        device.PushMatrix();
        device.Translate(155.0f + 7.0f * std::sin(_clock), 400.0f, 0.0f);
        device.Rotate(kAxisZ, -135.0f);
        DrawPicture(_cursor, 0.0f, 0.0f);
        device.PopMatrix();
    }
    device.PushMatrix();
    device.Translate(-5.0f, -50.0f, 0.0f);
    DrawArrow();
    device.PopMatrix();
    BeginWindow(535, 286, 173, 181, 1.0f, -1.0f);
    if (_crystal) {
        const bool fadingOut = ex.fading && ex.pause < 4.0f;
        AssertOnce(ex.pause >= 0.0f || !ex.fading, "_pause >= 0", _name);
        if (fadingOut) device.PushAlpha(std::clamp(ex.pause / 4.0f, 0.0f, 1.0f));
        _crystal->Draw();
        if (fadingOut) device.PopAlpha();
    }
    _flames.Draw();
    if (_crystal) _crystal->DrawShowEffects();
    // During the wait the last flight object still exists, but its element already belongs to the
    // crystal, so it isn't drawn.
    if (!ex.fading && _flight) _flight->Draw();
    EndWindow();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    DrawPicture(_overlay, 516.0f, 263.0f);
}
