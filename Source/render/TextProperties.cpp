/*
 * Answers property lookups through one replaceable function, held in a local static that is built
 * on first use.
 */
#include "render/TextProperties.h"

namespace TextProperties {

namespace {
Lookup& Current() {
    static Lookup lookup;
    return lookup;
}
}  // namespace

void SetLookup(Lookup lookup) { Current() = std::move(lookup); }

bool Find(const std::string& name, std::string& value) {
    const Lookup& lookup = Current();
    return lookup && lookup(name, value);
}

}  // namespace TextProperties
