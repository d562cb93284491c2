#pragma once

#include <memory>
#include <string>

#include "ui/Widget.h"

class HandButtonContainer;
class HandButtonSimple;
class Scroll;
class Text;
class TiXmlElement;
class ToolTip;
class TutorialWindow;
class RectangleTexture;

namespace Gallery {

// The gallery's screen of the objects that game screens own and drive
// themselves instead of placing them on a layer: a blinking hand button with
// its tool-tip, a tutorial hint pointing at the button and a parchment scroll
// that changes its text every few seconds. Pressing the button (or the
// message "ShowTraining") opens the training window over the screen, and its
// chime is heard over the music named by the element's "music" attribute,
// which dips while the window comes in. The message "Init" starts the screen
// over, as its script sends it when the screen opens.
class ScreenObjectsDemo : public Widget {
public:
    // Seconds between two changes of the scroll's text.
    static constexpr float kScrollChangeTime = 4.0f;

    ScreenObjectsDemo(const std::string& name, const TiXmlElement* elem);
    ~ScreenObjectsDemo() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The hand button's centre in game space.
    Point HandCentre() const;
    const HandButtonSimple& Hand() const { return *_hand; }
    const ToolTip& HandTip() const { return *_toolTip; }
    const TutorialWindow& Tutorial() const { return *_tutorial; }
    const Scroll& Parchment() const { return *_scroll; }

private:
    void Start();
    void ShowTutorial();
    void OpenTraining();

    std::unique_ptr<HandButtonContainer> _buttons;
    HandButtonSimple* _hand = nullptr;  // kept by _buttons
    Point _handHalfSize;
    std::unique_ptr<ToolTip> _toolTip;
    std::unique_ptr<TutorialWindow> _tutorial;
    std::unique_ptr<Scroll> _scroll;
    RectangleTexture* _scrollPicture = nullptr;
    Text* _scrollFirst = nullptr;
    Text* _scrollSecond = nullptr;
    bool _showingSecond = false;
    float _scrollClock = 0.0f;
    std::string _music;
};

}  // namespace Gallery
