#include "controls/ScaleButton.h"

#include "ControlFixture.h"

namespace {

class ScaleButtonTest : public ControlTest {};

constexpr QRgb kLine = 0xFF86B4CA;
constexpr int kW = 21, kH = 21;

TEST_F(ScaleButtonTest, PlusAndMinusSignsMoveDownWhilePressed) {
    struct Case {
        int kind, pressed;
        bool vertical;
    } cases[] = {
        {ScaleButton::kZoomIn, 0, true},
        {ScaleButton::kZoomIn, 1, true},
        {ScaleButton::kZoomOut, 0, false},
        {ScaleButton::kZoomOut, 1, false},
    };
    for (const Case& c : cases) {
        ScaleButton b;
        ASSERT_TRUE(b.Create(&parent, CRect(0, 0, kW, kH), 4, c.kind));
        b.pressed = c.pressed;
        b.RedrawWindow();
        const int row = kH / 2 + c.pressed;
        // The bar from x = 5 to 15 on its row, not on the row beside it.
        EXPECT_EQ(At(b, 5, row), kLine) << c.kind << c.pressed;
        EXPECT_EQ(At(b, 15, row), kLine);
        EXPECT_NE(At(b, 16, row), kLine);
        EXPECT_NE(At(b, 4, row), kLine);
        EXPECT_NE(At(b, 5, c.pressed ? row - 1 : row + 1), kLine);
        // The upright of the plus below the gloss: rows up to h - 6 + pressed.
        EXPECT_EQ(At(b, kW / 2, kH - 6 + c.pressed) == kLine, c.vertical) << c.kind << c.pressed;
        EXPECT_NE(At(b, kW / 2, kH - 5 + c.pressed), kLine);
    }
}

TEST_F(ScaleButtonTest, PressStrengthensTheBevelAndHoverLightens) {
    ScaleButton b;
    ASSERT_TRUE(b.Create(&parent, CRect(0, 0, kW, kH), 4, ScaleButton::kZoomOut));
    const QRgb inside = Painted(b, 3, kH - 3), edge = At(b, 3, kH - 1);
    b.pressed = 1;
    EXPECT_EQ(Painted(b, 3, kH - 1), Brightened(edge, -30)) << "bottom edge darker by 50 instead of 20";
    EXPECT_EQ(At(b, 3, kH - 3), inside);
    b.pressed = 0;
    b.hover = 1;
    EXPECT_GT(qRed(Painted(b, 3, kH - 3)), qRed(inside));
}

TEST_F(ScaleButtonTest, ZoomValueCaptionDarkensWhenHovered) {
    ScaleButton b;
    constexpr int w = 80, h = 26;
    ASSERT_TRUE(b.Create(&parent, CRect(0, 0, w, h), 4, ScaleButton::kValue));
    b.SetWindowText("100%");
    // The darkest pixel below the gloss.
    const auto darkest = [&] {
        b.RedrawWindow();
        QRgb best = 0xFFFFFFFF;
        for (int y = h / 2 + 1; y < h - 1; ++y)
            for (int x = 20; x < w - 1; ++x) {
                const QRgb p = At(b, x, y);
                if (qRed(p) + qGreen(p) + qBlue(p) < qRed(best) + qGreen(best) + qBlue(best)) best = p;
            }
        return best;
    };
    const QRgb plain = darkest();
    // 0x3F6C7E where the glyph covers the pixel, a little lighter at edges.
    EXPECT_LT(qRed(plain), 0x58);
    EXPECT_GT(qBlue(plain) - qRed(plain), 40);
    b.hover = 1;
    const QRgb hovered = darkest();
    EXPECT_LT(qBlue(hovered), 0x20);
    // No right edge on the value button.
    b.hover = 0;
    b.RedrawWindow();
    EXPECT_EQ(At(b, w - 1, h - 3), At(b, w - 2, h - 3));
    EXPECT_NE(At(b, 0, h - 3), At(b, 1, h - 3));
}

} // namespace
