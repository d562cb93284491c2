// The map's drawing: the sea and the chart, covers, waves and boats, the countries with their marks and names,
// the flag, the journey scroll (in a viewport of its own), the texts, the artefact panel and the buttons.
#include <algorithm>
#include <cmath>

#include "artefacts/Artefact.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "core/Color.h"
#include "core/Interpolation.h"
#include "map/Map.h"
#include "map/PieceFrame.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "state/GameInfo.h"
#include "ui/HandButtonSimple.h"
#include "ui/Input.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

namespace Map {

namespace {

constexpr float kPi = 3.1415925f;

// The picture with its lower-left corner at (x, y), over its texture size.
void DrawAt(RectangleTexture* texture, float x, float y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuadF(x, y, static_cast<float>(texture->_textureWidth),
                                        static_cast<float>(texture->_textureHeight));
}

void DrawAt(RectangleTexture* texture, const Point& p) { DrawAt(texture, static_cast<float>(p.x), static_cast<float>(p.y)); }

// Alpha is capped at 1, and at 0 or below nothing is drawn, so callers may pass a raw progress
// that overshoots either end. The pushed alpha is popped here and does not reach later drawing.
void DrawFaded(RectangleTexture* texture, const Point& p, float alpha) {
    if (!texture || alpha <= 0.0f) return;
    RenderDevice& device = TheRenderDevice();
    device.PushAlpha(std::min(alpha, 1.0f));
    DrawAt(texture, p);
    device.PopAlpha();
}

Vector3 V(float x, float y) { return Vector3(x, y, 0.0f); }

}  // namespace

// Paints from back to front, so the order of the calls is the order of the layers: sea, chart,
// covers, waves and boats, countries with the flag, border, scroll, panel, buttons, tooltips. It
// changes none of the map's own fields; positions, phases and progress values are read as they
// stand.
void Map::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    DrawAt(_sea, 0.0f, 0.0f);
    DrawAt(_background, 0.0f, 64.0f);
    for (const MapCountryCover& cover : _layout.covers) {
        // State 0 covers the country fully, and states 2 and 3 draw the cover at its own alpha. In
        // any other state the cover is left out and the chart shows through.
        if (cover.state == 0)
            DrawAt(cover.texture, cover.position);
        else if (cover.state == 2 || cover.state == 3)
            DrawFaded(cover.texture, cover.position, cover.alpha);
    }
    DrawWavesAndBoats();
    // This mode has its own short picture: every country is drawn unlit (-2), then the names, the
    // effects and the crystals. The early return leaves out the border, flag, scroll, panel,
    // buttons and texts, so anything that must appear in both modes has to be drawn before this
    // branch or in both places.
    if (_multMode) {
        for (int i = 0; i < static_cast<int>(_layout.marks.size()); ++i) DrawCountryMarks(i, -2, 0.0f);
        for (const MapCountryText& text : _layout.texts) DrawCountryName(text);
        _effects.Draw();
        for (const MapCrystal& crystal : _crystals) DrawCrystal(crystal);
        if (EffectsContainer* fly = _panelEffects.Get("FlyAssembled")) fly->Draw();
        return;
    }
    DrawCountries();
    DrawAt(_border, 0.0f, 0.0f);
    if (gameInfo.getStage() == 1) DrawAt(_border8, 558.0f, 0.0f);
    DrawScroll();
    device.ResetColor();
    device.BindFont("CountryName");
    device.DrawString(680, 520, _countryName, 1.0f, false, 2);
    device.BindFont("TextInPanel17");
    device.DrawString(680, 509, GetStringResource("Round") + " " + std::to_string(gameInfo.GetRound()), 1.0f, false, 2);
    if (gameInfo.getDevOption()) {
        // Where the mouse is in the map's tenths, for placing its elements.
        const InputRecord& input = Input::Record();
        // Both numbers are counted from the point (400, 300), with y turned to grow upwards: a
        // mouse at (500, 100) reads 10 and 20.
        device.DrawString(50, 470, std::to_string((input.x - 400) / 10), 1.0f, false, 0);
        device.DrawString(50, 440, std::to_string((300 - input.y) / 10), 1.0f, false, 0);
    }
    _artefactPanel->Draw();
    for (const MapArtefactFlight& flight : _flights) {
        const Artefact* artefact = flight.slot ? flight.slot->GetArtefact() : nullptr;
        // Progress starts below zero (-0.7 by default), which works as a delay: nothing shows
        // until it reaches 0. From there alpha follows a quarter sine, quick at first and soft at
        // the end: progress 0.5 gives about 0.71, and from 1 on the picture stays full.
        if (flight.progress < 0.0f || !artefact || !artefact->AreSmallTexturesUploaded()) continue;
        DrawFaded(artefact->GetFullSmallTexture(), flight.slotPosition, std::sin(std::min(flight.progress, 1.0f) * kPi / 2.0f));
    }
    if (EffectsContainer* fly = _panelEffects.Get("FlyAssembled")) fly->Draw();
    if (_pieceFrame) _pieceFrame->Draw();
    device.ResetColor();
    _buttons.Draw(Point(0, 0), 1.0f);
    // The flag serves as this button, so it is drawn only while the flag is shown, after the
    // common buttons and over them.
    if (_flagShown && _startButton) _startButton->Draw(Point(0, 0), 1.0f);
    // The panel's tooltips are drawn apart from the panel itself so that they lie over the
    // buttons.
    _artefactPanel->DrawTooltips();
    device.ResetColor();
    const std::string journey = GetStringResource("Journey") + " " + std::to_string(gameInfo.getCycle());
    device.BindFont("Journey");
    // A negative pulse time means the pulse is waiting, and the plain text is drawn. While it
    // runs, s swings between 0 and 1: the text grows up to 1.05, and an additive copy over it
    // grows from 1.01 to 1.11 while its alpha goes from 0.3 to 0.8. Normal blending must be set
    // back afterwards, or the tooltip would be drawn additively.
    if (_journeyPulse && _journeyPulseTime >= 0.0f) {
        const float s = std::fabs(std::sin(_journeyPulseTime));
        device.DrawString(288, 570, journey, 1.0f + 0.05f * s, false, 2);
        device.SetBlendMode(RenderDevice::BLEND_ADD);
        device.PushAlpha(0.3f + 0.5f * s);
        device.DrawString(288, 570, journey, 1.01f + 0.1f * s, false, 2);
        device.PopAlpha();
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    } else {
        device.DrawString(288, 570, journey, 1.0f, false, 2);
    }
    if (_toolTipShown && _toolTip) {
        _toolTip->Draw();
        if (_toolTip->IsShown()) DrawArrow();
    }
    device.ResetColor();
}

