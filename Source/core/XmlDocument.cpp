#include "core/XmlDocument.h"

#include <cctype>
#include <cstring>

#include "core/Log.h"
#include "platform/paths/DataFile.h"

// The longest UTF-8 sequence TinyXML steps over at once is four bytes; the padding leaves a margin.
static_assert(kXmlZeroPadding >= 4, "a step over a four-byte character must land on a zero");

std::vector<char> PaddedXmlText(const std::string& text) {
    std::vector<char> padded(text.size() + kXmlZeroPadding, '\0');
    text.copy(padded.data(), text.size());
    return padded;
}

namespace {

// The depth scan follows TinyXML 2.6 step by step: wherever the library skips over text (a quoted
// value, an entity, a comment) the scan must skip exactly as far, or an element hidden from it would
// be parsed all the same. Where the library stops with an error, the scan may go on: it only counts
// more.

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }

// Bytes from 127 up count as letters.
bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 127 ? std::isalpha(u) != 0 : true) || c == '_';
}

bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 127 ? std::isalnum(u) != 0 : true) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool StartsWith(const char* p, const char* tag) { return std::strncmp(p, tag, std::strlen(tag)) == 0; }

bool StartsWithNoCase(const char* p, const char* tag) {
    for (; *tag; ++p, ++tag) {
        const auto u = static_cast<unsigned char>(*p);
        if (u == 0 || u >= 128 || std::tolower(u) != std::tolower(static_cast<unsigned char>(*tag))) return false;
    }
    return true;
}

// Bytes a UTF-8 lead byte takes with it; invalid leads stand alone.
int Utf8Length(unsigned char c) {
    if (c >= 0xc2 && c <= 0xdf) return 2;
    if (c >= 0xe0 && c <= 0xef) return 3;
    if (c >= 0xf0 && c <= 0xf4) return 4;
    return 1;
}

bool IsByteOrderMark(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] == 0xef && ((u[1] == 0xbb && u[2] == 0xbf) || (u[1] == 0xbf && (u[2] == 0xbe || u[2] == 0xbf)));
}

const char* SkipSpace(const char* p, bool utf8) {
    while (*p) {
        if (utf8 && IsByteOrderMark(p)) {
            p += 3;
        } else if (IsSpace(*p)) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

// One character of text or of a quoted value: an entity, a UTF-8 sequence (which takes the next bytes
// whatever they are) or a byte. Null where the library gives up. Adds the character to out, if given.
const char* StepChar(const char* p, bool utf8, std::string* out) {
    const int length = utf8 ? Utf8Length(static_cast<unsigned char>(*p)) : 1;
    if (length > 1) {
        if (out) out->append(p, ::strnlen(p, static_cast<size_t>(length)));
        return p + length;
    }
    if (*p != '&') {
        if (out) out->push_back(*p);
        return p + 1;
    }
    if (p[1] == '#' && p[2]) {
        // A character reference runs to the next ';', and only its digits after the last 'x' (or '#')
        // are checked.
        const bool hex = p[2] == 'x';
        if (hex && !p[3]) return nullptr;
        const char* end = std::strchr(p + (hex ? 3 : 2), ';');
        if (!end) return nullptr;
        unsigned long code = 0;
        unsigned long weight = 1;
        for (const char* q = end - 1; *q != (hex ? 'x' : '#'); --q, weight *= hex ? 16 : 10) {
            const char c = *q;
            if (c >= '0' && c <= '9') {
                code += weight * static_cast<unsigned long>(c - '0');
            } else if (hex && c >= 'a' && c <= 'f') {
                code += weight * static_cast<unsigned long>(c - 'a' + 10);
            } else if (hex && c >= 'A' && c <= 'F') {
                code += weight * static_cast<unsigned long>(c - 'A' + 10);
            } else {
                return nullptr;
            }
        }
        if (out) out->push_back(static_cast<char>(code));
        return end + 1;
    }
    static const struct {
        const char* name;
        char value;
    } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& entity : kEntities) {
        if (StartsWith(p, entity.name)) {
            if (out) out->push_back(entity.value);
            return p + std::strlen(entity.name);
        }
    }
    if (out) out->push_back('&');
    return p + 1;
}

// Text up to and past `end`; null when the text runs out first or nothing follows `end`.
const char* SkipText(const char* p, const char* end, bool trim, bool utf8, std::string* out = nullptr) {
    if (trim) p = SkipSpace(p, utf8);
    while (*p && !StartsWith(p, end)) {
        p = trim && IsSpace(*p) ? p + 1 : StepChar(p, utf8, out);
        if (!p) return nullptr;
    }
    if (*p) p += std::strlen(end);
    return *p ? p : nullptr;
}

// An attribute value after "name", blanks and "=": quoted (entities read) or bare up to a blank, "/" or ">".
const char* SkipAttributeValue(const char* p, bool utf8, std::string* out = nullptr) {
    p = SkipSpace(p, utf8);
    if (*p == '\'' || *p == '"') {
        const char end[] = {*p, '\0'};
        return SkipText(p + 1, end, false, utf8, out);
    }
    while (*p && !IsSpace(*p) && *p != '/' && *p != '>') {
        if (*p == '\'' || *p == '"') return nullptr;
        if (out) out->push_back(*p);
        ++p;
    }
    return p;
}

// name = value; null on anything else.
const char* SkipAttribute(const char* p, bool utf8, std::string* out = nullptr) {
    if (!IsNameStart(*p)) return nullptr;
    while (*p && IsNameChar(*p)) ++p;
    p = SkipSpace(p, utf8);
    if (*p != '=') return nullptr;
    return SkipAttributeValue(p + 1, utf8, out);
}

// After "<?xml": only "version", "encoding" and "standalone" have values read (quotes count there); the
// rest is skipped word by word up to ">".
const char* SkipDeclaration(const char* p, bool utf8, std::string& encoding) {
    while (*p) {
        if (*p == '>') return p + 1;
        p = SkipSpace(p, utf8);
        if (!*p) return nullptr;
        if (StartsWithNoCase(p, "version") || StartsWithNoCase(p, "standalone")) {
            p = SkipAttribute(p, utf8);
        } else if (StartsWithNoCase(p, "encoding")) {
            encoding.clear();
            p = SkipAttribute(p, utf8, &encoding);
        } else {
            while (*p && *p != '>' && !IsSpace(*p)) ++p;
        }
        if (!p) return nullptr;
    }
    return nullptr;
}

}  // namespace

