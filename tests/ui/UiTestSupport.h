#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlobalManagers.h"
#include "LogEntries.h"
#include "RecordingRenderDevice.h"
#include "TestSupport.h"
#include "ui/Factories.h"
#include "core/Log.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "platform/gpu/recording/RecordingBackend.h"
#include "render/FontSet.h"
#include "render/RenderDevice.h"
#include "ui/Widget.h"
#include "ui/WidgetObserver.h"

namespace ui_test {

// Every call the probes receive, in order, as "name.Operation".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A widget as the layer files declare them: "position" (y counted from the
// top) and "size" elements; "static" and "takes" attributes decide how it
// answers a press ("takes" = "0" refuses every press).
class Probe : public Widget {
public:
    Probe(const std::string& name, const TiXmlElement* elem) : Widget(name) {
        if (const TiXmlElement* size = elem->FirstChildElement("size")) {
            size->QueryIntAttribute("width", &_width);
            size->QueryIntAttribute("height", &_height);
        }
        if (const TiXmlElement* position = elem->FirstChildElement("position")) {
            int x = 0, y = 0;
            position->QueryIntAttribute("x", &x);
            position->QueryIntAttribute("y", &y);
            _x = _relX = _initX = x;
            _y = _relY = _initY = 600 - y;
        }
        _hitRect = Rect(_x, _y, _width, _height);
        int flag = 0;
        if (elem->QueryIntAttribute("static", &flag) == TIXML_SUCCESS) _static = flag != 0;
        if (elem->QueryIntAttribute("takes", &flag) == TIXML_SUCCESS) _refuses = flag == 0;
    }

    bool MouseDown(const Point& p) override {
        Journal().push_back(_name + ".MouseDown");
        if (_refuses) return false;
        return Widget::MouseDown(p);
    }
    void MouseUp(const Point& p) override {
        Journal().push_back(_name + ".MouseUp");
        Widget::MouseUp(p);
    }
    void MouseMove(const Point& p) override {
        Journal().push_back(_name + ".MouseMove");
        lastMove = p;
        Widget::MouseMove(p);
    }
    void MouseDoubleClick(const Point& p) override { Journal().push_back(_name + ".MouseDoubleClick"); }
    void Update(float dt) override {
        Journal().push_back(_name + ".Update");
        updated += dt;
    }
    void Draw() override { Journal().push_back(_name + ".Draw"); }
    void AcceptMessage(const Message& message) override {
        Journal().push_back(_name + ".Accept(" + message.getPublisher() + "," + message.getData() + ")");
    }

    Point lastMove{-1, -1};
    float updated = 0.0f;

private:
    bool _refuses = false;
};

// Built from its name alone, whatever its element says.
class NameOnly : public Widget {
public:
    explicit NameOnly(const std::string& name) : Widget(name) {}
};

// A test's own types join the game's factories once per test program.
template <class T>
void EnsureWidgetType(const std::string& name) {
    if (!Core::widgetFactory.IsRegistered(name)) Core::widgetFactory.Register<T>(name);
}
template <class T>
void EnsureControllerType(const std::string& name) {
    if (!Core::controllerFactory.IsRegistered(name)) Core::controllerFactory.Register<T>(name);
}

inline void RegisterTestWidgets() {
    EnsureWidgetType<Probe>("Probe");
    EnsureWidgetType<NameOnly>("NameOnly");
}

// A widget element of the test type, declared at (x, y) from the top.
inline std::string ProbeXml(const std::string& name, int x, int y, int w, int h, const std::string& inner = "",
                            const std::string& attrs = "") {
    return "<Probe name=\"" + name + "\" " + attrs + "><position x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\"/><size width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"/>" + inner + "</Probe>";
}

// Writes a layer file into the folder and returns its path.
inline std::string WriteLayerFile(const testing_support::TempDir& dir, const std::string& body,
                                  const std::string& name = "layers.xml") {
    std::string path = dir / name;
    testing_support::WriteFile(path, "<Layers>" + body + "</Layers>");
    return path;
}

// How often the log names this text (as the log escapes it).
inline int CountInLog(const std::string& logPath, const std::string& text) {
    return testing_support::CountMentions(testing_support::ReadLogEntries(logPath), text);
}

// The test widgets registered, the journal and the message queue empty, and
// no input layer left over from an earlier test.
inline void StartUiTest() {
    RegisterTestWidgets();
    // The font set is the program's: a font an earlier test named without declaring it stays declared
    // empty and would keep a later test's font of that name out.
    Render::FontSet::Instance().Clear();
    Journal().clear();
    testing_support::ResetGlobalManagers();
}

// A render device over the recording back end, the program's one while the object lives.
using RecordingRender = testing_support::RecordingRenderDevice;

// A fresh log file per test, so that reports can be read back.
struct UiFixture : ::testing::Test {
    testing_support::TempDir dir;
    std::string logPath = dir / "log.htm";

    void SetUp() override {
        Log::Init(logPath, true);
        StartUiTest();
    }
    void TearDown() override {
        WidgetObserver::ClearLayer();
        Core::messageManager.Clear();
        Log::Init("");
    }

    std::string LogText() const { return testing_support::ReadFile(logPath); }
    bool Logged(const std::string& text) const { return CountInLog(logPath, text) > 0; }
    int CountLogged(const std::string& text) const { return CountInLog(logPath, text); }
    std::string WriteLayerFile(const std::string& body, const std::string& name = "layers.xml") {
        return ui_test::WriteLayerFile(dir, body, name);
    }
};

}  // namespace ui_test
