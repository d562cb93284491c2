#include "core/XmlDocument.h"

#include "platform/paths/DataFile.h"

// The longest UTF-8 sequence TinyXML steps over at once is four bytes; the padding leaves a margin.
static_assert(kXmlZeroPadding >= 4, "a step over a four-byte character must land on a zero");

std::vector<char> PaddedXmlText(const std::string& text) {
    std::vector<char> padded(text.size() + kXmlZeroPadding, '\0');
    text.copy(padded.data(), text.size());
    return padded;
}

bool ParseXmlDocument(const std::string& text, Xml::TiXmlDocument& doc) {
    const std::vector<char> padded = PaddedXmlText(text);
    doc.Parse(padded.data());
    return !doc.Error();
}

bool LoadXmlDocument(const std::string& fileName, Xml::TiXmlDocument& doc) {
    std::string text;
    if (!platform::ReadDataFile(fileName, text)) return false;
    return ParseXmlDocument(text, doc);
}