// Runs before the countries, so marks, names and flag cover the water. Waves and boats take their
// motion from a stored phase, which this method only reads.
void Map::DrawWavesAndBoats() {
    RenderDevice& device = TheRenderDevice();
    for (const MapWave& wave : _layout.waves) {
        if (!wave.texture) continue;
        // The same picture is drawn twice, the second time with a phase running at 5/6 of the
        // first, so the two copies drift apart and meet again instead of moving as one.
        for (int pass = 0; pass < 2; ++pass) {
            const float s = std::sin(pass == 0 ? wave.phase : wave.phase * 5.0f / 6.0f);
            const float k = 0.5f + 0.5f * s;
            // Alpha goes from wave.alpha at k = 0 towards 277, and the cap at 255 makes the wave
            // stay fully opaque for a while near its crest. With wave.alpha = 100, k = 0.5 gives
            // 188.5 / 255, about 0.74, and from k of about 0.88 on the result is 1.
            const float alpha = std::min(255.0f, wave.alpha + k * (277.0f - wave.alpha)) / 255.0f;
            device.PushAlpha(std::max(0.0f, alpha));
            DrawAt(wave.texture, static_cast<float>(wave.position.x) + wave.w * k, static_cast<float>(wave.position.y) + wave.h * k);
            device.PopAlpha();
        }
    }
    for (const MapBoat& boat : _layout.boats) {
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PushMatrix();
        // The bobbing uses the cosine and the tilt the sine of one phase, so the boat is upright
        // at its highest and lowest points and leans most halfway between them.
        device.Translate(static_cast<float>(boat.position.x),
                         static_cast<float>(boat.position.y) + 0.2f * boat.amp * std::cos(boat.phase), 0.0f);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), boat.amp * std::sin(boat.phase));
        // The reflection is drawn inside the boat's matrix, so it moves and tilts with the boat,
        // and before the hull, so the hull covers it. mirrorPosition is relative to the boat, and
        // its x is the middle of the picture.
        if (boat.mirror)
            DrawAt(boat.mirror, static_cast<float>(boat.mirrorPosition.x - boat.mirror->_imageWidth / 2),
                   static_cast<float>(boat.mirrorPosition.y));
        DrawAt(boat.texture, 0.0f, 0.0f);
        device.PopMatrix();
    }
}

