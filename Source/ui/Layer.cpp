/*
 * Builds a layer from its XML element, then passes drawing, mouse, key and queued-message traffic
 * on to its widgets and handler. Loading creates the widgets first and links children to parents
 * afterwards, by name. From then on _widgets gives the drawing order and, walked backwards, the
 * order for mouse presses, while _widgetsMap serves lookups by name. The layer owns the widgets
 * and the handler; the links between parents and children own nothing.
 */
#include "ui/Layer.h"

#include <cstddef>
#include <string>

#include "core/Bool.h"
#include "ui/Factories.h"
#include "core/Log.h"
#include "core/LuaHandlerFunc.h"
#include "core/MessageFunc.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "core/LoadingProgress.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/TextureLookup.h"
#include "ui/Widget.h"

Layer::Layer(const TiXmlElement* elem) { Load(elem); }

Layer::~Layer() {
    delete _handler;
    // Deletes from the list and not from the map: a widget whose name was already taken is only in
    // the list.
    for (Widget* widget : _widgets) delete widget;
}

void Layer::Load(const TiXmlElement* elem) {
    Assert(elem->Attribute("name"));
    if (const char* name = elem->Attribute("name")) _name = name;

    for (const TiXmlElement* childElement = elem->FirstChildElement(); childElement;
         childElement = childElement->NextSiblingElement()) {
        const std::string& kind = childElement->ValueStr();
        if (kind == "Background") {
            LoadBackground(childElement);
        } else if (kind == "Controls") {
            LoadControls(childElement, "");
        } else if (kind == "Handler") {
            // The text says nothing; the plain handler drops what it gets.
            Assert(childElement->FirstChild());
            SetHandler(new MessageFunc);
        } else if (kind == "Script") {
            Assert(childElement->FirstChild());
            const char* function = childElement->GetText();
            // An empty Script element sets nothing, so a handler from an earlier element stays.
            if (function && *function) SetHandler(new LuaHandlerFunc(function));
        } else {
            Assert(false);
        }
    }
    LinkChildren();
}

void Layer::LoadBackground(const TiXmlElement* elem) {
    const TiXmlElement* texture = elem->FirstChildElement("texture");
    Assert(texture != NULL);
    if (!texture) return;
    const char* id = texture->Attribute("name");
    Assert(id != NULL);
    if (!id) return;
    _background = FindTexture(id);
}

void Layer::SetHandler(MessageFunc* handler) {
    // A later handler element wins; the earlier handler can never be reached again.
    delete _handler;
    _handler = handler;
    _handler->SetLayer(this);
}

void Layer::LoadControls(const TiXmlElement* controls, const std::string& parentName) {
    for (const TiXmlElement* elem = controls->FirstChildElement(); elem; elem = elem->NextSiblingElement()) {
        // A widget marked "dev" exists only in developer mode, one marked
        // otherwise only outside it.
        if (const char* dev = elem->Attribute("dev")) {
            if (ParseBool(dev) != gameInfo.getDevOption()) {
                // A skipped widget still counts as one loading step; its nested controls are not
                // visited and count none.
                LoadingProgressStep();
                continue;
            }
        }
        Widget* widget = Core::widgetFactory.Create(elem);
        AssertOnceAbout(widget != NULL, "widget that cannot be made", elem->ValueStr(),
                        std::string("<") + (elem->Value() ? elem->Value() : "") + "> in layer \"" + _name + "\"");
        // Without the widget its declared children would have no parent to
        // be measured from: they are skipped with it.
        if (widget) {
            // Only the name is kept here; LinkChildren turns it into a pointer once all widgets
            // exist.
            widget->_parentName = parentName;
            AddWidget(widget);
            // Going down only after AddWidget keeps each parent ahead of its children in _widgets,
            // which LinkChildren and MouseDown rely on.
            if (const TiXmlElement* nested = elem->FirstChildElement("Controls")) LoadControls(nested, widget->_name);
        }
        LoadingProgressStep();
    }
}

