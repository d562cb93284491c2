// A layer file, as GUI.LoadLayers reads it, with every widget type the game registers:
// each layer is put on the screen, gets input and frames, and is drawn.
// Seeds: *.xml
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

namespace {

std::vector<std::string> LayerNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(std::string(reinterpret_cast<const char*>(data), size), doc) || !doc.RootElement())
        return names;
    for (const Xml::TiXmlElement* layer = doc.RootElement()->FirstChildElement("Layer"); layer;
         layer = layer->NextSiblingElement("Layer"))
        if (const char* name = layer->Attribute("name")) names.push_back(name);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    static bool texts = false;
    if (!texts) {
        texts = true;
        Core::guiManager.LoadText("Texts.xml");
    }
    Core::guiManager.LoadLayers(fuzz::WriteInput(data, size, "layers.xml"));
    for (const std::string& name : LayerNames(data, size)) {
        Layer* layer = Core::guiManager.getLayer(name);
        if (!layer) continue;
        Core::mainScreen.pushLayer(layer);
        fuzz::RunFrames(8);
    }
    fuzz::EndInput();
    Core::mainScreen.Clear();
    Core::guiManager.Release();
    return 0;
}
