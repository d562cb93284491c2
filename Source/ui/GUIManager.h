#pragma once

#include <map>
#include <string>

#include "render/Text.h"

class Layer;

namespace Core {

// What the screens look up by name: the loaded layers, the string and
// formatted-text resources, and the GUI properties that texts show in place
// of "#name#". The one built last serves the widgets' text lookups and the
// texts' property words.
class GUIManager {
public:
    GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;
    ~GUIManager();

    // Runs the file's includes, then builds its layers; a name already loaded
    // keeps its first layer.
    void LoadLayers(const std::string& fileName);
    // Null (and a report) when no layer of that name was loaded.
    Layer* getLayer(const std::string& name);
    // Null without a report: for a widget that only asks whether its layer was loaded by that name.
    Layer* FindLayer(const std::string& name) const;
    void LoadText(const std::string& fileName);

    void AddProperty(const std::string& name);
    void SetProperty(const std::string& name, const std::string& value);
    void UpdateTexts();
    // Deletes every loaded layer.
    void Release();

    std::map<std::string, std::string>& Properties() { return _properties; }
    const std::map<std::string, std::string>& Strings() const { return _strings; }
    const std::map<std::string, Text>& Texts() const { return _texts; }

private:
    std::map<std::string, Layer*> _layers;
    std::map<std::string, std::string> _strings;
    std::map<std::string, Text> _texts;
    std::map<std::string, std::string> _properties;
};

extern GUIManager guiManager;

}  // namespace Core
