/*
 * Tests VeriDlg, the modal dialog that shows an error report, and ReportError, which opens it
 * through ShowErrorDialog. SetModalHook installs a callback that receives the running dialog
 * inside DoModal. Each test inspects or works the dialog from that callback and ends it there, and
 * TearDown clears the hook. kClosings pairs each way a user can close the dialog with what DoModal
 * should return, and both the closing test and the ReportError test use it.
 */
#include "platform/ui/VeriDlg.h"

#include "TestApp.h"
#include "graphics/ReportError.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWidget>

#include <functional>

#include <cstdlib>

namespace {

class VeriDlgTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    // Leaving a hook in place would run it on the next test's dialogs.
    void TearDown() override { SetModalHook(nullptr); }
};

// Gives the child's position within its parent and its size in pixels, ready to compare with
// dialog-unit rectangles mapped by DialogUnitsToPixels.
CRect ChildRect(CDialog& dlg, int id) {
    QWidget* w = dlg.GetDlgItem(id)->widget();
    return CRect(CPoint(w->x(), w->y()), CSize(w->width(), w->height()));
}

} // namespace

TEST_F(VeriDlgTest, BuildsTheTemplateInDialogUnits) {
    VeriDlg dlg;
    dlg.text = "Error sequence: a\r\n\r\nline two";
    // Every check runs while the dialog is modal. EndDialog(IDOK) then ends the dialog, so DoModal
    // returns IDOK and the window is gone afterwards.
    SetModalHook([](CDialog& d) {
        // In the base units of the 8-point dialog font.
        auto px = [&d](int x, int y, int w, int h) {
            return DialogUnitsToPixels(CRect(x, y, x + w, y + h), static_cast<CDialog&>(d).baseUnits());
        };
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(client, px(0, 0, 236, 172));
        EXPECT_EQ(ChildRect(d, IDCANCEL), px(180, 151, 49, 14));
        EXPECT_EQ(ChildRect(d, IDOK), px(126, 151, 49, 14));
        EXPECT_EQ(ChildRect(d, 1000), px(7, 7, 222, 133));
        EXPECT_EQ(d.GetWindowText(), "Fatal Error");
        EXPECT_EQ(d.GetDlgItem(IDCANCEL)->GetWindowText(), "Cancel");
        EXPECT_EQ(d.GetDlgItem(IDOK)->GetWindowText(), "Retry");
        // The report arrives in the edit box with its CR LF line ends.
        EXPECT_EQ(d.GetDlgItem(1000)->GetWindowText(), "Error sequence: a\r\n\r\nline two");
        // Tab order is template order: Cancel, Retry, the edit box.
        QWidget* cancel = d.GetDlgItem(IDCANCEL)->widget();
        QWidget* retry = d.GetDlgItem(IDOK)->widget();
        QWidget* edit = d.GetDlgItem(1000)->widget();
        // Steps past any widget that is not one of the three. Whichever of them comes next in the
        // focus chain shows the tab order.
        QWidget* after = cancel->nextInFocusChain();
        while (after != retry && after != edit && after != cancel) after = after->nextInFocusChain();
        EXPECT_EQ(after, retry);
        after = retry->nextInFocusChain();
        while (after != retry && after != edit && after != cancel) after = after->nextInFocusChain();
        EXPECT_EQ(after, edit);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.IsWindowAlive());
}

// Ways of ending the dialog a user has, with what each answers: only the
// "Cancel" button ends the program.
struct Closing {
    const char* name;
    std::function<void(CDialog&)> act;
    intptr_t want;
};

// Only the Cancel button returns IDCANCEL. The close box and Escape, whether on the edit or on
// Cancel itself, return IDOK like Retry.
const Closing kClosings[] = {
    {"Retry", [](CDialog& d) { Click(*d.GetDlgItem(IDOK)); }, IDOK},
    {"Cancel", [](CDialog& d) { Click(*d.GetDlgItem(IDCANCEL)); }, IDCANCEL},
    {"close box", [](CDialog& d) { CloseBox(d); }, IDOK},
    {"Escape in the edit box",
     [](CDialog& d) {
         d.GetDlgItem(1000)->SetFocus();
         QtKeyPress(d.GetDlgItem(1000)->widget(), Qt::Key_Escape);
     },
     IDOK},
    {"Escape on the Cancel button",
     [](CDialog& d) {
         d.GetDlgItem(IDCANCEL)->SetFocus();
         QtKeyPress(d.GetDlgItem(IDCANCEL)->widget(), Qt::Key_Escape);
     },
     IDOK},
};

TEST_F(VeriDlgTest, EveryWayOfClosingAnswers) {
    for (const auto& c : kClosings) {
        SetModalHook(c.act);
        // Made fresh for each case, since each DoModal runs one dialog to its end.
        VeriDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.want) << c.name;
    }
}

TEST_F(VeriDlgTest, EditsInTheBoxAreReadBackOnRetry) {
    SetModalHook([](CDialog& d) {
        Type(*d.GetDlgItem(1000), "changed");
        // Retry copies the edited box back into text before DoModal returns.
        Click(*d.GetDlgItem(IDOK));
    });
    VeriDlg dlg;
    dlg.text = "report";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.text, "changed");
}

TEST_F(VeriDlgTest, ReportErrorShowsTheReportAndGoesOnUnlessCancelled) {
    // The previous handler is saved so it can be put back after the loop.
    ErrorDialogFn old = SetErrorDialog(ShowErrorDialog);
    for (const auto& c : kClosings) {
        // Cancel is skipped here because it would end the test process, and the death test covers
        // it.
        if (c.want != IDOK) continue;
        std::string shown;
        SetModalHook([&](CDialog& d) {
            shown = d.GetDlgItem(1000)->GetWindowText();
            c.act(d);
        });
        ReportError("si.Create(dx,dy)", 5);
        EXPECT_EQ(shown, BuildErrorReport("si.Create(dx,dy)", 5)) << c.name;
        // reporting is back at 0 once ReportError returns.
        EXPECT_EQ(g_errseq.reporting, 0) << c.name;
    }
    SetErrorDialog(old);
}

TEST_F(VeriDlgTest, CancelEndsTheProcessWithAFailureCode) {
    // The fast style makes the child process run the block straight away.
    testing::FLAGS_gtest_death_test_style = "fast";
    // std::exit(0) would give exit code 0, so the test passes only if ReportError itself exits
    // with EXIT_FAILURE.
    EXPECT_EXIT(
        {
            SetModalHook([](CDialog& d) { Click(*d.GetDlgItem(IDCANCEL)); });
            SetErrorDialog(ShowErrorDialog);
            ReportError("si.Create(dx,dy)", 5);
            std::exit(0); // not reached
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
}
