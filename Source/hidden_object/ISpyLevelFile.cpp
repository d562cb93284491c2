/*
 * Builds one level from its parsed XML in dependency order: textures, then pictures, then the
 * items and effects that stand on them, and last the draw list that points at both. Release takes
 * the same chain down from the other end and runs before each read and on destruction.
 */
#include "hidden_object/ISpyLevelFile.h"

#include "core/DataFileReport.h"
#include "core/Xml.h"
#include "hidden_object/ISpyEffect.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyResourceManager.h"

// The special members are defined here because destroying a unique_ptr needs the complete type,
// and the header only declares these classes.
ISpyLevel::ISpyLevel() = default;
ISpyLevel::~ISpyLevel() { Release(); }
ISpyLevel::ISpyLevel(ISpyLevel&&) noexcept = default;
ISpyLevel& ISpyLevel::operator=(ISpyLevel&&) noexcept = default;

bool ISpyLevel::Read(const TiXmlElement* root, const std::string& fileName, ISpyItemCommon* itemCommon,
                     ISpyEffects* effects, const ISpyConstants* constants) {
    // Emptying first means that a refused file leaves an empty level and not the previous one.
    Release();
    const TiXmlElement* resources = root ? root->FirstChildElement("Resources") : nullptr;
    const TiXmlElement* objects = root ? root->FirstChildElement("objects") : nullptr;
    if (!root || !resources || !objects) {
        ReportBrokenDataFile(fileName, !root ? "no root element" : !resources ? "no \"Resources\" element"
                                                                              : "no \"objects\" element");
        return false;
    }
    resourceManager.reset(new ISpyResourceManager(resources));
    pictures.reset(new ISpyPictures(objects, resourceManager.get()));
    items.reset(new ISpyItems(itemCommon, pictures.get(), effects, constants));
    const int count = pictures->Count();
    // The effects must exist before the second pass, which looks them up by name and puts raw
    // pointers to them in the draw list.
    for (int i = 0; i < count; ++i) {
        const ISpyPicture* picture = pictures->GetPicture(i);
        if (!picture || !picture->IsAttribute("effectId")) continue;
        const std::string name = picture->IsAttribute("objectId") ? picture->GetAttribute("objectId") : "";
        effectObjects.emplace_back(new ISpyEffect(picture->GetAttribute("effectId"), name, picture->GetCenter()));
    }
    layers.reset(new ISpyLayers());
    for (int i = 0; i < count; ++i) {
        const ISpyPicture* picture = pictures->GetPicture(i);
        if (!picture || picture->IsAttribute("regionId")) continue;
        const std::string name = picture->IsAttribute("objectId") ? picture->GetAttribute("objectId") : "";
        if (!picture->IsAttribute("effectId")) {
            // A name for which the items give null adds nothing to the draw order.
            if (ISpyItem* item = items->GetItem(name)) layers->Append(item);
            continue;
        }
        for (const std::unique_ptr<ISpyEffect>& effect : effectObjects) {
            if (effect->GetName() == name) {
                layers->Append(effect.get());
                break;
            }
        }
    }
    return true;
}

void ISpyLevel::Release() {
    // Users before what they use: the draw list, the items and effects, their pictures, the textures.
    layers.reset();
    items.reset();
    effectObjects.clear();
    pictures.reset();
    resourceManager.reset();
}
