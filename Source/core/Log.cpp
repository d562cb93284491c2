/*
 * Builds escaped HTML entries and appends them to the file chosen by Init; until Init has set a
 * path, entries are dropped. The writing functions all end in Append, which opens and closes the
 * file for each entry. FirstReport is the gate for the "once" functions: it consults a set shared
 * by all threads and, inside a loader's pass, the chain of RepeatCount objects of the calling
 * thread. The assertion functions at the end turn a failed check into an ordinary error entry.
 */
#include "core/Log.h"

#include "platform/report/Report.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace {

std::string g_path;
// The causes of repeatable errors already in the log.
std::mutex g_reportedGuard;
std::set<std::pair<std::string, std::string>> g_reported;
// The innermost loader's pass of each thread, which counts the repeats.
thread_local Log::RepeatCount* g_pass = nullptr;

// The leading "<Meta ...>" keeps the browser from guessing the encoding of the UTF-8 texts.
const char* const kHeaderPieces[] = {
    "<Meta Charset = \"UTF-8\">",
    "<Title>Log File</Title>",
    "<Html> <Body BgColor = Cornsilk>",
    "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>",
};

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The _r form fills a local tm, so threads logging at once do not share localtime's static
    // buffer. tm_mon counts from 0 and tm_year from 1900, hence the additions below.
    localtime_r(&now, &tm);
    return "<B><Font Size = 1 Color = DarkGreen Face = Verdana>&lt;" + TwoDigits(tm.tm_mday) + "." +
           TwoDigits(tm.tm_mon + 1) + "." + std::to_string(tm.tm_year + 1900) + " - " + TwoDigits(tm.tm_hour) + ":" +
           TwoDigits(tm.tm_min) + ":" + TwoDigits(tm.tm_sec) + "&gt; </Font></B>";
}

void Append(bool stamped, const std::string& body) {
    if (g_path.empty()) return;
    FILE* fp = std::fopen(g_path.c_str(), "a+");
    if (!fp) return;  // nowhere to report it: the entry is dropped
    std::string line = stamped ? TimeStamp() + body : body;
    std::fwrite(line.data(), 1, line.size(), fp);
    std::fclose(fp);
}

std::string Font(const std::string& colour, const std::string& text) {
    return "<Font Size = 1 Color = " + colour + " Face = Verdana>" + text + "</Font>";
}

// The sink that Init gives to the platform layer. The title appears for errors; other texts are
// logged without it.
void FromPlatform(const std::string& title, const std::string& text, bool error) {
    if (error) {
        Log::WriteError(title, text);
    } else {
        Log::Write(text);
    }
}

}  // namespace

namespace Log {

// Works in one pass over the input, so the "&" of an inserted entity is not escaped again: "a<b"
// becomes "a&lt;b". Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

void Init(const std::string& path, bool reCreateLog) {
    // Must come first: Append, used below for the header, writes to g_path.
    g_path = path;
    {
        // A new log tells each cause once again.
        std::lock_guard<std::mutex> lock(g_reportedGuard);
        g_reported.clear();
    }
    platform::SetReportSink(&FromPlatform);
    // The header is written just for a file that did not exist, so a later start goes on appending
    // to the same log.
    if (FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        if (FILE* fp = std::fopen(path.c_str(), "a")) std::fclose(fp);
        for (const char* piece : kHeaderPieces) Append(false, piece);
    }
    if (reCreateLog) {
        if (FILE* fp = std::fopen(path.c_str(), "w")) std::fclose(fp);
    }
}

const std::string& Path() { return g_path; }

void Write(const std::string& text, const std::string& colour) {
    Append(true, Font(EscapeHtml(colour), EscapeHtml(text)) + "<BR>");
}

void WriteTitled(const std::string& colour, const std::string& title, const std::string& text) {
    Append(true, Font(EscapeHtml(colour), EscapeHtml(title) + " : ") + Font("Black", EscapeHtml(text)) + "<BR>");
}

void WriteError(const std::string& title, const std::string& text) {
    Append(true, "<B><Font Size = 1 Color = Red Face = Verdana>" + EscapeHtml(title) + " : </B></Font>" +
                     Font("Black", EscapeHtml(text)) + "<BR>");
}

void WriteError(const std::string& text) { WriteError("ERROR", text); }

void WriteLine(const std::string& text) { Append(false, Font("Black", EscapeHtml(text)) + "<BR>"); }

// Makes two entries. The source position in the second is that of this function, not of its
// caller, and that entry is left out while an exception is unwinding.
void Error(const std::string& title, const std::string& text) {
    WriteError(title, text);
    AssertionReport("Error", title + ":" + text, SourcePathOf(__FILE__), __LINE__);
}

void Error(const std::string& text) { Error("Ошибка!", text); }

struct RepeatCount::Counts {
    using Cause = std::pair<std::string, std::string>;
    // In the order the causes first repeated, so that the summary reads as the file does.
    std::vector<std::pair<Cause, int>> repeats;
    // The position of each cause in repeats, so that counting needs no search through the vector.
    std::map<Cause, size_t> index;
    // The causes told in this pass: each load of a file tells its own faults.
    std::set<Cause> told;

