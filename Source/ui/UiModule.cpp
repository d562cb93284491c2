/*
 * Fills the two global factories with the controller and widget types, each under a text name.
 * Both factories must already be constructed when this runs, and a type can be created by name
 * only after its registration here. The names are independent of the C++ class names, so renaming
 * a class leaves its registered name as it was, whereas changing a string here breaks whatever
 * still asks for the old one.
 */
#include "ui/UiModule.h"

#include "ui/CheckButton.h"
#include "ui/CrossCycle.h"
#include "ui/CrossFade.h"
#include "ui/EditBox.h"
#include "ui/Factories.h"
#include "ui/Fader.h"
#include "ui/GameFrame.h"
#include "ui/IController.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/ImageList.h"
#include "ui/LayerSliders.h"
#include "ui/LayerTransitions.h"
#include "ui/MenuSliders.h"
#include "ui/Panel.h"
#include "ui/Slider.h"
#include "ui/SmoothButton.h"
#include "ui/SolidRect.h"
#include "ui/StaticText.h"
#include "ui/TextList.h"
#include "ui/Widget.h"

namespace Ui {

void RegisterTypes() {
    // The controller types and then the widget types, in the order the game registers them.
    Core::controllerFactory.Register<Fader>("Fader");
    Core::controllerFactory.Register<CrossFade>("CrossFade");
    Core::controllerFactory.Register<OldCrossFade>("OldCrossFade");
    Core::controllerFactory.Register<MyCrossFade>("MyCrossFade");
    Core::controllerFactory.Register<PushLayer>("PushLayer");
    Core::controllerFactory.Register<PopLayer>("PopLayer");
    Core::controllerFactory.Register<FadePushSlider>("FadePushSlider");
    Core::controllerFactory.Register<FadePopSlider>("FadePopSlider");
    Core::controllerFactory.Register<MenuPopSlider>("MenuPopSlider");
    Core::controllerFactory.Register<MenuPushSlider>("MenuPushSlider");
    Core::controllerFactory.Register<CrossSlider>("CrossSlider");

    Core::widgetFactory.Register<SolidRect>("SolidRect");
    Core::widgetFactory.Register<GUI::EditBox>("EditBox");
    Core::widgetFactory.Register<GUI::Panel>("Panel");
    Core::widgetFactory.Register<GUI::Slider>("Slider");
    Core::widgetFactory.Register<ImageList>("ImageList");
    Core::widgetFactory.Register<GameFrame>("GameFrame");
    Core::widgetFactory.Register<ISpyTrainWindow>("ISpyTrainWindow");
    Core::widgetFactory.Register<CrossCycle>("CrossCycle");
    Core::widgetFactory.Register<StartCrossCycle>("StartCrossCycle");
    // From here on the registered names differ from the classes: a TextList is a "ListBox", a
    // StaticText a "Text", a CheckButton a "CheckBox" and a SmoothButton a "Button".
    Core::widgetFactory.Register<GUI::TextList>("ListBox");
    Core::widgetFactory.Register<GUI::StaticText>("Text");
    Core::widgetFactory.Register<GUI::CheckButton>("CheckBox");
    Core::widgetFactory.Register<GUI::SmoothButton>("Button");
}

}  // namespace Ui
