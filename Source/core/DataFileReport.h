#pragma once

#include <string>

#include "core/Xml.h"

// A data file that a loader cannot use is told once per file: its name and what is wrong with it (missing,
// empty, where its XML breaks, which section it lacks). Every loader that gives up on a file says so here,
// however many times the file is asked for; the lookups that then find nothing name the id they missed.
void ReportBrokenDataFile(const std::string& fileName, const std::string& what);

// What is wrong with a text that did not parse as XML: empty, or the parser's words and where it stopped.
std::string XmlFailureText(const std::string& text, const Xml::TiXmlDocument& doc);

// Parses the text of the data file; on failure tells once what is wrong with it. False when it is no XML or
// has no root element.
bool ParseDataXml(const std::string& fileName, const std::string& text, Xml::TiXmlDocument& doc);

// Reads and parses a data file of the game folder; a missing, unreadable, empty or broken file is told once.
bool LoadDataXml(const std::string& fileName, Xml::TiXmlDocument& doc);

// Whether a path named by a data file lies inside the game folder (platform::IsGameFolderPath). One that does
// not is told once, naming who named it (the data file or its loader), the id it was named for and the path;
// the caller then reads nothing and goes on as if the file were missing.
bool NamedPathInGameFolder(const std::string& owner, const std::string& id, const std::string& path);
