#pragma once

#include <string>
#include <vector>

#include "state/GameInfo.h"

namespace Menus {

// The advertisement files that switch on the main menu's more-games button and
// its banner: all optional, in the folder "screenbranding\advertisement" of the
// game folder. They come from whoever sells the game, so they are read as
// hostile: a picture path they name must stay inside that folder.
extern const char* const kAdvertisementFolder;

// One banner as the files describe it: its name, its folder (inside the
// advertisement folder) and its address.
struct BannerEntry {
    std::string name;
    std::string path;
    std::string link;
};

// What the three files say; a file that did not load stops the steps that need
// it.
struct CrossPromotion {
    GameInfo::PromoSettings settings;
    bool bigButtonRead = false;  // the big button's path and link were looked up
    std::string bigButtonPath;
    std::string bigButtonLink;
    bool bannersRead = false;  // the banner list was built (mb_exists and both files loaded)
    std::vector<BannerEntry> banners;
};

// The files' texts; null for a file that did not load.
CrossPromotion ReadCrossPromotion(const std::string* settingsText, const std::string* resourcesText,
                                  const std::string* linksText);
// The same from the files of the advertisement folder in the game folder.
CrossPromotion ReadCrossPromotionFiles();
// The switches and the big button go into the game state (the page of more
// games reads them there).
void ApplyCrossPromotion(const CrossPromotion& promotion, GameInfo& info);

// The file of a banner picture: the advertisement folder, the banner's folder,
// the picture's name. Empty (and logged once) when the banner's folder is
// absolute or climbs out with "..".
std::string BannerPicturePath(const std::string& bannerPath, const std::string& pictureName);

}  // namespace Menus
