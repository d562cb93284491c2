#include "gallery/ScreenObjectsDemo.h"

#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "fx/MusicVolumeController.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/ControlSupport.h"
#include "ui/ControllerManager.h"
#include "ui/HandButtonContainer.h"
#include "ui/HandButtonSimple.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/Scroll.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"
#include "ui/TutorialWindow.h"

namespace Gallery {

namespace {

// The hand button's centre, relative to the widget's corner.
const Point kHandPlace(150, 430);
const char* const kHandName = "DemoHand";
const char* const kTutorialId = "DemoTutorialText";
const int kToolTipWidth = 220;
// The tool-tip's window stands this far above the button.
const int kToolTipGap = 4;
// The tutorial's arrow points left, from just right of the button; its
// picture is this long, and the window keeps a little gap from its tail.
const int kArrowGap = 6;
const int kArrowLength = 54;
const int kWindowGap = 8;
const float kArrowPointsLeft = -90.0f;
// The altar screen's map button blinks the same way.
const float kBlinkSpeed = 1.0f;
const float kBlinkPause = 3.0f;
// The music falls to a quarter and comes back while the training window's chime sounds.
const float kMusicDipSeconds = 1.5f;
const float kMusicDipFactor = 0.25f;

}  // namespace

ScreenObjectsDemo::ScreenObjectsDemo(const std::string& name, const TiXmlElement* elem)
    : Widget(name),
      _buttons(new HandButtonContainer()),
      _tutorial(new TutorialWindow()),
      _scroll(new Scroll()),
      _scrollPicture(FindTexture("#ScrollPicture")),
      _scrollFirst(GetTextResource("DemoScrollFirst")),
      _scrollSecond(GetTextResource("DemoScrollSecond")) {
    if (const TiXmlElement* position = elem ? elem->FirstChildElement("position") : nullptr)
        ReadControlPosition(*this, position);
    if (elem) ReadXmlStringAttribute(elem, _music, "music");

    RectangleTexture* normal = FindTexture("#SmallButtonNormal");
    if (normal) _handHalfSize = Point(normal->_imageWidth / 2, normal->_imageHeight / 2);
    _hand = new HandButtonSimple(kHandName, this, normal, FindTexture("#SmallButtonActive"),
                                 FindTexture("#SmallButtonPress"), kHandPlace.x, kHandPlace.y);
    _buttons->Add(_hand);
    _hand->SetText(Point(0, 0), GetStringResource("DemoHandText"), "ButtonNormal");
    _buttons->SetBlinking(kHandName, kBlinkSpeed, kBlinkPause);

    _toolTip.reset(new ToolTip(GetStringResource("DemoToolTipText"), "#HintWindow", Point(0, 0), Point(0, 0),
                               Point(0, 0), kToolTipWidth, false));
    _toolTip->_exclusive = true;
    // Centred over the anchor either way, so that mirroring near the edge keeps it there.
    _toolTip->_rightOffset = Point(-_toolTip->_width / 2, kToolTipGap);
    _toolTip->_leftOffset = Point(_toolTip->_width / 2, kToolTipGap);

    Start();
}

ScreenObjectsDemo::~ScreenObjectsDemo() = default;

Point ScreenObjectsDemo::HandCentre() const { return Point(_x + kHandPlace.x, _y + kHandPlace.y); }

void ScreenObjectsDemo::Start() {
    _scroll->SetContent(_scrollFirst, _scrollPicture);
    _showingSecond = false;
    _scrollClock = 0.0f;
    ShowTutorial();
}

void ScreenObjectsDemo::ShowTutorial() {
    // The window records every hint it shows as seen by the player; the demo
    // shows its hint each time and takes back a mark that was not there before.
    const bool seenBefore = gameInfo.IsHintShow(kTutorialId);
    _tutorial->Show(kTutorialId);
    if (!seenBefore) gameInfo.GetPlayer(gameInfo.getName()).Hints.erase(kTutorialId);

    const Point hand = HandCentre();
    const int tip = hand.x + _handHalfSize.x + kArrowGap;
    _tutorial->SetArrow(Point(tip, hand.y), kArrowPointsLeft);
    _tutorial->PlaceRightOf(static_cast<float>(tip + kArrowLength + kWindowGap), static_cast<float>(hand.y));
}

void ScreenObjectsDemo::OpenTraining() {
    _toolTip->Hide();
    // Only from the screen on top: an open training window passes presses
    // down to it, and a second window would be pushed over the first.
    if (Core::mainScreen.Layers().empty() || Core::mainScreen.GetTopLayer()->GetName() != _layerName) return;
    ShowTrainWindow("DemoTrainLayer", "DemoTrainText");
    if (!_music.empty())
        Core::controllerManager.addController(
            new MusicVolumeController(_music, kMusicDipSeconds, kMusicDipFactor, 1.0f));
}

bool ScreenObjectsDemo::MouseDown(const Point& p) {
    if (_buttons->MouseDown(p)) return true;
    // "Tap to continue": a press elsewhere sends the hint away, and still reaches the rest of the screen.
    const int state = _tutorial->GetState();
    if (state == TutorialWindow::APPEARING || state == TutorialWindow::SHOWN) _tutorial->Hide();
    return false;
}

void ScreenObjectsDemo::MouseUp(const Point& p) {
    const bool clicked = _hand->IsEnabled() && _hand->IsPressed() && _hand->IsMouseOver();
    _buttons->MouseUp(p);
    if (clicked) OpenTraining();
}

void ScreenObjectsDemo::MouseMove(const Point& p) {
    _buttons->MouseMove(p);
    if (_hand->IsMouseOver()) {
        const Point hand = HandCentre();
        _toolTip->ShowAt(Point(hand.x, hand.y + _handHalfSize.y));
    } else {
        _toolTip->Hide();
    }
}

void ScreenObjectsDemo::Update(float dt) {
    for (HandButton* button : _buttons->Buttons())
        if (button) button->Update(dt);
    _toolTip->Update(dt);
    _tutorial->Update(dt);

    _scrollClock += dt;
    if (_scrollClock >= kScrollChangeTime) {
        _scrollClock -= kScrollChangeTime;
        _showingSecond = !_showingSecond;
        _scroll->ChangeContent(_showingSecond ? _scrollSecond : _scrollFirst, _scrollPicture);
    }
    _scroll->Update(dt);
}

void ScreenObjectsDemo::Draw() {
    RenderDevice& render = TheRenderDevice();
    // The scroll clips itself in screen space, so only its x follows the widget.
    _scroll->Draw(static_cast<float>(_x));

    render.PushMatrix();
    render.Translate(static_cast<float>(_x), static_cast<float>(_y), 0.0f);
    _buttons->Draw(Point(_x, _y), 1.0f);
    render.PopMatrix();

    _tutorial->Draw();
    _toolTip->Draw();
}

void ScreenObjectsDemo::AcceptMessage(const Message& message) {
    if (message.is("ShowTraining")) {
        OpenTraining();
    } else if (message.is("Init")) {
        Start();
    }
}

}  // namespace Gallery
