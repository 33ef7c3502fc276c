#pragma once

#include "platform/core/MessageBox.h" // IDOK, IDCANCEL

#include <cerrno>
#include <cstdint>
#include <string>

// Checking scopes: every call that can fail runs inside one. The scope keeps the
// expression's text, source file and line on ErrorSequence while the call runs,
// so that a failure deep inside nested work is reported with the whole chain.

struct ErrorSequence {
    static constexpr int kMax = 100;
    const char* expression[kMax];
    const char* path[kMax];
    int32_t line[kMax];
    int32_t depth;     // records in use; may exceed kMax, records past it are not stored
    int32_t reporting; // set while the report dialog is up
};

extern ErrorSequence g_errseq;

// The dialog that shows a report: returns IDOK ("Retry") or IDCANCEL.
using ErrorDialogFn = int (*)(const std::string& report);

// Installs the dialog; returns the previous one. Without one, reports go to
// stderr and end the process like "Cancel".
ErrorDialogFn SetErrorDialog(ErrorDialogFn fn);

// What is done for the user's work before a report is shown: the text it
// answers, when not empty, ends the report. It runs while the report is
// under way, so a failure inside it is not reported.
using ReportRescueFn = std::string (*)();

// Installs the rescue (null: none); returns the previous one.
ReportRescueFn SetReportRescue(ReportRescueFn fn);

// Builds the report text for a failing expression from the current stack.
std::string BuildErrorReport(const char* expression, int32_t code);

// Runs the rescue and shows the report with its text; returns after
// "Retry", ends the process with a non-zero exit code after "Cancel".
void ReportError(const char* expression, int32_t code);

// Reports a failed allocation (outside any scope record).
void ReportOutOfMemory();

struct VerifyScope {
    VerifyScope(const char* expression, const char* path, int32_t line) {
        int32_t d = g_errseq.depth;
        if (d >= 0 && d < ErrorSequence::kMax) {
            g_errseq.expression[d] = expression;
            g_errseq.path[d] = path;
            g_errseq.line[d] = line;
        }
        g_errseq.depth = d + 1;
    }
    ~VerifyScope() { --g_errseq.depth; }
    VerifyScope(const VerifyScope&) = delete;
    VerifyScope& operator=(const VerifyScope&) = delete;
};

// Yes/no check: fails when the value is false; the code is errno read right after.
template <class F>
auto VerifyBool(const char* text, const char* path, int32_t line, F&& call) {
    VerifyScope scope(text, path, line);
    errno = 0;
    auto result = call();
    int code = errno;
    if (!result) ReportError(text, code);
    return result;
}

// Status check: fails when the returned status is not 0; the status is the code.
template <class F>
auto VerifyStatus(const char* text, const char* path, int32_t line, F&& call) {
    VerifyScope scope(text, path, line);
    auto status = call();
    if (status != 0) ReportError(text, static_cast<int32_t>(status));
    return status;
}

#define VERIFY_CALL(expr) VerifyBool(#expr, __FILE__, __LINE__, [&]() { return (expr); })
#define VERIFY_STATUS(expr) VerifyStatus(#expr, __FILE__, __LINE__, [&]() { return (expr); })
// Forms with an explicit text, where the checked call stands in for another one.
#define VERIFY_CALL_T(text, expr) VerifyBool(text, __FILE__, __LINE__, [&]() { return (expr); })
#define VERIFY_STATUS_T(text, expr) VerifyStatus(text, __FILE__, __LINE__, [&]() { return (expr); })