    // The size of repeats before the insertion is the index the new element will get: the first
    // repeated cause gets 0, the next 1. For a known cause emplace changes nothing and returns the
    // old index.
    void Count(const std::string& kind, const std::string& name) {
        auto found = index.emplace(Cause(kind, name), repeats.size());
        if (found.second) repeats.push_back({found.first->first, 0});
        ++repeats[found.first->second].second;
    }
};

// Links this pass in front of the thread's current one. Passes must therefore end in reverse order
// of their creation and on the thread that created them, as local variables do.
RepeatCount::RepeatCount() : _counts(new Counts), _outer(g_pass) { g_pass = this; }

RepeatCount::~RepeatCount() {
    g_pass = _outer;
    for (const auto& cause : _counts->repeats) {
        WriteError(cause.first.first, cause.first.second + ": and " + std::to_string(cause.second) + " more");
    }
    delete _counts;
}

int RepeatCount::Repeats(const std::string& kind, const std::string& name) const {
    auto it = _counts->index.find(Counts::Cause(kind, name));
    return it == _counts->index.end() ? 0 : _counts->repeats[it->second].second;
}

// Three calls with one new cause inside a pass return true, false, false; Repeats then gives 2 and
// the pass ends with "and 2 more".
bool FirstReport(const std::string& kind, const std::string& name) {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(g_reportedGuard);
        // The shared set is updated inside a pass too, so a cause told there is not new to a later
        // call made outside any pass.
        first = g_reported.emplace(kind, name).second;
    }
    if (!g_pass) return first;
    // Within a pass, a cause is new until this pass or one around it has told it.
    const RepeatCount::Counts::Cause cause(kind, name);
    for (const RepeatCount* pass = g_pass; pass; pass = pass->_outer) {
        if (pass->_counts->told.count(cause)) {
            // The repeat is counted by the innermost pass even when an outer one told the cause.
            g_pass->_counts->Count(kind, name);
            return false;
        }
    }
    // Remembered by the innermost pass alone, so the memory ends with it and the next pass over a
    // file can tell the cause again.
    g_pass->_counts->told.insert(cause);
    return true;
}

void ErrorOnce(const std::string& kind, const std::string& name, const std::string& title, const std::string& text) {
    if (FirstReport(kind, name)) Error(title, text);
}

void WriteErrorOnce(const std::string& kind, const std::string& name, const std::string& title,
                    const std::string& text) {
    if (FirstReport(kind, name)) WriteError(title, text);
}

}  // namespace Log

std::string AssertionSubject(const char* expression, const std::string& subject) {
    return std::string(expression) + "\n" + subject;
}

// Takes the last "Source/" in the path, so "/Source/x/Source/core/Log.cpp" gives
// "Source/core/Log.cpp"; without one the whole path is kept. The result points into the argument
// and lives as long as it does.
const char* SourcePathOf(const char* file) {
    const char* best = nullptr;
    for (const char* p = std::strstr(file, "Source/"); p; p = std::strstr(p + 1, "Source/")) best = p;
    return best ? best : file;
}

void AssertionReportOnce(const std::string& kind, const std::string& name, const std::string& title,
                         const std::string& expression, const char* sourcePath, int line) {
    if (Log::FirstReport(kind, name)) AssertionReport(title, expression, sourcePath, line);
}

void AssertionReport(const std::string& title, const std::string& expression, const char* sourcePath, int line) {
    // No entry is made while an exception is unwinding the stack.
    if (std::uncaught_exceptions() > 0) return;
    Log::WriteError("ERROR", title + ": " + expression + "\n\n" + sourcePath + ", line " + std::to_string(line));
}
