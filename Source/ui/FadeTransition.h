#pragma once

#include <string>

#include "core/Color.h"
#include "ui/IController.h"

class Layer;
class VariableSet;
class Widget;

namespace Ui {

// What the fading layer transitions share: a time line from 0 to 2 with the
// crossing at 1, where the screen is darkest and the layer stack changes,
// and the end at 2; the layers 1 to 4 of the settings; the fade layer and the
// widget that shows the fade; the cross and end handlers.
//
// A transition whose required setting, layer or widget is missing changes
// nothing on the screen: it is finished from the start and only its end
// handler runs, so that the scripts waiting for it go on.
class FadeTransition : public IController {
public:
    void Update(float dt) override;
    // The end handler runs in the call that first answers true.
    bool IsFinished() override;

protected:
    // Reads "EndHandler", "CrossHandler", "TimeScale", "TimeScale2" and
    // "FadeName" (defaultFadeName when absent).
    FadeTransition(const VariableSet& settings, const std::string& defaultFadeName);

    // The stack change at the darkest moment, and the one at the end (by default
    // the fade layer on top is popped).
    virtual void Cross() = 0;
    virtual void Finish();

    // "Layer1" .. "Layer<count>".
    void ReadLayers(const VariableSet& settings, int count);
    // Remembers "Location" for SendLocation.
    void ReadLocation(const VariableSet& settings);
    // Tells the widget of layer 1 named like that layer where the way leads.
    void SendLocation();
    // The fade layer and its widget of that name; false (reported by the
    // lookups) when either is missing, which breaks the transition.
    bool FindFade(const std::string& layerName, const std::string& widgetName);
    void PushGivenLayers();
    void ColourFade(const Color& color);
    void Break() { _broken = _done = true; }

    static const Color kBlack;
    static const Color kClear;

    Layer* _layers[4] = {nullptr, nullptr, nullptr, nullptr};
    std::string _fadeName;
    Layer* _fadeLayer = nullptr;
    Widget* _fadeWidget = nullptr;
    float _speed = 2.0f;
    float _speed2 = 2.0f;
    bool _crossed = false;
    bool _done = false;
    // Set for the transitions that show full black for one update before crossing.
    bool _holdsBeforeCrossing = false;
    bool _hold = false;
    bool _broken = false;
    std::string _endHandler;
    std::string _crossHandler;
    std::string _location;
    bool _hasLocation = false;

private:
    bool _endHandled = false;
};

}  // namespace Ui
