#pragma once

#include <array>

#include "menus/LoadScreen.h"
#include "ui/Widget.h"

class TiXmlElement;

// The widget "Splashes" of the layer "Splashes": up to three start-up pictures, each fading in, standing
// for a while (a click cuts it short) and fading out, then the loading background fading in. It moves the
// application's splash state on and ends its splash loop when the sequence is over.
class SplashesWidget : public Widget {
public:
    // The sequence over: the loading background stands.
    static constexpr int kEndIndex = 101;
    // The loading background is fading in.
    static constexpr int kLoadingIndex = 100;

    SplashesWidget(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The darkness of the fade over the picture, 0..255.
    int GetFadeAlpha() const;
    // The settings' count, held to 0..3.
    int GetNumberOfSplashes() const { return _numOfSplashes; }
    int Index() const { return _index; }
    bool IsFading() const { return _fading; }
    bool IsDone() const { return _index == kEndIndex; }
    bool HasPicture(int i) const { return i >= 0 && i < 3 && _pictures[size_t(i)] != nullptr; }

private:
    void StartFadeOut();
    void DrawFadeOverlay();

    float _time = 0.0f;
    std::array<Menus::OwnedPicture, 3> _pictures;
    Menus::OwnedPicture _loadingBackground;
    Menus::OwnedPicture _loadingLabel;
    Menus::OwnedPicture _logoText;
    int _numOfSplashes = 0;
    int _index = 0;
    bool _fading = true;
    bool _fadeOut = false;
    bool _fadeIn = true;
    float _fadeProgress = 0.0f;
};
