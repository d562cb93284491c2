#pragma once

#include <memory>

#include "core/Geometry.h"
#include "fx/EffectsContainer.h"

class HandButtonSimple;
class ISpyConstants;
class RectangleTexture;
class ToolTip;
class Widget;

// The hint button of the hidden-object screens, centred on the constant "HintButtonPos". After each use
// (Restart) it cannot be pressed: the used picture fades for two seconds, then the picture refills from the
// bottom edge until "HintFillTime" seconds after the use; then it is ready again with the sample
// "hint_complete", the effect "HintIsActive" and a glow that swells and fades over 2.1 s. Its tool-tip says
// whether a hint is ready ("HintReady" / "HintNotReady"). Presses and releases over it queue ("HintButton",
// "down") and ("HintButton", "press") for the owner.
class ISpyHintButton {
public:
    ISpyHintButton(Widget* owner, const ISpyConstants& constants);
    ~ISpyHintButton();

    void Update(float dt);
    void Draw();
    bool MouseDown(const Point& p);
    void MouseUp(const Point& p);
    void MouseMove(const Point& p);

    // A hint was used: the refill starts.
    void Restart(bool resetCursor);
    // Ready at once, without sample or glow.
    void SetReady();
    // Two seconds before ready, drawn nearly full (a bonus level's start).
    void ResetNearlyReady();

    bool IsReady() const;
    bool IsGlowing() const { return _glowOn; }
    // How much of the picture the refill shows (0..1); 1 when ready.
    float Fill() const;
    float Clock() const { return _clock; }
    const HandButtonSimple& Button() const { return *_button; }
    // Where the button is centred.
    const Point& GetPos() const { return _pos; }
    const ToolTip& Tip() const { return *_toolTip; }
    EffectsContainer& Effects() { return _effects; }

    bool _toolTipsOn = true;

private:
    // The bottom of the normal picture, rows high, over the button.
    void DrawRows(float rows, float alpha);

    Point _pos;
    float _fadeTime = 2.0f;
    float _fillTime = 0.0f;
    float _clock = 0.0f;
    float _restartTime = 0.0f;
    RectangleTexture* _normal = nullptr;
    RectangleTexture* _inactive = nullptr;
    RectangleTexture* _active = nullptr;
    RectangleTexture* _pressed = nullptr;
    std::unique_ptr<HandButtonSimple> _button;
    std::unique_ptr<ToolTip> _toolTip;
    bool _glowOn = false;
    float _glowClock = 0.0f;
    float _glowTime = 2.1f;
    EffectsContainer _effects;
};
