/*
 * Makes the gallery's screens available to the widget factory under the type names that layer
 * files use.
 */
#include "gallery/GalleryModule.h"

#include "gallery/ArtefactsDemo.h"
#include "gallery/EffectsDemo.h"
#include "gallery/FieldEffectsDemo.h"
#include "gallery/MovieDemo.h"
#include "gallery/MovieTestWidget.h"
#include "gallery/ScreenObjectsDemo.h"
#include "gallery/ToolkitDemo.h"
#include "ui/Factories.h"

namespace Gallery {

namespace {

// A name that is already registered keeps its type, which is what lets RegisterTypes be called
// repeatedly. A new screen should be added through this check as well.
template <typename WidgetType>
void RegisterOnce(const char* type) {
    if (!Core::widgetFactory.IsRegistered(type)) Core::widgetFactory.Register<WidgetType>(type);
}

}  // namespace

void RegisterTypes() {
    RegisterOnce<Test>("Test");
    RegisterOnce<Gallery::MovieDemo>("MovieDemo");
    RegisterOnce<Gallery::EffectsDemo>("EffectsDemo");
    RegisterOnce<Gallery::ArtefactsDemo>("ArtefactsDemo");
    RegisterOnce<Gallery::ToolkitDemo>("ToolkitDemo");
    RegisterOnce<Gallery::FieldEffectsDemo>("FieldEffectsDemo");
    RegisterOnce<Gallery::ScreenObjectsDemo>("ScreenObjectsDemo");
}

}  // namespace Gallery
