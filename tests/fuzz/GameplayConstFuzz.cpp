// A constants file such as "GameplayConst.xml": one section read, every constant in it
// asked for its value.
// Seeds: GameplayConst.xml
#include <string>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "state/ISpyConstants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    ISpyConstants constants(fuzz::WriteInput(data, size, "GameplayConst.xml"), "Common");
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(std::string(reinterpret_cast<const char*>(data), size), doc) && doc.RootElement()) {
        if (const Xml::TiXmlElement* common = doc.RootElement()->FirstChildElement("Common"))
            for (const Xml::TiXmlElement* e = common->FirstChildElement(); e; e = e->NextSiblingElement())
                constants.GetFloat(e->Value(), 1.0f);
    }
    fuzz::EndInput();
    return 0;
}
