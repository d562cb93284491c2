/*
 * Fades from one picture to the next by letting the current one's share fall from 1 to 0. Requests
 * pass through Enqueue into a queue that Update works off from the front: once the share is used
 * up, the front entry becomes the current image and the share returns to 1. Reset drops the queue
 * and shows its texture without a fade.
 */
#include "fx/SmoothTextureChanger.h"

#include "core/Log.h"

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

void SmoothTextureChanger::Reset(RectangleTexture* texture) {
    _nextTextures.clear();
    _currentImage = State();
    _currentImage.texture = texture;
    // Update asserts a full share while the queue is empty, so a reset in mid-fade has to restore
    // it.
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
    // With entries still queued the current texture is accepted, so the picture can fade back to
    // it.
    if (_nextTextures.empty() && state.texture == _currentImage.texture) return;
    // A texture is queued at most once: asking for A, B and A again leaves B, A, with the newer
    // state for A.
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
    // At speed 2 and dt 0.25 the share goes 1, 0.5, 0, so the second update makes the switch.
    if (_currentImageShare <= 0) {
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
        // The fraction is cut off: alpha 255 at m 0.5 becomes 127.
        alpha = static_cast<std::uint32_t>(m * alpha);
    }
    return (color & 0x00FFFFFF) | (alpha << 24);
}
