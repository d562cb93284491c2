// A level file's "Resources" element (or the root itself): every picture it names loaded inside the game
// folder with its hit mask, looked up by its id, hit-tested and released.
// Seeds: LevelResources.xml ISpy/*.xml
#include <string>

#include "FuzzSupport.h"
#include "core/Geometry.h"
#include "core/XmlDocument.h"
#include "hidden_object/ISpyResourceManager.h"
#include "render/RectangleTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(std::string(reinterpret_cast<const char*>(data), size), doc) && doc.RootElement()) {
        const Xml::TiXmlElement* root = doc.RootElement();
        const Xml::TiXmlElement* resources = root->FirstChildElement("Resources");
        ISpyResourceManager manager(resources ? resources : root);
        for (const Xml::TiXmlElement* e = (resources ? resources : root)->FirstChildElement(); e;
             e = e->NextSiblingElement()) {
            const char* id = e->Attribute("id");
            if (!id) continue;
            if (RectangleTexture* texture = manager.GetTexture(id)) texture->HitTest(Point(3, 3));
        }
        manager.Release();
    }
    fuzz::EndInput();
    return 0;
}
