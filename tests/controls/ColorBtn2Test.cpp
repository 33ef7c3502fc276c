/*
 * Tests a colour button that paints a framed swatch and a drop square with an arrow, reading its
 * pixels in the normal, hovered, small, gradient and disabled states, and checks that a click
 * opens the colour or gradient editor. Make sets the colour to red and creates the button on the
 * fixture's parent with id 1331. It then repaints at once, so that At reads fresh pixels. Each
 * click is answered by a modal hook that runs inside the dialog in place of a user and must end
 * it.
 */
#include "controls/ColorBtn2.h"

#include "controls/ColorBar.h"
#include "controls/ControlFixture.h"
#include "controls/ControlMessages.h"
#include "controls/GradientBar.h"
#include "platform/ui/CDialog.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"

namespace {

// The colour that HLS {0, 240, 120} paints as: hue 0, full saturation and middle lightness.
const QRgb kRed = qRgb(255, 0, 0);

class ColorBtn2Test : public ControlTest {
  protected:
    void Make(int w, int h) {
        b.color = {0, 240, 120};
        // The id 1331 comes back as the wParam of every WM_VALUE_CHANGED, which the editing test
        // checks.
        ASSERT_TRUE(b.Create(&parent, CRect(10, 10, 10 + w, 10 + h), 1331));
        // RedrawWindow paints synchronously, so the backing image already holds the pixels the
        // assertions read.
        b.RedrawWindow();
    }
    void TearDown() override {
        // The hook is cleared before the base teardown, so a script that captured this test's
        // locals by reference cannot run after they are gone.
        SetModalHook(nullptr);
        ControlTest::TearDown();
    }
    // (5, 5) lies inside the swatch (3, 3, 42, 17), so the press lands on the button and not on
    // its frame.
    void Click() { QtClick(b, CPoint(5, 5)); }

