#pragma once

#include <string>

#include "platform/report/Report.h"

// Collects what the platform layers report while it lives, one line a report.
class ReportCapture {
public:
    ReportCapture() {
        Text().clear();
        platform::SetReportSink(&Collect);
    }
    ~ReportCapture() { platform::SetReportSink(nullptr); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    static std::string& Text() {
        static std::string text;
        return text;
    }

private:
    static void Collect(const std::string& title, const std::string& text, bool error) {
        Text() += (error ? "ERROR " + title + ": " : std::string()) + text + "\n";
    }
};
