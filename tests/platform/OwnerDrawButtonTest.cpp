/*
 * Checks an owner-drawn button end to end: the button shows only what DrawItem paints, and each
 * paint's itemState carries the pressed, focused and disabled flags. The parent gets one
 * WM_COMMAND when the mouse is released over the button, and none when it is released elsewhere or
 * while the button is disabled. Swatch keeps every state it was drawn with, and the recording
 * parent counts the clicks.
 */
#include "RecordingWnd.h"
#include "TestApp.h"
#include "platform/ui/CButton.h"
#include "platform/ui/ImageDC.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

namespace {

// Paints red while pressed, grey otherwise, and keeps the states it saw.
class Swatch : public CButton {
public:
    // Every itemState DrawItem received, oldest first; the test reads back() for the most recent
    // paint.
    std::vector<UINT> states;
    void DrawItem(DRAWITEMSTRUCT* dis) override {
        states.push_back(dis->itemState);
        // The grey RGB(128,128,128) reads back from the backing image as 0xFF808080, and the red
        // as 0xFFFF0000.
        dis->hDC->FillSolidRect(dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(128, 128, 128));
    }
};

} // namespace

TEST(OwnerDrawButton, PaintsThroughDrawItemAndClicksOnReleaseOverIt) {
    TestApp();
    RecordingWnd parent;
    // Records WM_COMMAND alone, so got.size() counts clicks.
    parent.only = {WM_COMMAND};
    ASSERT_TRUE(parent.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    Swatch sw;
    ASSERT_TRUE(sw.Create("Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(10, 10, 30, 30),
                          &parent, 42));
    // Forces the first paint, so the backing image is grey before any input arrives.
    sw.UpdateWindow();
    EXPECT_EQ(sw.backing().pixel(5, 5), 0xFF808080u);

    QtMouseEvent(sw.widget(), QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(sw.backing().pixel(5, 5), 0xFFFF0000u);
    EXPECT_TRUE(sw.states.back() & ODS_SELECTED);
    EXPECT_TRUE(sw.states.back() & ODS_FOCUS);
    QtMouseEvent(sw.widget(), QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(sw.backing().pixel(5, 5), 0xFF808080u);
    ASSERT_EQ(parent.got.size(), 1u);
    // The high word holds BN_CLICKED and the low word holds the control id 42 given to Create.
    EXPECT_EQ(parent.got[0].wParam, (static_cast<WPARAM>(BN_CLICKED) << 16) | 42u);
    EXPECT_EQ(parent.got[0].lParam, reinterpret_cast<LPARAM>(&sw));

    // Released away from the button: no click.
    QtMouseEvent(sw.widget(), QEvent::MouseButtonPress, {5, 5});
    // The button's client area is 20 pixels wide, so x=50 lies outside it and the release gives no
    // click, yet the capture still ends.
    QtMouseEvent(sw.widget(), QEvent::MouseButtonRelease, {50, 5});
    EXPECT_EQ(parent.got.size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);

    // The repaint lets DrawItem see ODS_DISABLED at once.
    sw.EnableWindow(FALSE);
    sw.RedrawWindow();
    EXPECT_TRUE(sw.states.back() & ODS_DISABLED);
    QtMouseEvent(sw.widget(), QEvent::MouseButtonPress, {5, 5});
    QtMouseEvent(sw.widget(), QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(parent.got.size(), 1u); // a disabled button takes no input
}
