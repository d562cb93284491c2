/*
 * Darkens the screen with a fade widget, changes the layer stack of Core::mainScreen in Cross()
 * and leaves the brightening to run over the new stack. The constructors read their settings and
 * look up the fade layer first; when something needed is missing they call Break() and return
 * before pushing or popping. PushLayer, PopLayer and OldCrossFade put the fade layer on top at the
 * start and again at the end of Cross(), so the new layers stay under it. MyCrossFade can place it
 * between the new layers and so takes it out again in Finish().
 */
#include "ui/LayerTransitions.h"

#include "core/Log.h"
#include "core/Math.h"
#include "core/VariableSet.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"
#include "ui/ScreenImpl.h"
#include "ui/TransitionSupport.h"

namespace {

const char* const kBlackScreen = "BlackScreen";

}  // namespace

MyCrossFade::MyCrossFade(VariableSet& settings) : Ui::FadeTransition(settings, "Cross") {
    // Without the setting the count stays 0, which acts like 1: nothing is popped, and no fade
    // layer enters the new stack.
    if (settings.findName("NumTopLayer")) {
        _numTopLayer = StringToInt(settings.getString("NumTopLayer"));
        Assert(_numTopLayer>=1);
        Assert(_numTopLayer<=4);
    }
    ReadLayers(settings, 3);
    ReadLocation(settings);

    // The darkening always runs on the layer "Cross"; the layer named by
    // "FadeName" stands between the new layers.
    Layer* cross = Core::guiManager.getLayer("Cross");
    _fadeWidget = cross ? cross->getWidget(kBlackScreen) : nullptr;
    bool ok = _fadeWidget != nullptr;
    if (2 <= _numTopLayer && _numTopLayer <= 4) {
        _fadeLayer = Core::guiManager.getLayer(_fadeName);
        ok = ok && _fadeLayer;
    }
    if (_numTopLayer == 2) {
        Assert(_layers[1] != NULL);
        ok = ok && _layers[1];
    }
    // Must come before the first pop, so that a failed lookup leaves the stack as it was.
    if (!ok) {
        Break();
        return;
    }

    SendLocation();
    // Takes off the n - 1 top layers so that the darkening covers only what lay under them. With
    // 3, two layers go, "Cross" is pushed, and the third given layer stands undarkened above it.
    for (int i = 0; i < _numTopLayer - 1; ++i) Core::mainScreen.popLayer();
    Core::mainScreen.pushLayer(cross);
    ColourFade(kClear);
    if (_numTopLayer == 2) {
        Core::mainScreen.pushLayer(_layers[1]);
        if (_layers[2]) Core::mainScreen.pushLayer(_layers[2]);
    } else if (_numTopLayer == 3 && _layers[2]) {
        Core::mainScreen.pushLayer(_layers[2]);
    }
}

// Clear() comes first, so layers pushed by the handler lie below the given ones. With 2 the new
// stack is layer 0, fade, layer 1, layer 2; with 3 the fade moves above layer 1, with 4 above
// layer 2.
void MyCrossFade::Cross() {
    Core::mainScreen.Clear();
    CallTransitionHandler(_crossHandler);
    if (_layers[0]) Core::mainScreen.pushLayer(_layers[0]);
    if (_numTopLayer == 2) Core::mainScreen.pushLayer(_fadeLayer);
    if (_layers[1]) Core::mainScreen.pushLayer(_layers[1]);
    if (_numTopLayer == 3) Core::mainScreen.pushLayer(_fadeLayer);
    if (_layers[2]) Core::mainScreen.pushLayer(_layers[2]);
    if (_numTopLayer == 4) Core::mainScreen.pushLayer(_fadeLayer);
}

// Only the top can be popped, so layers above the fade layer are taken off and pushed back. With 2
// and both upper layers given, three pops remove layer 2, layer 1 and the fade; then layers 1 and
// 2 return.
void MyCrossFade::Finish() {
    switch (_numTopLayer) {
        case 4:
            Core::mainScreen.popLayer();
            break;
        case 3:
            Core::mainScreen.popLayer();
            if (_layers[2]) {
                Core::mainScreen.popLayer();
                Core::mainScreen.pushLayer(_layers[2]);
            }
            break;
        case 2:
            Core::mainScreen.popLayer();
            Core::mainScreen.popLayer();
            if (_layers[2]) Core::mainScreen.popLayer();
            Core::mainScreen.pushLayer(_layers[1]);
            if (_layers[2]) Core::mainScreen.pushLayer(_layers[2]);
            break;
        default:
            break;
    }
}

PushLayer::PushLayer(VariableSet& settings) : Ui::FadeTransition(settings, "Cross") {
    // "Layer1" is required: read without asking, so that its absence is reported.
    std::string first = settings.getString("Layer1");
    _layers[0] = settings.findName("Layer1") ? Core::guiManager.getLayer(first) : nullptr;
    for (int i = 1; i < 4; ++i) _layers[i] = OptionalLayer(settings, "Layer" + std::to_string(i + 1));
    ReadLocation(settings);
    if (!_layers[0] || !FindFade(_fadeName, kBlackScreen)) {
        Break();
        return;
    }
    SendLocation();
    Core::mainScreen.pushLayer(_fadeLayer);
    ColourFade(kClear);
}

// The pop takes whatever is on top, so the handler must leave the fade layer there.
void PushLayer::Cross() {
    CallTransitionHandler(_crossHandler);
    Core::mainScreen.popLayer();
    PushGivenLayers();
    Core::mainScreen.pushLayer(_fadeLayer);
}

PopLayer::PopLayer(VariableSet& settings) : Ui::FadeTransition(settings, "Cross") {
    _num = StringToInt(OptionalString(settings, "Num", "0"));
    if (!FindFade(_fadeName, kBlackScreen)) {
        Break();
        return;
    }
    Core::mainScreen.pushLayer(_fadeLayer);
    ColourFade(kClear);
}

// The first pop removes the fade layer and is not counted in "Num". With 2, the stack A, B, C,
// fade becomes A, fade.
void PopLayer::Cross() {
    CallTransitionHandler(_crossHandler);
    Core::mainScreen.popLayer();
    for (int i = 0; i < _num; ++i) Core::mainScreen.popLayer();
    Core::mainScreen.pushLayer(_fadeLayer);
}

OldCrossFade::OldCrossFade(VariableSet& settings) : Ui::FadeTransition(settings, "Cross") {
    _holdsBeforeCrossing = true;
    ReadLayers(settings, 4);
    ReadLocation(settings);
    if (!FindFade(_fadeName, kBlackScreen)) {
        Break();
        return;
    }
    SendLocation();
    Core::mainScreen.pushLayer(_fadeLayer);
    ColourFade(kClear);
}

// Clear() drops the fade layer with the rest, so no separate pop is needed before the new layers
// go in.
void OldCrossFade::Cross() {
    Core::mainScreen.Clear();
    CallTransitionHandler(_crossHandler);
    PushGivenLayers();
    Core::mainScreen.pushLayer(_fadeLayer);
}
