/*
 * Checks the loop a modeless progress dialog uses during an export. PeekMessage filtered to the
 * dialog, followed by IsDialogMessage, delivers only the dialog's messages and its child's.
 * Messages, mouse input, timer ticks and the close request for the main window stay queued in
 * their order until the next normal event processing. The dialog and its progress bar still
 * repaint throughout. The fixture makes a main window, the dialog owned by it, and a recording
 * child inside the dialog.
 */
#include "RecordingWnd.h"
#include "TestApp.h"
#include "platform/core/SysColors.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ImageDC.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QThread>

#include <vector>

namespace {

// Two message numbers, with the wParam tagging each post, so both the target and the order can be
// checked.
constexpr UINT kA = WM_USER + 1, kB = WM_USER + 2;

// The template's progress bar has id 1354, which DoDataExchange binds to bar.
const DialogTemplate kProgress{
    "Please Wait...",
    0,
    0,
    171,
    50,
    WS_POPUP | WS_CAPTION | WS_VISIBLE,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Static", -1, "Saving Large Image. Please Wait...", 7, 7, 157, 8, WS_VISIBLE},
        {"msctls_progress32", 1354, "", 7, 25, 157, 14, WS_VISIBLE | WS_BORDER},
    },
};

// A modeless progress dialog that records the wParam of kA and kB.
class ProgressDlg : public CDialog {
  public:
    ProgressDlg() : CDialog(&kProgress) {}
    CProgressCtrl bar;
    std::vector<WPARAM> got;

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Records before passing on, so every delivery is counted however CDialog handles it.
        if (msg == kA || msg == kB) got.push_back(wParam);
        return CDialog::WindowProc(msg, wParam, lParam);
    }

  protected:
    // Binds bar to control 1354, so bar.SetPos and bar.widget() reach the template's progress bar.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1354, bar); }
};

// Counts the paint events of a widget.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // Returning false lets the paint still reach the widget; the filter only counts.
        return false;
    }
};

class PeekTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        main.only = child.only = {kA, kB, WM_LBUTTONDOWN, WM_TIMER};
        ASSERT_TRUE(
            main.CreateEx(0, "", "main", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(dlg.Create(&kProgress, &main));
        ASSERT_TRUE(child.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 7));
    }
    // What an export does after each band.
    void ServeDialog() {
        MSG m;
        // Every message taken for the dialog must be accepted by IsDialogMessage, which also
        // delivers it.
        while (PeekMessage(&m, &dlg, 0, 0, PM_REMOVE))
            EXPECT_TRUE(dlg.IsDialogMessage(&m));
    }
    RecordingWnd main;
    ProgressDlg dlg;
    RecordingWnd child;
};

std::vector<UINT> Messages(const RecordingWnd& w) {
    return w.messages();
}

} // namespace

TEST_F(PeekTest, TheDialogTakesItsOwnMessagesAndTheOthersWaitInOrder) {
    // Posts are interleaved: wParams 1 and 4 and the mouse press go to main and must survive
    // ServeDialog, while 2, 3 and 5 are for the dialog and its child.
    main.PostMessage(kA, 1);
    dlg.PostMessage(kA, 2);
    child.PostMessage(kB, 3);
    main.PostMessage(kB, 4);
    dlg.PostMessage(kB, 5);
    QPoint p(5, 5);
    QCoreApplication::postEvent(main.widget(),
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(p),
                                                QPointF(main.widget()->mapToGlobal(p)), Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    ServeDialog();

    EXPECT_EQ(dlg.got, (std::vector<WPARAM>{2, 5}));
    ASSERT_EQ(child.got.size(), 1u);
    EXPECT_EQ(child.got[0].wParam, 3u);
    EXPECT_TRUE(main.got.empty()); // neither its messages nor its input

    // A message for main is refused and not delivered.
    MSG other{&main, kA, 9, 0};
    EXPECT_FALSE(dlg.IsDialogMessage(&other));
    EXPECT_TRUE(main.got.empty());

    QCoreApplication::processEvents();
    // The held messages arrive in the order they were posted: kA (1), kB (4), then the press.
    EXPECT_EQ(Messages(main), (std::vector<UINT>{kA, kB, WM_LBUTTONDOWN}));
    EXPECT_EQ(main.got[0].wParam, 1u);
    EXPECT_EQ(main.got[1].wParam, 4u);
    EXPECT_TRUE(child.got.size() == 1u && dlg.got.size() == 2u); // nothing twice
}

TEST_F(PeekTest, PeekFiltersByNumberAndCanLeaveTheMessageQueued) {
    dlg.PostMessage(kA, 1);
    dlg.PostMessage(kB, 2);
    MSG m;
    for (int i = 0; i < 2; ++i) {
        // PM_NOREMOVE leaves the message queued, so the second peek sees it again. The kB..kB
        // range skips the kA queued before it.
        ASSERT_TRUE(PeekMessage(&m, &dlg, kB, kB, PM_NOREMOVE));
        EXPECT_EQ(m.hwnd, &dlg);
        EXPECT_EQ(m.wParam, 2u);
    }
    ASSERT_TRUE(PeekMessage(&m, &dlg, kB, kB, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, &dlg, kB, kB, PM_REMOVE));
    // A range of 0,0 takes any message, here the remaining kA.
    ASSERT_TRUE(PeekMessage(&m, &dlg, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kA);
    EXPECT_TRUE(dlg.got.empty()); // peeking delivers nothing
    PumpMessages();
    EXPECT_TRUE(dlg.got.empty()); // both were taken off the queue
}

TEST_F(PeekTest, TheDialogIsPaintedWhileTheOtherWindowsAreHeld) {
    PaintCounter counter;
    dlg.bar.widget()->installEventFilter(&counter);
    // A 10 ms timer plus a pending close on main; the 30 ms sleep makes the timer due before
    // ServeDialog, so the test shows it is held.
    main.SetTimer(1, 10);
    QCoreApplication::postEvent(main.widget(), new QCloseEvent);
    QThread::msleep(30); // the timer is due

    dlg.bar.SetPos(50);
    ServeDialog();
    // Shown and painted: the dialog's background and its bar.
    ImageDC shown(&dlg.backing());
    // Pixel (1,1) is the dialog's button-face background, which proves the dialog was shown and
    // painted.
    EXPECT_EQ(shown.GetPixel(1, 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(counter.paints, 0);
    // The main window neither ticked nor closed.
    EXPECT_TRUE(main.got.empty());
    // The close request was held, so main still exists.
    EXPECT_TRUE(main.IsWindowAlive());

    int before = counter.paints;
    dlg.bar.SetPos(75);
    ServeDialog();
    // A new position repaints the bar during the next ServeDialog.
    EXPECT_GT(counter.paints, before);

    QThread::msleep(30);
    QCoreApplication::processEvents();
    // The record holds just one WM_TIMER once events are processed normally. KillTimer stops it
    // before the fixture's windows go.
    EXPECT_EQ(Messages(main), (std::vector<UINT>{WM_TIMER})); // ticks again once served normally
    main.KillTimer(1);
}
