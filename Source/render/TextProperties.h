#pragma once

#include <functional>
#include <string>

// The GUI properties that words between two "#" stand for in measured strings
// and texts. The GUI manager owns them and plugs its lookup in here, so that
// the font and text code need not know it.
namespace TextProperties {

// True with the value when the property exists.
using Lookup = std::function<bool(const std::string& name, std::string& value)>;

// An empty lookup knows no property.
void SetLookup(Lookup lookup);

bool Find(const std::string& name, std::string& value);

}  // namespace TextProperties
