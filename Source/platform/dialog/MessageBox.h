#pragma once

#include <string>

namespace platform {

// A message for the user outside any game window: a small box with an OK
// button where a desktop is at hand, else a line on the standard error.
void ShowMessageBox(const std::string& text, const std::string& caption, bool error = false);

}  // namespace platform