// Works in two passes: the first links each child and turns its place into an offset, the second
// adds the parent's place. Because parents come first in the list, a parent is already at its
// final place when its children are moved, so deeper nesting works too.
void Layer::LinkChildren() {
    for (Widget* widget : _widgets) {
        if (widget->_parentName.empty()) continue;
        Widget* parent = getWidget(widget->_parentName);
        // A child whose parent is not found keeps its loaded place and is drawn as a top-level
        // widget.
        if (!parent) continue;
        // The child's stored y is 600 minus its declared y: this turns it into
        // an offset from the parent's top edge, y counting down.
        widget->_relY = parent->_hitRect.height + widget->_relY - 600;
        widget->MoveTo(widget->_relX, widget->_relY);
        widget->_parent = parent;
        parent->_children.push_back(widget);
    }
    for (Widget* widget : _widgets) {
        if (widget->_parent) widget->MoveTo(widget->_parent->_x + widget->_relX, widget->_parent->_y + widget->_relY);
    }
}

void Layer::Draw() {
    if (_background) {
        Texture::Bind(_background);
        TheRenderDevice().DrawTexturedQuad(0, 0, _background->_textureWidth, _background->_textureHeight);
    }
    for (Widget* widget : _widgets) {
        // Children are left out because their parent's DrawAll draws them; otherwise they would
        // appear twice.
        if (!widget->_parent) widget->DrawAll();
    }
}

bool Layer::HidesAll() const {
    if (!AtRest() || !_background || !_background->_opaque) return false;
    return _background->_imageWidth >= 800 && _background->_imageHeight >= 600;
}

// The comparisons are exact, so a slide must end on these very values before the layer counts as
// still. The rotation centre is not checked, since it has no effect without a turn or a scale.
bool Layer::AtRest() const {
    return _posX == 0.0f && _posY == 0.0f && _posZ == 0.0f && _angle == 0.0f && _scale == 1.0f;
}

bool Layer::HidesOutside(Rect& window) const {
    if (!AtRest()) return false;
    for (const Widget* widget : _widgets) {
        if (widget->HidesOutside(window)) return true;
    }
    return false;
}

Widget* Layer::getWidget(const std::string& name) {
    auto i = _widgetsMap.find(name);
    AssertOnce((i!=_widgetsMap.end()), "widget", _name + "/" + name);
    return i != _widgetsMap.end() ? i->second : nullptr;
}

// Unlike getWidget, this asks without reporting a missing name.
bool Layer::IsWidgetExists(const std::string& name) const { return _widgetsMap.count(name) != 0; }

void Layer::UpdateRotateCenter(const std::string& widgetName) {
    Widget* widget = getWidget(widgetName);
    if (!widget) return;
    _rotateCenterX = widget->_x + widget->_width * 0.5f;
    _rotateCenterY = widget->_y + widget->_height * 0.5f;
    _rotateCenterZ = 0.0f;
}

void Layer::ResetPositions() {
    for (Widget* widget : _widgets) widget->ResetPosition();
}

bool Layer::MouseDown(const Point& p) {
    for (size_t i = _widgets.size(); i-- > 0;) {
        Widget* widget = _widgets[i];
        // The children's own overrides come later, from their own entries.
        for (Widget* child : widget->_children) {
            // The qualified call runs the base-class version, not the child's override. Children
            // lie after their parent in the list and the walk goes backwards, so the override has
            // already had its turn and declined.
            if (child->Widget::MouseDown(p)) return true;
        }
        if (widget->MouseDown(p)) return true;
    }
    return false;
}

void Layer::KeyPress(int code) {
    const Message message("KeyPress", std::to_string(code));
    // Walks by index and reads the size each time, so a widget added while the key is handled does
    // not break the loop.
    for (size_t i = 0; i < _widgets.size(); ++i) _widgets[i]->AcceptMessage(message);
}

void Layer::ProcessMessages() {
    // Reads the queue anew each time: what the handler queues is delivered in
    // this pass, and a change of the layer stack empties the queue and ends it.
    while (!Core::messageManager.IsEmpty()) {
        Message message = Core::messageManager.PopMessage();
        // Without a handler the messages are still popped and dropped, otherwise the loop would
        // not end.
        if (_handler) _handler->HandleMessage(message);
    }
}

void Layer::AddWidget(Widget* widget) {
    Assert(widget != NULL);
    if (!widget) return;
    // insert keeps the first widget of a name. A second one is still drawn, offered input and
    // deleted through the list, but getWidget and the child links find the first.
    bool wasInserted = _widgetsMap.insert(std::make_pair(widget->_name, widget)).second;
    AssertOnceAbout(wasInserted, "layer widgets", "a name given twice",
                    "widget \"" + widget->_name + "\" in layer \"" + _name + "\"");
    _widgets.push_back(widget);
    widget->_layerName = _name;
}
