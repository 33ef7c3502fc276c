/*
 * Tests of a layer that maps a Windows-style window and message API onto Qt widgets, all run
 * through the WndTest fixture. Each test builds windows under the fixture's top-level window. It
 * then feeds in Qt events or posted messages, pumps the queue, and compares what the windows
 * recorded with what the Windows model expects. The areas covered are post order, destruction and
 * self-deletion, activation, capture, key and character translation, timers on a test clock,
 * cursors, wheel bubbling, and size limits. Several settings are process-wide (post recorder,
 * modal hook, capture, clock), so the fixture resets them after every test.
 */
#include "platform/ui/Wnd.h"

#include "RecordingWnd.h"
#include "TestApp.h"
#include "platform/core/Clock.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QMouseEvent>
#include <QWheelEvent>

#include <memory>

namespace {

class WndTest : public testing::Test {
protected:
    // Runs before every test: TestApp() is called before any window exists, then top is created. A
    // failed creation stops the test at once, because nearly every test parents or owns its
    // windows through top.
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(top.CreateEx(0, "", "top", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    }
    // Clears the process-wide settings a test may have changed: the post recorder, the modal hook,
    // any capture and the test clock. Without this, a capture or frozen clock left by one test
    // would steer the input and timers of the next.
    void TearDown() override {
        SetPostRecorder(nullptr);
        SetModalHook(nullptr);
        ReleaseCapture();
        UseRealClock();
    }
    // A visible overlapped window, 300x200 at the origin, that parents most test windows. It
    // records from its creation, so tests that inspect it first set only and clear got.
    RecordingWnd top;
};

// Two private message ids above WM_USER. No window sends these on its own, so anything recorded
// under them came from the test's posts.
constexpr UINT kA = WM_USER + 1, kB = WM_USER + 2;

} // namespace

// Three posts go to two live windows, then b is destroyed and posted to again. a must receive
// (1,10) and then (3,-7), in posting order. b receives nothing, not even the kB queued while it
// was alive. The recorder sees exactly 3 posts, because the failed fourth one is never queued.
TEST_F(WndTest, PostedMessagesArriveInOrderAndDropForDestroyedWindows) {
    RecordingWnd a, b;
    // Restricting what got records to the two test ids keeps creation and layout messages out of
    // the counts checked below.
    a.only = b.only = {kA, kB};
    ASSERT_TRUE(a.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
    ASSERT_TRUE(b.Create("", "", WS_CHILD | WS_VISIBLE, CRect(10, 0, 20, 10), &top, 2));
    std::vector<MSG> posted;
    // The recorder is called with each message as it is queued, so it also keeps b's post after
    // b's destruction drops it from delivery.
    SetPostRecorder([&](const MSG& m) { posted.push_back(m); });

    EXPECT_TRUE(a.PostMessage(kA, 1, 10));
    EXPECT_TRUE(b.PostMessage(kB, 2));
    EXPECT_TRUE(a.PostMessage(kA, 3, -7));
    b.DestroyWindow();
    EXPECT_FALSE(b.PostMessage(kB, 4)); // no window, nothing queued
    // Delivery happens only here, so all four posts, and b's destruction, are settled before
    // anything is handled.
    PumpMessages();

    ASSERT_EQ(a.got.size(), 2u);
    EXPECT_EQ(a.got[0].wParam, 1u);
    EXPECT_EQ(a.got[0].lParam, 10);
    EXPECT_EQ(a.got[1].wParam, 3u);
    EXPECT_EQ(a.got[1].lParam, -7); // lParam keeps its sign
    EXPECT_TRUE(b.got.empty());     // posted before the destruction, dropped
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[1].hwnd, &b);
    EXPECT_EQ(posted[1].message, kB);
}

// The same object is destroyed and created again with the same id, and posts are made on both
// sides. Only wParam 2 may arrive. The queue must tell the two lives of one address apart, not
// just match the pointer.
TEST_F(WndTest, AWindowRecreatedAtTheSameObjectDoesNotGetTheOldPosts) {
    RecordingWnd a;
    a.only = {kA};
    ASSERT_TRUE(a.Create("", "", WS_CHILD, CRect(0, 0, 10, 10), &top, 1));
    a.PostMessage(kA, 1);
    a.DestroyWindow();
    ASSERT_TRUE(a.Create("", "", WS_CHILD, CRect(0, 0, 10, 10), &top, 1));
    a.PostMessage(kA, 2);
    PumpMessages();
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_EQ(a.got[0].wParam, 2u);
}

namespace {

// Destroys and deletes itself from inside its own handler of message on,
// and goes on using its members afterwards, as a handler that reports from
// inside a call does: it is deleted only when the call returns.
class SelfDeleting : public Wnd {
public:
    // deleted points at the caller's counter, which must outlive the object, since the destructor
    // writes to it during self-deletion.
    SelfDeleting(int* deleted, UINT on) : deleted_(deleted), on_(on) {}
    // Counting in the destructor lets a test prove the object was deleted exactly once.
    ~SelfDeleting() override { ++*deleted_; }
    int handled = 0;
    // For message on_, DestroyWindow runs first and a member is written afterwards. The tests rely
    // on the layer deferring the delete until this call returns, so the write still hits live
    // memory.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == on_) {
            DestroyWindow();
            ++handled; // still this object's memory
            return 0;
        }
        return Wnd::WindowProc(msg, wp, lp);
    }

protected:
    // Deleting itself here means the object must come from new. Any test that creates it on the
    // stack would free stack memory.
    void PostNcDestroy() override { delete this; }

private:
    int* deleted_;
    UINT on_;
};

} // namespace

// Two kA posts are queued. The first destroys and deletes the window while it is being handled.
// The second must be dropped, because handling it would reach freed memory. The counter must read
// exactly 1, and the id lookup on top must stop finding the child.
TEST_F(WndTest, DestroyFromTheWindowsOwnHandler) {
    int deleted = 0;
    auto* w = new SelfDeleting(&deleted, kA);
    ASSERT_TRUE(w->Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &top, 5));
    // GetDlgItem finds the child by its id 5 under top; the same lookup returns nullptr once the
    // window is destroyed.
    EXPECT_EQ(top.GetDlgItem(5), w);
    w->PostMessage(kA);
    w->PostMessage(kA); // arrives after the window is gone: dropped
    PumpMessages();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(top.GetDlgItem(5), nullptr);
    // The window deleted, its host widget not yet: asked of the window
    // without touching it.
    EXPECT_FALSE(IsWindow(w));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the host widget goes
}