// current: the mark the flag stands on (-1 the country's own place); -2 none lit, 100 all passed.
void Map::DrawCountryMarks(int country, int current, float lit) {
    if (country < 0 || country >= static_cast<int>(_layout.marks.size())) return;
    const MapCountryMarks& marks = _layout.marks[static_cast<size_t>(country)];
    const int n = static_cast<int>(marks.rounds.size());
    const int need = RoundsOfCountry(country);
    DrawAt(_countryNoActive, marks.position);
    for (int i = 0; i < n; ++i) {
        // Which marks are big is decided from the country's required number of rounds, while the
        // loop runs over the marks the layout really has; the two counts may differ.
        const bool big = IsBigMark(i, need);
        const Point at = marks.rounds[static_cast<size_t>(i)];
        RectangleTexture* unlit = big ? _noActiveISpy : _noActive;
        RectangleTexture* litPicture = big ? marks.bigMark : marks.smallMark;
        // With current = 3, marks 0 to 2 are lit, mark 3 goes to the last branch and the later
        // ones are unlit. With current = -1 every index is greater, so all are unlit, as with -2;
        // the value 100 has to be kept out of the comparison because it means that all are passed.
        if (current == -2 || (current >= -1 && current < 100 && i > current)) {
            DrawAt(unlit, at);
        } else if (current == 100 || i < current) {
            DrawAt(litPicture, at);
        } else {  // the mark the flag is coming to
            DrawAt(unlit, at);
            // The unlit mark stays underneath while the lit one fades in over it, so there is no
            // gap in the picture at any value of lit.
            DrawFaded(litPicture, at, lit);
        }
    }
    const Point face(marks.position.x + 4, marks.position.y + 13);
    // A passed country shows its effects and the flame instead of its picture. Otherwise the
    // picture fades in with lit while the flag comes to the country's own place (-1) and is full
    // from mark 0 on; with -2 it is not drawn.
    if (current == 100) {
        if (marks.effects) marks.effects->Draw();
        DrawAt(_faceFlame, Point(marks.position.x + 1, marks.position.y));
    } else if (current >= -1) {
        if (current == -1 && lit < 1.0f)
            DrawFaded(marks.picture, face, lit);
        else if (lit > 0.0f || current >= 0)
            DrawAt(marks.picture, face);
    }
    // The shine runs only over countries with no round mark reached (-1 or -2), and a negative
    // blinkTime means that it is waiting. Blending is set to normal after the strips so that the
    // next picture does not depend on the mode they leave.
    if (marks.blink && current <= -1 && marks.picture && marks.blinkTime >= 0.0f) {
        RenderDevice& device = TheRenderDevice();
        device.PushMatrix();
        device.Translate(static_cast<float>(marks.position.x + 5), static_cast<float>(marks.position.y + 13), 0.0f);
        Texture::Bind(marks.picture);
        device.DrawShineStrips(static_cast<float>(marks.picture->_imageWidth), static_cast<float>(marks.picture->_imageHeight),
                               static_cast<float>(marks.picture->_textureWidth),
                               static_cast<float>(marks.picture->_textureHeight), 8, marks.blinkTime / 2.0f);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        device.PopMatrix();
    }
}

