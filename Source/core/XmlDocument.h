#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/Xml.h"

// Every XML text the game reads reaches TinyXML through here. The library can step a
// few bytes past the terminating zero of what it is given (a document that ends inside
// a multi-byte UTF-8 character), so it is handed a copy followed by enough zeros that
// no such step leaves the buffer.
//
// TinyXML also parses nested elements by recursion: a few hundred thousand levels
// overflow the stack. A text nested deeper than kMaxXmlDepth is refused before the
// library sees it, as a broken document (logged once per file name).

// What TinyXML is given: the text and kXmlZeroPadding zeros.
constexpr size_t kXmlZeroPadding = 16;
std::vector<char> PaddedXmlText(const std::string& text);

// No file of the game nests near this deep.
constexpr size_t kMaxXmlDepth = 256;

// How deep TinyXML would nest the elements of the zero-terminated text ("<a><b/></a>" is
// two deep), counted up to limit + 1: a linear scan that reads comments, CDATA, declarations, quoted values,
// entities and (after a UTF-8 declaration) multi-byte characters as the library does.
size_t XmlNestingDepth(const char* text, size_t limit = kMaxXmlDepth);

// Parses text into doc; false when it is not well-formed XML or nested too deep (doc then
// holds the error). fileName names the text in the log.
bool ParseXmlDocument(const std::string& text, Xml::TiXmlDocument& doc, const std::string& fileName = std::string());

// Reads the data file (the game's "\" spelling allowed) and parses it; false when the
// file cannot be read or is not well-formed.
bool LoadXmlDocument(const std::string& fileName, Xml::TiXmlDocument& doc);
