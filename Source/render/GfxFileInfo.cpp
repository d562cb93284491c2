#include "render/GfxFileInfo.h"

#include <cstdio>
#include <map>
#include <unistd.h>

#include "core/Log.h"
#include "core/Xml.h"
#include "platform/paths/DataFile.h"

namespace GfxFileInfo {

namespace {

std::map<std::string, Entry> g_entries;

int ReadInt(const Xml::TiXmlElement* element, const char* name) {
    const char* text = element->Attribute(name);
    int value = 0;
    if (!text || std::sscanf(text, "%d", &value) != 1) return 0;
    return value;
}

// False when the file is missing or not XML; the cache is then left as it was.
bool ReadFile(const std::string& path, bool logBroken) {
    std::string text;
    if (!platform::ReadDataFile(path, text)) return false;
    Xml::TiXmlDocument doc;
    doc.Parse(text.c_str());
    const Xml::TiXmlElement* root = doc.RootElement();
    if (doc.Error() || !root) {
        if (logBroken) Log::WriteError("Can't read " + path + ": " + doc.ErrorDesc());
        return false;
    }
    for (const Xml::TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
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
    return true;
}

std::string BackupName(const std::string& path) { return path + ".bak"; }

}  // namespace

void Load(const std::string& path) {
    Clear();
    // A save cut short leaves the previous file as the backup.
    if (ReadFile(path, true)) return;
    Clear();
    ReadFile(BackupName(path), false);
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
    // Written beside the old file and renamed over it, so a failed write never loses the cache.
    std::string temp = path + ".tmp";
    FILE* fp = platform::OpenDataFile(temp, "w");
    bool ok = fp != nullptr;
    if (ok) {
        doc.Print(fp);
        ok = !std::ferror(fp) && std::fflush(fp) == 0 && ::fsync(fileno(fp)) == 0;
        ok = std::fclose(fp) == 0 && ok;
    }
    std::string target = platform::DataFilePath(path);
    if (ok && platform::DataFileExists(path))
        ok = std::rename(target.c_str(), platform::DataFilePath(BackupName(path)).c_str()) == 0;
    if (ok) ok = std::rename(platform::DataFilePath(temp).c_str(), target.c_str()) == 0;
    if (!ok) {
        std::remove(platform::DataFilePath(temp).c_str());
        Log::WriteError("Can't write " + path);
    }
    return ok;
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
