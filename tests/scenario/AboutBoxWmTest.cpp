#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/dialogs/SplashDlg.h"

#include <QImage>

// The about box over the maximized main window, framed by the window
// manager: its whole picture shows in an 800 x 600 client area.
TEST_F(ScenarioTest, TheAboutBoxShowsItsWholePictureInAnEightHundredBySixHundredClientArea) {
    if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
    StartOnATemplate();
    QSize client, widget;
    int unlike = -1;
    modals.push_back([&](CDialog& d) {
        auto* about = dynamic_cast<SplashDlg*>(&d);
        ASSERT_NE(about, nullptr) << d.GetWindowText();
        EXPECT_TRUE(Activated(d));
        CRect r;
        d.GetClientRect(&r);
        client = QSize(r.Width(), r.Height());
        widget = d.widget()->size();
        // The picture as shown, pixel for pixel, down to its last column and row.
        d.RedrawWindow();
        const QImage shown = d.backing();
        unlike = 0;
        for (int y = 0; y < about->ibg.h; ++y)
            for (int x = 0; x < about->ibg.w; ++x)
                unlike += x >= shown.width() || y >= shown.height() ||
                          ((shown.pixel(x, y) ^ *about->ibg.PixelPtr(x, y)) & 0xFFFFFF) != 0;
        Key(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(Menu(2, kHelpAbout));
    ExpectAllAnswered();
    EXPECT_EQ(client.width(), SplashDlg::kWidth);
    EXPECT_EQ(client.height(), SplashDlg::kHeight);
    EXPECT_EQ(widget, client) << "the window is its client area";
    EXPECT_EQ(unlike, 0);
}
