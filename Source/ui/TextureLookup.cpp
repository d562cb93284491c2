/*
 * Finds textures by id through a replaceable function, or through the resource manager while none
 * is set.
 */
#include "ui/TextureLookup.h"

#include "render/RectangleTexture.h"
#include "render/ResourceManager.h"

namespace {
TextureLookupFunc g_lookup;
}

RectangleTexture* FindTexture(const std::string& id) {
    if (g_lookup) return g_lookup(id);
    return Core::resourceManager.GetTexture(id);
}

TextureLookupFunc SetTextureLookup(TextureLookupFunc lookup) {
    TextureLookupFunc old = std::move(g_lookup);
    g_lookup = std::move(lookup);
    return old;
}

RectangleTexture* FindLinearTexture(const std::string& id) {
    RectangleTexture* texture = FindTexture(id);
    // The filter is changed on the texture object itself and stays changed for its other users.
    if (texture) texture->_filter = 1;
    return texture;
}
