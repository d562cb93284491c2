/*
 * Turns failures to read or parse data files into log entries that name the file. LoadDataXml
 * fetches the text and passes it to ParseDataXml, and both report through ReportBrokenDataFile
 * before returning false.
 */
#include "core/DataFileReport.h"

#include "core/Log.h"
#include "core/XmlDocument.h"
#include "platform/paths/DataFile.h"

void ReportBrokenDataFile(const std::string& fileName, const std::string& what) {
    // The file name alone is the key, so a second, different fault in the same file is not logged.
    Log::WriteErrorOnce("data file", fileName, fileName, what);
}

std::string XmlFailureText(const std::string& text, const Xml::TiXmlDocument& doc) {
    // Blank text is checked first, so it is called empty whatever the parser made of it.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "the file is empty";
    if (!doc.Error()) return "the file holds no XML element";
    return std::string("the file is no well-formed XML: ") + (doc.ErrorDesc() ? doc.ErrorDesc() : "") + " (line " +
           std::to_string(doc.ErrorRow()) + ", column " + std::to_string(doc.ErrorCol()) + ")";
}

bool ParseDataXml(const std::string& fileName, const std::string& text, Xml::TiXmlDocument& doc) {
    // Parsing can succeed without yielding an element, for example when the text is only a
    // comment; the root check turns that into a failure too.
    if (ParseXmlDocument(text, doc) && doc.RootElement()) return true;
    ReportBrokenDataFile(fileName, XmlFailureText(text, doc));
    return false;
}

bool LoadDataXml(const std::string& fileName, Xml::TiXmlDocument& doc) {
    std::string text;
    if (!platform::ReadDataFile(fileName, text)) {
        ReportBrokenDataFile(fileName, platform::DataFileExists(fileName) ? "the file cannot be read"
                                                                          : "the file is missing");
        return false;
    }
    return ParseDataXml(fileName, text, doc);
}

bool NamedPathInGameFolder(const std::string& owner, const std::string& id, const std::string& path) {
    if (platform::IsGameFolderPath(path)) return true;
    // The line breaks keep the key's parts apart, so "a" with "bc" and "ab" with "c" remain
    // different entries.
    Log::WriteErrorOnce("path outside the game folder", owner + "\n" + id + "\n" + path, owner,
                        "\"" + id + "\" names " + path + ", which lies outside the game folder: it is not read");
    return false;
}
