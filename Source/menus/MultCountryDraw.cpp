// The cut-scene screen's drawing: the movie or video in the frame, the black-outs, the still pictures, the roll
// and the crystal, the captions, the history screen's tiles and marker, the frame with its skip hint.
#include <algorithm>
#include <cmath>

#include "artefacts/ISpyArtefactAssembling.h"
#include "core/Interpolation.h"
#include "core/Lerp.h"
#include "core/Log.h"
#include "menus/MultCountry.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/HandButton.h"
#include "ui/Input.h"
#include "ui/TextResources.h"

using namespace Menus;

namespace {

constexpr float kPi = 3.14159265f;
// Outside the history screen the movie sits this much lower, in the frame.
constexpr int kMovieDrop = -15;

void DrawAt(const RectangleTexture* texture, float x, float y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuadF(x, y, static_cast<float>(texture->_textureWidth),
                                        static_cast<float>(texture->_textureHeight));
}

// Scaled by f about its centre, the centre placed where it lies at scale 1 with its corner at (x, y). Only the
// picture and a texel round it are drawn: the rest of its texture is clear padding, which a scaled picture would
// blend over the screen for nothing (the one texel is what a linear filter mixes into the picture's edge).
// With a hole (picture units from its corner, all its texels clear), the pixels a texel inside the hole are left
// out too.
void DrawScaledAbout(const RectangleTexture* texture, float x, float y, float f, const Rect* hole = nullptr) {
    if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    RenderDevice& device = TheRenderDevice();
    // The picture's own size, not the padded texture's, places its centre.
    const float w = static_cast<float>(texture->_imageWidth), h = static_cast<float>(texture->_imageHeight);
    const float tw = static_cast<float>(texture->_textureWidth), th = static_cast<float>(texture->_textureHeight);
    const float dw = std::min(tw, w + 1.0f), dh = std::min(th, h + 1.0f);
    device.PushMatrix();
    device.Translate(x + w / 2, y + h / 2, 0.0f);
    device.ScaleUniform(f);
    Texture::Bind(texture);
    const float left = -w / 2, bottom = -h / 2;
    if (hole && hole->width > 2 && hole->height > 2) {
        // The quad spans the whole texture here, so that the pieces round the hole take their texels from
        // the same places; what lies beyond the picture is off the screen at any scale from 1 up.
        device.DrawTexturedQuadAround(left, bottom, tw, th, left + hole->x + 1, bottom + hole->y + 1,
                                      left + hole->x + hole->width - 1, bottom + hole->y + hole->height - 1);
    } else {
        device.DrawTexturedQuadUVF(left, bottom, dw, dh, 0.0f, dw / tw, 0.0f, dh / th);
    }
    device.PopMatrix();
}

}  // namespace

const Rect MultCountry::kPanelWindow(112, 117, 586, 386);
const Rect MultCountry::kSceneWindow(119, 124, 572, 372);

bool MultCountry::HidesOutside(Rect& window) const {
    // The panel is drawn whole at full strength, as DrawFrame draws it, over all the screen.
    if (_isHistory || (_isIntro && _introStep == 7)) return false;
    if (!_background || _background->_imageWidth != 800 || _background->_imageHeight != 600) return false;
    // The frame, texel for texel at (105, 110), hides the edge of the window.
    const bool framed = _frame && _frame->_imageWidth == 600 && _frame->_imageHeight == 400;
    window = framed ? kSceneWindow : kPanelWindow;
    // A movie whose own opaque pictures fill the window (the sea lord's storm in the intro) hides the rest too: a
    // window cannot be empty, so one pixel at its corner, which the movie covers, is left to the layers under it.
    if (_moviePlayer._loaded && _phase != 5 && _moviePlayer.HidesWindow(window, kMovieDrop))
        window = Rect(window.x, window.y, 1, 1);
    return true;
}

void MultCountry::DrawBlackQuad(float alpha) const {
    RenderDevice& device = TheRenderDevice();
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.SetCurrentTexture(nullptr);
    device.PushColor(Color(0, 0, 0, static_cast<int>(alpha * 255.0f)));
    device.DrawTexturedQuad(110, 105, 590, 400);
    device.PopColor();
}

