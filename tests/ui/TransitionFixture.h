#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "UiTestSupport.h"
#include "core/LuaState.h"
#include "core/VariableSet.h"
#include "ui/ControllerManager.h"
#include "ui/IController.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/Widget.h"
#include "ui/WidgetObserver.h"

namespace ui_test {

// The game's screen and GUI manager with a set of plain layers, a Lua state
// whose handlers write into the global "calls", and a controller manager of
// the test's own that runs one controller frame by frame.
//   Base, L1 .. L4  plain layers (L1 .. L4 each hold a widget named like the layer)
//   Cross, Cross4   fade layers with a widget "BlackScreen"
//   CrossCycle      a layer with the widget "CrossCycle" that records what it is told
//   NoVeil          a layer without "BlackScreen"
struct TransitionFixture : UiFixture {
    Core::ControllerManager manager;

    void SetUp() override {
        UiFixture::SetUp();
        OpenLuaState();
        ASSERT_NE(GetLuaState(), nullptr);
        Run("calls = ''\n"
            "function GetFadeScreensNumber() return 0 end\n"
            "function SetFadeScreensNumber(n) end\n"
            "function ResetFadeScreens() calls = calls .. 'R' end\n"
            "function onCross() calls = calls .. 'C' end\n"
            "function onEnd() calls = calls .. 'E' end\n"
            "function broken() calls = calls .. 'B'; error('boom') end\n");
        std::string layers = "<Layer name=\"Base\"/>";
        for (const char* name : {"L1", "L2", "L3", "L4", "Menu"}) {
            layers += std::string("<Layer name=\"") + name + "\"><Controls>" + Probe(name) + "</Controls></Layer>";
        }
        for (const char* name : {"Cross", "Cross4"}) {
            layers += std::string("<Layer name=\"") + name + "\"><Controls>" + Probe("BlackScreen") +
                      "</Controls></Layer>";
        }
        layers += "<Layer name=\"CrossCycle\"><Controls>" + Probe("CrossCycle") + "</Controls></Layer>";
        layers += "<Layer name=\"NoVeil\"><Controls>" + Probe("Other") + "</Controls></Layer>";
        Core::guiManager.LoadLayers(WriteLayerFile(layers, "transitions.xml"));
        Core::mainScreen.pushLayer(LayerNamed("Base"));
        Journal().clear();
    }

    void TearDown() override {
        StopAll();
        while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
        WidgetObserver::ClearLayer();
        Core::guiManager.Release();
        CloseLuaState();
        UiFixture::TearDown();
    }

    static std::string Probe(const std::string& name) {
        return "<Probe name=\"" + name + "\"><size width=\"800\" height=\"600\"/><position x=\"0\" y=\"600\"/></Probe>";
    }

    void Run(const std::string& code) {
        lua_State* L = GetLuaState();
        ASSERT_EQ(luaL_dostring(L, code.c_str()), LUA_OK) << lua_tostring(L, -1);
    }
    std::string Calls() {
        lua_State* L = GetLuaState();
        lua_getglobal(L, "calls");
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
        return value;
    }

    static ::Layer* LayerNamed(const std::string& name) { return Core::guiManager.getLayer(name); }
    static Widget* WidgetOf(const std::string& layer, const std::string& widget) {
        return Core::guiManager.getLayer(layer)->getWidget(widget);
    }
    static int Alpha(const std::string& layer) { return WidgetOf(layer, "BlackScreen")->_color.alpha; }

    // The layers on the screen, bottom to top: "Base,L1,Cross".
    static std::string Stack() {
        std::string names;
        for (::Layer* layer : Core::mainScreen.Layers()) names += (names.empty() ? "" : ",") + layer->GetName();
        return names;
    }

    // Drops whatever is still running, without its end actions.
    void StopAll() {
        manager.FlushPending();
        for (IController* c : manager.Controllers()) c->_killed = true;
        manager.Update(0.0f);
    }

    // Hands the controller over as a script does; it gets its zero-time update.
    void Start(IController* controller) {
        manager.addController(controller);
        manager.FlushPending();
    }
    void Frame(float dt) { manager.Update(dt); }
    bool Running() const { return !manager.Controllers().empty(); }
};

}  // namespace ui_test
