/*
 * Replaces the layers on the screen halfway along a time line from 0 to 2, under cover of a fade
 * layer. The constructor pushes that layer; Update then advances _time and sends it to the fade
 * widget until, past 1, Cross clears the screen, runs the cross handler and stacks the given
 * layers with the fade layer on top again. Cross also sets _delay, which stops the clock until it
 * has run out. At 2 the fade layer is popped.
 */
#include "ui/CrossFade.h"

#include "core/Math.h"
#include "core/Message.h"
#include "sound/SoundSystem.h"
#include "platform/clock/Clock.h"
#include "ui/ScreenImpl.h"
#include "ui/TransitionSupport.h"
#include "ui/Widget.h"

namespace {

CrossFade::TickSource tickSource = &platform::TickCount;

// The picture holds this long after the change, less what the cross handler took.
const float kHoldSeconds = 0.2f;
const char* const kStartCrossCycle = "StartCrossCycle";

}  // namespace

CrossFade::TickSource CrossFade::SetTickSource(TickSource source) {
    TickSource old = tickSource;
    tickSource = source ? source : &platform::TickCount;
    return old;
}

CrossFade::CrossFade(VariableSet& settings) : Ui::FadeTransition(settings, "CrossCycle") {
    ReadLayers(settings, 4);
    ReadLocation(settings);
    if (!FindFade(_fadeName, _fadeName)) {
        Break();
        return;
    }
    SendLocation();
    Core::mainScreen.pushLayer(_fadeLayer);
    if (_fadeName != kStartCrossCycle) Sound::soundSystem.PlaySample("PushCrossSlide");
}

void CrossFade::Update(float dt) {
    if (_done) return;
    // The first update past 1 only turns the widget black and returns; the change of layers
    // follows one update later.
    if (!_crossed && _time >= 1.0f) {
        if (!_hold) {
            _hold = true;
            ColourFade(kBlack);
            return;
        }
        Cross();
    }
    if (_delay > 0.0f) {
        _delay -= dt;
    } else {
        _time += dt * _speed;
        if (_time < 2.0f && _fadeWidget) _fadeWidget->AcceptMessage(Message("SetTime", StreamToString(_time)));
    }
    if (_time >= 2.0f) {
        _done = true;
        Core::mainScreen.popLayer();
    }
}

void CrossFade::Cross() {
    _crossed = true;
    _speed = _speed2;
    Core::mainScreen.Clear();
    if (!_crossHandler.empty()) {
        std::uint32_t start = tickSource();
        bool called = CallTransitionHandler(_crossHandler);
        std::uint32_t took = tickSource() - start;
        // A handler that took 150 ms leaves 0.2 - 0.15 = 0.05 seconds to hold. One slower than 200
        // ms gives a negative delay, which Update treats as none.
        if (called) _delay = kHoldSeconds - took / 1000.0f;
    } else if (_fadeName != kStartCrossCycle) {
        _delay = kHoldSeconds;
    }
    Sound::soundSystem.PlaySample("PopCrossSlide");
    PushGivenLayers();
    Core::mainScreen.pushLayer(_fadeLayer);
}
