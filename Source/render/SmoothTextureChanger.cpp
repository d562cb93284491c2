/*
 * Fades from the shown picture to the next by lowering a share from 1 to 0 and drawing both
 * pictures weighted by it. Change requests pass through Enqueue; Update lowers the share and, at
 * 0, makes the front of the queue the shown picture; Draw only reads this state. While the queue
 * is empty the share must be exactly 1, and a fade moves on only when Update is called.
 */
#include "render/SmoothTextureChanger.h"

#include "core/Color.h"
#include "core/Log.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

SmoothTextureChanger::SmoothTextureChanger(RectangleTexture* startTexture) {
    Assert(startTexture != NULL);
    Assert(_nextTextures.size() == 0);
    _currentImage.texture = startTexture;
}

SmoothTextureChanger::SmoothTextureChanger(RectangleTexture* startTexture, float speed) : _speed(speed) {
    Assert(_speed > 0);
    Assert(startTexture != NULL);
    Assert(_nextTextures.size() == 0);
    _currentImage.texture = startTexture;
}

SmoothTextureChanger::SmoothTextureChanger(RectangleTexture* startTexture, const std::string& text,
                                           const std::string& font, float scale, std::uint32_t color, int offsetX,
                                           int offsetY) {
    Assert(startTexture != NULL);
    Assert(_nextTextures.size() == 0);
    _currentImage = State{startTexture, offsetX, offsetY, text, font, scale, color, true};
}

// The share goes back to 1 together with the queue, since a fade may be under way and Update
// asserts a full share once nothing waits. Speed and alphaFactor stay as they were.
void SmoothTextureChanger::Reset(RectangleTexture* texture) {
    _nextTextures.clear();
    _currentImage = State();
    _currentImage.texture = texture;
    _currentImageShare = 1.0f;
}

void SmoothTextureChanger::ChangeTo(RectangleTexture* newTexture, const std::string& text, const std::string& font,
                                    float scale, std::uint32_t color, int offsetX, int offsetY) {
    Assert(newTexture != NULL);
    Enqueue(State{newTexture, offsetX, offsetY, text, font, scale, color, true});
}

void SmoothTextureChanger::ChangeTexture(RectangleTexture* newTexture) {
    Assert(newTexture != NULL);
    State state;
    state.texture = newTexture;
    Enqueue(state);
}

void SmoothTextureChanger::Enqueue(const State& state) {
    // Nothing to fade to: a null picture would only blank the owner.
    if (!state.texture) return;
    // The shown picture is refused only while the queue is empty: during a fade it may be queued
    // again, to come back after the others.
    if (_nextTextures.empty() && state.texture == _currentImage.texture) return;
    for (auto it = _nextTextures.begin(); it != _nextTextures.end(); ++it) {
        if (it->texture == state.texture) {
            _nextTextures.erase(it);
            break;
        }
    }
    _nextTextures.push_back(state);
}

void SmoothTextureChanger::Update(float dt) {
    if (_nextTextures.empty()) {
        Assert(_currentImageShare == 1.0f);
        return;
    }
    Assert(dt > 0);
    _currentImageShare -= dt * _speed;
    if (_currentImageShare <= 0) {
        // Time left over past 0 is dropped, and a further waiting picture starts from a full
        // share. At speed 7 one fade lasts 1/7, about 0.14, in the unit of dt.
        _currentImage = _nextTextures.front();
        _nextTextures.pop_front();
        _currentImageShare = 1.0f;
    }
}

std::uint32_t SmoothTextureChanger::ScaleAlpha(std::uint32_t color, float m) {
    std::uint32_t alpha = color >> 24;
    if (m <= 0) {
        alpha = 0;
    } else if (m < 1) {
        alpha = static_cast<std::uint32_t>(m * alpha);
    }
    return (color & 0x00FFFFFF) | (alpha << 24);
}

void SmoothTextureChanger::Draw(int x, int y) {
    Assert(0 <= alphaFactor && alphaFactor <= 1);
    if (_nextTextures.empty()) {
        DrawState(_currentImage, x, y, alphaFactor, alphaFactor, 1.0f);
        return;
    }
    const State& current = _currentImage;
    const State& next = _nextTextures.front();
    // The picture with the larger share lies underneath at full alphaFactor and the other is
    // blended over it, so that opaque pictures do not let the background through in mid-fade. With
    // share 0.75 and alphaFactor 0.8 the next picture goes on top with d = 0.25 and a = 0.2; with
    // share 0.25 the roles are swapped.
    bool currentBelow = _currentImageShare >= 0.5f;
    const State& under = currentBelow ? current : next;
    const State& over = currentBelow ? next : current;
    float d = currentBelow ? 1.0f - _currentImageShare : _currentImageShare;
    DrawState(under, x, y, alphaFactor, alphaFactor, 1.0f);
    float a = d <= 0 ? 0.0f : (d >= 1 ? alphaFactor : d * alphaFactor);
    Assert(0 <= a && a <= 1);
    DrawState(over, x, y, a, d, alphaFactor);
}

void SmoothTextureChanger::DrawState(const State& state, int x, int y, float alpha, float captionMultiplier,
                                     float captionFactor) {
    // A picture that never came cannot be drawn.
    if (!state.texture) return;
    RenderDevice& device = TheRenderDevice();
    device.PushAlpha(alpha);
    Texture::Bind(state.texture);
    device.DrawTexturedQuad(x, y, state.texture->_textureWidth, state.texture->_textureHeight);
    if (state.hasCaption) {
        // The factors are applied in turn and each truncates the alpha: 255 at 0.25 is 63, and
        // that at 0.8 is 50.
        std::uint32_t colour = ScaleAlpha(ScaleAlpha(state.color, captionMultiplier), captionFactor);
        device.PushColor(Color((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, colour >> 24));
        device.BindFont(state.font);
        device.DrawString(x + state.offsetX, y + state.offsetY, state.text, state.scale, true, 2);
        device.PopColor();
    }
    device.PopAlpha();
}
