/*
 * Exposes the screen, its layers and widgets, and the controllers to Lua scripts. RegisterLua
 * installs the widget conversions, registers the classes and then publishes the global managers
 * under their script names. Effects go through a replaceable function, so that the value a script
 * gets for a new effect is decided outside these bindings.
 */
#include <luabind/luabind.hpp>

#include "ui/Factories.h"
#include "ui/UiModule.h"
#include "core/CoreLua.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/IController.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/UiLua.h"
#include "ui/Widget.h"

namespace {

// The widget's own class answers: a game screen handles the message its own way.
void AcceptMessage(Widget& widget, const Message& message) { widget.AcceptMessage(message); }
Message QueryState(Widget& widget, const Message& message) { return widget.QueryState(message); }

// Read at each AddEffect call, so a binder installed after RegisterLua still serves scripts
// already bound.
Ui::EffectBinder g_effectBinder = nullptr;

// luabind fills in the Lua state itself; a script passes just the widget and the name.
luabind::object AddEffect(Widget& widget, const std::string& name, lua_State* L) {
    if (g_effectBinder) return g_effectBinder(L, widget, name);
    widget.AddEffect(name);  // reports the name nobody can start
    return luabind::object();
}

luabind::object WidgetToLua(lua_State* L, Widget* widget) { return luabind::object(L, widget); }

// Anything but a widget or nil is the script's error, as for any call with an argument of the wrong kind.
Widget* WidgetFromLua(const luabind::object& value) {
    return luabind::type(value) == LUA_TNIL ? nullptr : luabind::object_cast<Widget*>(value);
}

luabind::scope ScreenClasses() {
    using luabind::class_;
    using Core::GUIManager;
    using Core::ScreenImpl;
    // The commas join the class registrations into one scope. No class here defines a constructor,
    // so scripts can work with objects they are handed but cannot create their own.
    return class_<ScreenImpl>("ScreenImpl")
               .def("Clear", &ScreenImpl::Clear)
               .def("pushLayer", &ScreenImpl::pushLayer)
               .def("popLayer", &ScreenImpl::popLayer)
               .def("getMainLayerName", &ScreenImpl::getMainLayerName)
               .def("SaveLayers", &ScreenImpl::SaveLayers)
               .def("RestoreLayers", &ScreenImpl::RestoreLayers),
           class_<GUIManager>("GUIManager")
               .def("getLayer", &GUIManager::getLayer)
               .def("LoadLayers", &GUIManager::LoadLayers)
               .def("LoadText", &GUIManager::LoadText),
           class_<Layer>("Layer")
               .def("getWidget", &Layer::getWidget)
               .def("UpdateRotateCenter", &Layer::UpdateRotateCenter)
               .def("IsWidgetExists", &Layer::IsWidgetExists),
           class_<Widget>("Widget")
               .def("AcceptMessage", &AcceptMessage)
               .def("QueryState", &QueryState)
               .def("AddEffect", &AddEffect)
               .def("setVisible", &Widget::setVisible)
               .def("setColor", &Widget::setColor)
               .def("ResetPosition", &Widget::ResetPosition)
               .def("setPosition", &Widget::setPosition)
               .def("setInitPosition", &Widget::setInitPosition)
               .def("SetCenterPosition", &Widget::SetCenterPosition)
               .def("GetCenterPosition", &Widget::GetCenterPosition);
}

luabind::scope ControllerClasses() {
    using luabind::class_;
    // IController is registered without methods: a script can hold such an object and pass it on,
    // but has nothing to call on it.
    return class_<Core::ControllerManager>("ControllerManager")
               .def("addController", &Core::ControllerManager::addController),
           class_<ControllerFactory>("TControllerFactory").def("Create", &ControllerFactory::Create),
           class_<IController>("IController");
}

}  // namespace

namespace Ui {

void SetEffectBinder(EffectBinder binder) { g_effectBinder = binder; }

bool EffectBinderInstalled() { return g_effectBinder != nullptr; }

void RegisterLua(lua_State* L) {
    Core::SetWidgetConversions(&WidgetToLua, &WidgetFromLua);
    // The classes must be registered before the globals below are set, because luabind cannot turn
    // a pointer to an unregistered class into a Lua value.
    luabind::module(L)[ScreenClasses(), ControllerClasses()];
    // Lua gets plain pointers to the global objects and does not own them, so they must outlive
    // the scripts' use of them.
    luabind::globals(L)["GUI"] = &Core::guiManager;
    luabind::globals(L)["Screen"] = &Core::mainScreen;
    luabind::globals(L)["controlFactory"] = &Core::controllerFactory;
    luabind::globals(L)["kernel"] = &Core::controllerManager;
}

}  // namespace Ui
