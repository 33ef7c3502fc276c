#include "RecordingWnd.h"
#include "TestApp.h"
#include "platform/core/CBitmap.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SystemMetrics.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

class ServicesTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    void TearDown() override {
        SetMessageBoxScript(nullptr);
        SetFileDialogScript(nullptr);
        SetShellOpenHook(nullptr);
        SetScreenSize(0, 0);
    }
};

} // namespace

TEST_F(ServicesTest, ScriptedMessageBoxesSeeTheCallAndGiveTheAnswer) {
    std::vector<MessageBoxCall> calls;
    SetMessageBoxScript([&](const MessageBoxCall& c) {
        calls.push_back(c);
        return (c.type & 0xF) == MB_YESNOCANCEL ? IDNO : IDOK;
    });
    AfxSetAppName("Vumo Zore Vovazuve");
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

TEST_F(ServicesTest, ScriptedFileDialogsAndTheDefaultExtension) {
    struct Case {
        bool open;
        const char* chosen;
        bool ok;
        intptr_t want;
        const char* path;
    } cases[] = {
        {false, "/tmp/logo", true, IDOK, "/tmp/logo.vumo"},    // save: extension added
        {false, "/tmp/logo.tv8", true, IDOK, "/tmp/logo.tv8"}, // kept
        {true, "/tmp/logo", true, IDOK, "/tmp/logo"},          // open: as chosen
        {true, "/tmp/x", false, IDCANCEL, ""},
    };
    for (const auto& c : cases) {
        FileDialogCall seen;
        SetFileDialogScript([&](FileDialogCall& call) {
            seen = call;
            call.path = c.chosen;
            call.filterIndex = 2;
            return c.ok;
        });
        CFileDialog dlg(c.open, "vumo", nullptr, OFN_HIDEREADONLY, "A|*.a|B|*.b||");
        dlg.m_ofn.lpstrTitle = "Save Project As";
        EXPECT_EQ(dlg.DoModal(), c.want) << c.chosen;
        EXPECT_EQ(dlg.GetPathName(), c.path);
        EXPECT_EQ(seen.title, "Save Project As");
        EXPECT_EQ(seen.filters, (QStringList{"A (*.a)", "B (*.b)"}));
        EXPECT_EQ(seen.open, c.open);
        if (c.ok) EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    }
}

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
    EXPECT_EQ(SetClipboardData(CF_BITMAP, &bmp), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_BITMAP, &bmp), &bmp);
    EXPECT_TRUE(CloseClipboard());
    QImage got = QGuiApplication::clipboard()->image();
    ASSERT_EQ(got.size(), QSize(2, 1));
    EXPECT_EQ(got.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(got.pixel(1, 0), 0xFF0000FFu);
}

TEST_F(ServicesTest, ScreenMetrics) {
    SetScreenSize(1600, 900);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 900);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    SetScreenSize(0, 0);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}
