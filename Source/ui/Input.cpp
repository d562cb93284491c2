/*
 * Passes mouse and key events on to WidgetObserver and keeps the last mouse position and button
 * state in one shared record. Button events carry no position of their own: they use the point
 * stored by the latest move, so that move must come first.
 */
#include "ui/Input.h"

#include "core/WindowGeometry.h"
#include "render/RenderDevice.h"
#include "ui/WidgetObserver.h"

namespace Input {

InputRecord& Record() {
    static InputRecord record;
    return record;
}

Point GamePoint() { return Point(Record().x, 600 - Record().y); }

void OnMouseMove(int x, int y) {
    RenderDevice& device = TheRenderDevice();
    DrawRect r = device.GetDrawRect();
    Point p = Core::PixelsToLogical(x, y, r.left, r.right, r.bottom, r.top, device.LogicalWidth(), device.LogicalHeight());
    Record().x = p.x;
    Record().y = p.y;
    WidgetObserver::MouseMove(GamePoint());
}

void OnMouseDown() {
    // A second press without a release between them does not reach the widgets.
    if (!Record().pressed) WidgetObserver::MouseDown(GamePoint());
    Record().pressed = true;
}

void OnMouseUp() {
    Record().pressed = false;
    WidgetObserver::MouseUp(GamePoint());
}

void OnDoubleClick() { WidgetObserver::MouseDoubleClick(GamePoint()); }

void OnKey(int code) { WidgetObserver::KeyPress(code); }

}  // namespace Input