// Ownership is a chain: owner owns owned, which owns ownedByOwned. Destroying owner must delete
// both popups, giving a count of 2. other is owned by top and must stay alive.
TEST_F(WndTest, DestroyingAnOwnerDestroysTheWindowsItOwnsAndNoOthers) {
    Wnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    int deleted = 0;
    // A dialog-like popup it owns, and a popup owned by that one.
    auto* owned = new SelfDeleting(&deleted, kA);
    ASSERT_TRUE(owned->CreateEx(0, "", "owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(10, 10, 60, 60), &owner, 0));
    auto* ownedByOwned = new SelfDeleting(&deleted, kA);
    ASSERT_TRUE(ownedByOwned->CreateEx(0, "", "", WS_POPUP | WS_VISIBLE, CRect(20, 20, 40, 40), owned, 0));
    Wnd other;
    ASSERT_TRUE(other.CreateEx(0, "", "other", WS_POPUP | WS_VISIBLE, CRect(0, 0, 30, 30), &top, 0));
    // QPointer nulls itself when the widget dies. After the deferred deletes run, host.isNull()
    // shows that the popup's host widget was freed too, not only the Wnd.
    QPointer<QWidget> host = owned->widget();
    owner.DestroyWindow();
    EXPECT_EQ(deleted, 2) << "the owned windows went with their owner";
    EXPECT_TRUE(other.IsWindowAlive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull());
    other.DestroyWindow();
}

// The mouse press is delivered synchronously into WindowProc, which destroys the window there. The
// count is already 1 when QtMouseEvent returns, so deletion waited only for the handler call to
// return, not for a later pump.
TEST_F(WndTest, AWindowDestroyedInsideItsOwnCallIsDeletedWhenTheCallReturns) {
    int deleted = 0;
    auto* w = new SelfDeleting(&deleted, WM_LBUTTONDOWN);
    ASSERT_TRUE(w->CreateEx(0, "", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 40), &top, 0));
    QPointer<QWidget> host = w->widget();
    QtMouseEvent(host, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(deleted, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull());
}

// popup stays the active window through three things: a click in a combo box's dropped list, a
// Qt-only application-modal window, and a CDialog run modally over top. A plain foreign window, by
// contrast, does take the activation.
TEST_F(WndTest, ListsAndModalWindowsOfTheProgramKeepTheActivationOfTheWindowThatOpenedThem) {
    RecordingWnd popup;
    popup.only = {WM_ACTIVATE};
    ASSERT_TRUE(popup.CreateEx(0, "", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 0));
    CComboBox list;
    ASSERT_TRUE(list.Create("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 5, 150, 100),
                            &popup, 7));
    list.AddString("one");
    list.AddString("two");
    // got is cleared after popup is activated, so the later checks on got see only activation
    // changes caused by the steps below.
    popup.SetActiveWindow();
    popup.got.clear();

    // A click in the dropped list.
    auto* box = qobject_cast<QComboBox*>(list.widget());
    // showPopup opens the list in a separate Qt window. The press and release on row 1 must select
    // the second string, giving GetCurSel 1, and popup must still be the active window afterwards.
    box->showPopup();
    QWidget* view = box->view()->viewport();
    // visualRect is in the view's viewport coordinates, which is why the events go to the viewport
    // and not to the combo box.
    const QPoint item = box->view()->visualRect(box->model()->index(1, 0)).center();
    QtMouseEvent(view, QEvent::MouseButtonPress, item, Qt::LeftButton);
    QtMouseEvent(view, QEvent::MouseButtonRelease, item, Qt::LeftButton);
    PumpMessages();
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(Wnd::GetActiveWindow(), &popup);

    // A modal window of the program that is none of ours (a message box).
    QWidget modal(nullptr, Qt::Dialog);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QApplication::setActiveWindow(&modal);
    PumpMessages();
    EXPECT_EQ(Wnd::GetActiveWindow(), &popup);
    modal.hide();
    EXPECT_TRUE(popup.got.empty()) << "never told it lost the activation";

    // A modal dialog asked for over the owner of the active popup runs over
    // the popup, which owns it.
    static const DialogTemplate kModal{"Modal", 0, 0, 50, 30, WS_POPUP | WS_CAPTION | DS_CENTER, 0, "MS Shell Dlg",
                                       8, {}};
    // The dialog is created with top as its parent. The modal hook runs inside DoModal, reads the
    // owner chosen while the dialog is running, and ends it with IDOK so DoModal returns without
    // user input.
    CDialog dlg(&kModal, &top);
    Wnd* owner = nullptr;
    SetModalHook([&](CDialog& d) {
        owner = d.GetOwner();
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The dialog is owned by popup, the active popup owned by top, rather than by the top it was
    // created with.
    EXPECT_EQ(owner, &popup);
    ASSERT_FALSE(popup.got.empty());
    EXPECT_EQ(popup.got.front().lParam, reinterpret_cast<LPARAM>(&dlg)) << "the one taking over is its own";
    EXPECT_EQ(Wnd::GetActiveWindow(), &popup) << "back after the dialog";

    // Another window that is none of ours still takes it.
    QWidget other;
    other.resize(40, 40);
    other.show();
    QApplication::setActiveWindow(&other);
    PumpMessages();
    EXPECT_EQ(Wnd::GetActiveWindow(), nullptr);
}

// For a framed popup and a frameless one, the window rectangle must equal the host widget's frame
// geometry, with the client origin inside it. Moving the window by (30,20), once with MoveWindow
// and once with SetWindowPos, must land it exactly on the requested rectangle.
TEST_F(WndTest, ATopLevelWindowsRectangleIsItsFrameAndPlacingItKeepsItExactly) {
    // A framed window (the offscreen platform draws a frame too) and a
    // frameless tool window.
    for (DWORD style : {DWORD(WS_POPUP | WS_CAPTION | WS_VISIBLE), DWORD(WS_POPUP | WS_VISIBLE)}) {
        Wnd w;
        ASSERT_TRUE(w.CreateEx(0, "", "", style, CRect(100, 100, 300, 250), &top, 0));
        QCoreApplication::processEvents();
        CRect r;
        w.GetWindowRect(&r);
        const QRect frame = w.widget()->frameGeometry();
        // CRect's right and bottom are exclusive. For example, a frame at left 100 and width 200
        // gives right 300.
        EXPECT_EQ(r, CRect(frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()));
        CPoint client(0, 0);
        w.ClientToScreen(&client);
        EXPECT_TRUE(r.PtInRect(client));
        for (int how = 0; how < 2; ++how) {
            // want is taken from the rectangle just read back, so the second round moves another
            // (30,20) from the first result. Any frame offset added on each placement would show
            // up as drift here.
            const CRect want = r + CPoint(30, 20);
            if (how == 0) w.MoveWindow(want);
            else w.SetWindowPos(nullptr, want.left, want.top, want.Width(), want.Height(), SWP_NOZORDER);
            QCoreApplication::processEvents();
            w.GetWindowRect(&r);
            EXPECT_EQ(r, want) << style << " " << how;
        }
        w.DestroyWindow();
    }
}

// The same press, release, double-click, release sequence must give WM_LBUTTONDBLCLK only for a
// class registered with CS_DBLCLKS. Otherwise the Qt double-click must turn into a second
// WM_LBUTTONDOWN. In both cases wParam is MK_LBUTTON and lParam packs x=5 in the low word and y=6
// in the high word.
TEST_F(WndTest, DoubleClicksOnlyForClassesThatAskForThem) {
    struct Case {
        UINT classStyle;
        UINT want;
    } cases[] = {{CS_DBLCLKS, WM_LBUTTONDBLCLK}, {0, WM_LBUTTONDOWN}};
    for (const auto& c : cases) {
        RecordingWnd w;
        w.only = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
        ASSERT_TRUE(w.Create(AfxRegisterWndClass(c.classStyle), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50),
                             &top, 1));
        QWidget* q = w.widget();
        QtMouseEvent(q, QEvent::MouseButtonPress, {5, 6});
        QtMouseEvent(q, QEvent::MouseButtonRelease, {5, 6});
        QtMouseEvent(q, QEvent::MouseButtonDblClick, {5, 6});
        QtMouseEvent(q, QEvent::MouseButtonRelease, {5, 6});
        EXPECT_EQ(w.messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.want, WM_LBUTTONUP}));
        EXPECT_EQ(w.got[2].wParam, MK_LBUTTON);
        EXPECT_EQ(w.got[2].lParam, MAKELONG(5, 6));
    }
}

// The window is 50 wide. After a press and SetCapture, moves to x=80 and x=90 must still reach it
// as WM_MOUSEMOVE. The one tracked leave must be posted just once. The cursor position must follow
// the last move, mapped to screen coordinates.
TEST_F(WndTest, LeaveIsPostedWhileCapturedAndOnlyOncePerRequest) {
    RecordingWnd w;
    w.only = {WM_MOUSELEAVE, WM_MOUSEMOVE};
    ASSERT_TRUE(w.Create("", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &top, 1));
    QWidget* q = w.widget();
    QtMouseEvent(q, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    TRACKMOUSEEVENT tme{TME_LEAVE, &w};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    QtMouseEvent(q, QEvent::MouseButtonPress, {5, 5});
    w.SetCapture();
    // Qt delivers the drag outside to the pressed widget and holds its Leave.
    QtMouseEvent(q, QEvent::MouseMove, {80, 5});
    QtMouseEvent(q, QEvent::MouseMove, {90, 5});
    PumpMessages();
    // One posted leave, for the first move outside.
    EXPECT_EQ(w.messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSELEAVE}));
    // got[1] is the first move outside. Its coordinates stay relative to the window even beyond
    // its 50-pixel width.
    EXPECT_EQ(w.got[1].lParam, MAKELONG(80, 5));
    CPoint cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor, CPoint(q->mapToGlobal(QPoint(90, 5)).x(), q->mapToGlobal(QPoint(90, 5)).y()));

    // Without capture the leave comes with Qt's Leave event.
    ReleaseCapture();
    w.got.clear();
    // A fresh request is needed because the first was used up by the captured leave. Each request
    // is worth one WM_MOUSELEAVE, so the second Leave event must add nothing.
    TrackMouseEvent(&tme);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(q, &leave);
    QApplication::sendEvent(q, &leave); // the request is used up
    PumpMessages();
    EXPECT_EQ(w.messages(), (std::vector<UINT>{WM_MOUSELEAVE}));
}

