// A text-resource file, as GUI.LoadText reads it: its strings looked up, its texts
// formatted again and drawn.
// Seeds: Texts.xml
#include "FuzzSupport.h"
#include "render/RenderDevice.h"
#include "ui/GUIManager.h"
#include "ui/TextResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    // A manager of its own per input: the texts of one input must not pile up behind the next.
    Core::GUIManager gui;
    gui.LoadText(fuzz::WriteInput(data, size, "texts.xml"));
    for (const auto& entry : gui.Strings()) GetStringResource(entry.first);
    gui.UpdateTexts();
    for (const auto& entry : gui.Texts()) {
        TheRenderDevice().DrawText(Point(400, 300), entry.second, 1, 2);
        GetTextResource(entry.first);
    }
    fuzz::EndInput();
    return 0;
}
