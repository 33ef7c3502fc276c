#include "controls/ArrBtn.h"

#include "ControlFixture.h"

#include <tuple>
#include <vector>

namespace {

class ArrBtnTest : public ControlTest {};

// (line, first, last): a column of a left or right arrow, a row of an up or
// down arrow, with the inclusive span of darkened pixels along it.
using Span = std::tuple<int, int, int>;

// The spans darkened against the background, which is uniform across
// the arrow's lines inside the frame (compared with column 2 for left and
// right arrows, row 2 for up and down).
std::vector<Span> ArrowSpans(Wnd& b, int w, int h, bool vertical) {
    b.RedrawWindow();
    std::vector<Span> spans;
    const int lines = vertical ? h : w, across = vertical ? w : h;
    for (int l = 2; l < lines - 2; ++l) {
        int first = -1, last = -1;
        for (int a = 2; a < across - 2; ++a) {
            const int x = vertical ? a : l, y = vertical ? l : a;
            const QRgb ref = vertical ? At(b, x, 2) : At(b, 2, y);
            const QRgb p = At(b, x, y);
            if (p == ref) continue;
            // Darker in every channel (the highlight above softens it).
            EXPECT_LT(qRed(p), qRed(ref)) << x << "," << y;
            EXPECT_LT(qGreen(p), qGreen(ref)) << x << "," << y;
            EXPECT_LT(qBlue(p), qBlue(ref)) << x << "," << y;
            if (first < 0) first = a;
            EXPECT_EQ(last, first < a ? a - 1 : -1) << "one span per line";
            last = a;
        }
        if (first >= 0) spans.emplace_back(l, first, last);
    }
    return spans;
}

TEST_F(ArrBtnTest, ArrowShapeDirectionAndPressedShift) {
    struct Case {
        int kind, w, h, pressed;
        std::vector<Span> want;
    } cases[] = {
        // Odd length: 5 lines from length / 2 - 2, the tip first. The
        // buttons are 31 across, so the highlight has faded at the arrow.
        {ArrBtn::kLeft, 15, 31, 0, {{5, 15, 15}, {6, 14, 16}, {7, 13, 17}, {8, 12, 18}, {9, 11, 19}}},
        // Even length: 4 lines.
        {ArrBtn::kLeft, 16, 31, 0, {{6, 15, 15}, {7, 14, 16}, {8, 13, 17}, {9, 12, 18}}},
        // Mirrored, one pixel right while pressed.
        {ArrBtn::kRight, 15, 31, 1, {{6, 11, 19}, {7, 12, 18}, {8, 13, 17}, {9, 14, 16}, {10, 15, 15}}},
        {ArrBtn::kUp, 31, 15, 0, {{5, 15, 15}, {6, 14, 16}, {7, 13, 17}, {8, 12, 18}, {9, 11, 19}}},
        // One pixel up while pressed.
        {ArrBtn::kDown, 31, 16, 1, {{5, 12, 18}, {6, 13, 17}, {7, 14, 16}, {8, 15, 15}}},
    };
    for (const Case& c : cases) {
        ArrBtn b;
        ASSERT_TRUE(b.Create(&parent, CRect(0, 0, c.w, c.h), 5, c.kind));
        b.pressed = c.pressed;
        const bool vertical = c.kind == ArrBtn::kUp || c.kind == ArrBtn::kDown;
        EXPECT_EQ(ArrowSpans(b, c.w, c.h, vertical), c.want) << "kind " << c.kind << " pressed " << c.pressed;
    }
}

TEST_F(ArrBtnTest, HoverLightensAndDisabledShowsOnlyTheWashedGradient) {
    ArrBtn b;
    ASSERT_TRUE(b.Create(&parent, CRect(0, 0, 15, 15), 5, ArrBtn::kLeft));
    EXPECT_EQ(b.autorepeat, 1);
    const QRgb plain = Painted(b, 2, 12);
    b.hover = 1;
    const QRgb hovered = Painted(b, 2, 12);
    EXPECT_GT(qRed(hovered), qRed(plain));
    EXPECT_GT(qBlue(hovered), qBlue(plain));

    // Disabled: a gradient down the rows and nothing else, so every row is
    // one colour (no frame, no arrow).
    b.Enable(0);
    b.RedrawWindow();
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(At(b, x, y), At(b, 0, y)) << x << "," << y;
    EXPECT_NE(At(b, 0, 0), At(b, 0, 14));
}

} // namespace