// While holder has the capture, a move over other goes to holder in holder's coordinates. other
// sits at x=100 in top and holder at 0, so (5,5) in other becomes (105,5). A modal dialog then
// takes the capture away, and holder is told with WM_CAPTURECHANGED.
TEST_F(WndTest, CaptureRoutesMouseInputAndIsLostToAModalDialog) {
    RecordingWnd holder, other;
    holder.only = {WM_CAPTURECHANGED, WM_MOUSEMOVE};
    other.only = {WM_MOUSEMOVE};
    ASSERT_TRUE(holder.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(other.Create("", "", WS_CHILD | WS_VISIBLE, CRect(100, 0, 150, 50), &top, 2));
    // SetCapture returns the previous holder, which is none at this point.
    EXPECT_EQ(holder.SetCapture(), nullptr);
    EXPECT_EQ(GetCapture(), &holder);
    QtMouseEvent(other.widget(), QEvent::MouseMove, {5, 5}, Qt::NoButton);
    ASSERT_EQ(holder.messages(), (std::vector<UINT>{WM_MOUSEMOVE}));
    EXPECT_EQ(holder.got[0].lParam, MAKELONG(105, 5)); // in the holder's coordinates
    EXPECT_TRUE(other.got.empty());

    static const DialogTemplate kEmpty{"Modal", 0, 0, 50, 30, WS_POPUP | WS_CAPTION | DS_CENTER, 0, "MS Shell Dlg",
                                       8, {}};
    CDialog dlg(&kEmpty, &top);
    // The starting value is non-null, so reading nullptr afterwards proves the hook ran and saw no
    // capture inside the dialog.
    Wnd* captureInside = &top;
    SetModalHook([&](CDialog& d) {
        captureInside = GetCapture();
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(captureInside, nullptr);
    EXPECT_EQ(holder.messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_CAPTURECHANGED}));
    EXPECT_EQ(GetCapture(), nullptr);
}

// canvas has focus and edit is a tab stop. Tab must reach canvas as WM_KEYDOWN VK_TAB, WM_CHAR
// '\t' and WM_KEYUP, instead of Qt using it to move focus to edit.
TEST_F(WndTest, TabReachesTheFocusedWindowBeforeQtsFocusChain) {
    RecordingWnd canvas;
    canvas.only = {WM_KEYDOWN, WM_CHAR, WM_KEYUP};
    CEdit edit;
    ASSERT_TRUE(canvas.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(edit.Create("Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(60, 0, 120, 20), &top, 2));
    // top is activated first so canvas can actually take the keyboard focus.
    top.widget()->activateWindow();
    canvas.SetFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(canvas.widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(canvas.widget(), &release);
    EXPECT_EQ(canvas.messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(canvas.got[0].wParam, VK_TAB);
    EXPECT_EQ(canvas.got[1].wParam, static_cast<WPARAM>('\t'));
}

namespace {

// A window that takes typed characters as UTF-16 code units.
class UnicodeWnd : public RecordingWnd {
public:
    // Answering true makes the layer deliver WM_CHAR as UTF-16 code units instead of ANSI bytes.
    bool IsWindowUnicode() const override { return true; }
};

} // namespace

// One key press types é, €, Ł and U+1F600. Both lists have 5 entries because each UTF-16 unit
// gives one WM_CHAR. The ANSI window gets 0xE9 and 0x80 for the first two, and '?' for Ł and for
// each surrogate half. The Unicode window gets the code units, with the surrogate pair 0xD83D
// 0xDE00 for U+1F600.
TEST_F(WndTest, TypedCharactersComeInTheAnsiCodePageOrToAUnicodeWindowAsCodeUnits) {
    RecordingWnd ansi;
    UnicodeWnd wide;
    const struct {
        RecordingWnd* wnd;
        std::vector<WPARAM> chars;
    } cases[] = {
        {&ansi, {0xE9, 0x80, '?', '?', '?'}},
        {&wide, {0xE9, 0x20AC, 0x141, 0xD83D, 0xDE00}},
    };
    for (const auto& c : cases) {
        c.wnd->only = {WM_CHAR};
        ASSERT_TRUE(c.wnd->Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00E9\u20AC\u0141\U0001F600"));
        QApplication::sendEvent(c.wnd->widget(), &press);
        std::vector<WPARAM> got;
        for (const auto& e : c.wnd->got)
            got.push_back(e.wParam);
        EXPECT_EQ(got, c.chars) << (c.wnd == &wide ? "Unicode" : "ANSI");
    }
}

namespace {

// Swallows Ctrl+S before the focused window sees it.
class ShortcutOwner : public RecordingWnd {
public:
    int seen = 0;
    // The comma expression counts the key and then returns TRUE to swallow it. Only the virtual
    // key 'S' is checked, not Ctrl, but Ctrl+S is the only S press the test sends.
    BOOL PreTranslateMessage(MSG* m) override {
        if (m->message == WM_KEYDOWN && m->wParam == 'S') return ++seen, TRUE;
        return FALSE;
    }
};

} // namespace

// child sits inside tool, which has an owner but no parent. Ctrl+S sent to child must reach
// owner's PreTranslateMessage and be swallowed there, so child records nothing for it. 'a' passes
// through as WM_KEYDOWN with the virtual key 'A', followed by WM_CHAR 'a'.
TEST_F(WndTest, PreTranslateRunsOnTheTargetThenItsParentsAndOwners) {
    ShortcutOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
    RecordingWnd tool, child;
    child.only = {WM_KEYDOWN, WM_CHAR};
    ASSERT_TRUE(tool.CreateEx(WS_EX_TOOLWINDOW, "", "tool", WS_POPUP, CRect(0, 0, 80, 80), &owner, 0));
    ASSERT_TRUE(child.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &tool, 1));
    EXPECT_EQ(tool.GetOwner(), &owner);
    // With no parent, owner can be reached only by following owners, so this check is what makes
    // the test cover the owner step of the chain.
    EXPECT_EQ(tool.GetParent(), nullptr);
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
    QApplication::sendEvent(child.widget(), &s);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(child.widget(), &a);
    EXPECT_EQ(owner.seen, 1);
    EXPECT_EQ(child.messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(child.got[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(child.got[1].wParam, static_cast<WPARAM>('a'));
}

namespace {

// Records its timer ticks with the clock; kills timer 1 at its third tick
// and posts a message at every tick.
class TickWnd : public Wnd {
public:
    // Each entry pairs a timer id with the test-clock time at which it ticked.
    std::vector<std::pair<uintptr_t, uint32_t>> ticks;
    std::vector<std::string> order;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_TIMER) {
            ticks.push_back({wp, timeGetTime()});
            order.push_back("tick" + std::to_string(wp));
            // ones counts timer 1's ticks. At the third, timer 1 is killed, so it ticks at 1100,
            // 1200 and 1300 and never again.
            if (wp == 1 && ++ones == 3) KillTimer(1);
            // The post carries the timer id, so order shows each post handled before the next
            // tick.
            PostMessage(kA, wp);
            return 0;
        }
        if (msg == kA) order.push_back("post" + std::to_string(wp));
        return Wnd::WindowProc(msg, wp, lp);
    }
    int ones = 0;
};

} // namespace

// The clock starts at 1000. Advancing 99 reaches 1099, which is before any period, so there are no
// ticks. Advancing 501 reaches 1600. Ticks then come in time order: timer 1 at 1100, 1200 and 1300
// (then killed), and timer 2 at 1250 and 1500 (1750 lies beyond). Timer 3 was killed before it
// could tick.
TEST_F(WndTest, TimersTickOnTheTestClockInDueOrder) {
    UseTestClock(1000);
    TickWnd w;
    ASSERT_TRUE(w.Create("", "", WS_CHILD, CRect(0, 0, 10, 10), &top, 1));
    w.SetTimer(1, 100);
    w.SetTimer(2, 250);
    w.SetTimer(3, 0); // below the shortest period: 10 ms
    w.KillTimer(3);
    AdvanceTestClock(99);
    EXPECT_TRUE(w.ticks.empty());
    AdvanceTestClock(501);
    using T = std::pair<uintptr_t, uint32_t>;
    EXPECT_EQ(w.ticks, (std::vector<T>{{1, 1100}, {1, 1200}, {2, 1250}, {1, 1300}, {2, 1500}}));
    EXPECT_EQ(timeGetTime(), 1600u);
    // The messages a tick posts are handled before the next tick.
    EXPECT_EQ(std::vector<std::string>(w.order.begin(), w.order.begin() + 4),
              (std::vector<std::string>{"tick1", "post1", "tick1", "post1"}));
    // Restarting an id starts its period again; destroying the window ends it.
    w.SetTimer(2, 300);
    AdvanceTestClock(299);
    EXPECT_EQ(w.ticks.size(), 5u);
    AdvanceTestClock(1);
    EXPECT_EQ(w.ticks.back(), T(2, 1900));
    w.DestroyWindow();
    AdvanceTestClock(1000);
    EXPECT_EQ(w.ticks.size(), 6u);
}

// Disabling top returns FALSE, meaning it was enabled, and sends WM_ENABLE. A click on top is then
// not delivered. child and tool still report themselves enabled, and a click on tool still
// arrives. Re-enabling returns TRUE, sends a second WM_ENABLE, and lets clicks through again.
TEST_F(WndTest, EnableWindowIsTheWindowsOwnFlag) {
    RecordingWnd child, tool;
    child.only = tool.only = {WM_LBUTTONDOWN};
    top.only = {WM_LBUTTONDOWN, WM_ENABLE};
    top.got.clear();
    ASSERT_TRUE(child.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(tool.CreateEx(WS_EX_TOOLWINDOW, "", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 0));
    EXPECT_FALSE(top.EnableWindow(FALSE)); // was enabled
    EXPECT_FALSE(top.IsWindowEnabled());
    // child keeps its own flag although its parent is disabled. IsWindowEnabled does not look at
    // ancestors.
    EXPECT_TRUE(child.IsWindowEnabled());
    EXPECT_TRUE(tool.IsWindowEnabled());
    EXPECT_TRUE(tool.widget()->isEnabled());
    QtMouseEvent(top.widget(), QEvent::MouseButtonPress, {100, 100});
    QtMouseEvent(tool.widget(), QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(top.messages(), (std::vector<UINT>{WM_ENABLE}));
    EXPECT_EQ(tool.messages(), (std::vector<UINT>{WM_LBUTTONDOWN}));
    EXPECT_TRUE(top.EnableWindow(TRUE)); // was disabled
    QtMouseEvent(top.widget(), QEvent::MouseButtonPress, {100, 100});
    EXPECT_EQ(top.messages(), (std::vector<UINT>{WM_ENABLE, WM_ENABLE, WM_LBUTTONDOWN}));
}

namespace {

// Answers MA_NOACTIVATE: a click does not take the activation.
class NoActivate : public RecordingWnd {
public:
    // WM_MOUSEACTIVATE is passed to the base so the window records being asked. The base's answer
    // is then replaced by MA_NOACTIVATE.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_MOUSEACTIVATE) {
            RecordingWnd::WindowProc(msg, wp, lp);
            return MA_NOACTIVATE;
        }
        return RecordingWnd::WindowProc(msg, wp, lp);
    }
};

} // namespace

// top, tool and menu are clicked in turn. tool must end up active, getting WM_MOUSEACTIVATE and
// then WM_ACTIVATE with WA_CLICKACTIVE. menu is asked but refuses, so the activation does not move
// to it. top's last activation message must be WA_INACTIVE.
TEST_F(WndTest, ClicksActivateTopLevelWindowsUnlessTheyAnswerNoActivate) {
    RecordingWnd tool;
    NoActivate menu;
    top.only = tool.only = menu.only = {WM_ACTIVATE, WM_MOUSEACTIVATE};
    top.got.clear();
    ASSERT_TRUE(tool.CreateEx(WS_EX_TOOLWINDOW, "", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 0));
    ASSERT_TRUE(menu.CreateEx(WS_EX_TOOLWINDOW, "", "", WS_POPUP | WS_VISIBLE, CRect(0, 60, 50, 110), &top, 0));
    QtMouseEvent(top.widget(), QEvent::MouseButtonPress, {5, 5});
    QtMouseEvent(tool.widget(), QEvent::MouseButtonPress, {5, 5});
    QtMouseEvent(menu.widget(), QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(Wnd::GetActiveWindow(), &tool);
    EXPECT_EQ(menu.messages(), (std::vector<UINT>{WM_MOUSEACTIVATE}));
    ASSERT_EQ(tool.messages(), (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE}));
    EXPECT_EQ(tool.got[1].wParam, WA_CLICKACTIVE);
    // lParam packs the hit-test code HTCLIENT in the low word and the mouse message WM_LBUTTONDOWN
    // in the high word.
    EXPECT_EQ(tool.got[0].lParam, MAKELONG(HTCLIENT, WM_LBUTTONDOWN));
    ASSERT_FALSE(top.got.empty());
    EXPECT_EQ(top.got.back().msg, WM_ACTIVATE);
    EXPECT_EQ(top.got.back().wParam, WA_INACTIVE);
}

TEST_F(WndTest, AClickAsksTheWindowUnderThePointerThenItsParents) {
    // In a top-level window that another window keeps inactive: a plain
    // child, a child answering MA_NOACTIVATE, and a plain child inside that
    // one. Only the press on the plain child activates.
    struct Case {
        const char* name;
        QPoint at;
        bool activates;
    } cases[] = {
        {"plain child", {5, 5}, true},
        {"child answering no", {105, 5}, false},
        {"inside the child answering no", {115, 15}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWnd other, plain, inner;
        NoActivate refusing;
        refusing.only = inner.only = {WM_MOUSEACTIVATE};
        ASSERT_TRUE(plain.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
        ASSERT_TRUE(refusing.Create("", "", WS_CHILD | WS_VISIBLE, CRect(100, 0, 150, 50), &top, 2));
        ASSERT_TRUE(inner.Create("", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &refusing, 3));
        // other is a separate top-level window made active, so each click starts with top
        // inactive. It is rebuilt in each case and destroyed at the end.
        ASSERT_TRUE(other.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(400, 0, 450, 50), nullptr, 0));
        other.SetActiveWindow();
        // childAt uses top's coordinates. refusing is at (100,0) and inner at (10,10) inside it,
        // so inner's origin in top is (110,10). The point (115,15) therefore hits inner, and
        // mapFrom turns it into (5,5).
        QWidget* under = top.widget()->childAt(c.at);
        ASSERT_NE(under, nullptr);
        const QPoint local = under->mapFrom(top.widget(), c.at);
        QtMouseEvent(under, QEvent::MouseButtonPress, local);
        QtMouseEvent(under, QEvent::MouseButtonRelease, local);
        EXPECT_EQ(Wnd::GetActiveWindow(), c.activates ? static_cast<Wnd*>(&top) : &other);
        // For both clicks that go through refusing, refusing must be asked exactly once. That
        // includes the click on inner, which shows the question climbing from inner to its parent.
        // A click on the plain child never asks refusing.
        EXPECT_EQ(refusing.messages().size(), c.activates ? 0u : 1u) << "the refusing child was asked";
        other.DestroyWindow();
    }
}

// SetActiveWindow returns the window that was active. The old one gets WA_INACTIVE and the new one
// WA_ACTIVE. Activating the already active popup returns popup itself and sends nothing. A click
// on top then takes the activation back.
TEST_F(WndTest, SetActiveWindowMovesTheActivationAndClicksElsewhereTakeItBack) {
    RecordingWnd popup;
    top.only = popup.only = {WM_ACTIVATE};
    ASSERT_TRUE(popup.CreateEx(0, "", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 0));
    top.SetActiveWindow();
    top.got.clear();
    EXPECT_EQ(popup.SetActiveWindow(), &top);
    EXPECT_EQ(Wnd::GetActiveWindow(), &popup);
    ASSERT_EQ(top.got.size(), 1u);
    EXPECT_EQ(top.got[0].wParam, WA_INACTIVE);
    ASSERT_EQ(popup.got.size(), 1u);
    EXPECT_EQ(popup.got[0].wParam, WA_ACTIVE);
    EXPECT_EQ(popup.SetActiveWindow(), &popup) << "already active: nothing sent";
    EXPECT_EQ(popup.got.size(), 1u);
    QtMouseEvent(top.widget(), QEvent::MouseButtonPress, {5, 5});
    ASSERT_EQ(popup.got.size(), 2u);
    EXPECT_EQ(popup.got[1].wParam, WA_INACTIVE);
}

// A Qt window outside the layer takes the activation. GetActiveWindow must read nullptr and top
// must be told WA_INACTIVE. A click on top then restores it with WA_CLICKACTIVE.
TEST_F(WndTest, AWindowThatIsNoneOfOursTakesTheActivationAwayUntilAClickBringsItBack) {
    top.only = {WM_ACTIVATE};
    top.SetActiveWindow();
    top.got.clear();
    QWidget other; // another program's window
    other.resize(40, 40);
    other.show();
    QApplication::setActiveWindow(&other);
    PumpMessages();
    EXPECT_EQ(Wnd::GetActiveWindow(), nullptr);
    ASSERT_EQ(top.got.size(), 1u);
    EXPECT_EQ(top.got[0].wParam, WA_INACTIVE);
    QtMouseEvent(top.widget(), QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(Wnd::GetActiveWindow(), &top);
    ASSERT_EQ(top.got.size(), 2u);
    EXPECT_EQ(top.got[1].wParam, WA_CLICKACTIVE);
}

TEST_F(WndTest, CharactersArriveInTheAnsiCodePage) {
    RecordingWnd w;
    w.only = {WM_CHAR};
    ASSERT_TRUE(w.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
    struct Case {
        QString text;
        std::vector<WPARAM> chars;
        int key = 0;
    } cases[] = {
        {QStringLiteral("\u00E9"), {0xE9}}, // e acute
        {QStringLiteral("\u20AC"), {0x80}}, // the euro sign's byte in 1252
        {QStringLiteral("\u4E00"), {'?'}},  // not in the code page
        {QStringLiteral("ab"), {'a', 'b'}},
        {QStringLiteral("\x7f"), {}, Qt::Key_Delete}, // Delete types nothing
    };
    for (const auto& c : cases) {
        w.got.clear();
        // key stays 0 for the text-only cases, so only the Delete case carries a key code. "ab"
        // gives one WM_CHAR per character.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(w.widget(), &press);
        std::vector<WPARAM> got;
        for (const auto& e : w.got) got.push_back(e.wParam);
        EXPECT_EQ(got, c.chars) << c.text.toStdString();
    }
}

namespace {

// Claims WM_SETCURSOR with the hand cursor while claim is set.
class CursorWnd : public RecordingWnd {
public:
    bool claim = false;
    // While claim is set, the hand cursor is set and TRUE is returned as the answer. Otherwise the
    // base handling runs, which restores the class cursor.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_SETCURSOR && claim) {
            SetCursor(IDC_HAND);
            return TRUE;
        }
        return RecordingWnd::WindowProc(msg, wParam, lParam);
    }
};

// Reads the shape from the host widget's cursor, which is what Qt actually shows over the window.
Qt::CursorShape Shown(const Wnd& w) { return w.widget()->cursor().shape(); }

} // namespace

// Registering the same style and cursor twice must give the same class name, and adding CS_DBLCLKS
// must give a different one, so the name depends on both. A class cursor of 0 shows the arrow.
// Each stock cursor maps to the Qt shape listed beside it.
TEST_F(WndTest, TheHostShowsTheClassCursorUnlessTheWindowSetsItsOwn) {
    const struct {
        HCURSOR cursor;
        Qt::CursorShape shape;
    } cases[] = {{0, Qt::ArrowCursor},
                 {IDC_HAND, Qt::PointingHandCursor},
                 {IDC_SIZEWE, Qt::SizeHorCursor},
                 {IDC_SIZENS, Qt::SizeVerCursor},
                 {IDC_SIZENWSE, Qt::SizeFDiagCursor},
                 {IDC_CROSS, Qt::CrossCursor}};
    for (const auto& c : cases) {
        const std::string cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, c.cursor);
        EXPECT_EQ(cls, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, c.cursor));
        EXPECT_NE(cls, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, c.cursor));
        Wnd w;
        ASSERT_TRUE(w.Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &top, 1));
        EXPECT_EQ(w.GetClassStyle(), CS_HREDRAW | CS_VREDRAW);
        EXPECT_EQ(Shown(w), c.shape) << c.cursor;
    }

    // WM_SETCURSOR before each move: the window's own cursor, else its class
    // cursor again; none while another window holds the capture.
    CursorWnd w;
    w.only = {WM_SETCURSOR, WM_MOUSEMOVE};
    ASSERT_TRUE(w.Create(AfxRegisterWndClass(0, IDC_SIZEWE), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &top, 1));
    // With claim set, the window's answer to WM_SETCURSOR overrides its SIZEWE class cursor.
    w.claim = true;
    QtMouseEvent(w.widget(), QEvent::MouseMove, {3, 4}, Qt::NoButton);
    EXPECT_EQ(Shown(w), Qt::PointingHandCursor);
    w.claim = false;
    w.got.clear();
    QtMouseEvent(w.widget(), QEvent::MouseMove, {3, 4}, Qt::NoButton);
    EXPECT_EQ(Shown(w), Qt::SizeHorCursor);
    // The unclaimed move records WM_SETCURSOR before the move itself. Its wParam is the window
    // under the pointer, and its lParam packs HTCLIENT with WM_MOUSEMOVE.
    ASSERT_EQ(w.messages(), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
    EXPECT_EQ(w.got[0].wParam, reinterpret_cast<WPARAM>(&w));
    EXPECT_EQ(w.got[0].lParam, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
    // With top holding the capture, w is not asked, so its claim is ignored and the class cursor
    // stays.
    top.SetCapture();
    w.claim = true;
    QtMouseEvent(w.widget(), QEvent::MouseMove, {3, 4}, Qt::NoButton);
    EXPECT_EQ(Shown(w), Qt::SizeHorCursor);

    // A parent that claims the message decides for its children.
    ReleaseCapture();
    // child's own class cursor is SIZENS, yet the hand shown over it comes from its claiming
    // parent.
    CursorWnd parent;
    Wnd child;
    ASSERT_TRUE(parent.Create("", "", WS_CHILD | WS_VISIBLE, CRect(30, 0, 80, 50), &top, 2));
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0, IDC_SIZENS), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20),
                             &parent, 3));
    parent.claim = true;
    QtMouseEvent(child.widget(), QEvent::MouseMove, {3, 4}, Qt::NoButton);
    EXPECT_EQ(Shown(child), Qt::PointingHandCursor);
}

// SetCursorPos keeps the exact point, even a negative one, and GetCursorPos with nullptr fails.
// Both a plain mouse move and a wheel event update the position to the event's screen point.
TEST_F(WndTest, TheCursorPositionIsTheLastOneSeenOrSet) {
    CPoint p;
    SetCursorPos(12, -34);
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, CPoint(12, -34));
    EXPECT_FALSE(GetCursorPos(nullptr));

    QWidget* q = top.widget();
    QtMouseEvent(q, QEvent::MouseMove, {7, 9}, Qt::NoButton);
    GetCursorPos(&p);
    EXPECT_EQ(p, CPoint(q->mapToGlobal(QPoint(7, 9)).x(), q->mapToGlobal(QPoint(7, 9)).y()));
    // A vertical wheel step of 120 at (20,21) in top, with its screen point mapped from there.
    // That screen point is what GetCursorPos must report afterwards.
    QWheelEvent wheel(QPointF(20, 21), QPointF(q->mapToGlobal(QPoint(20, 21))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(q, &wheel);
    GetCursorPos(&p);
    EXPECT_EQ(p, CPoint(q->mapToGlobal(QPoint(20, 21)).x(), q->mapToGlobal(QPoint(20, 21)).y()));
}

namespace {

// Takes the wheel when claim is set instead of passing it on.
class WheelWnd : public RecordingWnd {
public:
    bool claim = false;
    // While claim is set, the message is recorded here, since the base never sees it, and 1 is
    // returned as handled. Otherwise the base runs, and the test expects an unhandled wheel to go
    // on to the parent.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_MOUSEWHEEL && claim) {
            got.push_back({msg, wParam, lParam});
            return 1;
        }
        return RecordingWnd::WindowProc(msg, wParam, lParam);
    }
};

} // namespace

// A wheel of -240 at (7,8) in inner, which nobody handles, must reach inner, middle and top with
// the same delta and position. Once middle claims it, it stops there: inner and middle get one
// message each and top gets none.
TEST_F(WndTest, AWheelNobodyHandlesGoesUpToTheParents) {
    WheelWnd middle;
    RecordingWnd inner;
    top.only = middle.only = inner.only = {WM_MOUSEWHEEL};
    ASSERT_TRUE(middle.Create("", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &top, 1));
    ASSERT_TRUE(inner.Create("", "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 50, 50), &middle, 2));
    const QPoint global = inner.widget()->mapToGlobal(QPoint(7, 8));
    // lParam holds screen coordinates, not client ones, so all three windows expect the same
    // value.
    const LPARAM at = MAKELONG(global.x(), global.y());
    top.got.clear();

    // Unhandled: the same message reaches the child, its parent and the top.
    QtWheelEvent(inner.widget(), QPoint(7, 8), -240);
    for (RecordingWnd* w : {static_cast<RecordingWnd*>(&inner), static_cast<RecordingWnd*>(&middle), &top}) {
        ASSERT_EQ(w->got.size(), 1u);
        // The delta sits in the high word of wParam, and the cast to int16_t restores its sign.
        EXPECT_EQ(static_cast<int16_t>(HIWORD(w->got[0].wParam)), -240);
        EXPECT_EQ(w->got[0].lParam, at);
        w->got.clear();
    }
    // A parent that takes it stops it there.
    middle.claim = true;
    QtWheelEvent(inner.widget(), QPoint(7, 8), 120);
    EXPECT_EQ(inner.got.size(), 1u);
    EXPECT_EQ(middle.got.size(), 1u);
    EXPECT_TRUE(top.got.empty());
}

// Two nested wait cursors. After the inner scope ends, the wait cursor is still the override. Only
// when the outer scope ends does the override go, so each scope keeps its own claim on it.
TEST_F(WndTest, TheWaitCursorLastsAsLongAsItsScopes) {
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {

// Reads the modifier keys as a shortcut handler does.
class KeyStateWnd : public Wnd {
public:
    bool ctrl = false, alt = false, shift = false;
    // The modifier state is sampled while a key-down is being pretranslated; bit 0x8000 means
    // down. Returning FALSE lets the key go on as usual.
    BOOL PreTranslateMessage(MSG* m) override {
        if (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN) {
            ctrl = GetAsyncKeyState(VK_CONTROL) & 0x8000;
            alt = GetAsyncKeyState(VK_MENU) & 0x8000;
            shift = GetAsyncKeyState(VK_SHIFT) & 0x8000;
        }
        return FALSE;
    }
};

} // namespace

// GetAsyncKeyState must report the modifiers of the key event being handled. The Control key's own
// press, sent without ControlModifier, still counts Ctrl as down. Its release, sent with
// ControlModifier, leaves Ctrl reported up.
TEST_F(WndTest, KeyStateFollowsTheKeyBeingHandled) {
    KeyStateWnd w;
    ASSERT_TRUE(w.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &top, 1));
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        bool ctrl, alt, shift;
    } cases[] = {
        {Qt::Key_S, Qt::NoModifier, false, false, false},
        {Qt::Key_S, Qt::ControlModifier, true, false, false},
        {Qt::Key_S, Qt::AltModifier, false, true, false},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, true, false, true},
        {Qt::Key_Control, Qt::NoModifier, true, false, false}, // the key's own press: down
    };
    for (const auto& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(w.widget(), &e);
        EXPECT_EQ(w.ctrl, c.ctrl) << c.key << " " << c.mods;
        EXPECT_EQ(w.alt, c.alt) << c.key << " " << c.mods;
        EXPECT_EQ(w.shift, c.shift) << c.key << " " << c.mods;
    }
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(w.widget(), &up);
    EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
}

namespace {

// Answers size limits, and keeps its width within [min, max] when asked
// where it goes.
class PlacedWnd : public Wnd {
public:
    // The track sizes answered in WM_GETMINMAXINFO.
    CPoint minTrack, maxTrack;
    bool clampItself = false;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
            mmi->ptMinTrackSize = minTrack;
            mmi->ptMaxTrackSize = maxTrack;
            return 0;
        }
        // Clamps only the width, leaving the height, whenever a move or size is offered.
        if (msg == WM_WINDOWPOSCHANGING && clampItself) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
            pos->cx = std::clamp(pos->cx, minTrack.x, maxTrack.x);
            return 0;
        }
        return Wnd::WindowProc(msg, wp, lp);
    }
};

} // namespace

