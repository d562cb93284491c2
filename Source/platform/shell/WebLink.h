#pragma once

#include <string>

// Opening a web address in the user's browser, in place of the Windows shell's
// "open" verb.
namespace platform {

// Whether the text is an address the game may hand to the browser: an absolute
// "http://" or "https://" address (scheme in any case) with a host, and no
// blank or control character anywhere. Everything else (file:, javascript:,
// relative paths, empty text) is refused.
bool IsWebLink(const std::string& link);

// Starts "xdg-open" with the address as its only argument (an argument vector,
// no shell) and does not wait for it. False, with nothing started, when the
// address is refused or the program cannot be started; the reason goes to the
// platform report.
bool OpenInBrowser(const std::string& link);

}  // namespace platform
