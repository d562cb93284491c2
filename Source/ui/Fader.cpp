/*
 * Blends a widget's colour from the one it had at construction to the "To" setting as _time runs
 * from 0 to 1. Update sets the colour and, for the scaled kind, the zoom of the top layer;
 * IsFinished sees that the time is up, does the closing work once and answers true from then on.
 */
#include "ui/Fader.h"

#include "core/LuaCall.h"
#include "core/VariableSet.h"
#include "sound/SoundSystem.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TransitionSupport.h"
#include "ui/Widget.h"
#include "ui/WidgetObserver.h"

namespace {

// The top layer as the GUI manager knows it; null on an empty screen.
Layer* TopLayer() {
    if (Core::mainScreen.Layers().empty()) return nullptr;
    return Core::guiManager.getLayer(Core::mainScreen.getMainLayerName());
}

}  // namespace

Fader::Fader(VariableSet& settings) : IController("Fader varset") {
    // Both are required: read without asking, so that their absence is reported.
    _widget = settings.getWidget("Widget");
    _to = settings.getColor("To");
    _broken = !_widget || !settings.findName("To");
    if (settings.findName("PopLayer")) _popLayer = settings.getBool("PopLayer");
    _hasLayer = settings.findName("Layer");
    _layer = OptionalString(settings, "Layer");
    std::string faderType = OptionalString(settings, "FaderType");
    _endHandler = OptionalString(settings, "EndHandler");
    if (_broken) return;

    WidgetObserver::ClearLayer();
    _from = _widget->_color;
    if (faderType == "Scaled") {
        _scaled = true;
        Sound::soundSystem.PlaySample("WindowFade");
    }
}

void Fader::Update(float dt) {
    if (_broken || _finished) return;
    if (_scaled) {
        float s = _time * 0.2f;
        // A fader that pops a layer grows from 1.0 to 1.2, another shrinks from 1.2 to 1.0;
        // halfway, at time 0.5, both stand at 1.1. The clamps below matter once the time has
        // passed 1.
        float scale = _popLayer ? 1.0f + s : 1.2f - s;
        if (scale < 1.0f) scale = 1.0f;
        if (scale > 1.2f) scale = 1.2f;
        if (Layer* top = TopLayer()) top->_scale = scale;
    }
    // The colour is set before the time moves on, so the first update still shows the starting
    // colour, and IsFinished has to set the exact final one.
    _widget->setColor(lerp(_from, _to, _time));
    _time += 3.0f * dt;
}

bool Fader::IsFinished() {
    if (_finished) return true;
    if (_broken) {
        _finished = true;
        if (!_endHandler.empty()) CallLuaFunction(_endHandler);
        return true;
    }
    if (_time < 1.0f) return false;
    _finished = true;
    // Reset before the removal below, while the zoomed layer can still be reached as the top one.
    if (Layer* top = TopLayer()) top->_scale = 1.0f;
    if (_popLayer) {
        if (_hasLayer) {
            Core::mainScreen.RemoveLayer(_layer);
        } else {
            Core::mainScreen.popLayer();
        }
    }
    if (!_endHandler.empty()) CallLuaFunction(_endHandler);
    _widget->setColor(_to);
    // The layers may have changed under a mouse that stands still, so its last position is sent
    // once more.
    if (Layer* input = WidgetObserver::GetLayer()) WidgetObserver::MouseMoveAll(input, WidgetObserver::LastMousePoint());
    return true;
}
