#pragma once

#include "ui/Widget.h"

// The widget "Splashes" of the layer "Splashes": the start-up pictures shown
// before the first script. The number of pictures comes from the settings;
// the widget moves the application's splash state on and ends its splash
// loop when the sequence is over. It owns no pictures yet, so every sequence
// is over at its first update and "Release" has nothing to free.
class SplashesWidget : public Widget {
public:
    explicit SplashesWidget(const std::string& name);

    void Update(float dt) override;

    // The darkness of the fade over the picture, 0..255.
    int GetFadeAlpha() const { return _fadeAlpha; }
    int GetNumberOfSplashes() const { return _numOfSplashes; }
    bool IsDone() const { return _done; }

private:
    int _numOfSplashes;
    int _fadeAlpha = 0;
    bool _done = false;
};
