#pragma once

#include <string>

class TiXmlElement;

// Optional readers: true when the attribute is present; a missing one leaves the
// variable alone, so a caller writes its default there first. Numbers are read as
// sscanf would ("12px" is 12, a text that is no number is 0).
bool ReadXmlIntAttribute(const TiXmlElement* elem, int& value, const std::string& name);
bool ReadXmlFloatAttribute(const TiXmlElement* elem, float& value, const std::string& name);
// True for exactly "true" or "1".
bool ReadXmlBoolAttribute(const TiXmlElement* elem, bool& value, const std::string& name);
bool ReadXmlStringAttribute(const TiXmlElement* elem, std::string& value, const std::string& name);

// Required readers, for attributes the game's own files always carry. A missing
// one is logged as an error and gives 0, never a left-over value.
void GetXmlIntAttribute(const TiXmlElement* elem, const std::string& name, int& value);
void GetXmlFloatAttribute(const TiXmlElement* elem, const std::string& name, float& value);
