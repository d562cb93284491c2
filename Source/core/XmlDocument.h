#pragma once

#include <string>
#include <vector>

#include "core/Xml.h"

// Every XML text the game reads reaches TinyXML through here. The library can step a
// few bytes past the terminating zero of what it is given (a document that ends inside
// a multi-byte UTF-8 character), so it is handed a copy followed by enough zeros that
// no such step leaves the buffer.

// What TinyXML is given: the text and kXmlZeroPadding zeros.
constexpr size_t kXmlZeroPadding = 16;
std::vector<char> PaddedXmlText(const std::string& text);

// Parses text into doc; false when it is not well-formed XML (doc then holds the error).
bool ParseXmlDocument(const std::string& text, Xml::TiXmlDocument& doc);

// Reads the data file (the game's "\" spelling allowed) and parses it; false when the
// file cannot be read or is not well-formed.
bool LoadXmlDocument(const std::string& fileName, Xml::TiXmlDocument& doc);
