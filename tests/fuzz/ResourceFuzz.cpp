// A resource file, as LoadResource reads it: every section built, uploaded by group,
// looked up, drawn where it draws, released.
// Seeds: Resources.xml *.xml
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "core/Geometry.h"
#include "core/XmlDocument.h"
#include "render/FrameAnimation.h"
#include "render/ResourceManager.h"

namespace {

// The ids and groups the input names, so that lookups and group uploads reach what it declared.
void VisitIds(const Xml::TiXmlElement* elem, int depth, std::set<std::string>& groups) {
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
        if (const char* group = elem->Attribute("group")) groups.insert(group);
        if (const char* group = elem->Attribute("group2")) groups.insert(group);
        VisitIds(elem->FirstChildElement(), depth + 1, groups);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    Core::resourceManager.LoadResourceFile(fuzz::WriteInput(data, size, "resources.xml"));
    Xml::TiXmlDocument doc;
    std::set<std::string> groups = {"Common"};
    if (ParseXmlDocument(std::string(reinterpret_cast<const char*>(data), size), doc))
        VisitIds(doc.RootElement(), 0, groups);
    for (const std::string& group : groups) {
        Core::resourceManager.UploadGroup(group);
        Core::resourceManager.ReleaseGroup(group);
    }
    Core::resourceManager.WriteInfo();
    fuzz::EndInput();
    Core::resourceManager.Release();
    return 0;
}
