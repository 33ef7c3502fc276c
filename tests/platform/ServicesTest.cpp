/*
 * Tests the platform services that stand behind Windows-style calls: message boxes, file dialogs,
 * shell open, the clipboard and screen metrics. Scripts and hooks installed through Set...Script
 * and Set...Hook answer in place of a user or the system. The message box tests also check how a
 * box interacts with mouse capture and with a modal dialog's key handling.
 */
#include "RecordingWnd.h"
#include "TestApp.h"
#include "platform/core/CBitmap.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SystemMetrics.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

class ServicesTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    // Each hook a test may set is cleared here. SetScreenSize(0, 0) returns to the real screen
    // size.
    void TearDown() override {
        SetMessageBoxScript(nullptr);
        SetFileDialogScript(nullptr);
        SetShellOpenHook(nullptr);
        SetScreenSize(0, 0);
        SetModalHook(nullptr);
    }
};

} // namespace

// The low four bits of the type hold the button set, so the script answers IDNO only to a
// Yes/No/Cancel box and IDOK to anything else.
TEST_F(ServicesTest, ScriptedMessageBoxesSeeTheCallAndGiveTheAnswer) {
    std::vector<MessageBoxCall> calls;
    SetMessageBoxScript([&](const MessageBoxCall& c) {
        calls.push_back(c);
        return (c.type & 0xF) == MB_YESNOCANCEL ? IDNO : IDOK;
    });
    AfxSetAppName("Vumo Zore Vovazuve");
    // With the core's handler cleared, InstallMessageBox routes AfxMessageBox to the window layer.
    // There the caption becomes the application name set above, and the previous handler is
    // restored afterwards.
    MessageBoxFn previous = SetMessageBoxHandler(nullptr);
    InstallMessageBox();
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL), IDNO); // the core's call reaches the window layer
    SetMessageBoxHandler(previous);
    EXPECT_EQ(MessageBox(nullptr, "Print failed", "Print Error", MB_ICONHAND), IDOK);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].caption, "Vumo Zore Vovazuve");
    EXPECT_EQ(calls[0].text, "Save changes?");
    EXPECT_EQ(calls[1].caption, "Print Error");
    EXPECT_EQ(calls[1].type, MB_ICONHAND);
}

