#include "render/GfxFileInfo.h"

#include <map>

#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "platform/paths/AtomicFile.h"
#include "platform/paths/DataFile.h"

namespace GfxFileInfo {

namespace {

std::map<std::string, Entry> g_entries;

int ReadInt(const Xml::TiXmlElement* element, const char* name) {
    int value = 0;
    ReadXmlIntAttribute(element, value, name);
    return value;
}

bool IsXml(const std::string& text) {
    Xml::TiXmlDocument doc;
    doc.Parse(text.c_str());
    return !doc.Error() && doc.RootElement();
}

}  // namespace

void Load(const std::string& path) {
    Clear();
    std::string text;
    // A broken file gives way to the version before the last save.
    if (platform::ReadFileOrBackup(platform::DataFilePath(path), text, IsXml) == platform::ReadSource::None) return;
    Xml::TiXmlDocument doc;
    doc.Parse(text.c_str());
    for (const Xml::TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* fileName = e->Attribute("fileName");
        Entry entry;
        entry.width = ReadInt(e, "width");
        entry.height = ReadInt(e, "height");
        entry.origWidth = ReadInt(e, "origWidth");
        entry.origHeight = ReadInt(e, "origHeight");
        const char* alpha = e->Attribute("alphaChannel");
        entry.alphaChannel = alpha && std::string(alpha) == "true";
        entry.components = ReadInt(e, "components");
        g_entries.emplace(fileName ? fileName : "", entry);
    }
}

bool Save(const std::string& path) {
    Xml::TiXmlDocument doc;
    Xml::TiXmlElement* root = new Xml::TiXmlElement("root");
    doc.LinkEndChild(root);
    for (const auto& [fileName, entry] : g_entries) {
        Xml::TiXmlElement* e = new Xml::TiXmlElement("File");
        e->SetAttribute("fileName", fileName);
        e->SetAttribute("width", entry.width);
        e->SetAttribute("height", entry.height);
        e->SetAttribute("origWidth", entry.origWidth);
        e->SetAttribute("origHeight", entry.origHeight);
        e->SetAttribute("alphaChannel", entry.alphaChannel ? "true" : "false");
        e->SetAttribute("components", entry.components);
        root->LinkEndChild(e);
    }
    std::string text;
    text << doc;
    return platform::WriteFileAtomically(platform::DataFilePath(path), text);
}

bool Find(const std::string& fileName, Entry& out) {
    auto it = g_entries.find(fileName);
    if (it == g_entries.end()) return false;
    out = it->second;
    return true;
}

void Add(const std::string& fileName, const Entry& entry) { g_entries.emplace(fileName, entry); }

void Clear() { g_entries.clear(); }

size_t Size() { return g_entries.size(); }

}  // namespace GfxFileInfo