void Map::DrawCountries() {
    // The value passed on as lit is the flag's progress held within 0 to 1: at progress 0.25 the
    // mark being approached is a quarter lit.
    const float r = _multMode ? 0.0f : std::clamp(1.0f - _flagProgress, 0.0f, 1.0f);
    for (int i = 0; i < static_cast<int>(_layout.marks.size()); ++i) {
        // Countries before the player's count as passed (100) and those after it as unlit (-2).
        // With _countryIndex = 2, countries 0 and 1 are passed, 2 shows its marks up to
        // _markIndex, and the rest are dark. Without a flag there is no position to compare with,
        // so all are dark.
        if (!_flagShown)
            DrawCountryMarks(i, -2, 0.0f);
        else if (i == _countryIndex)
            DrawCountryMarks(i, _markIndex, 1.0f - r);
        else
            DrawCountryMarks(i, i < _countryIndex ? 100 : -2, 0.0f);
    }
    for (const MapCountryText& text : _layout.texts) DrawCountryName(text);
    // The effects go over marks and names but under the flag.
    _effects.Draw();
    if (_flagShown) DrawFlag();
}

void Map::DrawCountryName(const MapCountryText& text) const {
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    // The matrix is moved to the name's position before it is scaled, so the text stretches around
    // its own anchor and does not slide over the map.
    auto draw = [&](const char* font, float alpha, float sx, float sy, float lift) {
        if (alpha <= 0.0f) return;
        device.BindFont(font);
        device.PushAlpha(std::min(alpha, 1.0f));
        device.PushMatrix();
        device.Translate(static_cast<float>(text.position.x), static_cast<float>(text.position.y) + lift, 0.0f);
        device.Scale(sx, sy, 1.0f);
        device.DrawString(0, 0, text.name, 1.0f, false, 0);
        device.PopMatrix();
        device.PopAlpha();
    };
    // States 0 and 1 are the steady active and inactive looks. State 3 fades the active font in
    // over a full inactive one, and state 2 is the livelier change with a wobble. An unknown state
    // draws no name.
    switch (text.state) {
    case 0:
        draw("MapCountryActive", 1.0f, 1.0f, 1.0f, 0.0f);
        break;
    case 1:
        draw("MapCountryNoActive", 1.0f, 1.0f, 1.0f, 0.0f);
        break;
    case 3:
        draw("MapCountryNoActive", 1.0f, 1.0f, 1.0f, 0.0f);
        draw("MapCountryActive", text.alpha, 1.0f, 1.0f, 0.0f);
        break;
    case 2: {
        const float e = ease(std::clamp(text.alpha, 0.0f, 1.0f), 0.2f, 0.2f);
        // The change of font is over in the first third: at alpha 0.1 the inactive name has 0.7
        // and the active one 0.3, and from 1/3 on only the active one is left while the wobble
        // goes on.
        const float k = std::min(1.0f, std::max(0.0f, 3.0f * text.alpha));
        const float wobble = std::sin(3.0f * kPi * e);
        // Width and height move in opposite senses, so the name looks squeezed rather than
        // resized. At e = 1/6 the wobble is 1, giving about 0.88 in width and 1.13 in height. The
        // swings weaken as e grows and vanish at e = 0 and e = 1.
        const float sx = 1.0f - 0.09f * (1.5f - e) * wobble, sy = 1.0f + 0.1f * (1.5f - e) * wobble;
        float lift = 3.0f * std::sin(2.0f * kPi * e);
        // The hop is uneven: 3 units up at e = 0.25 but only 0.9 down at e = 0.75.
        if (lift < 0.0f) lift *= 0.3f;
        draw("MapCountryNoActive", 1.0f - k, sx, sy, lift);
        draw("MapCountryActive", k, sx, sy, lift);
        break;
    }
    default:
        break;
    }
}

