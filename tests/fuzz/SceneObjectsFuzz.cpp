// The scene objects a layer or a timed action names: every "effect" and "sound" element of the input made,
// started while set up and live, and put back to rest; every "ToolkitDemo" element made into the gallery's
// screen of the level pieces and run for a few seconds.
// Seeds: gallery/Gallery.xml
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "gallery/ToolkitDemo.h"
#include "hidden_object/ISpyEffect.h"
#include "hidden_object/ISpySound.h"

namespace {

void Visit(const Xml::TiXmlElement* elem, int depth) {
    // Deeper than any file of ours nests.
    if (depth > 32) return;
    for (const Xml::TiXmlElement* e = elem; e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Value(), "effect") == 0) {
            ISpyEffect effect(e);
            effect.Lock(false);
            effect.Draw(false);
            effect.Unlock(true);
            effect.Lock(true);
            effect.Load(e, nullptr);
            effect.Reset();
        } else if (std::strcmp(e->Value(), "sound") == 0) {
            ISpySound sound(e);
            sound.Lock(false);
            sound.Unlock(true);
            sound.Lock(true);
            sound.Reset();
        } else if (std::strcmp(e->Value(), "ToolkitDemo") == 0) {
            Gallery::ToolkitDemo demo("Level", e);
            for (int frame = 0; frame < 24; ++frame) {
                demo.Update(0.5f);
                demo.Draw();
            }
            demo.MouseDown(Point(500, 300));
            demo.MouseUp(Point(500, 300));
        }
        Visit(e->FirstChildElement(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(text, doc)) Visit(doc.RootElement(), 0);
    fuzz::EndInput();
    return 0;
}
