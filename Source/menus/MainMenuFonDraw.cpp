// The drawing of the menu's scene, back to front: the Pantheon high above, the sky pieces passing while the
// view travels, the sea world, the foreground, and the altar menu's frame over the Pantheon.
#include <algorithm>
#include <cmath>

#include "fx/PlaneRain.h"
#include "map/FonPicture.h"
#include "menus/MainMenuFon.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "state/GameInfo.h"
#include "ui/HandButton.h"
#include "ui/ToolTip.h"

namespace {

const float kPi = 3.14159265f;

// Runs the drawing between a push and a pop of the world matrix, translated.
template <class F>
void Shifted(float x, float y, F draw) {
    // The callable has to leave the matrix stack balanced, because the pop after it takes off
    // whatever matrix is then on top.
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    draw();
    device.PopMatrix();
}

}  // namespace

Point MainMenuFon::StormHeave() const {
    // The sine eases the progress into a quarter turn from pi/2 to pi, so the heave runs from (0,
    // 0) at progress 0 to (-40, -160) at 1. At 0.5, a is about 0.707 and the heave is (-36, -89):
    // more than half the way is covered in the first half.
    const float a = std::sin(_stormProgress * kPi / 2.0f);
    // Whole units: placed by fractions, every picture of the scene would be filtered and blended whole in
    // each frame of the storm's rise instead of drawn texel for texel, for a place at most half a pixel off.
    return Point(static_cast<int>(std::lround(std::cos(a * kPi / 2.0f + kPi / 2.0f) * 40.0f)),
                 static_cast<int>(std::lround(std::sin(a * kPi / 2.0f + kPi / 2.0f) * 160.0f - 160.0f)));
}

float MainMenuFon::DrawnSkyY() const { return _mode == kFree ? _travel.DrawnSkyY() : _travel.skyY; }

float MainMenuFon::DrawnViewY() const { return _mode == kFree ? _travel.DrawnViewY() : _travel.viewY; }

// Translates the current matrix without a push of its own, so the caller must have pushed one and
// must pop it afterwards.
void MainMenuFon::Shake() const {
    const Point heave = StormHeave();
    TheRenderDevice().Translate(static_cast<float>(heave.x), static_cast<float>(heave.y), 0.0f);
}

// Expects the world matrix to be shifted by the drawn view height already, as Draw() does. The
// 1200 added here cancels a height of -1200, where the Pantheon's pictures stand at their own
// coordinates.
void MainMenuFon::DrawPantheon() {
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    device.Translate(0.0f, 1200.0f, 0.0f);
    if (_mode != kFree) {
        device.Translate(45.0f, 10.0f, 0.0f);
        device.Scale(1.05f, 1.05f, 1.0f);
    }
    Menus::DrawPictureAt(_pantheonBackground, 0.0f, 0.0f);
    for (const FonBlind& blind : _blinds) blind.Draw();
    for (RectangleTexture* picture :
         {_pantheonColumn, _pantheonPlants, _pantheonPedestal1, _pantheonCloudPedestal, _pantheonPedestal2}) {
        Menus::DrawPictureAt(picture, 0.0f, 0.0f);
    }
    if (_mode != kFree) {
        // The symbols get a pass of their own before the stones, so that no symbol covers a stone.
        // Both passes run backwards, which leaves the first entry on top.
        for (auto it = _introStones.rbegin(); it != _introStones.rend(); ++it) {
            const float a = it->symbolFading ? std::clamp(it->symbolAlpha / 255.0f, 0.0f, 1.0f) : 1.0f;
            device.PushAlpha(a);
            Menus::DrawPictureAt(it->symbolTexture, static_cast<float>(it->symbolPosition.x),
                                 static_cast<float>(it->symbolPosition.y));
            device.PopAlpha();
        }
        for (auto it = _introStones.rbegin(); it != _introStones.rend(); ++it) it->Draw();
    } else {
        // Indexes without a size check: this relies on the count of lit stones never exceeding the
        // stones that were read.
        for (int i = 0; i < _visibleStones; ++i) _stones[static_cast<size_t>(i)].DrawSymbol();
        for (int i = kSlots - 1; i >= 0; --i) {
            const size_t slot = static_cast<size_t>(i);
            if (i < _visibleStones) {
                _stones[slot].Draw();
                // Every flash is called with the number of the stone just drawn, so whatever it
                // draws for that stone lies over it but under the stones of the lower slots, which
                // follow.
                for (const std::unique_ptr<FonEnergyFlash>& flash : _flashes) flash->Draw(_stones[slot].number);
            } else {
                // A slot not yet won shows the fragments of its stone under its light mask.
                if (slot < _stones.size()) _stones[slot].DrawFragments();
                if (slot < _lightMasks.size()) _lightMasks[slot].Draw();
            }
        }
        if (_visibleStones == kSlots) {
            for (const FonRay& ray : _pantheonRays) ray.Draw();
        }
    }
    _starEffects.Draw();
    device.PopMatrix();
}