// Showing a box must release the window's capture, and the window must get exactly one
// WM_CAPTURECHANGED.
TEST_F(ServicesTest, AMessageBoxTakesTheMouseCapture) {
    RecordingWnd w;
    w.only = {WM_CAPTURECHANGED};
    ASSERT_TRUE(w.CreateEx(0, "", "", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    w.SetCapture();
    SetMessageBoxScript([](const MessageBoxCall&) { return IDOK; });
    ShowMessageBox("x", MB_OK);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(w.messages(), (std::vector<UINT>{WM_CAPTURECHANGED}));
}

namespace {

// One edit control with id 10 gives the dialog a field to focus, so Enter reaches OnOK.
const DialogTemplate kAsking{
    "Asking", 0, 0, 120, 40, WS_POPUP | WS_CAPTION, 0, "MS Shell Dlg", 8,
    {{"Edit", 10, "", 5, 5, 60, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER}},
};

// A dialog whose OK checks its field with a message box it owns.
class AskingDlg : public CDialog {
public:
    AskingDlg() : CDialog(&kAsking) {}
    int asked = 0, keysSeen = 0;
    // keysSeen counts every WM_KEYDOWN the dialog filters. The test uses it to show that keys
    // meant for the box never pass through the dialog.
    BOOL PreTranslateMessage(MSG* m) override {
        if (m->message == WM_KEYDOWN) ++keysSeen;
        return CDialog::PreTranslateMessage(m);
    }
    void OnOK() override {
        ++asked;
        MessageBox(this, "The image size is invalid", "Asking", MB_OK);
    }
};

// Presses key (and releases it) on each message box that comes up, in its
// focused button; a box still up after its key is closed by the test.
class BoxKeys {
public:
    explicit BoxKeys(int key) : key_(key) { Poll(); }
    ~BoxKeys() { *alive_ = false; }
    int boxes = 0, stuck = 0;

private:
    // The next poll is scheduled before anything else, so it keeps running every 10 ms. The shared
    // alive flag makes a poll that fires after destruction do nothing. A box already keyed that is
    // still up counts as stuck and is rejected, as is any box after the third. The target is held
    // in a QPointer because the key press may close and delete the box before the release is sent.
    void Poll() {
        std::shared_ptr<bool> alive = alive_;
        QTimer::singleShot(10, [this, alive] {
            if (*alive) Poll();
        });
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box == keyed_.data() || boxes >= 3) {
            ++stuck;
            box->reject();
            return;
        }
        ++boxes;
        keyed_ = box;
        QPointer<QWidget> target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent press(QEvent::KeyPress, key_, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key_, Qt::NoModifier);
        if (target) QApplication::sendEvent(target, &release);
    }
    int key_;
    QPointer<QMessageBox> keyed_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

// The modal hook runs inside DoModal. Enter in the field calls OnOK, which opens the box, and
// BoxKeys answers it with Return or Escape. The box must close on its own key, the dialog must see
// only the first Enter, and the dialog must still be modal and visible before the hook ends it.
TEST_F(ServicesTest, AMessageBoxOverADialogTakesItsOwnEnterAndEscape) {
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        AskingDlg dlg;
        bool stayed = false;
        std::unique_ptr<BoxKeys> answer;
        SetModalHook([&](CDialog& d) {
            Wnd* edit = d.GetDlgItem(10);
            edit->SetFocus();
            answer = std::make_unique<BoxKeys>(key);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(edit->widget(), &enter); // OK: the box comes up
            stayed = d.IsModal() && d.IsWindowVisible();
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        SetModalHook(nullptr);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->boxes, 1) << key;
        EXPECT_EQ(answer->stuck, 0) << key << ": the box did not close";
        EXPECT_EQ(dlg.asked, 1) << key;
        EXPECT_EQ(dlg.keysSeen, 1) << key << ": the dialog saw the box's keys";
        EXPECT_TRUE(stayed) << key;
    }
}

// Filters are "name|patterns" pairs, with "; " between patterns, and become "name (patterns)". For
// example, "*.vumo; *.tv8" becomes "(*.vumo *.tv8)". A name with no patterns gives "()", and empty
// input gives no filters.
TEST_F(ServicesTest, FileFiltersConvertToQtsForm) {
    struct Case {
        const char* in;
        QStringList out;
    } cases[] = {
        {"Vumo Project File (*.vumo)|*.vumo; *.tv8||", {"Vumo Project File (*.vumo) (*.vumo *.tv8)"}},
        {"All Formats|*.*|PNG (*.png)|*.png|", {"All Formats (*.*)", "PNG (*.png) (*.png)"}},
        {"", {}},
        {"Dangling|", {"Dangling ()"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertFileFilter(c.in), c.out) << c.in;
}

// Filter indexes count from one. Index 2 picks "B|*.b", so a save adds ".b". Index 3 picks "*.*",
// which has no extension, so the default "vumo" is added. A path that already has an extension is
// kept, an open adds nothing, and a cancel gives IDCANCEL with an empty path.
TEST_F(ServicesTest, ScriptedFileDialogsAndTheDefaultExtension) {
    struct Case {
        bool open;
        const char* chosen;
        DWORD filter;
        bool ok;
        intptr_t want;
        const char* path;
    } cases[] = {
        {false, "/tmp/logo", 2, true, IDOK, "/tmp/logo.b"},    // save: the chosen filter's extension
        {false, "/tmp/logo", 3, true, IDOK, "/tmp/logo.vumo"}, // a filter of any name: the default one
        {false, "/tmp/logo.tv8", 2, true, IDOK, "/tmp/logo.tv8"}, // kept
        {true, "/tmp/logo", 2, true, IDOK, "/tmp/logo"},          // open: as chosen
        {true, "/tmp/x", 2, false, IDCANCEL, ""},
    };
    for (const auto& c : cases) {
        FileDialogCall seen;
        SetFileDialogScript([&](FileDialogCall& call) {
            seen = call;
            call.path = c.chosen;
            call.filterIndex = c.filter;
            return c.ok;
        });
        CFileDialog dlg(c.open, "vumo", nullptr, OFN_HIDEREADONLY, "A|*.a|B|*.b|All|*.*||");
        dlg.m_ofn.lpstrTitle = "Save Project As";
        EXPECT_EQ(dlg.DoModal(), c.want) << c.chosen;
        EXPECT_EQ(dlg.GetPathName(), c.path);
        EXPECT_EQ(seen.title, "Save Project As");
        EXPECT_EQ(seen.filters, (QStringList{"A (*.a)", "B (*.b)", "All (*.*)"}));
        EXPECT_EQ(seen.open, c.open);
        if (c.ok) {
            EXPECT_EQ(dlg.m_ofn.nFilterIndex, c.filter);
        }
    }
}

// Only the "open" verb reaches the hook. As with ShellExecute, a result above 32 means success and
// anything up to 32 means failure.
TEST_F(ServicesTest, ShellOpensOnlyWithTheOpenVerb) {
    std::vector<std::string> opened;
    SetShellOpenHook([&](const std::string& f) { return opened.push_back(f), true; });
    EXPECT_GT(ShellExecute(nullptr, "open", "https://www.vumo-zore.example/vgo.php?page=help", nullptr, nullptr, 1),
              32);
    EXPECT_LE(ShellExecute(nullptr, "print", "x", nullptr, nullptr, 1), 32);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.vumo-zore.example/vgo.php?page=help"}));
}

TEST_F(ServicesTest, ClipboardTakesA32BitBitmapOnlyWhileOpen) {
    uint32_t px[2] = {0x80FF0000, 0x000000FF};
    BITMAP bm;
    bm.bmWidth = 2;
    bm.bmHeight = 1;
    bm.bmWidthBytes = 8;
    bm.bmBits = px;
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmapIndirect(&bm));
    // Data is refused until the clipboard is open. Opening an already open clipboard fails.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, &bmp), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_BITMAP, &bmp), &bmp);
    EXPECT_TRUE(CloseClipboard());
    QImage got = QGuiApplication::clipboard()->image();
    ASSERT_EQ(got.size(), QSize(2, 1));
    // Both pixels come back with alpha forced to 0xFF and their colour channels unchanged,
    // including the fully transparent blue one.
    EXPECT_EQ(got.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(got.pixel(1, 0), 0xFF0000FFu);
}

TEST_F(ServicesTest, ScreenMetrics) {
    SetScreenSize(1600, 900);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 900);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    // After the override is cleared, the real screen width must be positive.
    SetScreenSize(0, 0);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}
