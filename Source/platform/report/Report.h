#pragma once

#include <string>

// How the platform layers tell what went wrong. They sit below the game's log, so the log installs itself
// here when it opens; until then (and in programs without a log) reports go to standard error.
namespace platform {

using ReportSink = void (*)(const std::string& title, const std::string& text, bool error);

void SetReportSink(ReportSink sink);

void ReportError(const std::string& title, const std::string& text);
void ReportNote(const std::string& text);

}  // namespace platform