// All parts are placed relative to _flagPos by one outer matrix, so the flag travels as a whole
// when that point moves. The cloth and its shadow each get an inner matrix, as their strips are
// built from their own lower-left corner.
void Map::DrawFlag() {
    RenderDevice& device = TheRenderDevice();
    const MapFlag& flag = _layout.flag;
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(_flagPos._x, _flagPos._y, 0.0f);
    if (flag.shadow) {
        device.PushAlpha(0.5f);
        DrawAt(flag.shadow, 0.0f, -3.0f);
        device.PopAlpha();
    }
    DrawAt(flag.pole, 0.0f, 0.0f);
    device.PushMatrix();
    device.Translate(static_cast<float>(flag.clothOffset.x), static_cast<float>(flag.clothOffset.y), 0.0f);
    DrawCloth(flag.cloth, false);
    device.PopMatrix();
    device.PushMatrix();
    device.Translate(15.0f, -5.0f, 0.0f);
    DrawCloth(flag.clothShadow, true);
    device.PopMatrix();
    device.PopMatrix();
    device.ResetColor();
}

// The cloth waves as a row of vertical strips; the pole edge stays still.
void Map::DrawCloth(RectangleTexture* texture, bool shadow) {
    // The sizes are divisors for the texture coordinates below, so an empty texture must be turned
    // away here.
    if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    RenderDevice& device = TheRenderDevice();
    const MapFlag& flag = _layout.flag;
    const float t = flag.time;
    const float w = static_cast<float>(texture->_imageWidth), h = static_cast<float>(texture->_imageHeight);
    const float tw = static_cast<float>(texture->_textureWidth), th = static_cast<float>(texture->_textureHeight);
    const int lines = shadow ? 12 : 24;
    // waveK is the number of half waves across the whole width. It drifts between 2 and 4 for the
    // cloth and between 1 and 3 for the shadow, so the waving does not look like one fixed loop.
    const float waveK = (shadow ? 2.0f : 3.0f) + std::sin(t) * std::sin(1.4f * t + 0.4f);
    const float a1 = flag.amp1 + (shadow ? 0.05f : 0.25f) * std::sin(0.8f * t);
    const float a2 = flag.amp2 + (shadow ? 0.05f : 0.25f) * std::sin(1.1f * t + 0.3f);
    const float o = std::sin(2.0f * std::sin(0.3f * t) + 0.7f * t);
    // The drift in height per strip, added up along the cloth: from 0 to 0.3 over 24 strips, so
    // the free edge rises by up to 7.2 units above the pole edge.
    const float d = (shadow ? 0.05f : 0.15f) + 0.15f * std::sin(0.5f * t) * o;
    struct Line {
        Vector3 top, bottom;
        Color color;
    };
    auto line = [&](int i) {
        Line l;
        if (i == 0) {
            l.top = V(0.0f, h);
            l.bottom = V(0.0f, 0.0f);
            const int grey = static_cast<int>(255.0f * flag.shade);
            const unsigned char g = static_cast<unsigned char>(std::clamp(grey, 0, 255));
            l.color = Color(g, g, g, shadow ? 128 : 255);
            return l;
        }
        const float fi = static_cast<float>(i);
        const float kk = fi * waveK * kPi / static_cast<float>(lines);
        // Damping near the pole: the cloth reaches full movement at strip 3 (1/3, 2/3, 1), so it
        // seems fastened there. The shadow goes 0.1, 0.2, 0.3 and then stays at 0.5, moving half
        // as much.
        const float r = shadow ? (i <= 3 ? fi / 10.0f : 0.5f) : std::min(fi / 3.0f, 1.0f);
        const float x = fi * w / static_cast<float>(lines);
        // Top and bottom share the large waves and differ only in the ripples of half a unit, so a
        // strip keeps nearly its full height while it moves.
        l.top = V(x + r * (a2 * std::sin(kk - 7.0f * t) + 0.5f * std::sin(5.0f * t + 2.0f + kk + 2.0f * fi)) + 0.25f,
                  h + r * (a1 * std::sin(kk - 10.0f * t) + 0.5f * std::sin(13.0f * t + kk + 2.0f * fi)) + fi * d);
        l.bottom = V(x + r * (a2 * std::sin(kk - 7.0f * t) + 0.5f * std::sin(11.0f * t + kk + 2.0f * fi)) + 0.25f,
                     r * (a1 * std::sin(kk - 10.0f * t) + 0.5f * std::sin(15.0f * t + 3.0f + kk + 2.0f * fi)) + fi * d);
        // Brightness swings around flag.shade by up to 1 - shade: with 0.8 it runs from 0.6 to
        // 1.0. With a shade below 0.5 the low end would go negative (0.4 gives -0.2), so the value
        // is clamped before the cast to a byte.
        const int grey = static_cast<int>(255.0f * (flag.shade - (1.0f - flag.shade) * r * std::sin(5.0f * t + 2.0f + kk)));
        const unsigned char g = static_cast<unsigned char>(std::clamp(grey, 0, 255));
        l.color = Color(g, g, g, shadow ? 128 : 255);
        return l;
    };
    Texture::Bind(texture);
    // Each strip begins with the edge that ended the one before, so neighbours share their corners
    // and colours and no seam opens. The texture coordinates cover only the image part: an image
    // 96 wide in a texture 128 wide ends at u = 0.75.
    Line previous = line(0);
    for (int i = 1; i <= lines; ++i) {
        const Line next = line(i);
        const float u0 = static_cast<float>(i - 1) * w / static_cast<float>(lines) / tw;
        const float u1 = static_cast<float>(i) * w / static_cast<float>(lines) / tw;
        device.DrawGradientQuad(previous.bottom, next.bottom, previous.top, next.top, previous.color, next.color,
                                previous.color, next.color, u0, u1, 0.0f, h / th);
        previous = next;
    }
}

