/*
 * Carries the time line shared by the fade transitions. The constructor and the Read methods copy
 * the settings, FindFade looks up the layer and widget that show the fade, and Update moves _time
 * from 0 to 2, calling the derived class's Cross once past 1 and Finish at 2. The end handler is
 * not run by Update but by IsFinished, so that has to be asked after the last update.
 */
#include "ui/FadeTransition.h"

#include "core/Log.h"
#include "core/VariableSet.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TransitionSupport.h"
#include "ui/Widget.h"

namespace Ui {

const Color FadeTransition::kBlack(0, 0, 0, 255);
const Color FadeTransition::kClear(0, 0, 0, 0);

FadeTransition::FadeTransition(const VariableSet& settings, const std::string& defaultFadeName)
    : _fadeName(defaultFadeName) {
    _endHandler = OptionalString(settings, "EndHandler");
    _crossHandler = OptionalString(settings, "CrossHandler");
    // "TimeScale" sets the speed of both halves, and "TimeScale2", read after it, replaces the
    // second alone. At the default 2.0 each half takes half a second.
    if (settings.findName("TimeScale")) _speed = _speed2 = settings.getFloat("TimeScale");
    if (settings.findName("TimeScale2")) _speed2 = settings.getFloat("TimeScale2");
    _fadeName = OptionalString(settings, "FadeName", defaultFadeName);
}

void FadeTransition::ReadLayers(const VariableSet& settings, int count) {
    // "Layer1" lands in _layers[0]. The second bound keeps a larger count inside the array.
    for (int i = 0; i < count && i < 4; ++i) _layers[i] = OptionalLayer(settings, "Layer" + std::to_string(i + 1));
}

void FadeTransition::ReadLocation(const VariableSet& settings) {
    _hasLocation = settings.findName("Location");
    _location = OptionalString(settings, "Location");
}

void FadeTransition::SendLocation() {
    if (!_hasLocation) return;
    Assert(_layers[0] != NULL);
    if (!_layers[0]) return;
    if (Widget* widget = _layers[0]->getWidget(_layers[0]->GetName())) widget->AcceptMessage(Message(_location));
}

bool FadeTransition::FindFade(const std::string& layerName, const std::string& widgetName) {
    _fadeLayer = Core::guiManager.getLayer(layerName);
    _fadeWidget = _fadeLayer ? _fadeLayer->getWidget(widgetName) : nullptr;
    return _fadeWidget != nullptr;
}

void FadeTransition::PushGivenLayers() {
    for (Layer* layer : _layers) {
        if (layer) Core::mainScreen.pushLayer(layer);
    }
}

void FadeTransition::ColourFade(const Color& color) {
    if (_fadeWidget) _fadeWidget->setColor(color);
}

void FadeTransition::Update(float dt) {
    if (_done) return;
    _time += dt * _speed;
    if (!_crossed && _time >= 1.0f) {
        if (_holdsBeforeCrossing && !_hold) {
            _hold = true;
            ColourFade(kBlack);
            return;
        }
        _crossed = true;
        _speed = _speed2;
        Cross();
    }
    // Without the hold, one long step can do both: from 0.5, an advance of 2 lands at 2.5, and
    // Cross and Finish run in that order.
    if (_crossed && _time >= 2.0f) {
        _done = true;
        Finish();
        return;
    }
    if (_time < 1.0f) {
        ColourFade(lerp(kClear, kBlack, _time));
    } else {
        ColourFade(lerp(kBlack, kClear, _time - 1.0f));
    }
}

void FadeTransition::Finish() { Core::mainScreen.popLayer(); }

bool FadeTransition::IsFinished() {
    if (!_done) return false;
    if (!_endHandled) {
        // Set before the call, so that a handler leading back here does not run twice.
        _endHandled = true;
        CallTransitionHandler(_endHandler);
    }
    return true;
}

}  // namespace Ui
