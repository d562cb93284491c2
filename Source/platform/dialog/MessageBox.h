#pragma once

#include <string>

namespace platform {

// A message for the user outside any game window: a small box with an OK
// button where a desktop is at hand, else a line on the standard error.
void ShowMessageBox(const std::string& text, const std::string& caption, bool error = false);

// A warning the user must not miss: one line on the standard error, and the box as well where a
// desktop is at hand.
void ShowWarning(const std::string& text, const std::string& caption);

}  // namespace platform