    ColorBtn2 b;
    MessageBoxRecorder boxes; // the gradient editor finds no presets file
    ReportRecorder reports;
};

TEST_F(ColorBtn2Test, ASwatchAndADropSquareWithItsArrow) {
    Make(60, 20);
    // Swatch (3, 3, 42, 17): a dark edge, a light edge, the colour inside.
    EXPECT_EQ(At(b, 20, 10), kRed);
    EXPECT_EQ(At(b, 39, 14), kRed);
    EXPECT_EQ(At(b, 3, 10), qRgb(155, 155, 155));
    EXPECT_EQ(At(b, 4, 10), qRgb(255, 100, 100));
    EXPECT_EQ(At(b, 41, 10), qRgb(155, 155, 155));
    EXPECT_EQ(At(b, 42, 10), qRgb(255, 255, 255)) << "the gap";
    EXPECT_EQ(At(b, 0, 0), qRgb(155, 155, 155)) << "the button's frame";
    EXPECT_EQ(At(b, 1, 1), qRgb(255, 255, 255));
    // Drop square (44, 3, 57, 17) with the arrow around (50, 10).
    const QRgb square = qRgb(215, 228, 242), arrow = qRgb(153, 180, 209);
    // The square's face is (215, 228, 242); 50 darker gives (165, 178, 192), and 50 lighter would
    // pass 255 on every channel, so it clamps to white.
    EXPECT_EQ(At(b, 44, 10), qRgb(165, 178, 192)) << "a bevel 50 darker";
    EXPECT_EQ(At(b, 45, 10), qRgb(255, 255, 255)) << "and 50 lighter, clamped";
    EXPECT_EQ(At(b, 46, 5), square);
    // Each row of the arrow loses one pixel at each end, from x 47 to 53 at y 9 down to x 50 alone
    // at y 12: a downward triangle. The pixel just beyond each end must still be the square's
    // face.
    for (const auto& [x0, x1, y] : {std::tuple{47, 53, 9}, {48, 52, 10}, {49, 51, 11}, {50, 50, 12}}) {
        EXPECT_EQ(At(b, x0 - 1, y), square) << y;
        EXPECT_EQ(At(b, x0, y), arrow) << y;
        EXPECT_EQ(At(b, x1, y), arrow) << y;
        EXPECT_EQ(At(b, x1 + 1, y), square) << y;
    }
    EXPECT_EQ(At(b, 50, 13), square);

    // Hovered: a white wash over the square, strongest at the top.
    b.forced = 1;
    // With the hover forced on, the face at (46, 5) lightens from (215, 228, 242) to (239, 244,
    // 250). The wash fades downward, so blue is higher at row 5 than at row 14.
    b.RedrawWindow();
    EXPECT_EQ(At(b, 46, 5), qRgb(239, 244, 250));
    EXPECT_GT(qBlue(At(b, 46, 5)), qBlue(At(b, 46, 14)));
}

// At 20 pixels wide there is no drop square. The swatch's light edge is at x 15 and its dark edge
// at x 16, the same frame as on the wide button.
TEST_F(ColorBtn2Test, ASmallButtonIsAllSwatch) {
    Make(20, 20);
    EXPECT_EQ(At(b, 14, 14), kRed);
    EXPECT_EQ(At(b, 15, 15), qRgb(255, 100, 100));
    EXPECT_EQ(At(b, 16, 10), qRgb(155, 155, 155));
}

TEST_F(ColorBtn2Test, AGradientOverACheckerboardOfThreePixels) {
    b.gradient = 1;
    AddGradientStop(b.gd, 0, 0, {0, 240, 120});
    AddGradientStop(b.gd, 1, 0, {0, 240, 120});
    Make(60, 20);
    // The gradient sits one pixel inside the swatch frame, and its end points lie on the middle
    // row, y 10, so it runs from left to right.
    EXPECT_EQ(b.gd.rct, CRect(4, 4, 41, 16));
    EXPECT_EQ(b.gd.p1, CPoint(4, 10));
    EXPECT_EQ(b.gd.p2, CPoint(41, 10));
    // Checker cells are 3 pixels: x 4 to 6 is light and x 7 to 9 dark on rows 4 to 6, and the
    // shades swap on row 7. With both opacities still at their defaults, the checkerboard shows
    // through.
    EXPECT_EQ(At(b, 6, 6), qRgb(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(At(b, 7, 6), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(At(b, 7, 7), qRgb(0xE6, 0xE6, 0xE6));
    // Once both opacity stops are 1, red covers the checkerboard completely.
    b.gd.opacs[0].opacity = b.gd.opacs[1].opacity = 1;
    b.RedrawWindow();
    EXPECT_EQ(At(b, 7, 6), kRed);
}

TEST_F(ColorBtn2Test, DisabledShowsNoValueAndOpensNothing) {
    Make(60, 20);
    b.Enable(0);
    const QRgb face = qRgb(240, 240, 240);
    // Disabled, the button shows the plain face colour where the colour and the swatch frame were,
    // and a grey arrow.
    EXPECT_EQ(At(b, 20, 10), face);
    EXPECT_EQ(At(b, 3, 10), face) << "no swatch frame";
    EXPECT_EQ(At(b, 0, 0), qRgb(140, 140, 140));
    EXPECT_EQ(At(b, 46, 5), face);
    EXPECT_EQ(At(b, 50, 10), qRgb(109, 109, 109));
    bool opened = false;
    SetModalHook([&](CDialog& d) {
        opened = true;
        d.EndDialog(IDCANCEL);
    });
    Click();
    EXPECT_FALSE(opened);
}

TEST_F(ColorBtn2Test, AReleaseEditsTheValueInPlaceAndTheOwnerHearsEachChange) {
    Make(60, 20);
    parent.only = {WM_VALUE_CHANGED};
    // The colour: a change, then "Cancel" puts it back and says so.
    SetModalHook([&](CDialog& d) {
        auto& picker = dynamic_cast<ColorBar&>(d);
        // The picker edits the button's own colour through this pointer. Update(kAll) posts a
        // change, and the button repaints in blue while the dialog is still open.
        EXPECT_EQ(picker.col, &b.color);
        picker.col->h = 160;
        picker.Update(ColorBar::kAll);
        PumpMessages();
        EXPECT_EQ(At(b, 20, 10), qRgb(0, 0, 255)) << "redrawn at the change";
        Wnd* cancel = picker.GetDlgItem(IDCANCEL);
        ASSERT_NE(cancel, nullptr);
        const QPoint mid = cancel->widget()->rect().center();
        QtClick(*cancel, CPoint(mid.x(), mid.y()));
    });
    Click();
    EXPECT_EQ(b.color, (HlsColor{0, 240, 120}));
    EXPECT_EQ(At(b, 20, 10), kRed);
    // One post when the picker opens, one for the hue change and one when Cancel restores the
    // colour.
    ASSERT_EQ(parent.got.size(), 3u) << "opening, change, cancel";
    for (const auto& e : parent.got)
        EXPECT_EQ(e.wParam, 1331u);

    // The gradient: only with two stops of each kind.
    b.gradient = 1;
    // After this stop and the copied colour entry there are two colour stops but only one opacity
    // stop.
    AddGradientStop(b.gd, 0, 1, {0, 240, 120});
    b.gd.colors.push_back(b.gd.colors[0]);
    int opened = 0;
    SetModalHook([&](CDialog& d) {
        ++opened;
        EXPECT_EQ(dynamic_cast<GradientBar&>(d).gd, &b.gd);
        d.EndDialog(IDOK);
    });
    Click();
    // The click is ignored until both kinds have two stops.
    EXPECT_EQ(opened, 0) << "one opacity stop";
    b.gd.opacs.push_back(b.gd.opacs[0]);
    Click();
    // The GradientBar opens on the button's own gradient data, not on a copy of it.
    EXPECT_EQ(opened, 1);
}

} // namespace
