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

template <typename WidgetType>
void RegisterOnce(const char* type) {
    if (!Core::widgetFactory.IsRegistered(type)) Core::widgetFactory.Register<WidgetType>(type);
}

}  // namespace

void RegisterTypes() {
    RegisterOnce<Test>("Test");
    RegisterOnce<MovieDemo>("MovieDemo");
    RegisterOnce<EffectsDemo>("EffectsDemo");
    RegisterOnce<ArtefactsDemo>("ArtefactsDemo");
    RegisterOnce<ToolkitDemo>("ToolkitDemo");
    RegisterOnce<FieldEffectsDemo>("FieldEffectsDemo");
    RegisterOnce<ScreenObjectsDemo>("ScreenObjectsDemo");
}

}  // namespace Gallery
