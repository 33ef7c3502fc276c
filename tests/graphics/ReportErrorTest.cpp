/*
 * Exercises error reporting. The VERIFY_STATUS_T, VERIFY_CALL_T and VERIFY_CALL checks keep nested
 * scopes in the global g_errseq while their expression runs. ReportError turns that state into a
 * CRLF-separated report: the expression sequence outermost first, the failing expression, the
 * code, one file-and-line per scope, then the version footer. ReportRecorder captures reports in
 * place of the dialog, and SetErrorDialog and SetReportRescue swap the hooks. The tests check that
 * depth returns to zero, deep nesting, reentrant reports, rescue text and exit on cancel.
 */
#include "graphics/ReportError.h"

#include "BuildSettings.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace {

// This is the line of the VERIFY_STATUS_T four lines below, so moving that line breaks the
// expected report.
const int kInnerLine = __LINE__ + 4;

// For (2, 3) the status is 5. It is nonzero, so the inner check fails, and the returned 5 makes
// the outer check fail too.
int LoadLibFailsInside(int dx, int dy) {
    // The inner check fails with code 5 through a status call.
    return VERIFY_STATUS_T("si.Create(dx,dy)", dx + dy);
}

TEST(ReportError, WorkedExampleOfTwoNestedScopes) {
    ReportRecorder rec;
    const int outer_line = __LINE__ + 1;
    VERIFY_STATUS_T("LoadLib()", LoadLibFailsInside(2, 3));
    // Both the inner and the outer check fail; the first report is the inner one.
    ASSERT_EQ(rec.reports().size(), 2u);
    // Sequence and file lines run outermost first, while the first recorded report is the inner
    // failure's.
    const std::string expected =
        "Error sequence: LoadLib() -> si.Create(dx,dy)\r\n"
        "\r\n"
        "Error in line: si.Create(dx,dy)\r\n"
        "\r\n"
        "Error code: 5\r\n"
        "\r\n"
        "File: tests/graphics/ReportErrorTest.cpp; line: " +
        std::to_string(outer_line) +
        "\r\n"
        "File: tests/graphics/ReportErrorTest.cpp; line: " +
        std::to_string(kInnerLine) +
        "\r\n"
        "\r\n"
        "File version: " VZ_VERSION_TAG "-F\r\n"
        "\r\n"
        "Please email this error message to:\r\n" VZ_SUPPORT_ADDRESS;
    EXPECT_EQ(rec.reports()[0], expected);
    EXPECT_EQ(g_errseq.depth, 0);
}

TEST(ReportError, DepthZeroHasEmptySequenceAndNoFileLines) {
    ReportRecorder rec;
    // This call is outside any check, so the sequence is empty and a blank line stands where the
    // file lines would be.
    ReportError("x", -7);
    ASSERT_EQ(rec.reports().size(), 1u);
    const std::string& r = rec.reports()[0];
    // Using rfind with position 0 tests only for a prefix.
    EXPECT_EQ(r.rfind("Error sequence: \r\n\r\nError in line: x\r\n\r\nError code: -7\r\n\r\n\r\nFile version: ", 0),
              0u);
    EXPECT_EQ(r.find("File: "), std::string::npos);
}

TEST(ReportError, ThreeNestedScopesListedOutermostFirst) {
    ReportRecorder rec;
    // The innermost check fails on 0, and each lambda passes that value out, so all three
    // enclosing checks fail.
    VERIFY_CALL_T("a()", [] {
        return VERIFY_CALL_T("b()", [] { return VERIFY_CALL_T("c()", 0); }());
    }());
    ASSERT_FALSE(rec.reports().empty());
    const std::string& r = rec.reports()[0];
    EXPECT_NE(r.find("Error sequence: a() -> b() -> c()\r\n"), std::string::npos);
    size_t files = 0;
    // Searching for "\r\nFile: " counts only file lines at the start of a line.
    for (size_t p = r.find("\r\nFile: "); p != std::string::npos; p = r.find("\r\nFile: ", p + 1)) ++files;
    EXPECT_EQ(files, 3u);
    EXPECT_EQ(g_errseq.depth, 0);
}

TEST(ReportError, BitBltFailuresAreNeverShown) {
    ReportRecorder rec;
    EXPECT_FALSE(VERIFY_CALL_T("dc.BitBlt(0,0,w,h)", false));
    EXPECT_TRUE(rec.reports().empty());
}

