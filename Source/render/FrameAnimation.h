#pragma once

#include <functional>
#include <memory>
#include <string>

class RectangleTexture;
class TiXmlElement;
struct Point;

// A sprite-sheet animation: equal frames of one RectangleTexture, left to right
// along the top row of the texture and on row by row below it.
class FrameAnimation {
public:
    // Mode bits.
    static constexpr int kReverse = 1;
    static constexpr int kPingPong = 2;
    static constexpr int kLoop = 4;

    // Finds a "#" texture resource by its name (with the "#").
    using TextureLookup = std::function<RectangleTexture*(const std::string& name)>;

    FrameAnimation(const FrameAnimation&) = delete;
    FrameAnimation& operator=(const FrameAnimation&) = delete;
    // Releases and deletes the sheet when it was made from a path.
    ~FrameAnimation();

    // An element of the resource section "Animations". "texture" is a "#" texture
    // resource, found through findTexture (the resource manager's lookup) and not
    // owned, or a picture path, loaded and uploaded at once. Null (logged) without a
    // sheet, a frame size, frames or a frame rate, or with a sheet narrower than a frame.
    static std::unique_ptr<FrameAnimation> CreateFromXml(const TiXmlElement* element, const TextureLookup& findTexture);

    // Selects a frame: an index past last wraps round, one below first counts from first.
    void SetFrame(int index);
    void Update(float dt);
    // Starts (true) or holds (false) from the start of the range.
    void Play(bool play);
    // Sets the mode bits and goes to the start of the range; clock and playing stay.
    void SetMode(int mode);
    // The current frame with its lower-left corner at the point; the caller binds the sheet first.
    void Draw(const Point& point) const;

    RectangleTexture* Texture() const { return _texture; }
    int FrameWidth() const { return _frameWidth; }
    int FrameHeight() const { return _frameHeight; }
    int Count() const { return _count; }
    int Current() const { return _current; }
    int First() const { return _first; }
    int Last() const { return _last; }
    bool IsPlaying() const { return _playing; }
    int Mode() const { return _mode; }
    float FrameTime() const { return _frameTime; }
    float ULeft() const { return _uLeft; }
    float URight() const { return _uRight; }
    float VBottom() const { return _vBottom; }
    float VTop() const { return _vTop; }

private:
    FrameAnimation() = default;

    RectangleTexture* _texture = nullptr;
    bool _ownsTexture = false;
    int _frameWidth = 0;
    int _frameHeight = 0;
    int _count = 0;
    int _current = 0;
    int _first = 0;
    int _last = 0;
    bool _playing = true;
    float _frameTime = 0.0f;
    // -1: the next update starts timing afresh.
    float _clock = -1.0f;
    float _uLeft = 0.0f;
    float _uRight = 0.0f;
    float _vBottom = 0.0f;
    float _vTop = 0.0f;
    float _uFrame = 0.0f;
    float _vFrame = 0.0f;
    int _step = 1;
    int _mode = 0;
};
