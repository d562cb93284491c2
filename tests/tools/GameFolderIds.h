#pragma once

// What the game-folder tests of tools/ share: the ids the start script's lists declare.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Xml.h"
#include "core/XmlDocument.h"

namespace game_folder {

inline std::string Attr(const Xml::TiXmlElement* e, const char* name) {
    const char* v = e ? e->Attribute(name) : nullptr;
    return v ? v : "";
}

// Attribute `key` -> attribute `value` (its "\\" made "/") of every `tag` element anywhere in the files of the folder.
inline std::map<std::string, std::string> Ids(const std::string& folder, const std::vector<std::string>& files,
                                              const char* tag, const char* key, const char* value) {
    std::map<std::string, std::string> ids;
    for (const std::string& file : files) {
        Xml::TiXmlDocument doc;
        if (!LoadXmlDocument(folder + file, doc)) {
            ADD_FAILURE() << file << " does not load";
            continue;
        }
        std::vector<const Xml::TiXmlElement*> stack = {doc.RootElement()};
        while (!stack.empty()) {
            const Xml::TiXmlElement* e = stack.back();
            stack.pop_back();
            if (!e) continue;
            if (e->ValueStr() == tag) {
                std::string v = Attr(e, value);
                std::replace(v.begin(), v.end(), '\\', '/');
                ids[Attr(e, key)] = v;
            }
            for (const Xml::TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) stack.push_back(c);
        }
    }
    return ids;
}

}  // namespace game_folder
