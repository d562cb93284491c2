#pragma once

#include <string>

#include "platform/paths/DataFile.h"

class TiXmlDocument;
class TiXmlElement;

// What every part of the cut-scene player shares in reading its files: the checks that report under the
// texts the movie authors know from the log, and attribute readers that let no runaway number through.

// A failed check reported as "Assertion failed" with the given expression text, the caller's source file and
// line; the result is ok, so that the caller can go on or give up as suits.
bool MovieCheck(bool ok, const char* expression, const char* file, int line);
#define MOVIE_CHECK(ok, text) MovieCheck((ok), (text), __FILE__, __LINE__)

// Required numbers: false when the attribute is missing, does not begin with a number or (for reals) is no
// finite number; the value is then left alone.
bool MovieInt(const TiXmlElement* element, const char* name, int& value);
bool MovieReal(const TiXmlElement* element, const char* name, float& value);

// A required boolean of the movie files: exactly "true" or "false". A missing element reports "root", a
// missing attribute "root->Attribute(attribute.c_str())", any other text "false"; all of these give false.
bool MovieBool(const TiXmlElement* element, const std::string& attribute);

// Reads and parses a data file of the game folder; false when it cannot be read or is no XML.
bool LoadMovieDocument(const std::string& path, TiXmlDocument& document);

// Whether a path a movie file names stays inside the game folder.
using platform::IsGameFolderPath;

// The same, with the path that does not logged once, saying what it was to be (a "script", a "text file").
bool MoviePathInGameFolder(const std::string& path, const std::string& what);
