#pragma once

#include <vector>

class RectangleTexture;

// Steps through a movie animation's frames at a speed (frames per second) that may change every update.
// Modes: 0 once to the last frame; 2 to the last frame and back once; 4 round and round; 6 to the last
// frame and back again and again. The frame list belongs to the animation resource, which must outlive this.
class MoviePlayerVariableSpeedAnimation {
public:
    MoviePlayerVariableSpeedAnimation(const std::vector<RectangleTexture*>* frames, float startSpeed);

    // Sets the mode and goes back to the first frame; any other value is reported and changes nothing.
    void SetMode(int mode);
    void Update(float dt, float speed);
    // The current frame over (0, 0) to its texture's size; the caller places it.
    void Draw() const;

    int CurrentFrame() const { return _currentFrame; }
    int LastFrame() const { return _lastFrame; }
    float Phase() const { return _phase; }
    bool IsPlaying() const { return _playing; }
    void SetPlaying(bool playing) { _playing = playing; }

private:
    void Step();

    int _currentFrame = 0;
    int _firstFrame = 0;
    int _lastFrame = 0;
    float _lastSpeed = 0.0f;
    float _phase = 0.0f;
    bool _playing = true;
    bool _forward = true;
    bool _loop = false;
    bool _pingPong = false;
    const std::vector<RectangleTexture*>* _frames = nullptr;
};
