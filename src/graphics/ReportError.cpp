/*
 * Keeps the global stack of checking scopes and turns a failed check into a report. ReportError
 * builds the text from the stack, adds the rescue's note, and shows the result through the
 * installed dialog. It ends the process unless the dialog answers IDOK. The reporting flag keeps a
 * failure raised during a report from starting a second one.
 */
#include "graphics/ReportError.h"

#include "BuildSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

ErrorSequence g_errseq = {};

namespace {

int StderrDialog(const std::string& report) {
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fputs("\n", stderr);
    // As "Cancel", this makes ReportError end the process once the text is written.
    return IDCANCEL;
}

ErrorDialogFn g_dialog = StderrDialog;
ReportRescueFn g_rescue = nullptr;

} // namespace

ErrorDialogFn SetErrorDialog(ErrorDialogFn fn) {
    ErrorDialogFn old = g_dialog;
    // Passing null puts the stderr dialog back.
    g_dialog = fn ? fn : StderrDialog;
    return old;
}

ReportRescueFn SetReportRescue(ReportRescueFn fn) {
    ReportRescueFn old = g_rescue;
    g_rescue = fn;
    return old;
}

std::string BuildErrorReport(const char* expression, int32_t code) {
    // Clamps the record count: a depth of 103 lists 100 records, a negative depth none.
    const int32_t n = g_errseq.depth < 0 ? 0
                      : g_errseq.depth > ErrorSequence::kMax ? ErrorSequence::kMax
                                                              : g_errseq.depth;
    std::string r = "Error sequence: ";
    for (int32_t i = 0; i < n; ++i) {
        if (i) r += " -> ";
        r += g_errseq.expression[i];
    }
    r += "\r\n\r\nError in line: ";
    r += expression;
    r += "\r\n\r\nError code: ";
    r += std::to_string(code);
    r += "\r\n";
    for (int32_t i = 0; i < n; ++i) {
        r += "\r\nFile: ";
        r += g_errseq.path[i];
        r += "; line: ";
        r += std::to_string(g_errseq.line[i]);
    }
    r += "\r\n\r\nFile version: " VZ_VERSION_TAG "-F";
    r += "\r\n\r\nPlease email this error message to:\r\n" VZ_SUPPORT_ADDRESS;
    return r;
}

void ReportError(const char* expression, int32_t code) {
    // Expressions whose text contains "BitBlt" are never reported and never end the process.
    if (std::strstr(expression, "BitBlt")) return;
    if (g_errseq.reporting) return;
    g_errseq.reporting = 1;
    std::string report = BuildErrorReport(expression, code);
    if (g_rescue) {
        std::string note;
        try {
            note = g_rescue();
        } catch (...) {
            // An exception from the rescue only drops its note; the report is still shown.
            note.clear();
        }
        if (!note.empty()) report += "\r\n\r\n" + note;
    }
    int answer = g_dialog(report);
    if (answer != IDOK) std::_Exit(EXIT_FAILURE); // a fatal end, no clean-up
    g_errseq.reporting = 0;
}

void ReportOutOfMemory() {
    ReportError("not enough memory to complete operation", 0);
}
