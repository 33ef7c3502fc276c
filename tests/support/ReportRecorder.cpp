/*
 * Records error reports by installing Record as the error dialog, which stores each report's text
 * in one shared list and answers IDOK. The destructor puts the previous dialog back and empties
 * the list.
 */
#include "support/ReportRecorder.h"

namespace {

std::vector<std::string> g_reports;

int Record(const std::string& report) {
    g_reports.push_back(report);
    return IDOK;
}

} // namespace

ReportRecorder::ReportRecorder() : previous_(SetErrorDialog(Record)) { g_reports.clear(); }

ReportRecorder::~ReportRecorder() {
    SetErrorDialog(previous_);
    g_reports.clear();
}

const std::vector<std::string>& ReportRecorder::reports() const { return g_reports; }

std::vector<std::string> ReportRecorder::expressions() const {
    static const std::string kKey = "Error in line: ";
    std::vector<std::string> out;
    for (const auto& r : g_reports) {
        auto start = r.find(kKey);
        if (start == std::string::npos) continue;
        start += kKey.size();
        // Takes the text after the key up to "\r\n", or to the end when none follows: "Error in
        // line: a+1\r\nx" gives "a+1".
        out.push_back(r.substr(start, r.find("\r\n", start) - start));
    }
    return out;
}
