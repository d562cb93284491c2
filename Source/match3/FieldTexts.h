#pragma once

#include <string>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "match3/GameEffect.h"
#include "match3/Match3.h"

class RectangleTexture;

// Field list: the picture of a chain swinging in from upside down while it grows, with its dark copy.
class ComboTextNew : public GameEffectNew {
public:
    ComboTextNew(const Point& position, RectangleTexture* image, int imageWidth, int imageHeight);
    void Draw() override;
    // Scale and angle (degrees) at time t.
    float ScaleAt(float t) const { return 0.8f * _s.getGlobalFrame(t); }
    float AngleAt(float t) const { return _r.getGlobalFrame(t); }
    int AlphaAt(float t) const;

private:
    Point _position;
    RectangleTexture* _image;
    Rect _quad;
    float _uMax = 1.0f, _vMax = 1.0f;
    SplinePath<float> _s, _a, _r;
};

// Field list: the score of a match rising from it ("+15"), or the count of a chain ("x3", no rise) with a
// spray of letters.
class ScoreLevitationNew : public GameEffectNew {
public:
    struct Record {
        std::string text;
        bool rise = true;
        int size = 0;
        Match3* field = nullptr;
    };
    ScoreLevitationNew(const Record& record, const Point& position);
    void Draw() override;
    // Where the text is drawn at time t.
    float YAt(float t) const;
    float ScaleAt(float t) const { return _s.getGlobalFrame(t) * _sizeFactor; }

private:
    Point _position;
    std::string _text;
    bool _rise;
    float _sizeFactor;
    SplinePath<float> _s, _a;
};

// Screen list: the level's title dropping in squashed, bouncing to its size and fading out.
class LevelStartTextNew : public GameEffectNew {
public:
    LevelStartTextNew(const Point& position, float speed, RectangleTexture* title);
    void Update(float dt) override { _time += _ownSpeed * dt; }
    void Draw() override;
    // The title's scale (x, y) and opacity at time t.
    FPoint ScaleAt(float t) const;
    float AlphaAt(float t) const;

private:
    Point _position;
    RectangleTexture* _title;
    float _ownSpeed;
    SplinePath<float> _sx, _sy, _a;
};

// Screen list: "Go" after the start delay, with its glow and a shine over it; when it ends the level music
// (and the effect's own track, when one was named) fades in.
class GoTextNew : public GameEffectNew {
public:
    GoTextNew(float startTime, RectangleTexture* texture, float x, float y);
    ~GoTextNew() override;
    void Update(float dt) override;
    void Draw() override;
    void SetTrack(const std::string& track) {
        _track = track;
        _trackStarted = false;
    }

private:
    Point _position;
    RectangleTexture* _texture;
    SplinePath<float> _a, _s;
    bool _goPending = true;
    std::string _track;
    bool _trackStarted = true;
};

// Field list: a frame of small yellow squares walking round a rectangle (field pixels) that marks two
// chips, which blink while it is fully shown. Closing fades it out; a persistent frame lives until closed.
class SimpleFrameNew : public GameEffectNew {
public:
    SimpleFrameNew(Match3& field, float duration, bool persistent, const Rect& rect, const Point& first,
                   const Point& second);
    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;
    void Close() override { _closing = true; }

    int PieceCount() const { return _pieces; }
    bool IsClosing() const { return _closing; }
    float Alpha() const { return _alpha; }

private:
    FieldRef _field;
    Rect _rect;
    int _pieces;
    bool _persistent;
    Point _first, _second;
    RectangleTexture* _texture;
    float _wave;
    bool _closing = false;
    float _alpha = 1.0f;
};
