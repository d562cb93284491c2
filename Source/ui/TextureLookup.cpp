#include "ui/TextureLookup.h"

#include "core/Log.h"

namespace {
TextureLookupFunc g_lookup;
}

RectangleTexture* FindTexture(const std::string& id) {
    if (g_lookup) return g_lookup(id);
    Log::Error("Texture", "Texture " + id + " not found!");
    return nullptr;
}

TextureLookupFunc SetTextureLookup(TextureLookupFunc lookup) {
    TextureLookupFunc old = std::move(g_lookup);
    g_lookup = std::move(lookup);
    return old;
}
