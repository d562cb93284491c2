/*
 * Passes errors and notes to one process-wide sink, a plain function pointer that starts as
 * standard error.
 */
#include "platform/report/Report.h"

#include <cstdio>

namespace platform {

namespace {

void ToStandardError(const std::string& title, const std::string& text, bool error) {
    std::fprintf(stderr, "%s%s%s\n", error ? title.c_str() : "", error ? ": " : "", text.c_str());
}

ReportSink g_sink = &ToStandardError;

}  // namespace

// Null restores standard error, so g_sink can be called without a test.
void SetReportSink(ReportSink sink) { g_sink = sink ? sink : &ToStandardError; }

void ReportError(const std::string& title, const std::string& text) { g_sink(title, text, true); }

void ReportNote(const std::string& text) { g_sink("", text, false); }

}  // namespace platform
