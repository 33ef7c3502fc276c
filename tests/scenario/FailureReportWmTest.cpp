// The failure report under a real window manager: Escape typed on the X
// server and the window manager's close command let the program go on.

#include "scenario/ScenarioFixture.h"

#include "graphics/ReportError.h"
#include "platform/ui/VeriDlg.h"

#include <QPointer>
#include <QProcess>
#include <QTimer>

TEST_F(ScenarioTest, TheFailureReportsEscapeAndCloseCommandMeanRetry) {
    if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
    modals.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); }); // the template library
    Start();
    ExpectAllAnswered();
    const ErrorDialogFn recorder = SetErrorDialog(ShowErrorDialog);
    // Escape, and openbox's key for closing the active window.
    for (const char* key : {"Escape", "alt+F4"}) {
        bool shown = false, timedOut = false;
        QObject pass; // ends this pass's timer with it
        modals.push_back([&](CDialog& d) {
            shown = true;
            EXPECT_TRUE(Activated(d)) << key;
            EXPECT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), key}));
            // Should the key not end it, the dialog is ended here so that
            // the run goes on, and the test fails.
            QTimer::singleShot(10000, &pass, [&d, &timedOut] {
                timedOut = true;
                d.EndDialog(IDOK);
            });
        });
        ReportError("si.Create(dx,dy)", 5);
        EXPECT_TRUE(shown) << key;
        EXPECT_FALSE(timedOut) << key << " did not end the report";
        EXPECT_EQ(g_errseq.reporting, 0);
    }
    SetErrorDialog(recorder);
    ExpectAllAnswered();
}
