#include "scenario/ScenarioFixture.h"

#include "app/JpegParams.h"
#include "scenario/XServerInput.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <string>

// The keys of a track bar, typed on the X server's keyboard in Jpeg
// Parameters (10 to 100, opened at 95): arrows move a line, Page Up and
// Page Down a fifth of the range, Home and End go to the ends; Left, Up and
// Page Up lower the value.
TEST_F(ScenarioTest, TheJpegQualityTrackBarTakesTheTrackBarKeys) {
    if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
    StartOnATemplate();
    const struct {
        const char* key;
        int quality;
    } steps[] = {{"Prior", 77}, {"Prior", 59}, {"Next", 77}, {"Up", 76},  {"Down", 77}, {"Right", 78},
                 {"Left", 77},  {"Home", 10},  {"Prior", 10}, {"Next", 28}, {"End", 100}, {"Next", 100}};
    modals.push_back([&](CDialog& d) {
        ASSERT_TRUE(Activated(d));
        Settle(200);
        ASSERT_EQ(Wnd::GetFocus(), d.GetDlgItem(IDC_JPEG_QUALITY));
        for (const auto& s : steps) {
            XDo({QStringLiteral("key"), QString::fromLatin1(s.key)}, 150);
            EXPECT_EQ(d.GetDlgItem(IDC_JPEG_LABEL)->GetWindowText(),
                      "Jpeg Quality: " + std::to_string(s.quality) + "%")
                << "after " << s.key;
        }
        // The bar the keys moved shows the focus on the screen; Tab takes it
        // away to the check box.
        QWidget* bar = d.GetDlgItem(IDC_JPEG_QUALITY)->widget();
        const auto shown = [bar] {
            const QPoint at = bar->mapToGlobal(QPoint(0, 0));
            return bar->screen()->grabWindow(0, at.x(), at.y(), bar->width(), bar->height()).toImage();
        };
        const QImage focused = shown();
        XDo({QStringLiteral("key"), QStringLiteral("Tab")}, 150);
        ASSERT_EQ(Wnd::GetFocus(), d.GetDlgItem(IDC_JPEG_BASELINE));
        EXPECT_NE(shown(), focused) << "no focus mark on the track bar";
        XDo({QStringLiteral("key"), QStringLiteral("Escape")});
    });
    EXPECT_EQ(JpegParams(&main()).DoModal(), IDCANCEL);
    ExpectAllAnswered();
}
