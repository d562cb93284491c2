#pragma once

#include <functional>
#include <string>

class RectangleTexture;

// Where layers take their pictures from: a rectangle texture by its "#id" (the resource manager's unless
// replaced).
// Null (reported by the lookup) when there is none.
using TextureLookupFunc = std::function<RectangleTexture*(const std::string& id)>;

RectangleTexture* FindTexture(const std::string& id);
// Returns the lookup it replaces.
TextureLookupFunc SetTextureLookup(TextureLookupFunc lookup);
