// The nesting scan that guards TinyXML's recursion, against TinyXML itself: whatever the library builds
// from a text the scan lets through, it never nests deeper than the scan counted. Traps otherwise.
// Seeds: *.xml video/*.xml ISpy/*.xml
#include <algorithm>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"

namespace {

size_t TreeDepth(const Xml::TiXmlNode* node) {
    size_t deepest = 0;
    for (const Xml::TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
        deepest = std::max(deepest, 1 + TreeDepth(child));
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> padded = PaddedXmlText(std::string(reinterpret_cast<const char*>(data), size));
    const size_t scanned = XmlNestingDepth(padded.data());
    if (scanned > kMaxXmlDepth) return 0;
    Xml::TiXmlDocument doc;
    doc.Parse(padded.data());
    if (TreeDepth(&doc) > scanned) __builtin_trap();
    return 0;
}
