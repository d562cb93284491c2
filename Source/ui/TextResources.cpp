/*
 * Looks up strings and formatted texts by id in two tables that belong to someone else.
 * SetTextResourceTables must come first; until then each lookup ends in a report and an empty
 * result.
 */
#include "ui/TextResources.h"

#include "core/Log.h"
#include "render/Text.h"

namespace {
const std::map<std::string, std::string>* g_strings = nullptr;
std::map<std::string, Text>* g_texts = nullptr;
}  // namespace

void SetTextResourceTables(const std::map<std::string, std::string>* strings, std::map<std::string, Text>* texts) {
    // Only the pointers are kept, so the tables must outlive the lookups.
    g_strings = strings;
    g_texts = texts;
}

const std::map<std::string, std::string>* StringResourceTable() { return g_strings; }

std::string GetStringResource(const std::string& id) {
    if (g_strings) {
        auto it = g_strings->find(id);
        if (it != g_strings->end()) return it->second;
    }
    AssertionReportOnce("string", id, "Error", "String #" + id + "# not found.", SourcePathOf(__FILE__), __LINE__);
    return "";
}

Text* GetTextResource(const std::string& id) {
    if (g_texts) {
        auto it = g_texts->find(id);
        // Points into the table itself, so a change made through it reaches every reader.
        if (it != g_texts->end()) return &it->second;
    }
    AssertionReportOnce("text", id, "Error", "Text #" + id + "# not found.", SourcePathOf(__FILE__), __LINE__);
    return nullptr;
}
