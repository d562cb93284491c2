#pragma once

#include <map>
#include <string>

class Text;

// The string and formatted-text resources that captions, messages and
// tool-tips look up by id. The GUI manager owns the tables and hands them
// over when it is built.
void SetTextResourceTables(const std::map<std::string, std::string>* strings, std::map<std::string, Text>* texts);
const std::map<std::string, std::string>* StringResourceTable();

// A copy of the string stored under id; "" (and a report) when there is none.
std::string GetStringResource(const std::string& id);
// The text stored under id, owned by the GUI manager; null (and a report) when there is none.
Text* GetTextResource(const std::string& id);