// Draws one round's text centred on x = 0 at the given height, in the moved space that DrawScroll
// sets up. An index out of range or a missing text draws nothing, so DrawScroll can pass positions
// without checking them.
void Map::DrawRoundList(int country, int round, int height) {
    if (country < 0 || country >= static_cast<int>(_layout.marks.size())) return;
    const MapCountryMarks& marks = _layout.marks[static_cast<size_t>(country)];
    if (round < 0 || round >= static_cast<int>(marks.textIds.size())) return;
    const Text* text = GetTextResource(marks.textIds[static_cast<size_t>(round)]);
    if (!text) return;
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    device.DrawText(Point(0, height), *text, 1, 2);
    const int textHeight = text->height;
    // The ornaments keep their distance from the text whatever its height: for a text 60 high at
    // 428, the upper one starts at 463 and the lower one at 373.
    if (_betweenTop)
        DrawAt(_betweenTop, static_cast<float>(-_betweenTop->_imageWidth / 2), static_cast<float>(height + textHeight / 2 + 5));
    if (_betweenBottom)
        DrawAt(_betweenBottom, static_cast<float>(-_betweenBottom->_imageWidth / 2),
               static_cast<float>(height - textHeight / 2 - 25));
}

void Map::DrawScroll() {
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    device.Begin2DViewport(572, 130, 200, 168);
    if (_papper && _papper->_textureWidth > 0 && _papper->_textureHeight > 0) {
        Texture::Bind(_papper);
        // The sheet and the texts move by the same offset, and one step between two lists is 256
        // units, which is one whole turn of v.
        const float v0 = _scroll.offset / 256.0f;
        device.DrawTexturedQuadUVF(2.0f, -31.0f, 205.0f, 256.0f, 0.0f,
                                   static_cast<float>(_papper->_imageWidth) / static_cast<float>(_papper->_textureWidth), v0,
                                   v0 + static_cast<float>(_papper->_imageHeight) / static_cast<float>(_papper->_textureHeight));
    }
    device.PushMatrix();
    // A list at 428 stands at 82 in the window, near its middle, when the offset is 0. Its
    // neighbours at 684 and 172 reach the same place at offsets 256 and -256, so these heights,
    // the 256 above and the 346 here must be changed together.
    device.Translate(105.0f, -346.0f - _scroll.offset, 0.0f);
    if (_scroll.running) {
        DrawRoundList(_scroll.shownStage, _scroll.shownRound, 428);
        DrawRoundList(_scroll.targetStage, _scroll.targetRound, _scroll.direction > 0 ? 684 : 172);
    } else if (_scroll.active) {
        DrawRoundList(_scroll.shownStage, _scroll.shownRound, 428);
    } else if (_scroll.follow) {
        if (_rewindRunning) {
            DrawRoundList(6, 9, 428);
            DrawRoundList(0, 0, 172);
        } else {
            // While the scroll follows the flag, the list being left is at 428 and the coming one
            // at 172. Texts are one ahead of marks: the current round's text is _markIndex + 1, so
            // the one before it is _markIndex.
            int stage = _countryIndex, round = _markIndex;
            // At a country's own place the previous round belongs to the country before, at its
            // last round; country 0 wraps round to the last country. With country 2 and mark -1,
            // the last text of country 1 gives way to text 0 of country 2.
            if (round < 0) {
                stage = stage == 0 ? kCountries - 1 : stage - 1;
                round = RoundsOfCountry(stage) - 1;
            }
            DrawRoundList(stage, round, 428);
            DrawRoundList(_countryIndex, _markIndex + 1, 172);
        }
    } else {
        DrawRoundList(_countryIndex, _markIndex + 1, 428);
    }
    device.PopMatrix();
    device.End2D();
    // The window's viewport must be closed before the strips and rolls, which are placed in
    // whole-screen coordinates and cover the upper and lower ends of the sheet.
    device.ResetViewport();
    device.ResetColor();
    if (_papperSmall && _papperSmall->_textureWidth > 0 && _papperSmall->_textureHeight > 0) {
        Texture::Bind(_papperSmall);
        const float u1 = static_cast<float>(_papperSmall->_imageWidth) / static_cast<float>(_papperSmall->_textureWidth);
        const float vh = static_cast<float>(_papperSmall->_imageHeight) / static_cast<float>(_papperSmall->_textureHeight);
        // The narrow strips run against the sheet and much faster in v: an offset of 8 moves them
        // by -0.5 and the sheet by about 0.03.
        const float v0 = -_scroll.offset / 16.0f;
        device.DrawTexturedQuadUVF(576.0f, 475.0f, 200.0f, 16.0f, 0.0f, u1, v0, vh + v0);
        device.DrawTexturedQuadUVF(576.0f, 285.0f, 200.0f, 16.0f, 0.0f, u1, v0, vh + v0);
    }
    const float p = _scroll.progress;
    // These are the wobbles of the rolls: q shifts their top edges, b their bottom edges and m
    // their height. All are 0 at progress 0, so a resting scroll is straight.
    const float q = 1.3f * std::sin(15.0f * p) * std::sin(2.2f * p + 0.3f);
    const float m = 0.65f * std::sin(15.0f * p) * std::sin(2.2f * p + 0.3f);
    const float b = 1.3f * std::sin(12.0f * p) * std::sin(2.7f * p + 3.3f);
    const Color white(255, 255, 255, 255);
    auto roll = [&](RectangleTexture* texture, float y, bool upper) {
        if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
        const float w = static_cast<float>(texture->_imageWidth), h = static_cast<float>(texture->_imageHeight);
        // The two rolls get opposite lifts, so they move apart and together, while the unequal
        // shifts of the top and bottom edges slant them slightly.
        const float lift = upper ? m : -m;
        Texture::Bind(texture);
        device.DrawGradientQuad(V(570.0f - b, y + lift), V(570.0f + w - b, y + lift), V(570.0f + q, y + h + lift),
                                V(570.0f + w + q, y + h + lift), white, white, white, white, 0.0f,
                                w / static_cast<float>(texture->_textureWidth), 0.0f,
                                h / static_cast<float>(texture->_textureHeight));
    };
    roll(_topPapper, 456.0f, true);
    roll(_shadeTop, 462.0f, true);
    roll(_bottomPapper, 267.0f, false);
    roll(_shadeBottom, 275.0f, false);
}

