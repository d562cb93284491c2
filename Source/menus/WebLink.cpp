/*
 * Passes a web address to the one installed opener function only after the address has passed its
 * checks; each failed check logs an error and returns false.
 */
#include "menus/WebLink.h"

#include "core/Log.h"
#include "platform/shell/WebLink.h"

namespace Menus {

namespace {
WebLinkOpener theOpener = nullptr;
}  // namespace

void SetWebLinkOpener(WebLinkOpener opener) { theOpener = opener; }

bool WebLinkOpenerInstalled() { return theOpener != nullptr; }

bool OpenWebLink(const std::string& link, const std::string& who) {
    if (link.empty()) {
        Log::WriteErrorOnce("empty web link", who, "Web link", who + ": no address to open");
        return false;
    }
    if (!platform::IsWebLink(link)) {
        // The key holds the address too, so a second bad address from the same command is still
        // logged.
        Log::WriteErrorOnce("refused web link", who + "|" + link, "Web link",
                            who + ": not an http or https address, not opened: \"" + link + "\"");
        return false;
    }
    // Tested last, so a bad address is reported as such even with no opener set.
    if (!theOpener) {
        Log::WriteErrorOnce("web link opener", who, "Web link", who + ": no opener installed");
        return false;
    }
    return theOpener(link);
}

}  // namespace Menus
