#pragma once

#include <string>
#include <vector>

#include "menus/WebLink.h"

// An opener for the menus' web links that records the addresses instead of
// starting a browser.
namespace testing_support {

inline std::vector<std::string>& OpenedLinks() {
    static std::vector<std::string> opened;
    return opened;
}

inline bool RecordOpenedLink(const std::string& link) {
    OpenedLinks().push_back(link);
    return true;
}

// Installs the recorder (emptied) for the object's lifetime.
struct RecordedLinks {
    RecordedLinks() {
        OpenedLinks().clear();
        Menus::SetWebLinkOpener(&RecordOpenedLink);
    }
    ~RecordedLinks() { Menus::SetWebLinkOpener(nullptr); }
    RecordedLinks(const RecordedLinks&) = delete;
    RecordedLinks& operator=(const RecordedLinks&) = delete;
    const std::vector<std::string>& Opened() const { return OpenedLinks(); }
};

}  // namespace testing_support