void Map::DrawCrystal(const MapCrystal& crystal) {
    // The trail is drawn before the state is tested, so it can still be seen after the crystal has
    // arrived and its picture is gone.
    if (crystal.trail) crystal.trail->Draw();
    if (!crystal.started || crystal.arrived || !crystal.picture) return;
    RenderDevice& device = TheRenderDevice();
    const float p = crystal.progress;
    const float w = static_cast<float>(crystal.picture->_textureWidth), h = static_cast<float>(crystal.picture->_textureHeight);
    device.PushMatrix();
    device.Translate(crystal.x.getGlobalFrame(p), crystal.y.getGlobalFrame(p), 0.0f);
    device.ScaleUniform(crystal.scale.getGlobalFrame(p));
    // The tilt makes three half swings on the way and is back at about zero on arrival. The quad
    // below is set off by half the image size, so scaling and turning happen around the middle of
    // the picture.
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), 7.0f * std::sin(3.0f * kPi * p));
    Texture::Bind(crystal.picture.get());
    device.DrawTexturedQuadF(-static_cast<float>(crystal.picture->_imageWidth) / 2.0f,
                             -static_cast<float>(crystal.picture->_imageHeight) / 2.0f, w, h);
    device.PopMatrix();
}

void Map::DrawArrow() {
    if (!_arrow) return;
    RenderDevice& device = TheRenderDevice();
    const float t = _arrowTime;
    const float h = std::fabs(8.0f * std::sin(5.5f * t));
    const float q = std::fabs(0.1f * std::sin(5.5f * t + kPi / 4.0f));
    Texture::Bind(_arrow);
    auto draw = [&](float x, float y, float uLeft, float uRight) {
        device.PushMatrix();
        device.Translate(x, y, 0.0f);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), _arrowAngle);
        // This step comes after the rotation, so the arrow hops along its own direction, by 0 to 8
        // units, whatever _arrowAngle is. The absolute value of the sine makes it bounce off its
        // resting point instead of swinging through it.
        device.Translate(0.0f, h, 0.0f);
        device.Scale(1.1f + q, 1.0f - 0.9f * q, 1.0f);
        device.DrawTexturedQuadUVF(-32.0f, -4.0f, 64.0f, 54.0f, uLeft, uRight, 0.065625f, 1.0f);
        device.PopMatrix();
    };
    // The texture holds two pictures side by side. The right half goes first, 4 units to the right
    // and down, and the left half is drawn over it with the same hop and stretch.
    draw(static_cast<float>(_arrowPos.x + 4), static_cast<float>(_arrowPos.y - 4), 0.5f, 1.0f);
    draw(static_cast<float>(_arrowPos.x), static_cast<float>(_arrowPos.y), 0.0f, 0.5f);
}

}  // namespace Map
