// What the platform layer owes the windows above it on a real display: a
// window shown maximized has its size when the call returns, and a window
// shown and updated during work without an event loop is on the screen.

#include "scenario/ScenarioFixture.h"

#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "app/fonts/FontProgress.h"
#include "app/print/PrintingDlg.h"
#include "platform/core/SysColors.h"
#include "platform/ui/SystemMetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <initializer_list>

namespace {

CRect WindowRectOf(const Wnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

// The pixels of a screen rectangle as the display has them (on X, read
// from the server).
QImage Screen(const CRect& r) {
    return QGuiApplication::primaryScreen()->grabWindow(0, r.left, r.top, r.Width(), r.Height()).toImage();
}

// How many pixels of the image are dark (text).
int DarkPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 96;
    return n;
}

// The screen rectangle of a dialog's control.
CRect ItemOnScreen(const Wnd& dlg, int id) {
    const Wnd* item = dlg.GetDlgItem(id);
    return item ? WindowRectOf(*item) : CRect();
}

} // namespace

TEST_F(ScenarioTest, TheToolWindowsStartInTheMaximizedClientArea) {
    if (!std::getenv("VZ_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
    modals.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); }); // the template library
    Start();
    ExpectAllAnswered();
    CRect c;
    main().GetClientRect(&c);
    main().ClientToScreen(&c);
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(c.Width(), avail.width() - 2 * GetSystemMetrics(SM_CXFIXEDFRAME)) << "maximized";
    EXPECT_GE(c.Height(), avail.height() - GetSystemMetrics(SM_CYCAPTION) - 2 * GetSystemMetrics(SM_CYFIXEDFRAME));
    EXPECT_EQ(WindowRectOf(main().tobjs), CRect(c.left + 25, c.top + 65, c.left + 315, c.bottom - 55));
    EXPECT_EQ(WindowRectOf(main().tstyles), CRect(c.right - 225, c.top + 65, c.right - 25, c.bottom - 55));
    const int half = c.Width() / 2;
    EXPECT_EQ(WindowRectOf(main().tedit), CRect(c.left + half - 175, c.top + 20, c.left + half + 175, c.top + 115));
    // The edit tool window leaves the menus, the zoom box and the logo free.
    const CRect edit = WindowRectOf(main().tedit);
    for (Wnd* bar : std::initializer_list<Wnd*>{&main().bbar[0], &main().bbar[1], &main().bbar[2], &main().vscale,
                                                 &main().scale1, &main().scale2, &main().zore}) {
        CRect overlap;
        EXPECT_FALSE(overlap.IntersectRect(edit, WindowRectOf(*bar))) << bar->GetWindowText();
    }
}

// The layer-style dialog is placed over the main window before it is shown,
// when its frame is not yet known: once framed it keeps its template's size.
TEST_F(ScenarioTest, ADialogPlacedBeforeItIsFramedKeepsItsTemplatesSize) {
    if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
    StartOnATemplate();
    ASSERT_NE(ClickLastText(), nullptr) << "the template has a text";
    Key(main().view, Qt::Key_S, {}, Qt::ControlModifier);
    StyleDlg* d = ActiveStyleDlg();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Activated(*d));
    CRect client, size(0, 0, StyleDlg::kTemplate.cx, StyleDlg::kTemplate.cy);
    d->GetClientRect(&client);
    d->MapDialogRect(&size);
    EXPECT_EQ(client.Size(), size.Size());
    Key(*d, Qt::Key_Escape);
    EXPECT_EQ(ActiveStyleDlg(), nullptr);
}

// The "Printing..." box is painted as it comes up, and the font scan's box
// shows each face it tests, while the work goes on without an event loop.
TEST(WindowsOnTheScreen, AWindowShownAndUpdatedDuringWorkIsOnTheDisplay) {
    TestApp();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) GTEST_SKIP() << "needs a display";
    {
        PrintingDlg box(nullptr);
        ASSERT_TRUE(box.IsWindowVisible());
        CRect client;
        box.GetClientRect(&client);
        box.ClientToScreen(&client);
        const QImage shot = Screen(client);
        const QRgb face = GetSysColor(COLOR_BTNFACE);
        const QRgb corner = shot.pixel(2, 2) & 0xFFFFFF;
        EXPECT_EQ(corner, qRgb(GetRValue(face), GetGValue(face), GetBValue(face)) & 0xFFFFFF)
            << "the box's background";
        EXPECT_GT(DarkPixels(Screen(ItemOnScreen(box, -1))), 20) << "\"Sending Image to Printer...\"";
        box.DestroyWindow();
    }
    {
        FontProgress box;
        ASSERT_TRUE(box.Create(&FontProgress::kTemplate, nullptr));
        CRect field = ItemOnScreen(box, IDC_FPROGRESS_FONT);
        field.InflateRect(-4, -4); // inside its frame
        EXPECT_LT(DarkPixels(Screen(field)), 10) << "the empty field";
        box.GetDlgItem(IDC_FPROGRESS_FONT)->SetWindowText("DejaVu Sans");
        box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_GT(DarkPixels(Screen(field)), 20) << "the face being tested";
        box.DestroyWindow();
    }
}

// The template library at start, when it takes its first input: framed by
// the window manager centred on the screen, and its templates on the display
// where the user clicks them.
TEST_F(ScenarioTest, AModalDialogIsOnTheScreenWhereItWasPlacedWhenItTakesInput) {
    if (!std::getenv("VZ_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
    modals.push_back([](CDialog& d) {
        auto* lib = dynamic_cast<VmTmpLib*>(&d);
        ASSERT_NE(lib, nullptr) << d.GetWindowText();
        const QRect frame = lib->widget()->frameGeometry();
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        EXPECT_LE(std::abs(frame.center().x() - centre.x()), 1) << frame.x() << "," << frame.y();
        EXPECT_LE(std::abs(frame.center().y() - centre.y()), 1) << frame.x() << "," << frame.y();
        const CRect cell = lib->view.CellRect(0);
        CRect onScreen = cell;
        lib->view.ClientToScreen(&onScreen);
        const QImage shown = Screen(onScreen).convertToFormat(QImage::Format_RGB32);
        const QImage own = lib->view.widget()
                               ->grab(QRect(cell.left, cell.top, cell.Width(), cell.Height()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), own.size());
        int differ = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                differ += shown.pixel(x, y) != own.pixel(x, y);
        EXPECT_LT(differ, own.width() * own.height() / 100) << "the first template is on the display";
        QtClick(lib->view, Centre(cell));
    });
    Start();
    ExpectAllAnswered();
    EXPECT_FALSE(scene().objs.empty()) << "the template was taken";
}

// A window placed before the window manager has framed it, with no owner
// whose frame it could take: once shown it lies where it was placed, its
// frame at the asked rectangle.
TEST(WindowsOnTheScreen, AWindowPlacedBeforeItIsShownLiesWhereItWasPlaced) {
    TestApp();
    if (!std::getenv("VZ_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
    Wnd w;
    ASSERT_TRUE(w.Create(std::string(), "Placed", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                         CRect(100, 100, 300, 250), nullptr, 0));
    w.MoveWindow(300, 200, 320, 240);
    w.ShowWindow(SW_SHOW);
    w.UpdateWindow();
    EXPECT_EQ(w.widget()->frameGeometry(), QRect(300, 200, 320, 240));
    EXPECT_EQ(WindowRectOf(w), CRect(300, 200, 620, 440));
    w.DestroyWindow();
}
