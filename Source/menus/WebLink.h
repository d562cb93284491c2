#pragma once

#include <string>

namespace Menus {

// What hands a web address to the browser. The program installs the platform's
// opener once at start; tests install one that records the addresses. Without
// one no address is opened (and the start stops: the program checks that its
// seams are set).
using WebLinkOpener = bool (*)(const std::string& link);
void SetWebLinkOpener(WebLinkOpener opener);
bool WebLinkOpenerInstalled();

// Opens the address for the screen's command `who` ("BanerMainMenu"): only an
// absolute http or https address without blanks or control characters reaches
// the opener. An empty or refused address is logged once per command and
// address, and nothing is opened. True when the opener took it.
bool OpenWebLink(const std::string& link, const std::string& who);

}  // namespace Menus