void MultCountry::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    const float movieScale = _phase == 5 ? lerp<float>(1.0f, 0.8f, _moveTime) : 1.0f;
    if (_moviePlayer._loaded) _moviePlayer.Draw(_isHistory ? 0 : kMovieDrop, movieScale);
    if (_isVideo) {
        if (MoviePlayerControl::CVideoPlayer* video = _moviePlayer.CurrentVideoPlayer()) {
            device.PushMatrix();
            if (!_isHistory) device.Translate(0.0f, -14.0f, 0.0f);
            video->Draw();
            device.PopMatrix();
        }
    }
    if (_blackRect) DrawBlackQuad(std::sin(_fade * kPi / 2));

    const Laying* shown = Lay(std::max(_shownLay, 0));
    if (_pictureMode == 1 || (_pictureMode == 3 && _phase == 0)) {
        if (shown) DrawAt(shown->_textureNoMult, 110, 125);
    } else if (_pictureMode == 0 || (_pictureMode == 5 && _phase == 0)) {
        DrawAt(_noMultMap, 110, 125);
    }

    const int yOff = _isHistory ? 0 : -20;
    if (_phase >= 4 && _phase <= 8) {
        DrawRoll(yOff);
        DrawCrystal(yOff);
    }
    if (_currentLay != -1) {
        Assert(0 <= _currentLay && _currentLay < (int)_layings.size());
        if (Laying* laying = Lay(_currentLay)) {
            if (Scene* scene = laying->CurrentScene()) {
                device.PushMatrix();
                if (!_isHistory) device.Translate(0.0f, -20.0f, 0.0f);
                scene->_texts.Draw();
                device.PopMatrix();
            }
        }
    }
    if (_phase == 1) {
        DrawBlackQuad(std::sin(_moveInTime * kPi));
    } else if (_phase == 3) {
        DrawBlackQuad(std::cos(_fade * 2.0f * kPi / 3.0f));
    } else if (_isHistory && _pictureMode > 2) {
        AssertOnce(0 <= _introAlpha && _introAlpha <= 1, "MultCountry", "introAlpha");
        device.PushAlpha(std::clamp(_introAlpha, 0.0f, 1.0f));
        if (_pictureMode == 4) {
            DrawAt(_noMultMap, 110, 125);
        } else if (const Laying* current = Lay(_currentLay < 0 ? 0 : _currentLay)) {
            DrawAt(current->_textureNoMult, 110, 125);
        }
        device.PopAlpha();
    }
    if (_isHistory)
        DrawHistory();
    else
        DrawFrame();
    DrawDeveloperOverlay();
}

void MultCountry::DrawRoll(int yOff) {
    // The intro has no roll: laying 0 draws none, and neither does a laying beyond the seven rolls.
    if (_shownLay < 1 || _shownLay > static_cast<int>(_rollTextures.size())) return;
    RenderDevice& device = TheRenderDevice();
    const RectangleTexture* roll = _rollTextures[_shownLay - 1];
    if (_phase == 4) {
        const float e = lerp<float>(599.0f, 0.0f, _moveTime);
        const int g = static_cast<int>(e);
        const float s =
            _moveTime <= 0.7f ? 0.0f : lerp<float>(0.0f, 364.0f, ease((_moveTime - 0.7f) / 0.3f, 0.3f, 0.3f));
        device.Begin2DViewport(g + 200, 150 - yOff, 600 - g, 250);
        device.PushMatrix();
        device.Translate(e - g + s - 339.0f, -6.0f, 0.0f);
        DrawAt(roll, 0, 0);
        device.PopMatrix();
        device.SetViewport(0, 0, device.LogicalWidth(), device.LogicalHeight());
        device.End2D();
        device.PushMatrix();
        device.Translate(e, static_cast<float>(yOff), 0.0f);
        DrawAt(_rod, 170, 150);
        device.PopMatrix();
        return;
    }
    const float d = _isHistory ? -164.0f : -152.0f;
    const float t = _phase == 5 ? _moveTime : 1.0f;
    device.PushMatrix();
    device.Translate(lerp<float>(0.0f, -250.0f, t), lerp<float>(0.0f, d, t), 0.0f);
    device.ScaleUniform(lerp<float>(1.0f, 1.5f, t));
    DrawAt(roll, 225, 194.0f + yOff);
    DrawAt(_rod, 170, 150.0f + yOff);
    device.PopMatrix();
}

void MultCountry::DrawCrystal(int yOff) {
    const Laying* laying = Lay(_shownLay);
    if (!_crystal || !laying) return;
    RenderDevice& device = TheRenderDevice();
    const Point centre = _crystal->GetArtefactCenter();
    const float cx = static_cast<float>(laying->_posCrystal.x + centre.x);
    const float cy = static_cast<float>(laying->_posCrystal.y + centre.y);
    const float k = ease(_crystalTime, 0.3f, 0.3f);
    const float a = k * kPi;
    device.PushMatrix();
    device.Translate(cx + 2.0f * std::sin(5.0f * a), cy + 3.0f * std::sin(6.0f * a) + yOff, 0.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), 2.0f * std::sin(4.0f * a) + laying->_rotation);
    device.Scale(laying->_scaleX, laying->_scaleY, 1.0f);
    device.Translate(-cx, -cy, 0.0f);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    if (_titleMask && _phase >= 6) {
        float maskAlpha = 1.0f;
        if (_phase == 6) {
            AssertOnce(0 <= _moveTime && _moveTime <= 1, "MultCountry", "moveTime");
            maskAlpha = std::clamp(_moveTime, 0.0f, 1.0f);
        }
        device.PushAlpha(maskAlpha);
        DrawAt(_titleMask, cx - _titleMask->_imageWidth / 2.0f, cy - _titleMask->_imageHeight / 2.0f);
        device.PopAlpha();
    }
    _raysEffects.Draw();
    if (_phase == 6)
        _crystal->DrawFoundElementsAt(laying->_alpha, 1.5f);
    else if (_phase == 7)
        _crystal->DrawFoundElements(laying->_alpha, _moveTime);
    else if (_phase == 8)
        _crystal->DrawFoundElements(laying->_alpha, 1.0f);
    _starsEffects.Draw();
    device.PopMatrix();
}

