/*
 * Fills a table of scripts indexed by character code from XML and looks them up.
 */
#include "core/KeyMap.h"

#include "core/XmlDocument.h"

bool KeyMap::Load(const std::string& fileName) {
    // Clearing comes first, so a failed load leaves no old scripts behind.
    for (std::string& script : _scripts) script.clear();
    Xml::TiXmlDocument doc;
    if (!LoadXmlDocument(fileName, doc)) return false;
    const Xml::TiXmlElement* root = doc.FirstChildElement();
    if (!root) return false;
    for (const Xml::TiXmlElement* key = root->FirstChildElement("Key"); key; key = key->NextSiblingElement("Key")) {
        const char* name = key->Attribute("key");
        // Only the first byte counts: "A" gives 65, and a missing or empty name gives 0. A
        // repeated key overwrites the earlier script.
        int code = name ? static_cast<unsigned char>(name[0]) : 0;
        if (code >= kSize) continue;
        const char* script = key->Attribute("script");
        _scripts[code] = script ? script : "";
    }
    return true;
}

const std::string& KeyMap::Script(int code) const {
    // Being static, the empty string outlives the call that returns a reference to it.
    static const std::string kNone;
    if (code < 0 || code >= kSize) return kNone;
    return _scripts[code];
}
