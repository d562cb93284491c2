/*
 * Reads typed attributes of the movie files and reports what is wrong with them without stopping
 * the caller. The number readers leave reporting to whoever calls them, while MovieBool and the
 * path check report by themselves.
 */
#include "fx/MovieXml.h"

#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "platform/paths/DataFile.h"

bool MovieCheck(bool ok, const char* expression, const char* file, int line) {
    if (!ok) AssertionReport("Assertion failed", expression, SourcePathOf(file), line);
    return ok;
}

bool MovieInt(const TiXmlElement* element, const char* name, int& value) {
    return element && ScanInt(element->Attribute(name), value);
}

bool MovieReal(const TiXmlElement* element, const char* name, float& value) {
    // Read into a local first, so that a value refused as not finite never reaches the caller's
    // variable.
    float read = 0.0f;
    if (!element || !ScanFloat(element->Attribute(name), read) || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool MovieBool(const TiXmlElement* element, const std::string& attribute) {
    if (!MOVIE_CHECK(element != nullptr, "root")) return false;
    const char* text = element->Attribute(attribute.c_str());
    if (!MOVIE_CHECK(text != nullptr, "root->Attribute(attribute.c_str())")) return false;
    const std::string value = text;
    if (value == "true") return true;
    // The result is not needed: this only reports a text that is neither word, such as "True",
    // before it counts as false.
    MOVIE_CHECK(value == "false", "false");
    return false;
}

bool MoviePathInGameFolder(const std::string& path, const std::string& what) {
    if (IsGameFolderPath(path)) return true;
    Log::WriteErrorOnce("Movie path", path, "MoviePlayer",
                        "The movie " + what + " " + path + " lies outside the game folder; it is not read");
    return false;
}

bool LoadMovieDocument(const std::string& path, TiXmlDocument& document) {
    return LoadXmlDocument(path, document);
}
