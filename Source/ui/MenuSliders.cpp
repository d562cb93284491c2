/*
 * Slides the menu in or out along a three-step timeline by sending offsets and alpha as text
 * messages to its widget. Update() advances _time and sends the values for that moment;
 * IsFinished() compares the same _time with the end mark and carries out the closing action. A
 * slider whose menu widget was not found is marked broken, so that neither method touches the null
 * pointer.
 */
#include "ui/MenuSliders.h"

#include "core/Log.h"
#include "core/Math.h"
#include "core/Message.h"
#include "core/VariableSet.h"
#include "sound/SoundSystem.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TransitionSupport.h"
#include "ui/Widget.h"
#include "ui/WidgetObserver.h"

namespace {

// Each of the three steps takes half a second.
const float kStepSpeed = 2.0f;
// The push holds a quarter second after its fade-in, the pop over a second after its last step.
const float kPushEnd = 3.5f;
// Both ends are counted in steps, not seconds: 3.5 / 2 makes the push last 1.75 seconds, 5.5 / 2
// the pop 2.75.
const float kPopEnd = 5.5f;

struct Steps {
    float x;
    float y;
    float alpha;
};

void Send(Widget* menu, const Steps& steps) {
    menu->AcceptMessage(Message("SetStepX", ToString(steps.x)));
    menu->AcceptMessage(Message("SetStepY", ToString(steps.y)));
    menu->AcceptMessage(Message("SetStepAlpha", ToString(steps.alpha)));
}

// The whole part of a picks the step, the rest is the progress within it. At 1.5, y has arrived, x
// is at frame 0.5 and alpha is 0; at 2.5 alpha is 0.5. From 3 on alpha is held at 1 for the
// closing pause.
Steps PushSteps(const Ui::MenuStepPath& path, float a) {
    if (a <= 1.0f) return {path.stepX.getGlobalFrame(0.0f), path.stepY.getGlobalFrame(a), 0.0f};
    if (a <= 2.0f) return {path.stepX.getGlobalFrame(a - 1.0f), path.stepY.getGlobalFrame(1.0f), 0.0f};
    float alpha = a < 3.0f ? a - 2.0f : 1.0f;
    return {path.stepX.getGlobalFrame(1.0f), path.stepY.getGlobalFrame(1.0f), alpha};
}

// Alpha has to reach 0 before x moves, and x has to arrive before y moves. At 0.25 alpha is 0.75;
// at 2.5 x is at its end and y at frame 0.5.
Steps PopSteps(const Ui::MenuStepPath& path, float a) {
    if (a <= 1.0f) return {path.stepX.getGlobalFrame(0.0f), path.stepY.getGlobalFrame(0.0f), 1.0f - a};
    if (a <= 2.0f) return {path.stepX.getGlobalFrame(a - 1.0f), path.stepY.getGlobalFrame(0.0f), 0.0f};
    if (a < 3.0f) return {path.stepX.getGlobalFrame(1.0f), path.stepY.getGlobalFrame(a - 2.0f), 0.0f};
    return {path.stepX.getGlobalFrame(1.0f), path.stepY.getGlobalFrame(1.0f), 0.0f};
}

// The menu layer holds a widget named like itself; null (reported) when it does not.
Widget* MenuWidgetOf(Layer* layer) { return layer ? layer->getWidget(layer->GetName()) : nullptr; }

}  // namespace

MenuPushSlider::MenuPushSlider(VariableSet& settings) : IController("MenuPushSlider") {
    Sound::soundSystem.PlaySample("FlyWindow");
    _layer = RequiredLayer(settings, "Layer");
    _menu = MenuWidgetOf(_layer);
    if (!_menu) {
        _broken = true;
        return;
    }
    // Start(true) pushes the layer, and that push gives the observer its new layer.
    WidgetObserver::ClearLayer();
    _layer->ResetPositions();
    Start(true);
}

MenuPushSlider::MenuPushSlider(Layer* layer, bool push) : IController("MenuPushSlider") {
    Sound::soundSystem.PlaySample("FlyWindow");
    Assert(layer != NULL);
    _layer = layer;
    _menu = MenuWidgetOf(_layer);
    if (!_menu) {
        _broken = true;
        return;
    }
    Start(push);
}

// The first offsets are sent at once, so that a draw before the first Update() already finds the
// menu at the start of its path.
void MenuPushSlider::Start(bool push) {
    Ui::BuildMenuStepPath(true, _steps);
    if (push) Core::mainScreen.pushLayer(_layer);
    _menu->AcceptMessage(Message("SetStepX", ToString(_steps.stepX.getGlobalFrame(0.0f))));
    _menu->AcceptMessage(Message("SetStepY", ToString(_steps.stepY.getGlobalFrame(0.0f))));
}

void MenuPushSlider::Update(float dt) {
    if (_broken) return;
    _time += kStepSpeed * dt;
    Send(_menu, PushSteps(_steps, _time));
}

bool MenuPushSlider::IsFinished() {
    if (_broken) return true;
    if (_time < kPushEnd) return false;
    // The screen moves a layer by these fields when it draws it, so they take the end values of
    // the path. Repeated calls write the same values.
    _layer->_posX = _steps.stepX.getGlobalFrame(1.0f);
    _layer->_posY = _steps.stepY.getGlobalFrame(1.0f);
    return true;
}

MenuPopSlider::MenuPopSlider(VariableSet& settings) : IController("MenuPopSlider") {
    Sound::soundSystem.PlaySample("FlyWindow");
    _layer = RequiredLayer(settings, "Layer1");
    _needPopLayer = OptionalString(settings, "NeedPopLayer") == "true";
    _menu = MenuWidgetOf(_layer);
    if (!_menu) {
        _broken = true;
        return;
    }
    WidgetObserver::ClearLayer();
    Ui::BuildMenuStepPath(false, _steps);
    // The background is optional here: without its layer or widget the slide goes on.
    if (Layer* background = Core::guiManager.getLayer("MainMenuFon")) {
        if (Widget* fon = background->getWidget("MainMenuFon")) fon->AcceptMessage(Message("NaDno"));
    }
}

void MenuPopSlider::Update(float dt) {
    if (_broken) return;
    _time += kStepSpeed * dt;
    Send(_menu, PopSteps(_steps, _time));
}

bool MenuPopSlider::IsFinished() {
    if (_broken || _finished) return true;
    if (_time < kPopEnd) return false;
    // Set before the pop, so that asking again cannot take a second layer. The pop removes
    // whatever is on top, not _layer by name.
    _finished = true;
    if (_needPopLayer) Core::mainScreen.popLayer();
    return true;
}
