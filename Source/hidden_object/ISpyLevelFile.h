#pragma once

#include <memory>
#include <string>
#include <vector>

class ISpyConstants;
class ISpyEffect;
class ISpyEffects;
class ISpyItemCommon;
class ISpyItems;
class ISpyLayers;
class ISpyPictures;
class ISpyResourceManager;
class TiXmlElement;

// What one hidden-object level file makes: its pictures (uploaded), the items and scene effects they stand
// for, and the draw and hit order of those scene objects in picture order. Pictures of regions are not part of
// this scene. Empty between levels.
//
// Failure: Read refuses a level without a root element, a "Resources" or an "objects" element (reported,
// naming the file, and the level stays empty); inside them every reader reports what it skips and goes on.
struct ISpyLevel {
    std::unique_ptr<ISpyResourceManager> resourceManager;
    std::unique_ptr<ISpyPictures> pictures;
    std::unique_ptr<ISpyItems> items;
    std::unique_ptr<ISpyLayers> layers;
    std::vector<std::unique_ptr<ISpyEffect>> effectObjects;

    ISpyLevel();
    ~ISpyLevel();
    ISpyLevel(ISpyLevel&&) noexcept;
    ISpyLevel& operator=(ISpyLevel&&) noexcept;

    bool IsLoaded() const { return items && layers; }
    // fileName only names the level in reports. The items take the field's item settings, effects and
    // constants, which outlive the level.
    bool Read(const TiXmlElement* root, const std::string& fileName, ISpyItemCommon* itemCommon,
              ISpyEffects* effects, const ISpyConstants* constants);
    // Frees every part; the level is empty again.
    void Release();
};
