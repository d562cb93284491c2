#pragma once

#include <string>

// The game's one log: an HTML file opened, appended to and closed for every
// entry, so that it survives a crash.
namespace Log {

// Creates the file with its header when it does not exist; with reCreateLog
// the file is emptied afterwards. Each cause of a repeatable error is told once in it.
void Init(const std::string& path, bool reCreateLog = false);
const std::string& Path();

void Write(const std::string& text, const std::string& colour = "Black");
void WriteTitled(const std::string& colour, const std::string& title, const std::string& text);
void WriteError(const std::string& title, const std::string& text);
void WriteError(const std::string& text);
void WriteLine(const std::string& text);

// A red entry plus the assertion reporter's "ERROR" entry.
void Error(const std::string& title, const std::string& text);
void Error(const std::string& text);

// Errors a frame or a file's elements can repeat (a missing font, picture, widget, sound; a bad entry of a data
// file) are reported once per cause: true the first time this kind and name are asked for since the log was
// opened, false ever after (within a loader's pass, see RepeatCount).
bool FirstReport(const std::string& kind, const std::string& name);

// A loader's pass over a file: while it lasts, each cause is told once in it (each load of a file tells its
// own faults, even those told before), its repeats are counted, and when the pass ends each cause that came up
// again gets one more line with the count of the rest ("and 20000 more"): a file of twenty thousand bad
// entries costs two lines of log, not twenty thousand. Passes nest: a cause told by a pass around the
// innermost one is a repeat, counted by the innermost one of its thread.
class RepeatCount {
public:
    RepeatCount();
    ~RepeatCount();
    RepeatCount(const RepeatCount&) = delete;
    RepeatCount& operator=(const RepeatCount&) = delete;

    // Repeats of that cause seen so far in this pass (the first report not counted).
    int Repeats(const std::string& kind, const std::string& name) const;

private:
    friend bool FirstReport(const std::string& kind, const std::string& name);
    struct Counts;
    Counts* _counts;
    RepeatCount* _outer;
};
// Error(title, text) the first time the cause (kind + name) comes up; nothing afterwards.
void ErrorOnce(const std::string& kind, const std::string& name, const std::string& title, const std::string& text);
// WriteError(title, text) the first time the cause comes up; nothing afterwards.
void WriteErrorOnce(const std::string& kind, const std::string& name, const std::string& title,
                    const std::string& text);

// What every text goes through before it reaches the file: names and file
// names come from outside and must not become markup.
std::string EscapeHtml(const std::string& text);

}  // namespace Log

void AssertionReport(const std::string& title, const std::string& expression, const char* sourcePath, int line);

// The source path as the build names it, from "Source" on.
const char* SourcePathOf(const char* file);

// The assertion report of an invariant a frame can break again and again: once per cause (kind + name).
void AssertionReportOnce(const std::string& kind, const std::string& name, const std::string& title,
                         const std::string& expression, const char* sourcePath, int line);

// An invariant check: a failure is logged as an error and the program goes on.
#define Assert(expr)                                                                     \
    do {                                                                                 \
        if (!(expr)) ::AssertionReport("Assertion failed", #expr, ::SourcePathOf(__FILE__), __LINE__); \
    } while (false)

// The same for an invariant a frame can break again and again: reported once per cause (kind + name).
#define AssertOnce(expr, kind, name)                                                                   \
    do {                                                                                               \
        if (!(expr)) ::AssertionReportOnce(kind, name, "Assertion failed", #expr, ::SourcePathOf(__FILE__), __LINE__); \
    } while (false)

// Checks whose expression alone leaves the player to guess (which sample? which file?): the report adds what
// was looked for on a line of its own under the expression ("Assertion failed: it != _sample.end()", then
// "sound sample \"#click\"").
std::string AssertionSubject(const char* expression, const std::string& subject);
#define AssertAbout(expr, subject)                                                                      \
    do {                                                                                                \
        if (!(expr))                                                                                    \
            ::AssertionReport("Assertion failed", ::AssertionSubject(#expr, subject),                   \
                              ::SourcePathOf(__FILE__), __LINE__);                                      \
    } while (false)
#define AssertOnceAbout(expr, kind, name, subject)                                                      \
    do {                                                                                                \
        if (!(expr))                                                                                    \
            ::AssertionReportOnce(kind, name, "Assertion failed", ::AssertionSubject(#expr, subject),   \
                                  ::SourcePathOf(__FILE__), __LINE__);                                  \
    } while (false)
