#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "fx/EffectsContainer.h"
#include "ui/HandButtonContainer.h"
#include "ui/Widget.h"

class RectangleTexture;
class Text;
class TiXmlElement;

// One page of the manual: a picture and the text blocks laid over it.
struct HelpPage {
    RectangleTexture* picture = nullptr;
    Point position;
    std::vector<Text*> texts;
    std::vector<Point> textPositions;  // relative to the picture's position
};

// The help screen: the pages of "HelpData.xml" turned with "Left" and "Right" in a short cross-fade, a caption and
// the buttons; "Back" is the layer script's. Turning onto one of the first three pages sends the screen the start
// of that page's example ("Set1".."Set3").
class Help : public Widget {
public:
    Help(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Update(float dt) override;
    void Draw() override;
    void Reset() override {}
    void AcceptMessage(const Message& message) override;

    void LoadHelpData();

    const std::vector<HelpPage>& Pages() const { return _pages; }
    int CurrentPage() const { return _current; }
    int PreviousPage() const { return _previous; }
    bool IsCrossFading() const { return _fading; }
    float CrossFadeTime() const { return _fadeTime; }
    float StartDelay() const { return _startDelay; }
    // The example commands the screen has sent itself, oldest first (for the examples and their tests).
    const std::vector<std::string>& StartedExamples() const { return _started; }
    const std::string& Caption() const { return _caption; }
    HandButtonContainer& Buttons() { return _buttons; }

private:
    void ShowNextPage();
    void ShowPreviousPage();
    void StartCrossFade();
    void SendSet(int page);
    void DrawPage(const HelpPage& page, int alpha);

    EffectsContainer _effects;
    std::string _caption;
    Point _captionPos;
    std::string _captionFont;
    std::vector<HelpPage> _pages;
    HandButtonContainer _buttons;
    int _current = 0;
    int _previous = -1;
    float _fadeTime = 0.0f;
    bool _fading = false;
    RectangleTexture* _background = nullptr;
    float _startDelay = 0.0f;
    float _clock = 0.0f;
    std::vector<std::string> _started;
};
