#pragma once

#include <cstdint>
#include <list>
#include <string>

class RectangleTexture;

// Shows one picture, optionally with a caption over it, and changes to the
// next by a short cross-fade instead of a hard cut. Requested pictures wait in
// a queue and are shown one after another. The owner updates and draws it.
class SmoothTextureChanger {
public:
    // One picture with its caption. The texture is not owned.
    struct State {
        RectangleTexture* texture = nullptr;
        int offsetX = 0;  // the caption's place relative to the picture's lower-left corner
        int offsetY = 0;
        std::string text;
        std::string font;
        float scale = 1.0f;
        std::uint32_t color = 0xFFFFFFFF;  // alpha in the high byte
        bool hasCaption = false;
    };

    // Multiplies everything drawn; the owner sets it (0..1) before each Draw.
    float alphaFactor = 1.0f;

    explicit SmoothTextureChanger(RectangleTexture* startTexture);
    SmoothTextureChanger(RectangleTexture* startTexture, float speed);
    SmoothTextureChanger(RectangleTexture* startTexture, const std::string& text, const std::string& font, float scale,
                         std::uint32_t color, int offsetX, int offsetY);

    // Shows the texture at once, without caption, and forgets what waited.
    void Reset(RectangleTexture* texture);
    // Queues a change to the texture with that caption. Asking for the picture
    // already shown while nothing waits changes nothing (the caption neither);
    // an older request for the same texture gives way to this one.
    void ChangeTo(RectangleTexture* newTexture, const std::string& text, const std::string& font, float scale,
                  std::uint32_t color, int offsetX, int offsetY);
    void ChangeTexture(RectangleTexture* newTexture);

    void Update(float dt);
    // The picture's lower-left corner at (x, y) in game space.
    void Draw(int x, int y);

    const State& Current() const { return _currentImage; }
    const std::list<State>& Queue() const { return _nextTextures; }
    // How much of the picture the shown image still owns while a change runs.
    float CurrentShare() const { return _currentImageShare; }
    float Speed() const { return _speed; }

    // A caption colour's alpha byte scaled by m (0 at or below 0, as it is at or above 1).
    static std::uint32_t ScaleAlpha(std::uint32_t color, float m);

private:
    void Enqueue(const State& state);
    void DrawState(const State& state, int x, int y, float alpha, float captionMultiplier, float captionFactor);

    float _speed = 7.0f;
    State _currentImage;
    float _currentImageShare = 1.0f;
    std::list<State> _nextTextures;
};
