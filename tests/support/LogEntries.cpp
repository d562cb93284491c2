/*
 * Turns the game's HTML log back into entries of colour, title and text that tests can check. The
 * file is cut at each "<BR>", and each piece loses its time stamp and is then matched against two
 * layouts, the error one and the plain one of coloured spans. Escapes are undone only after the
 * spans have been cut out, so markup quoted inside a message is not taken for the log's own.
 * Pieces that fit neither layout are dropped without notice.
 */
#include "LogEntries.h"

#include "TestSupport.h"

namespace testing_support {

namespace {

// These pieces are compared character for character with the log, blanks included, so they must
// change together with the code that writes it.
const std::string kFontOpen = "<Font Size = 1 Color = ";
const std::string kFontFace = " Face = Verdana>";
const std::string kFontClose = "</Font>";
const std::string kStamp = "<B><Font Size = 1 Color = DarkGreen Face = Verdana>";
const std::string kErrorOpen = "<B><Font Size = 1 Color = Red Face = Verdana>";
const std::string kErrorTitleClose = " : </B></Font>";

// Goes through the text once and never looks again at what it has put out, so "&amp;lt;" becomes
// "&lt;" and not "<".
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        static const std::pair<const char*, char> kEscapes[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
        bool replaced = false;
        for (const auto& e : kEscapes) {
            const std::string code = e.first;
            if (text.compare(i, code.size(), code) == 0) {
                out += e.second;
                i += code.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

int Occurrences(const std::string& text, const std::string& piece) {
    // An empty piece would be found at each position, so it is counted as none.
    if (piece.empty()) return 0;
    int count = 0;
    // Moves on by one character after a hit, so overlapping finds count: "aa" occurs twice in
    // "aaa".
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// One "<Font ...>text</Font>" span at `at`: its colour and text; false when there is none.
bool ReadSpan(const std::string& line, size_t& at, std::string& colour, std::string& text) {
    if (line.compare(at, kFontOpen.size(), kFontOpen) != 0) return false;
    const size_t colourStart = at + kFontOpen.size();
    const size_t face = line.find(kFontFace, colourStart);
    // A missing face is passed on as npos, so the one test below covers both. The position moves
    // only on success, and a failed call leaves it where it was.
    const size_t close = face == std::string::npos ? face : line.find(kFontClose, face);
    if (close == std::string::npos) return false;
    colour = line.substr(colourStart, face - colourStart);
    text = line.substr(face + kFontFace.size(), close - face - kFontFace.size());
    at = close + kFontClose.size();
    return true;
}

bool ParseEntry(std::string line, LogEntry& entry) {
    if (line.compare(0, kStamp.size(), kStamp) == 0) {
        const size_t end = line.find("</Font></B>");
        if (end == std::string::npos) return false;
        // 11 is the length of "</Font></B>", so the line now starts right behind the stamp.
        line.erase(0, end + 11);
    }
    if (line.compare(0, kErrorOpen.size(), kErrorOpen) == 0) {
        const size_t titleEnd = line.find(kErrorTitleClose);
        if (titleEnd == std::string::npos) return false;
        entry.colour = "Red";
        entry.title = Unescape(line.substr(kErrorOpen.size(), titleEnd - kErrorOpen.size()));
        size_t at = titleEnd + kErrorTitleClose.size();
        std::string colour, text;
        // An error without a readable text span is still an entry, with its title and an empty
        // text.
        if (ReadSpan(line, at, colour, text)) entry.text = Unescape(text);
        return true;
    }
    size_t at = 0;
    std::string colour, first;
    if (!ReadSpan(line, at, colour, first)) return false;
    entry.colour = colour;
    std::string secondColour, second;
    const std::string titleEnd = " : ";
    // Two spans make a title and a text only if the first ends in " : "; otherwise the first is
    // the text and the second is ignored. The size is checked first because the subtraction would
    // wrap around for a shorter text.
    if (ReadSpan(line, at, secondColour, second) && first.size() >= titleEnd.size() &&
        first.compare(first.size() - titleEnd.size(), titleEnd.size(), titleEnd) == 0) {
        entry.title = Unescape(first.substr(0, first.size() - titleEnd.size()));
        entry.text = Unescape(second);
    } else {
        entry.text = Unescape(first);
    }
    return true;
}

}  // namespace

bool LogEntry::IsAssertion() const {
    // 18 is the length of the prefix; a shorter text simply compares unequal.
    return IsError() && title == "ERROR" && text.compare(0, 18, "Assertion failed: ") == 0;
}

bool LogEntry::Mentions(const std::string& piece) const {
    return title.find(piece) != std::string::npos || text.find(piece) != std::string::npos;
}

std::vector<LogEntry> ReadLogEntries(const std::string& path) {
    std::vector<LogEntry> entries;
    const std::string file = ReadFile(path);
    size_t start = 0;
    for (size_t br = file.find("<BR>"); br != std::string::npos; br = file.find("<BR>", start)) {
        LogEntry entry;
        if (ParseEntry(file.substr(start, br - start), entry)) entries.push_back(entry);
        // Skips the four characters of "<BR>". Text behind the last one is never parsed, so an
        // entry counts only once its line break is written.
        start = br + 4;
    }
    return entries;
}

int CountMentions(const std::vector<LogEntry>& entries, const std::string& piece) {
    int count = 0;
    for (const LogEntry& entry : entries) count += Occurrences(entry.title, piece) + Occurrences(entry.text, piece);
    return count;
}

}  // namespace testing_support
