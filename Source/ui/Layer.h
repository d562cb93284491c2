#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Geometry.h"

class MessageFunc;
class RectangleTexture;
class TiXmlElement;
class Widget;

// One screen's worth of widgets, built from a "Layer" element of a layer
// file: an optional full-screen background, the widgets by name and in the
// order they were added (children after their parents), the handler that
// takes the queued messages while the layer is on top, and the transform the
// screen draws it under.
class Layer {
public:
    explicit Layer(const TiXmlElement* elem);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    virtual ~Layer();

    // The background, then the top-level widgets with their subtrees.
    virtual void Draw();

    // True when the layer, drawn under its transform, hides everything under it outside `window` (game units,
    // y up): one of its widgets says so and the layer stands unmoved.
    bool HidesOutside(Rect& window) const;
    // The layer stands still where it belongs and its background is an opaque picture over the whole 800 by 600
    // screen: nothing under the layer shows.
    bool HidesAll() const;

    // Null (and a report) when the layer has no widget of that name.
    Widget* getWidget(const std::string& name);
    bool IsWidgetExists(const std::string& name) const;
    void UpdateRotateCenter(const std::string& widgetName);
    void ResetPositions();

    // Offered from the last widget to the first, children before their
    // parents; the first that takes it ends the walk.
    bool MouseDown(const Point& p);
    // Every widget hears it, hidden ones too.
    void KeyPress(int code);
    // Hands the whole message queue to the handler.
    void ProcessMessages();

    // Takes ownership.
    void AddWidget(Widget* widget);

    const std::string& GetName() const { return _name; }

    RectangleTexture* _background = nullptr;
    std::map<std::string, Widget*> _widgetsMap;
    std::vector<Widget*> _widgets;
    MessageFunc* _handler = nullptr;
    std::string _name;
    float _posX = 0.0f;
    float _posY = 0.0f;
    float _posZ = 0.0f;
    float _rotateCenterX = 400.0f;
    float _rotateCenterY = 300.0f;
    float _rotateCenterZ = 0.0f;
    float _angle = 0.0f;
    float _scale = 1.0f;

private:
    void Load(const TiXmlElement* elem);
    void LoadBackground(const TiXmlElement* elem);
    // Not moved, turned or scaled by a transition.
    bool AtRest() const;
    void SetHandler(MessageFunc* handler);
    void LoadControls(const TiXmlElement* controls, const std::string& parentName);
    void LinkChildren();
};
