/*
 * Holds the layers, strings, texts and text properties of the interface, each in a map under its
 * name. The constructor gives the text code access to these tables through global hooks;
 * LoadLayers and LoadText then fill the maps from XML files, and layers are looked up by name. The
 * manager owns its layers: callers get plain pointers that are valid until Release.
 */
#include "ui/GUIManager.h"

#include "core/LoadingProgress.h"
#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/LuaState.h"
#include "core/XmlDocument.h"
#include "render/TextProperties.h"
#include "ui/Layer.h"
#include "ui/TextResources.h"

namespace Core {

namespace {

// The manager the global hooks point at: the one built last, until it is destroyed.
const GUIManager* g_lookupOwner = nullptr;

// The first resource element, from root on, that holds an element of that kind.
const TiXmlElement* FirstHolding(const TiXmlElement* root, const char* kind) {
    // Strings and texts may stand in different "TextResources" elements of a file, but for each
    // kind only the first element holding it is read.
    for (const TiXmlElement* elem = root; elem; elem = elem->NextSiblingElement("TextResources"))
        if (elem->FirstChildElement(kind)) return elem;
    return nullptr;
}

}  // namespace

GUIManager::GUIManager() {
    g_lookupOwner = this;
    SetTextResourceTables(&_strings, &_texts);
    // The lambda keeps this, so the destructor has to take it out again. For a name that was not
    // added it answers false and leaves value untouched.
    TextProperties::SetLookup([this](const std::string& name, std::string& value) {
        auto it = _properties.find(name);
        if (it == _properties.end()) return false;
        value = it->second;
        return true;
    });
}

GUIManager::~GUIManager() {
    // If a later manager has taken over the hooks, they point at its tables and must stay as they
    // are.
    if (g_lookupOwner == this) {
        g_lookupOwner = nullptr;
        SetTextResourceTables(nullptr, nullptr);
        TextProperties::SetLookup(nullptr);
    }
    Release();
}

void GUIManager::LoadLayers(const std::string& fileName) {
    TiXmlDocument doc;
    // A missing or broken file is told once by its name and what is wrong with it.
    if (!LoadDataXml(fileName, doc)) return;
    const TiXmlElement* root = doc.FirstChildElement();
    if (!root) return;
    // The faults of a file's widgets are told once each, with the rest counted.
    Log::RepeatCount repeats;

    // Every include runs before the first layer is built, wherever it stands.
    for (const TiXmlElement* include = root->FirstChildElement("include"); include;
         include = include->NextSiblingElement("include")) {
        const char* script = include->GetText();
        if (script && *script) DoFile(script);
    }
    for (const TiXmlElement* elem = root->FirstChildElement("Layer"); elem; elem = elem->NextSiblingElement("Layer")) {
        LoadingProgressStep();
        // The layer has to be built before its name can be checked. insert keeps the earlier
        // entry, so pointers already handed out for that name stay valid.
        Layer* layer = new Layer(elem);
        // The copy under a name already loaded could never be reached.
        if (!_layers.insert(std::make_pair(layer->GetName(), layer)).second) delete layer;
    }
}

Layer* GUIManager::getLayer(const std::string& name) {
    auto it = _layers.find(name);
    if (it == _layers.end()) {
        AssertionReportOnce("layer", name, "Error", "Layer #" + name + " not exists", SourcePathOf(__FILE__), __LINE__);
        return nullptr;
    }
    return it->second;
}

// The quiet lookup: here a missing name is an ordinary answer and is not reported.
Layer* GUIManager::FindLayer(const std::string& name) const {
    auto it = _layers.find(name);
    return it == _layers.end() ? nullptr : it->second;
}

void GUIManager::LoadText(const std::string& fileName) {
    TiXmlDocument doc;
    if (!LoadXmlDocument(fileName, doc)) return;
    const TiXmlElement* root = doc.FirstChildElement("TextResources");
    if (const TiXmlElement* strings = FirstHolding(root, "string")) {
        for (const TiXmlElement* elem = strings->FirstChildElement("string"); elem;
             elem = elem->NextSiblingElement("string")) {
            const char* id = elem->Attribute("id");
            if (!id) continue;
            const char* value = elem->GetText();
            // insert does not overwrite: of several strings with one id the first loaded stays. An
            // element without text gives an empty string.
            _strings.insert(std::make_pair(std::string(id), std::string(value ? value : "")));
        }
    }
    if (const TiXmlElement* texts = FirstHolding(root, "text")) {
        for (const TiXmlElement* elem = texts->FirstChildElement("text"); elem; elem = elem->NextSiblingElement("text")) {
            const char* id = elem->Attribute("id");
            // This test has to come before _texts[id], which creates the entry.
            if (!id || _texts.count(id)) continue;
            Text::LoadFromXml("", "", _texts[id], elem);
        }
    }
}

// Adding a name again empties its value, and the texts are not formatted anew.
void GUIManager::AddProperty(const std::string& name) { _properties[name] = ""; }

void GUIManager::SetProperty(const std::string& name, const std::string& value) {
    Assert(_properties.find(name) != _properties.end());
    _properties[name] = value;
    // Formats every loaded text, whether or not it uses this property, so setting five properties
    // costs five full passes.
    UpdateTexts();
}

void GUIManager::UpdateTexts() {
    for (auto& entry : _texts) entry.second.Format(false);
}

// With the map cleared after the deletes, a second call, such as the destructor's, finds nothing
// left to delete.
void GUIManager::Release() {
    for (auto& entry : _layers) delete entry.second;
    _layers.clear();
}

}  // namespace Core