void MainMenuFon::DrawSeaWorld() {
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    const float viewY = DrawnViewY();
    // The sea world is drawn only while the view height is above -600, where ViewY() returns its
    // argument unchanged, so this shift equals the view height tested here.
    if (viewY < 0.0f) device.Translate(0.0f, DrawnSkyY(), 0.0f);
    if (_storm) Shake();
    device.PushColor(_skyColor);
    // The share of the first 600 units travelled, which the clouds take for their own movement: 0
    // at the sea, 0.5 at a height of -300.
    const float moveFactor = std::fabs(viewY / 600.0f);
    const float stormAlpha = std::sin(_stormTint * kPi / 2.0f);
    Menus::DrawPictureAt(_sky, 0.0f, 241.0f);
    if (_storm) {
        device.PushAlpha(stormAlpha);
        Menus::DrawPictureAt(_stormSky, 0.0f, 241.0f);
        device.PopAlpha();
    }
    for (const FonCloud& cloud : _cloudsBack) cloud.Draw(moveFactor, _storm ? _stormProgress : 0.0f);
    Menus::DrawPictureAt(_sea, 0.0f, 0.0f);
    if (_storm) {
        device.PushAlpha(stormAlpha);
        Menus::DrawPictureAt(_stormSky2, 0.0f, 0.0f);
        device.PopAlpha();
    }
    for (const FonWave& wave : _waves) wave.Draw();
    const float storm = _storm ? _stormProgress : 0.0f;
    for (const FonBoat& boat : _boats) {
        // The mirror image goes first so that the boat covers it where they overlap.
        boat.DrawMirror(storm);
        boat.Draw(storm);
    }
    for (const FonFlag& flag : _flags) flag.Draw(_skyColor);
    for (const FonHuman& human : _humans) human.Draw();
    for (const FonGull& gull : _gulls) gull.Draw();
    Menus::DrawPictureAt(_treesPicture, 0.0f, 0.0f);
    _effects.Draw();
    // The menu rays fade out by the cosine while the storm pictures fade in by the sine of the
    // same tint. At a tint of 1 the single-precision cosine comes out a hair below zero, and the
    // clamp keeps the alpha from going negative.
    device.PushAlpha(std::clamp(std::cos(_stormTint * kPi / 2.0f), 0.0f, 1.0f));
    for (const FonRay& ray : _menuRays) ray.Draw();
    device.PopAlpha();
    device.PopColor();
    device.PopMatrix();
}

void MainMenuFon::DrawForeground() {
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    const float viewY = DrawnViewY();
    // Shifts by the height of the curve, not by the view height, so the foreground keeps moving
    // while the view rests at -600. That is why the Pantheon's clouds are placed at 2960 below: at
    // a curve height of -3000 they end up at -40.
    if (viewY < 0.0f) device.Translate(0.0f, DrawnSkyY(), 0.0f);
    const float moveFactor = std::fabs(viewY / 600.0f);
    // A second matrix holds the storm's heave, so that it moves the clouds, trees and head but not
    // the shine, rain and Pantheon clouds drawn after its pop.
    device.PushMatrix();
    if (_storm) {
        Shake();
        device.PushColor(_skyColor);
    }
    for (const FonCloud& cloud : _cloudsMainMenu) cloud.Draw(moveFactor, 0.0f);
    if (_storm) {
        device.PushColor(Color(255, 255, 255, 255));
        for (const FonStormCloud& cloud : _stormClouds) cloud.Draw();
        device.PopColor();
    }
    for (const FonTree& tree : _trees) tree.Draw();
    if (_head && _headAlpha > 0.0f) {
        device.PushAlpha(std::sin(_headAlpha * kPi / 2.0f));
        Menus::DrawPictureAt(_head, 72.0f, 356.0f);
        device.PopAlpha();
    }
    // Matches the push of the sky colour above; both depend on _storm, which must not change in
    // between.
    if (_storm) device.PopColor();
    device.PopMatrix();

    // One timer drives both effects in turn. With the default times the lion's shine runs from 0
    // to 1.5, its phase going from -1 to 2, then the star from 1.5 to 3; after that neither is
    // drawn until the timer is set back.
    if (_starTimer < _lionTime) {
        if (_lion) {
            Shifted(27.0f, 145.0f, [&] {
                Texture::Bind(_lion);
                device.DrawShineStrips(static_cast<float>(_lion->_imageWidth), static_cast<float>(_lion->_imageHeight),
                                       static_cast<float>(_lion->_textureWidth),
                                       static_cast<float>(_lion->_textureHeight), 24, 2.0f * _starTimer - 1.0f);
            });
        }
    } else if (_starTimer < _lionTime + _starTime && _star) {
        // k runs from 0 to 2, so the star makes one full turn while it grows to full size at k = 1
        // and shrinks back to nothing. By the sine, k reaches 1 after a third of the star's time:
        // at timer 2.0 with the defaults, turned by 180 degrees.
        const float k = 2.0f * std::sin((_starTimer - _lionTime) * kPi / 2.0f / _starTime);
        const float cx = _star->_imageWidth / 2.0f, cy = _star->_imageHeight / 2.0f;
        const float scale = k <= 1.0f ? k : 2.0f - k;
        device.PushMatrix();
        // The origin moves to the star's middle and the picture is drawn from minus half its size,
        // so that it turns and scales about its centre rather than its corner.
        device.Translate(81.0f + cx, 179.0f + cy, 0.0f);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), 180.0f * k);
        device.Scale(scale, scale, 1.0f);
        Menus::DrawPictureAt(_star, -cx, -cy);
        device.PopMatrix();
    }
    if (_mode != kFree) {
        PlaneRain& rain = ThePlaneRain();
        // The clamp keeps the alpha within 0..80, so the cast to a byte below cannot wrap; an
        // intensity of 0.5 gives 40.
        const int thunderAlpha = static_cast<int>(80.0f * std::clamp(rain._intensity, 0.0f, 1.0f));
        // The bound texture is remembered because the thunder is drawn with none bound; it is put
        // back once the rain and its flash are done.
        platform::gpu::Texture* previous = device.GetCurrentTexture();
        Texture::Bind(nullptr);
        device.PushColor(Color(141, 141, 141, static_cast<unsigned char>(thunderAlpha)));
        for (FonThunder& thunder : _thunders) thunder.Draw();
        device.PopColor();
        Shifted(0.0f, 70.0f, [&] {
            rain.Draw();
            rain.DrawFlash();
        });
        device.SetCurrentTexture(previous);
    }
    if (_storm)
        Shifted(0.0f, 100.0f, [&] {
            // A second row of the same clouds, 100 units higher, drawn outside the heave and the
            // sky colour.
            for (const FonCloud& cloud : _cloudsMainMenu) cloud.Draw(moveFactor, 0.0f);
        });
    Shifted(0.0f, 2960.0f, [&] {
        for (const FonCloud& cloud : _cloudsPantheon) cloud.Draw(moveFactor, 0.0f);
    });
    device.PopMatrix();
}

