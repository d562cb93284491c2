#include "ReportLog.h"

#include "core/Log.h"

namespace {

int Occurrences(const std::string& text, const std::string& piece) {
    int count = 0;
    for (std::string::size_type at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

}  // namespace

ReportLog::ReportLog() : _path(_dir / "log.htm") { Log::Init(_path, true); }

ReportLog::~ReportLog() { Log::Init(""); }

std::string ReportLog::Text() const { return testing_support::ReadFile(_path); }

int ReportLog::Count(const std::string& expression) const {
    return Occurrences(Text(), "Assertion failed: " + Log::EscapeHtml(expression) + "\n");
}

int ReportLog::Total() const { return Occurrences(Text(), "Assertion failed: "); }
