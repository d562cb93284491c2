#include "ui/TextResources.h"

#include "core/Log.h"

namespace {
const std::map<std::string, std::string>* g_strings = nullptr;
}

void SetStringResourceTable(const std::map<std::string, std::string>* strings) { g_strings = strings; }

const std::map<std::string, std::string>* StringResourceTable() { return g_strings; }

std::string GetStringResource(const std::string& id) {
    if (g_strings) {
        auto it = g_strings->find(id);
        if (it != g_strings->end()) return it->second;
    }
    AssertionReport("Error", "String #" + id + "# not found.", SourcePathOf(__FILE__), __LINE__);
    return "";
}