// Overlapped windows and thick-frame popups are clamped to the 400x250 to 800x600 track sizes. For
// example, 300x200 becomes 400x250 and 900x900 becomes 800x600. A plain popup and a child keep
// their asked size. A popup clamping itself turns 900x100 into 800x100.
TEST_F(WndTest, MovesAreOfferedToTheWindowAndKeepItsTrackSizes) {
    const struct {
        DWORD style;
        bool clampItself;
        CSize asked, got;
    } cases[] = {
        {WS_OVERLAPPED, false, {300, 200}, {400, 250}},        // default handling: the minimum
        {WS_OVERLAPPED, false, {900, 900}, {800, 600}},        // and the maximum
        {WS_POPUP, false, {300, 200}, {300, 200}},             // a popup without a sizing frame
        {WS_POPUP | WS_THICKFRAME, false, {300, 200}, {400, 250}},
        {WS_POPUP, true, {900, 100}, {800, 100}},               // its own handler
        {WS_CHILD, false, {300, 200}, {300, 200}},
    };
    for (const auto& c : cases) {
        PlacedWnd w;
        w.minTrack = CPoint(400, 250);
        w.maxTrack = CPoint(800, 600);
        w.clampItself = c.clampItself;
        ASSERT_TRUE(w.Create("", "", c.style | WS_VISIBLE, CRect(0, 0, 500, 300), &top, 1));
        for (int how = 0; how < 2; ++how) {
            if (how == 0) w.MoveWindow(10, 10, c.asked.cx, c.asked.cy);
            else w.SetWindowPos(nullptr, 10, 10, c.asked.cx, c.asked.cy, SWP_NOZORDER);
            CRect r;
            w.GetWindowRect(&r);
            EXPECT_EQ(r.Size(), c.got) << c.style << " " << how;
        }
        // With SWP_NOSIZE the 1x1 size is ignored, so only the position changes and the size must
        // stay as it was.
        w.SetWindowPos(nullptr, 0, 0, 1, 1, SWP_NOSIZE | SWP_NOZORDER);
        CRect r;
        w.GetWindowRect(&r);
        EXPECT_EQ(r.Size(), c.got) << c.style;
        // The user's sizing keeps the frame's minimum.
        const QSize frame = w.widget()->frameGeometry().size() - w.widget()->size();
        if (c.style == WS_OVERLAPPED) {
            EXPECT_EQ(w.widget()->minimumSize() + frame, QSize(400, 250));
        }
    }
}

