// A resource file, as LoadResource reads it: every section built, uploaded by group,
// looked up, drawn where it draws, released.
// Seeds: Resources.xml *.xml
#include "FuzzSupport.h"
#include "core/ResourceManager.h"
#include "core/XmlDocument.h"
#include "render/BigTexture.h"
#include "render/FrameAnimation.h"
#include "render/RenderDevice.h"

namespace {

// The ids and groups the input names, so that lookups and group uploads reach what it declared.
void VisitIds(const Xml::TiXmlElement* elem, int depth) {
    for (; elem && depth < 8; elem = elem->NextSiblingElement()) {
        if (const char* id = elem->Attribute("id")) {
            Core::resourceManager.GetTexture(std::string("#") + id);
            Core::resourceManager.UploadResource(id);
            if (FrameAnimation* animation = Core::resourceManager.FindAnimation(id)) {
                animation->Update(0.3f);
                animation->Draw(Point(100, 100));
            }
            Core::resourceManager.FindFrameAnimation(id);
            Core::resourceManager.ReleaseResource(id);
        }
        if (const char* group = elem->Attribute("group")) {
            Core::resourceManager.UploadGroup(group);
            Core::resourceManager.ReleaseGroup(group);
        }
        VisitIds(elem->FirstChildElement(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    Core::resourceManager.LoadResourceFile(fuzz::WriteInput(data, size, "resources.xml"));
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(std::string(reinterpret_cast<const char*>(data), size), doc))
        VisitIds(doc.RootElement(), 0);
    Core::resourceManager.UploadGroup("Common");
    Core::resourceManager.WriteInfo();
    fuzz::EndInput();
    Core::resourceManager.Release();
    return 0;
}
