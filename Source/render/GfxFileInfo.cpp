/*
 * Holds picture sizes in one map by file name and carries them to and from an XML file. Load
 * replaces the whole map with what the file says, Add and Find work on it in between, and Save
 * writes it out again. Entries from the file are checked against the limits for pictures before
 * they are kept; those given to Add are stored as they come.
 */
#include "render/GfxFileInfo.h"

#include <map>

#include "core/Log.h"
#include "core/XmlDocument.h"
#include "core/XmlAttributes.h"
#include "platform/paths/AtomicFile.h"
#include "platform/paths/DataFile.h"
#include "render/ImageReaders.h"

namespace GfxFileInfo {

namespace {

std::map<std::string, Entry> g_entries;

int ReadInt(const Xml::TiXmlElement* element, const char* name) {
    int value = 0;
    ReadXmlIntAttribute(element, value, name);
    return value;
}

// 0 is allowed because a size may be unknown: a missing attribute reads as 0, and the original
// sizes are often not set.
bool SizeOk(int size) { return 0 <= size && size <= ImageReaders::kMaxPictureSide; }

// Decides whether the file read is good enough or the backup is needed, by the same test Load
// applies to the text it gets.
bool IsXml(const std::string& text) {
    Xml::TiXmlDocument doc;
    return ParseXmlDocument(text, doc) && doc.RootElement();
}

}  // namespace

void Load(const std::string& path) {
    // Cleared before anything can fail, so old entries never survive a load without a usable file.
    Clear();
    std::string text;
    // A broken file gives way to the version before the last save.
    if (platform::ReadFileOrBackup(platform::DataFilePath(path), text, IsXml) == platform::ReadSource::None) return;
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc) || !doc.RootElement()) return;
    int outOfRange = 0;
    for (const Xml::TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* fileName = e->Attribute("fileName");
        Entry entry;
        entry.width = ReadInt(e, "width");
        entry.height = ReadInt(e, "height");
        entry.origWidth = ReadInt(e, "origWidth");
        entry.origHeight = ReadInt(e, "origHeight");
        const char* alpha = e->Attribute("alphaChannel");
        // Only the exact text "true" sets the flag, which is the form Save writes.
        entry.alphaChannel = alpha && std::string(alpha) == "true";
        entry.components = ReadInt(e, "components");
        // Sizes from here reach the layouts as they stand: only those a picture can have are kept.
        if (!SizeOk(entry.width) || !SizeOk(entry.height) || !SizeOk(entry.origWidth) || !SizeOk(entry.origHeight) ||
            entry.components < 0 || entry.components > 4) {
            // Counted rather than logged one by one, so that a bad file gives a single line in the
            // log.
            ++outOfRange;
            continue;
        }
        // The first of two elements with the same name wins; an element without a name is kept
        // under the empty one.
        g_entries.emplace(fileName ? fileName : "", entry);
    }
    if (outOfRange > 0)
        Log::WriteError("GfxFileInfo", path + ": " + std::to_string(outOfRange) + " entries with sizes out of range left out");
}

bool Save(const std::string& path) {
    Xml::TiXmlDocument doc;
    Xml::TiXmlElement* root = new Xml::TiXmlElement("root");
    // Linking hands the node over to the document, which deletes it; the same goes for each File
    // element and the root.
    doc.LinkEndChild(root);
    // The map is sorted, so the same entries give the same file whatever order they were added in.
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
    // A miss leaves out untouched.
    auto it = g_entries.find(fileName);
    if (it == g_entries.end()) return false;
    out = it->second;
    return true;
}

void Add(const std::string& fileName, const Entry& entry) { g_entries.emplace(fileName, entry); }

void Clear() { g_entries.clear(); }

size_t Size() { return g_entries.size(); }

}  // namespace GfxFileInfo
