/*
 * Moves layers along curves and changes the screen's layer stack around the motion. Each
 * constructor finds its layers, prepares the stack and the paths and shows the first frame; Update
 * then advances the time, and IsFinished runs End and the end handler once the time reaches 1. A
 * slide marked _broken skips both the motion and End. The stack must stay as the constructor left
 * it while the slide runs, because End pops from the top without checking what lies there.
 */
#include "ui/LayerSliders.h"

#include "core/Color.h"
#include "core/Log.h"
#include "core/VariableSet.h"
#include "sound/SoundSystem.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TransitionSupport.h"
#include "ui/Widget.h"
#include "ui/WidgetObserver.h"

namespace {

// The veil never gets darker than half.
const int kVeilAlpha = 128;
// A fade slide lasts 1 / 1.3 seconds.
const float kFadeSlideSpeed = 1.3f;

void PlaceLayer(Layer* layer, const Ui::LayerPath& path, float t) {
    layer->_posX = path.x.getGlobalFrame(t);
    layer->_posY = path.y.getGlobalFrame(t);
    layer->_posZ = 0.0f;
    // Back to the middle of the 800 by 600 screen, so that a centre left by UpdateRotateCenter
    // does not bend the path. The scale is left alone.
    layer->_rotateCenterX = 400.0f;
    layer->_rotateCenterY = 300.0f;
    layer->_rotateCenterZ = 0.0f;
    layer->_angle = path.angle.getGlobalFrame(t);
}

int ReadType(const VariableSet& settings, int defaultType) {
    return settings.findName("Type") ? settings.getInt("Type") : defaultType;
}

Layer* ScreenTopLayer() {
    if (Core::mainScreen.Layers().empty()) {
        Assert(!Core::mainScreen.Layers().empty());
        // Null marks the calling slider as broken, so it never pops an empty stack.
        return nullptr;
    }
    return Core::guiManager.getLayer(Core::mainScreen.getMainLayerName());
}

}  // namespace

Ui::LayerSlide::LayerSlide(const std::string& name, const VariableSet& settings)
    : IController(name), _endHandler(OptionalString(settings, "EndHandler")) {
    Sound::soundSystem.PlaySample("FlyWindow");
}

// This query has side effects. End comes before the handler, so the handler finds the stack
// settled, and _finished is set before the call, so asking again from inside the handler does not
// run it twice.
bool Ui::LayerSlide::IsFinished() {
    if (_finished) return true;
    if (!_broken) {
        if (_time < 1.0f) return false;
        End();
    }
    _finished = true;
    CallTransitionHandler(_endHandler);
    return true;
}

Ui::FadeSlide::FadeSlide(const std::string& name, const VariableSet& settings)
    : Ui::LayerSlide(name, settings), _type(ReadType(settings, 0)),
      _fadeLayer(OptionalString(settings, "fadeLayer", "Cross4")) {}

void Ui::FadeSlide::Show(float t, int veilAlpha) {
    if (_veil) _veil->ApplyColor(Color(0, 0, 0, static_cast<unsigned char>(veilAlpha)));
    PlaceLayer(_layer, _path, t);
}

void Ui::FadeSlide::Advance(float dt, bool comingIn) {
    if (_broken) return;
    _time += kFadeSlideSpeed * dt;
    const float t = _time > 1.0f ? 1.0f : _time;
    // At t = 0.25 this gives 32: a window coming in has a veil of 32, one leaving has 128 - 32 =
    // 96.
    const int dark = t <= 0.0f ? 0 : t >= 1.0f ? kVeilAlpha : static_cast<int>(kVeilAlpha * t);
    Show(t, comingIn ? dark : kVeilAlpha - dark);
}

FadePushSlider::FadePushSlider(VariableSet& settings) : Ui::FadeSlide("FadePushSlider", settings) {
    _layer = RequiredLayer(settings, "Layer");
    Layer* fade = Core::guiManager.getLayer(_fadeLayer);
    if (!_layer || !fade) {
        _broken = true;
        return;
    }
    _layer->ResetPositions();
    // The fade layer goes first so that the veil lies under the window but over the old screen.
    Core::mainScreen.pushLayer(fade);
    Core::mainScreen.pushLayer(_layer);
    _veil = fade->getWidget("BlackScreen");
    Ui::BuildLayerPath(Ui::SlideMotion::FadePushIn, _type, _path);
    // Places the window at the start of its path at once; otherwise it could be drawn at its old
    // place before the first Update.
    Show(0.0f, 0);
}

void FadePushSlider::Update(float dt) { Advance(dt, true); }

// The stack stays as it is: window and fade layer remain until a FadePopSlider takes both away.
void FadePushSlider::End() { Show(1.0f, kVeilAlpha); }

FadePopSlider::FadePopSlider(VariableSet& settings) : Ui::FadeSlide("FadePopSlider", settings) {
    _layer = ScreenTopLayer();
    if (!_layer) {
        _broken = true;
        return;
    }
    // Without its fade layer the window still leaves, only without a veil.
    if (Layer* fade = Core::guiManager.getLayer(_fadeLayer)) _veil = fade->getWidget("BlackScreen");
    WidgetObserver::ClearLayer();
    Ui::BuildLayerPath(Ui::SlideMotion::FadePopOut, _type, _path);
    Show(0.0f, kVeilAlpha);
}

void FadePopSlider::Update(float dt) { Advance(dt, false); }

void FadePopSlider::End() {
    Core::mainScreen.popLayer();
    Core::mainScreen.popLayer();
}

CrossSlider::CrossSlider(VariableSet& settings) : Ui::LayerSlide("CrossSlider", settings) {
    _outgoing = ScreenTopLayer();
    _incoming = RequiredLayer(settings, "Layer");
    const int type = ReadType(settings, 1);
    if (!_outgoing || !_incoming) {
        _broken = true;
        return;
    }
    _incoming->ResetPositions();
    Core::mainScreen.pushLayer(_incoming);
    WidgetObserver::ClearLayer();
    Ui::BuildLayerPath(Ui::SlideMotion::CrossOutgoing, type, _outgoingPath);
    Ui::BuildLayerPath(Ui::SlideMotion::CrossIncoming, type, _incomingPath);
    Show(0.0f);
}

void CrossSlider::Show(float t) {
    PlaceLayer(_outgoing, _outgoingPath, t);
    PlaceLayer(_incoming, _incomingPath, t);
}

void CrossSlider::Update(float dt) {
    if (_broken) return;
    // No speed factor here, so a cross slide lasts a full second.
    _time += dt;
    Show(_time < 1.0f ? _time : 1.0f);
}

// The old layer lies under the new one, so both must come off before the new one goes back: A, B
// becomes B.
void CrossSlider::End() {
    Core::mainScreen.popLayer();
    Core::mainScreen.popLayer();
    Core::mainScreen.pushLayer(_incoming);
}
