// The level constants: each section of a constants file ("HiddenObject", "Quest", "Altar", "Common") read
// over the input's own root taken as a layer's "Constants", and every constant asked for in every type.
// Seeds: GameplayConst.xml gallery/Gallery.xml
#include <string>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "state/ISpyConstants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Xml::TiXmlDocument doc;
    const bool parsed = ParseXmlDocument(text, doc) && doc.RootElement();
    for (const char* section : {"HiddenObject", "Quest", "Altar", "Common"}) {
        ISpyConstants constants(parsed ? doc.RootElement() : nullptr);
        constants.LoadText(text, section);
        if (!parsed) continue;
        const Xml::TiXmlElement* read = doc.RootElement()->FirstChildElement(section);
        for (const Xml::TiXmlElement* e = read ? read->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
            constants.GetInt(e->Value());
            constants.GetFloat(e->Value());
            constants.GetBool(e->Value());
            constants.GetString(e->Value());
            constants.GetPoint(e->Value());
        }
    }
    fuzz::EndInput();
    return 0;
}
