/*
 * Points the global log at a file in a temporary folder, and parses that file anew for each query,
 * so a count covers what has been written by then.
 */
#include "ReportLog.h"

#include "core/Log.h"

namespace testing_support {

ReportLog::ReportLog() : _path(_dir / "log.htm") { Log::Init(_path, true); }

ReportLog::~ReportLog() { Log::Init(""); }

std::string ReportLog::Text() const { return testing_support::ReadFile(_path); }

std::vector<testing_support::LogEntry> ReportLog::Entries() const { return testing_support::ReadLogEntries(_path); }

int ReportLog::Count(const std::string& expression) const {
    // The closing newline makes the match exact: "a" does not count "a && b".
    const std::string wanted = "Assertion failed: " + expression + "\n";
    int count = 0;
    for (const auto& entry : Entries()) count += entry.IsAssertion() && entry.text.compare(0, wanted.size(), wanted) == 0;
    return count;
}

int ReportLog::Total() const {
    int count = 0;
    for (const auto& entry : Entries()) count += entry.IsAssertion();
    return count;
}

}  // namespace testing_support
