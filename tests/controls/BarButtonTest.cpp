/*
 * Tests how bar buttons and dialog buttons paint and take activation, by drawing two controls side
 * by side and comparing their pixels. Each test builds its buttons on the fixture's parent,
 * redraws them, and reads pixels back with At or Painted. Most checks work by difference: two
 * buttons that differ in one setting are drawn, and the test counts or compares the pixels that
 * change.
 */
#include "controls/BarButton.h"
#include "controls/DlgButton.h"

#include "ControlFixture.h"

#include <algorithm>

namespace {

class BarButtonTest : public ControlTest {};

// Every button in this file is 80 x 30, so one pixel count covers all of it: 2400 pixels, of which
// more than 1200 is "over half".
constexpr int kW = 80, kH = 30;

// Counts the pixels of a and b that differ in columns [x0, x1).
int Differing(Wnd& a, Wnd& b, int x0, int x1) {
    // Both controls are read at the same local coordinates, so a count of 0 means the two buttons
    // look the same in those columns.
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = x0; x < x1; ++x)
            n += At(a, x, y) != At(b, x, y);
    return n;
}

TEST_F(BarButtonTest, HoverFrameHasABottomEdgeOnlyWithTheFirstParameter) {
    BarButton open, closed;
    // The fourth Create argument is the parameter under test: 0 here and 1 for the second button,
    // which sits 40 pixels lower so the two do not overlap.
    ASSERT_TRUE(open.Create(&parent, CRect(0, 0, kW, kH), 1, 0));
    ASSERT_TRUE(closed.Create(&parent, CRect(0, 40, kW, 40 + kH), 2, 1));
    open.hover = closed.hover = 1;
    open.RedrawWindow();
    closed.RedrawWindow();
    // The middle of the bottom row is the only point where the two frames differ: the button
    // created with 1 draws it 100 steps darker.
    EXPECT_EQ(At(closed, kW / 2, kH - 1), Brightened(At(open, kW / 2, kH - 1), -100));
    EXPECT_EQ(At(closed, kW / 2, 0), At(open, kW / 2, 0)) << "both have the top edge";
    EXPECT_EQ(At(closed, 0, kH / 2), At(open, 0, kH / 2)) << "and the sides";

    // Not hovered the parameter makes no difference.
    open.hover = closed.hover = 0;
    open.RedrawWindow();
    closed.RedrawWindow();
    EXPECT_EQ(Differing(open, closed, 0, kW), 0);
}

TEST_F(BarButtonTest, SelectedDialogButtonLooksLikeAHoveredMenuButton) {
    BarButton bar;
    DlgButton dlg;
    ASSERT_TRUE(bar.Create(&parent, CRect(0, 0, kW, kH), 1, 1));
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 40, kW, 40 + kH), 2));
    bar.hover = 1;
    bar.RedrawWindow();
    dlg.RedrawWindow();
    // A plain hovered dialog button must differ from the hovered bar button in over half its 2400
    // pixels, so the later match really comes from being selected.
    EXPECT_GT(Differing(bar, dlg, 0, kW), kW * kH / 2) << "not selected";
    dlg.selected = 1;
    for (int hover : {0, 1}) {
        dlg.hover = hover;
        dlg.RedrawWindow();
        EXPECT_EQ(Differing(bar, dlg, 0, kW), 0) << hover;
    }
    // Not selected, the hover look is lighter.
    dlg.selected = 0;
    dlg.hover = 0;
    // The probe is three rows above the bottom, inside the body, and only the red channel is
    // compared.
    const QRgb plain = Painted(dlg, kW / 2, kH - 3);
    dlg.hover = 1;
    EXPECT_GT(qRed(Painted(dlg, kW / 2, kH - 3)), qRed(plain));
}

TEST_F(BarButtonTest, CaptionFromX35AndIconWhenShown) {
    struct Case {
        bool dialog;
        int iconX;
    } cases[] = {{false, 10}, {true, 7}};
    for (const Case& c : cases) {
        BarButton bar;
        DlgButton dlg;
        // Each case runs the same checks on either class through the BaseButton reference, with an
        // uncaptioned twin of the same class as the reference image.
        BaseButton& b = c.dialog ? static_cast<BaseButton&>(dlg) : bar;
        BarButton plainBar;
        DlgButton plainDlg;
        BaseButton& plain = c.dialog ? static_cast<BaseButton&>(plainDlg) : plainBar;
        ASSERT_TRUE(b.Create(&parent, CRect(0, 0, kW, kH), 1, 1));
        ASSERT_TRUE(plain.Create(&parent, CRect(0, 40, kW, 40 + kH), 2, 1));
        b.SetWindowText("File");
        b.RedrawWindow();
        plain.RedrawWindow();
        // Columns 0 to 33 must match the uncaptioned twin; at least 21 pixels from column 35 on
        // must differ.
        EXPECT_EQ(Differing(b, plain, 0, 34), 0) << "nothing left of the caption";
        EXPECT_GT(Differing(b, plain, 35, kW), 20);
        int darkest = 255;
        // Each pixel's brightness is taken as its brightest channel, so only a pixel dark in all
        // three channels gets under 0x20.
        for (int y = 0; y < kH; ++y)
            for (int x = 35; x < kW; ++x)
                darkest =
                    std::min(darkest, std::max({qRed(At(b, x, y)), qGreen(At(b, x, y)), qBlue(At(b, x, y))}));
        EXPECT_LT(darkest, 0x20) << "black text";

        // A 2 x 2 red icon should cover (iconX, 7) and (iconX + 1, 8), with iconX at 10 for a bar
        // button and 7 for a dialog button; the column just left of it stays clear.
        b.icon.Create(2, 2, 0xFFFF0000);
        EXPECT_EQ(Painted(b, c.iconX, 7), 0xFFFF0000u);
        EXPECT_EQ(At(b, c.iconX + 1, 8), 0xFFFF0000u);
        EXPECT_NE(At(b, c.iconX - 1, 7), 0xFFFF0000u);
        b.ShowIcon(0);
        EXPECT_NE(At(b, c.iconX, 7), 0xFFFF0000u);
    }
}

TEST_F(BarButtonTest, ClickDoesNotActivate) {
    BarButton b;
    ASSERT_TRUE(b.Create(&parent, CRect(0, 0, kW, kH), 1));
    DlgButton d;
    ASSERT_TRUE(d.Create(&parent, CRect(0, 40, kW, 40 + kH), 2));
    RecordingWnd other;
    ASSERT_TRUE(other.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(400, 0, 500, 100), nullptr, 0));
    // A separate top-level window is made active first, so a click that took activation would show
    // up as a change away from it.
    other.SetActiveWindow();
    QtClick(b, CPoint(kW / 2, kH / 2));
    EXPECT_EQ(Wnd::GetActiveWindow(), &other) << "a bar button leaves the activation where it is";
    QtClick(d, CPoint(kW / 2, kH / 2));
    EXPECT_EQ(Wnd::GetActiveWindow(), &parent) << "a dialog button takes it";
    other.DestroyWindow();
}

} // namespace
