#pragma once

#include <memory>
#include <string>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "render/Text.h"
#include "ui/NinePatch.h"

class RectangleTexture;

// The small framed text that comes up next to a point of interest after a
// short wait, fades in, and fades out when the pointer leaves. Its owner
// updates it every frame, draws it after what it covers and shows or hides it
// from its mouse handling. Of the tool-tips marked exclusive at most one is
// visible at a time.
class ToolTip {
public:
    // width: the window width the text wraps in; popIn: the window grows while it fades in.
    ToolTip(const std::string& text, const std::string& windowTextureId, const Point& anchor, const Point& rightOffset,
            const Point& leftOffset, int width, bool popIn);
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;
    ~ToolTip();

    void Show();
    // Shows it with its anchor at p, so that it follows the pointer.
    void ShowAt(const Point& p);
    void Hide();
    void Update(float dt);
    void Draw();

    void SetText(const std::string& text);
    void SetFormattedText(const Text& text);
    // Only measured again, not wrapped again.
    void SetFont(const std::string& fontName);
    // False until the window was first drawn.
    bool IsInTargetRect(const Point& p) const;

    // The exclusive tool-tip on screen, or null.
    static const ToolTip* CurrentExclusive() { return _current; }

    bool IsShown() const { return _shown; }
    // The window's width and height for its text.
    Point WindowSize() const;
    bool IsFading() const { return _fading; }
    bool IsDelaying() const { return _delaying; }
    const Rect& TargetRect() const { return _targetRect; }
    const Ui::Borders& Fixed() const { return _fixed; }

    // What owners read and adjust directly, as their screens need.
    float _alpha = 0.0f;
    Text _text;
    Point _anchor;
    int _width = 0;
    Point _leftOffset;
    Point _rightOffset;
    int _centreX = 0;
    Ui::Borders _indent;
    float _showDelay = 0.15f;
    float _hideDelay = 0.0f;
    int _extraHeight = 0;
    int _extraWidth = 0;
    bool _silent = false;
    bool _mirrored = false;
    bool _exclusive = false;

private:
    void StartFade(float to);
    void StartDelay(float limit);
    // Not shown, not fading, invisible: another exclusive tool-tip took over.
    void SwitchOff();
    void Format(const std::string& text);
    void UpdateWidth();

    std::string _font = "Tutorial";
    float _fadeTime = 0.1f;
    float _fadeFrom = 0.0f;
    float _fadeTo = 0.0f;
    float _fadeClock = 0.0f;
    bool _fading = false;
    bool _shown = false;
    Ui::Borders _fixed;
    RectangleTexture* _windowTex = nullptr;
    RectangleTexture* _shadeTex = nullptr;
    Rect _targetRect{-1, -1, -1, -1};
    Point _shadeOffset{10, -15};
    SplinePath<float> _scaleCurve;
    SplinePath<float> _alphaCurve;
    bool _delaying = false;
    float _delayClock = 0.0f;
    float _delayLimit = 0.0f;
    int _wrapWidth = 0;

    static ToolTip* _current;
};