TEST(ReportError, YesNoCheckPassesValueAndUsesErrno) {
    ReportRecorder rec;
    int v = 42;
    // On success VERIFY_CALL hands back its value unchanged, and on failure the report's code is
    // errno.
    int* p = VERIFY_CALL(&v);
    EXPECT_EQ(p, &v);
    EXPECT_TRUE(rec.reports().empty());
    // The comma expression sets errno to 13 and then yields 0, the failing value.
    VERIFY_CALL((errno = 13, 0));
    ASSERT_EQ(rec.reports().size(), 1u);
    EXPECT_NE(rec.reports()[0].find("Error code: 13\r\n"), std::string::npos);
}

// A dialog that reports again while it is open, as painting behind it might.
std::vector<std::string> g_nested;
int ReentrantDialog(const std::string& report) {
    g_nested.push_back(report);
    ReportError("from inside", 1);
    return IDOK;
}

TEST(ReportError, FailureWhileDialogIsUpIsDroppedThenShownAgain) {
    g_nested.clear();
    ErrorDialogFn old = SetErrorDialog(ReentrantDialog);
    // The report made inside the open dialog is dropped, so g_nested holds one entry, and
    // reporting is cleared again afterwards, so the second report is shown.
    ReportError("first", 1);
    EXPECT_EQ(g_nested.size(), 1u);
    EXPECT_EQ(g_errseq.reporting, 0);
    ReportError("second", 2);
    EXPECT_EQ(g_nested.size(), 2u);
    // The previous dialog is restored so that later tests are not affected.
    SetErrorDialog(old);
}

TEST(ReportError, NestingPastTheStackStoresNothingBeyondIt) {
    ReportRecorder rec;
    // Keeping the scopes behind unique_ptr means clear() runs every VerifyScope destructor, which
    // brings the depth back down.
    std::vector<std::unique_ptr<VerifyScope>> scopes;
    for (int i = 0; i < ErrorSequence::kMax + 20; ++i)
        scopes.push_back(std::make_unique<VerifyScope>("deep()", "f", i));
    // Depth counts every scope even past kMax, while the report below holds exactly kMax file
    // lines.
    EXPECT_EQ(g_errseq.depth, ErrorSequence::kMax + 20);
    ReportError("deepest", 0);
    ASSERT_EQ(rec.reports().size(), 1u);
    size_t files = 0;
    for (size_t p = rec.reports()[0].find("File: f;"); p != std::string::npos;
         p = rec.reports()[0].find("File: f;", p + 1))
        ++files;
    EXPECT_EQ(files, size_t(ErrorSequence::kMax));
    scopes.clear();
    EXPECT_EQ(g_errseq.depth, 0);
}

// A rescue that fails a check of its own, as a save that meets the same
// fault would.
int g_rescues = 0;
std::string FailingRescue() {
    ++g_rescues;
    // This failing check inside the rescue must not add a report, and the recorder later holds
    // only the outer expression.
    VERIFY_CALL_T("write()", false);
    return "Your unsaved work was written to: /r/Recovered.vumo";
}

TEST(ReportError, TheRescuesTextEndsTheReportAndItsOwnFailureIsNotReported) {
    ReportRecorder rec;
    g_rescues = 0;
    const ReportRescueFn old = SetReportRescue(FailingRescue);
    ReportError("si.Create(dx,dy)", 5);
    SetReportRescue(old);
    EXPECT_EQ(g_rescues, 1);
    ASSERT_EQ(rec.expressions(), std::vector<std::string>{"si.Create(dx,dy)"});
    // The rescue's text follows the normal report after a blank line.
    EXPECT_EQ(rec.reports()[0], BuildErrorReport("si.Create(dx,dy)", 5) +
                                    "\r\n\r\nYour unsaved work was written to: /r/Recovered.vumo");
    EXPECT_EQ(g_errseq.reporting, 0);
    EXPECT_EQ(g_errseq.depth, 0);
}

int CancelDialog(const std::string&) { return IDCANCEL; }

TEST(ReportErrorDeathTest, CancelEndsTheProcessWithFailure) {
    // The threadsafe style runs the child by re-executing the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A dialog answering IDCANCEL makes ReportError end the process with EXIT_FAILURE.
    EXPECT_EXIT(
        {
            SetErrorDialog(CancelDialog);
            ReportError("fatal()", 3);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
}

} // namespace