// A popup becomes a Qt tool window only when it has an owner, and stays a plain Qt window when it
// has none. In this table the popups without WS_CAPTION come out frameless, while WS_OVERLAPPED
// and captioned popups keep a frame.
TEST_F(WndTest, PopupsAreToolWindowsOnlyWithAnOwner) {
    struct Case {
        DWORD exStyle, style;
        bool owned;
        Qt::WindowType type;
        bool frameless;
    };
    const Case cases[] = {
        {0, WS_POPUP | WS_CAPTION | WS_THICKFRAME, false, Qt::Window, false}, // the main window
        {0, WS_POPUP, false, Qt::Window, true},
        {0, WS_POPUP | WS_CAPTION, true, Qt::Tool, false},
        {0, WS_POPUP, true, Qt::Tool, true},
        {WS_EX_TOOLWINDOW, WS_POPUP, true, Qt::Tool, true},
        {0, WS_OVERLAPPED, false, Qt::Window, false},
    };
    for (const Case& c : cases) {
        Wnd w;
        ASSERT_TRUE(w.CreateEx(c.exStyle, "", "", c.style, CRect(0, 0, 50, 50), c.owned ? &top : nullptr, 0));
        EXPECT_EQ(w.widget()->windowType(), c.type) << std::hex << c.style;
        EXPECT_EQ(w.widget()->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless) << std::hex << c.style;
        w.DestroyWindow();
    }
}

// The main window is destroyed from inside RunMessageLoop, which must then return 0 and clear the
// main window. The stuck timer exits with 7 after five seconds, so a loop the destruction failed
// to end fails the check instead of hanging.
TEST_F(WndTest, DestroyingTheMainWindowEndsTheMessageLoop) {
    Wnd w;
    ASSERT_TRUE(w.CreateEx(0, "", "main", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    AfxSetMainWnd(&w);
    // A zero timeout runs the destruction only once the loop is running.
    QTimer::singleShot(0, [&] { w.DestroyWindow(); });
    QTimer stuck; // ends a loop that the destruction did not end
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    stuck.start(5000);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    // Outside the loop the end of a main window ends no other event loop.
    ASSERT_TRUE(w.CreateEx(0, "", "main", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    AfxSetMainWnd(&w);
    w.DestroyWindow();
    QEventLoop modal;
    QTimer::singleShot(0, [&] { modal.exit(3); });
    // The loop returning its own code 3 shows that the earlier destruction, done outside
    // RunMessageLoop, left no pending exit behind to end it first.
    EXPECT_EQ(modal.exec(), 3);
}
