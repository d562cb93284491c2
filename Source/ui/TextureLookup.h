#pragma once

#include <functional>
#include <string>

class RectangleTexture;

// Where layers and controls take their pictures from: a rectangle texture by
// its "#id", from the resource manager unless a lookup of its own is set.
// Null (reported by the lookup) when there is none.
using TextureLookupFunc = std::function<RectangleTexture*(const std::string& id)>;

RectangleTexture* FindTexture(const std::string& id);
// The same, switched to linear filtering (pictures drawn scaled or between pixels).
RectangleTexture* FindLinearTexture(const std::string& id);
// Returns the lookup it replaces; an empty one goes back to the resource manager.
TextureLookupFunc SetTextureLookup(TextureLookupFunc lookup);
