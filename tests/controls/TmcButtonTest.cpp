#include "controls/TmcButton.h"

#include "ControlFixture.h"
#include "support/ReportRecorder.h"

namespace {

class TmcButtonTest : public ControlTest {};

constexpr int kW = 100, kH = 24;

int Differing(Wnd& a, Wnd& b, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = x0; x < x1; ++x)
            n += At(a, x, y) != At(b, x, y);
    return n;
}

TEST_F(TmcButtonTest, CaptionRightAlignedTenPixelsFromTheEdge) {
    SImage back;
    back.Create(kW, 2 * kH + 20, 0xFFFFFFFF);
    TmcButton b, plain;
    b.bgi = plain.bgi = &back;
    ASSERT_TRUE(b.Create(&parent, CRect(0, 0, kW, kH), 1));
    ASSERT_TRUE(plain.Create(&parent, CRect(0, 40, kW, 40 + kH), 2));
    b.SetWindowText("Logos");
    b.RedrawWindow();
    plain.RedrawWindow();
    EXPECT_GT(Differing(b, plain, kW - 40, kW - 10), 20);
    EXPECT_EQ(Differing(b, plain, kW - 8, kW), 0);
    EXPECT_EQ(Differing(b, plain, 0, 20), 0);

    // The rule across the top is strongest about the middle and fades out at the ends.
    EXPECT_EQ(At(plain, 0, 0), 0xFFFFFFFFu);
    const QRgb mid = At(plain, kW / 2, 0);
    EXPECT_NEAR(qRed(mid), 134, 3);
    EXPECT_NEAR(qBlue(mid), 202, 3);
    EXPECT_EQ(At(plain, kW / 2, 1), 0xFFFFFFFFu) << "one row only";
}

TEST_F(TmcButtonTest, HoverAndSelectionLooks) {
    SImage back;
    back.Create(kW, kH, 0xFFFFFFFF);
    TmcButton b;
    b.bgi = &back;
    ASSERT_TRUE(b.Create(&parent, CRect(0, 0, kW, kH), 1));
    b.RedrawWindow();
    EXPECT_EQ(At(b, 10, kH / 2), 0xFFFFFFFFu) << "plain: the background";

    // Hovered: a gradient with bevelled sides, the last five columns left out.
    b.hover = 1;
    b.RedrawWindow();
    EXPECT_NE(At(b, 10, kH - 2), 0xFFFFFFFFu);
    EXPECT_EQ(At(b, 0, kH - 2), Brightened(At(b, 1, kH - 2), -50));
    EXPECT_EQ(At(b, kW - 3, kH - 2), 0xFFFFFFFFu);

    // Selected: the selection gradient from the offset to the end point,
    // over the whole width, whatever the hover.
    b.selected = 1;
    b.bgpt = CPoint(0, 0);
    b.endpt = CPoint(0, kH);
    b.RedrawWindow();
    const QRgb top = At(b, kW - 2, 1), bottom = At(b, kW - 2, kH - 1);
    EXPECT_NE(top, 0xFFFFFFFFu);
    EXPECT_GT(qRed(top), qRed(bottom)) << "light to darker blue down the button";

    ReportRecorder reports;
    b.bgi = nullptr;
    b.RedrawWindow();
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"bgi!=NULL"});
}

} // namespace
