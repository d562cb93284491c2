#pragma once

#include <string>

class TiXmlElement;

// Optional readers: true when the attribute is present; a missing one leaves the
// variable alone, so a caller writes its default there first. Numbers are read as
// sscanf would ("12px" is 12, a text that is no number is 0).
bool ReadXmlIntAttribute(const TiXmlElement* elem, int& value, const std::string& name);
// "nan", "inf" and numbers beyond the float range are no number for layout: such an
// attribute is logged and leaves the default in value (the result is then false).
bool ReadXmlFloatAttribute(const TiXmlElement* elem, float& value, const std::string& name);

// Positions, offsets and sizes in game space (800 by 600) stay within this bound, so that
// the layout's sums and differences of them never leave the int range.
constexpr int kXmlCoordinateLimit = 100000;
// A position, offset or size: as ReadXmlIntAttribute, the value then brought into
// -kXmlCoordinateLimit .. kXmlCoordinateLimit (one log line per element and attribute).
bool ReadXmlCoordinateAttribute(const TiXmlElement* elem, int& value, const std::string& name);
// The bound alone, for a coordinate read some other way.
int BoundXmlCoordinate(const TiXmlElement* elem, const std::string& name, int value);
// True for exactly "true" or "1".
bool ReadXmlBoolAttribute(const TiXmlElement* elem, bool& value, const std::string& name);
bool ReadXmlStringAttribute(const TiXmlElement* elem, std::string& value, const std::string& name);

// Required readers, for attributes the game's own files always carry. A missing
// one is logged as an error and gives 0, never a left-over value (a float that is
// not finite gives 0 as well).
void GetXmlIntAttribute(const TiXmlElement* elem, const std::string& name, int& value);
void GetXmlFloatAttribute(const TiXmlElement* elem, const std::string& name, float& value);
