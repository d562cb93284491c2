#pragma once

#include <string>
#include <vector>

#include "LogEntries.h"
#include "TestSupport.h"

namespace testing_support {

// Sends the log to a fresh file for one test, so that the assertions a piece of
// code reports can be counted by their expression text.
class ReportLog {
public:
    ReportLog();
    ~ReportLog();
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    std::string Text() const;
    std::vector<testing_support::LogEntry> Entries() const;
    // Reports whose expression is exactly this text.
    int Count(const std::string& expression) const;
    // Every assertion report so far.
    int Total() const;

private:
    testing_support::TempDir _dir;
    std::string _path;
};

}  // namespace testing_support