void MultCountry::DrawTileWithShade(Laying& laying, float glow) {
    AssertOnce(0 <= glow && glow <= 1, "MultCountry", "tile glow");
    glow = std::clamp(glow, 0.0f, 1.0f);
    RenderDevice& device = TheRenderDevice();
    if (_centerShade && glow > 0.0f) {
        device.PushAlpha(glow);
        DrawAt(_centerShade, laying._position.x - 14.0f, laying._position.y - 7.0f);
        device.PopAlpha();
    }
    laying.Draw(glow, true);
}

void MultCountry::DrawHistory() {
    RenderDevice& device = TheRenderDevice();
    DrawAt(_historyBackground, 0, 0);
    for (auto it = _layings.rbegin(); it != _layings.rend(); ++it)
        if (it->_state == STATE_IDLE) it->Draw(0.0f, true);
    for (Laying& laying : _layings)
        if (laying._state < STATE_IDLE) DrawTileWithShade(laying, laying.SwitchGlow(_layTime));
    for (Laying& laying : _layings)
        if (laying._state == STATE_HOVER) DrawTileWithShade(laying, laying.HoverGlow());
    if (_marker && !_layings.empty()) {
        auto markerAt = [this](int index) {
            const Laying* l = Lay(index < 0 ? 0 : index);
            return l ? Point(l->_position.x + 15, l->_position.y + 84) : Point(0, 0);
        };
        if (_layTime > 0.0f && _layTime < 1.0f) {
            const Point from = markerAt(_shownLay), to = markerAt(_currentLay);
            const float t = std::sin(_layTime * kPi / 2);
            DrawAt(_marker, lerp<float>(static_cast<float>(from.x), static_cast<float>(to.x), t),
                   lerp<float>(static_cast<float>(from.y), static_cast<float>(to.y), t));
        } else {
            const Point at = markerAt(_currentLay);
            DrawAt(_marker, static_cast<float>(at.x), static_cast<float>(at.y));
            if (_blink) {
                device.PushMatrix();
                device.Translate(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f);
                device.DrawShineStrips(static_cast<float>(_marker->_imageWidth), static_cast<float>(_marker->_imageHeight),
                                       static_cast<float>(_marker->_textureWidth),
                                       static_cast<float>(_marker->_textureHeight), 24,
                                       _blinkTime < 0.5f ? 4 * _blinkTime - 1 : 3 - 4 * _blinkTime);
                device.PopMatrix();
            }
        }
    }
    _buttons.Draw(Point(0, 0), 1.0f);
}

void MultCountry::DrawFrame() {
    RenderDevice& device = TheRenderDevice();
    const Laying* chosen = Lay(_currentLay);
    if (_isIntro && _introStep == 7) {
        const float f = lerp<float>(1.0f, 1.5f, _timerIntro);
        float alpha = _timerIntro > 0.7f ? lerp<float>(1.0f, 0.0f, (_timerIntro - 0.7f) / 0.3f) : 1.0f;
        alpha = std::clamp(alpha, 0.0f, 1.0f);
        device.PushAlpha(alpha);
        DrawScaledAbout(_background, 0, 0, f, &kPanelWindow);
        DrawScaledAbout(_frame, 105, 110, f);
        device.PopAlpha();
        return;
    }
    DrawAt(_background, 0, 0);
    DrawAt(_frame, 105, 110);
    if (_isIntro) {
        const bool fading = _introStep == 6 && _timerIntro > 0.0f;
        if (fading) device.PushAlpha(std::clamp(1.0f - _timerIntro, 0.0f, 1.0f));
        _skipButtons.Draw(Point(0, 0), 1.0f);
        if (chosen) chosen->Draw(0.0f, false);
        if (fading) device.PopAlpha();
        return;
    }
    device.BindFont("TextInPanel17");
    device.DrawString(400, 80, GetStringResource("ClickToSkip"), 1.0f, true, 2);
    if (chosen) chosen->Draw(0.0f, false);
}

void MultCountry::DrawDeveloperOverlay() const {
    if (!gameInfo.getDevOption()) return;
    RenderDevice& device = TheRenderDevice();
    device.BindFont("Small");
    static const char* const kStates[] = {"FadeIn", "FadeOut", "NormalPlay", "DelayToPlay", "Stopped"};
    int y = 570;
    for (const Sound::SoundSystemImpl::Track& track : Sound::soundSystem.Tracks()) {
        if (!track.playing) continue;
        const std::string state = track.state >= 0 && track.state <= 4 ? kStates[track.state] : "";
        device.DrawString(20, y, track.id + " " + state, 1.0f, false, 0);
        y -= 10;
    }
    const InputRecord& input = Input::Record();
    device.DrawString(50, 100, std::to_string(600 - input.y), 1.0f, false, 0);
    device.DrawString(80, 100, std::to_string(input.x), 1.0f, false, 0);
}
