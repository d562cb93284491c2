#include "ui/WidgetObserver.h"

#include <cstddef>

#include "core/Log.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

Layer* WidgetObserver::_layer = nullptr;
Point WidgetObserver::_lastMouse;

void WidgetObserver::SetLayer(Layer* layer) {
    Assert(layer != NULL);
    _layer = layer;
}

void WidgetObserver::MouseMoveAll(Layer* layer, const Point& p) {
    for (size_t i = layer->_widgets.size(); i-- > 0;) layer->_widgets[i]->MouseMove(p);
}

void WidgetObserver::MouseMove(const Point& p) {
    _lastMouse = p;
    if (Layer* layer = _layer) MouseMoveAll(layer, p);
}

bool WidgetObserver::MouseDown(const Point& p) { return _layer && _layer->MouseDown(p); }

// The walks hold on to the layer they started with: a widget may change the
// layer stack, and with it the input layer, while it handles the event.
void WidgetObserver::MouseUp(const Point& p) {
    if (Layer* layer = _layer) {
        for (size_t i = layer->_widgets.size(); i-- > 0;) layer->_widgets[i]->MouseUp(p);
    }
}

void WidgetObserver::MouseDoubleClick(const Point& p) {
    if (Layer* layer = _layer) {
        for (size_t i = 0; i < layer->_widgets.size(); ++i) layer->_widgets[i]->MouseDoubleClick(p);
    }
}

void WidgetObserver::KeyPress(int code) {
    if (code == 13) Core::messageManager.putMessage(Message("EnterPressed"));
    if (code == 27) Core::messageManager.putMessage(Message("EscapePressed"));
    if (code == 32) Core::messageManager.putMessage(Message("SpacePressed"));
    if (Layer* layer = _layer) layer->KeyPress(code);
}
