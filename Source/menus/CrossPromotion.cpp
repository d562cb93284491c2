/*
 * Reads three optional XML texts into one plain CrossPromotion value and copies part of it into
 * the game state. The file reader only fetches texts and leaves the meaning to ReadCrossPromotion,
 * which works on strings alone and returns what it has as soon as a needed text is lacking. Banner
 * folders are kept as written and are checked only when BannerPicturePath builds a path from them.
 */
#include "menus/CrossPromotion.h"

#include <memory>

#include "core/Log.h"
#include "core/Xml.h"
#include "platform/paths/DataFile.h"

namespace Menus {

const char* const kAdvertisementFolder = "screenbranding\\advertisement";

namespace {

const char kSettingsFile[] = "promo_settings.xml";
const char kResourcesFile[] = "promo_resources.xml";
const char kLinksFile[] = "promo_links.xml";

// The comparison is exact: "True", "yes" or a missing attribute all count as off.
bool TrueText(const char* text) { return text && (std::string(text) == "true" || std::string(text) == "1"); }

// A null element and a missing attribute both give "", so callers can chain lookups without
// testing each step.
std::string Attribute(const TiXmlElement* element, const char* name) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? text : "";
}

// The root of a loaded document, or null when the text is missing or is no XML
// with a root.
std::unique_ptr<TiXmlDocument> Parse(const std::string* text) {
    if (!text) return nullptr;
    auto doc = std::make_unique<TiXmlDocument>();
    doc->Parse(text->c_str());
    if (doc->Error() || !doc->RootElement()) return nullptr;
    return doc;
}

// The value of the first "trackingLink" child of the root's first `kind` child
// named `name`; "" without one.
std::string TrackingLink(const TiXmlElement* root, const char* kind, const std::string& name) {
    for (const TiXmlElement* e = root->FirstChildElement(kind); e; e = e->NextSiblingElement(kind)) {
        if (Attribute(e, "name") != name) continue;
        // The first entry with the name decides, even when it has no "trackingLink": a later one
        // of the same name is not tried.
        return Attribute(e->FirstChildElement("trackingLink"), "value");
    }
    return "";
}

std::string FilePath(const char* file) { return std::string(kAdvertisementFolder) + "\\" + file; }

// A file of the folder, or null when it is absent or unreadable (that is
// normal: no advertisement ships).
std::unique_ptr<std::string> ReadOptional(const char* file) {
    auto text = std::make_unique<std::string>();
    if (!platform::ReadDataFile(FilePath(file), *text)) return nullptr;
    return text;
}

// A folder name from the files: relative, and no part of it "..".
bool StaysInside(const std::string& path) {
    if (path.empty()) return true;
    if (path[0] == '/' || path[0] == '\\') return false;
    // A drive prefix is refused even without a slash after it, as in "C:pictures".
    if (path.size() >= 2 && path[1] == ':') return false;
    size_t start = 0;
    // Walks the parts between separators of either kind. "a\..\b" gives "a", then "..", and is
    // refused, while "a..b" is one part and passes. With <= a trailing separator merely yields a
    // last empty part.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

CrossPromotion ReadCrossPromotion(const std::string* settingsText, const std::string* resourcesText,
                                  const std::string* linksText) {
    CrossPromotion out;
    std::unique_ptr<TiXmlDocument> settingsDoc = Parse(settingsText);
    // Without settings all stays at its defaults, so no switch is on.
    if (!settingsDoc) return out;
    const TiXmlElement* settings = settingsDoc->RootElement()->FirstChildElement("settings");
    out.settings.promoExists = TrueText(settings ? settings->Attribute("promo_exists") : nullptr);
    out.settings.mbExists = TrueText(settings ? settings->Attribute("mb_exists") : nullptr);
    out.settings.promoLinks = TrueText(settings ? settings->Attribute("promo_links") : nullptr);
    out.settings.promoBigButtonIsDraw = TrueText(settings ? settings->Attribute("promo_BigButton_is_draw") : nullptr);

    std::unique_ptr<TiXmlDocument> resourcesDoc = Parse(resourcesText);
    // The switches read so far are still returned; only the button and the banners need the
    // resources.
    if (!resourcesDoc) return out;
    const TiXmlElement* resources = resourcesDoc->RootElement();
    std::unique_ptr<TiXmlDocument> linksDoc = Parse(linksText);
    // The element pointers belong to their documents, which therefore have to live until the
    // function returns.
    const TiXmlElement* links = linksDoc ? linksDoc->RootElement() : nullptr;

    if (out.settings.promoBigButtonIsDraw) {
        const std::string name = Attribute(settings, "promo_BigButton");
        // Set even if no entry matches, so ApplyCrossPromotion then writes an empty path rather
        // than keeping the former one. The links text is optional here: without it only the link
        // is empty.
        out.bigButtonRead = true;
        for (const TiXmlElement* e = resources->FirstChildElement("ButtonLink"); e;
             e = e->NextSiblingElement("ButtonLink")) {
            if (Attribute(e, "name") == name) {
                out.bigButtonPath = Attribute(e, "path");
                break;
            }
        }
        if (links) out.bigButtonLink = TrackingLink(links, "ButtonLink", name);
    }
    // Unlike the button, the banners need the links text to be loaded, though a single banner may
    // lack a link.
    if (out.settings.mbExists && links) {
        out.bannersRead = true;
        // Entries keep the order of the file, and repeated names stay separate banners that share
        // the first matching link.
        for (const TiXmlElement* e = resources->FirstChildElement("MainBannerLink"); e;
             e = e->NextSiblingElement("MainBannerLink")) {
            BannerEntry banner;
            banner.name = Attribute(e, "name");
            banner.path = Attribute(e, "path");
            banner.link = TrackingLink(links, "MainBannerLink", banner.name);
            out.banners.push_back(banner);
        }
    }
    return out;
}

CrossPromotion ReadCrossPromotionFiles() {
    const std::unique_ptr<std::string> settings = ReadOptional(kSettingsFile);
    if (!settings) return CrossPromotion{};
    const std::unique_ptr<std::string> resources = ReadOptional(kResourcesFile);
    // The links are of no use without the resources, so they are not even opened then.
    const std::unique_ptr<std::string> links = resources ? ReadOptional(kLinksFile) : nullptr;
    return ReadCrossPromotion(settings.get(), resources.get(), links.get());
}

void ApplyCrossPromotion(const CrossPromotion& promotion, GameInfo& info) {
    info.promo = promotion.settings;
    // If the button was not looked up, its path and link in the game state stay untouched. Banners
    // are not copied here.
    if (promotion.bigButtonRead) {
        info.SetBannerButtonPath(promotion.bigButtonPath);
        info.SetBannerTrackingLink(promotion.bigButtonLink);
    }
}

std::string BannerPicturePath(const std::string& bannerPath, const std::string& pictureName) {
    if (!StaysInside(bannerPath)) {
        Log::WriteErrorOnce("banner folder", bannerPath, "Cross-promotion",
                            "a banner's folder must stay inside \"" + std::string(kAdvertisementFolder) +
                                "\", not read: \"" + bannerPath + "\"");
        return "";
    }
    std::string path = kAdvertisementFolder;
    // An empty folder adds no separator. Folder "shop" with picture "a.png" gives
    // "screenbranding\advertisement\shop\a.png", and no folder gives
    // "screenbranding\advertisement\a.png".
    if (!bannerPath.empty()) path += "\\" + bannerPath;
    path += "\\" + pictureName;
    // A link inside the folder may still lead out of the game folder.
    if (!platform::IsGameFolderPath(path)) {
        Log::WriteErrorOnce("banner folder", bannerPath, "Cross-promotion",
                            "a banner's picture leads out of the game folder, not read: \"" + path + "\"");
        return "";
    }
    return path;
}

}  // namespace Menus
