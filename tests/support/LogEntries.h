#pragma once

#include <string>
#include <vector>

namespace testing_support {

// One entry of the game's HTML log, its markup and escapes taken off.
struct LogEntry {
    std::string colour;  // "Red" for errors
    std::string title;   // "" for an untitled entry
    std::string text;

    bool IsError() const { return colour == "Red"; }
    // An assertion report: an error titled "ERROR" whose text starts with "Assertion failed: ".
    bool IsAssertion() const;
    // Whether the title or the text holds this piece.
    bool Mentions(const std::string& piece) const;
};

// The entries of the log file at that path, oldest first; none when there is no file.
std::vector<LogEntry> ReadLogEntries(const std::string& path);

// How many times the piece stands in the entries' titles and texts.
int CountMentions(const std::vector<LogEntry>& entries, const std::string& piece);

}  // namespace testing_support