size_t XmlNestingDepth(const char* p, size_t limit) {
    enum class Encoding { Unknown, Utf8, Legacy };
    // Only the first of the marks that count as blanks says UTF-8.
    const auto* start = reinterpret_cast<const unsigned char*>(p);
    Encoding encoding = start[0] == 0xef && start[1] == 0xbb && start[2] == 0xbf ? Encoding::Utf8 : Encoding::Unknown;
    size_t depth = 0;
    size_t deepest = 0;
    p = SkipSpace(p, encoding == Encoding::Utf8);
    while (p && *p && deepest <= limit) {
        const bool utf8 = encoding == Encoding::Utf8;
        if (*p != '<') {
            // Text inside an element, up to the next "<"; outside every element it ends the document.
            if (depth == 0) break;
            p = SkipText(p, "<", true, utf8);
            if (p) --p;
        } else if (depth > 0 && p[1] == '/') {
            // An end tag: "</", the element's name, blanks, ">".
            p = std::strchr(p, '>');
            if (p) ++p;
            --depth;
        } else if (StartsWithNoCase(p, "<?xml")) {
            std::string declared;
            p = SkipDeclaration(p + 5, utf8, declared);
            // The first declaration of the document decides how its later text is read.
            if (depth == 0 && encoding == Encoding::Unknown) {
                const bool isUtf8 = declared.empty() || StartsWithNoCase(declared.c_str(), "UTF-8") ||
                                    StartsWithNoCase(declared.c_str(), "UTF8");
                encoding = isUtf8 ? Encoding::Utf8 : Encoding::Legacy;
            }
        } else if (StartsWith(p, "<!--")) {
            p = std::strstr(p + 4, "-->");
            if (p) p += 3;
        } else if (StartsWith(p, "<![CDATA[")) {
            p = std::strstr(p + 9, "]]>");
            if (p) p = p[3] ? p + 3 : nullptr;
        } else if (StartsWith(p, "<!") || !IsNameStart(p[1])) {
            p = std::strchr(p + 1, '>');
            if (p) ++p;
        } else {
            // A start tag: its name, then attributes up to ">" (an element to read into) or "/>". The
            // library holds the element (one level deeper) from its "<" on, even when the tag is broken.
            if (depth + 1 > deepest) deepest = depth + 1;
            p = SkipSpace(p + 1, utf8);
            if (!IsNameStart(*p)) break;
            while (*p && IsNameChar(*p)) ++p;
            for (;;) {
                p = SkipSpace(p, utf8);
                if (!*p || (*p == '/' && p[1] != '>')) {
                    p = nullptr;
                } else if (*p == '/') {
                    p += 2;
                } else if (*p == '>') {
                    ++p;
                    if (++depth > deepest) deepest = depth;
                } else {
                    p = SkipAttribute(p, utf8);
                    if (p && *p) continue;
                    p = nullptr;
                }
                break;
            }
        }
        if (p) p = SkipSpace(p, encoding == Encoding::Utf8);
    }
    return deepest;
}

bool ParseXmlDocument(const std::string& text, Xml::TiXmlDocument& doc, const std::string& fileName) {
    const std::vector<char> padded = PaddedXmlText(text);
    if (XmlNestingDepth(padded.data()) > kMaxXmlDepth) {
        doc.Clear();
        doc.SetError(Xml::TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        const std::string name = fileName.empty() ? std::string("An XML text") : fileName;
        Log::WriteErrorOnce("XML nesting", name, "XML",
                            name + " nests its elements deeper than " + std::to_string(kMaxXmlDepth) +
                                " levels: it is not read");
        return false;
    }
    doc.Parse(padded.data());
    return !doc.Error();
}

bool LoadXmlDocument(const std::string& fileName, Xml::TiXmlDocument& doc) {
    std::string text;
    if (!platform::ReadDataFile(fileName, text)) return false;
    return ParseXmlDocument(text, doc, fileName);
}
