#pragma once

#include <map>
#include <string>

// The string resources that captions, messages and tool-tips look up by id.
// The GUI manager owns the table and hands it over when it is built.
void SetStringResourceTable(const std::map<std::string, std::string>* strings);
const std::map<std::string, std::string>* StringResourceTable();

// A copy of the string stored under id; "" (and a report) when there is none.
std::string GetStringResource(const std::string& id);