void MainMenuFon::DrawAltarMenu() {
    RenderDevice& device = TheRenderDevice();
    // The altar menu's frame slides at whole units, as the main menu's does.
    const float sideX = std::round(1.5f * _stepX), stepY = std::round(_stepY);
    device.PushAlpha(std::clamp(_frameAlpha, 0.0f, 1.0f));
    Menus::DrawPictureAt(_altarShade, 0.0f, 0.0f);
    device.PopAlpha();
    Shifted(-sideX, 0.0f, [&] { Menus::DrawPictureAt(_altarLeft, 0.0f, 18.0f); });
    Shifted(0.0f, stepY, [&] { Menus::DrawPictureAt(_altarTop, 0.0f, 569.0f); });
    Shifted(0.0f, -stepY, [&] {
        Menus::DrawPictureAt(_altarBottom, 0.0f, 0.0f);
        // Drawn within the bottom picture's shift, so the buttons slide in together with it.
        for (HandButton* button : _buttons->Buttons()) button->Draw(Point(0, 0), 1.0f);
    });
    Shifted(sideX, 0.0f, [&] {
        Menus::DrawPictureAt(_altarRight, 511.0f, 18.0f);
        _scroll.Draw(sideX);
        Menus::DrawPictureAt(_altarCaption, 605.0f, 520.0f);
    });
    // Only the slots not yet lit show a tooltip: with 3 lit stones, those from index 3 on. The
    // maximum guards the cast, as a negative count would turn into a huge index and skip them all.
    for (size_t i = static_cast<size_t>(std::max(0, _visibleStones)); i < _toolTips.size(); ++i) _toolTips[i]->Draw();
}

// Chooses the parts by the view height: the sea world above -600, the Pantheon below it. At
// exactly -600, where the view rests on the way, neither is drawn, only the foreground and, while
// travelling, the sky pieces. The altar menu comes last, over everything, and not during the
// intro.
void MainMenuFon::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    const float viewY = DrawnViewY();
    if (viewY < 0.0f) device.Translate(0.0f, viewY, 0.0f);
    if (viewY < -600.0f) DrawPantheon();
    device.PopMatrix();
    if (_travel.moving) {
        // The sky pieces are drawn after the pop, outside the view's shift, and so are given the
        // curve's height themselves.
        const int skyY = static_cast<int>(DrawnSkyY());
        for (const FonSkyBetween& piece : _skyPieces) piece.Draw(0, skyY);
    }
    if (viewY > -600.0f) DrawSeaWorld();
    DrawForeground();
    if (_mode == kFree && viewY < -600.0f) DrawAltarMenu();
}
