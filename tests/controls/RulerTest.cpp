#include "controls/Ruler.h"

#include "ControlFixture.h"

#include <string>
#include <vector>

namespace {

class RulerTest : public ControlTest {};

constexpr QRgb kMarker = 0xFF86B4CA;

// Positions along the ruler (columns of a horizontal, rows of a vertical
// one) in [from, to) where the line across at `at` is darker by 50 than at
// the reference position.
std::vector<int> Ticks(Wnd& r, bool vertical, int at, int from, int to, int ref) {
    std::vector<int> out;
    for (int p = from; p < to; ++p) {
        const QRgb px = vertical ? At(r, at, p) : At(r, p, at);
        const QRgb base = vertical ? At(r, at, ref) : At(r, ref, at);
        if (px != base) {
            EXPECT_EQ(px, Brightened(base, -50)) << p;
            out.push_back(p);
        }
    }
    return out;
}

TEST_F(RulerTest, LabelsDropTrailingZerosAndPoint) {
    const struct {
        float v;
        const char* want;
    } cases[] = {{2, "2"},     {1.5f, "1.5"},   {-0.25f, "-0.25"}, {0, "0"},
                 {100, "100"}, {0.75f, "0.75"}, {10.1f, "10.1"}};
    for (const auto& c : cases)
        EXPECT_EQ(Ruler::Label(c.v), c.want) << c.v;
}

TEST_F(RulerTest, HorizontalTicksEveryFifthLongFromTheFirstIndex) {
    Ruler r;
    ASSERT_TRUE(r.Create(&parent, CRect(0, 0, 105, 20), 7, 0));
    r.spacing = 10;
    r.RedrawWindow();
    EXPECT_EQ(r.width, 105);
    EXPECT_EQ(r.height, 20);
    // Minor ticks from row 17, major ones from row 14, both to row 18.
    EXPECT_EQ(Ticks(r, false, 18, 1, 104, 5), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(Ticks(r, false, 15, 1, 104, 5), (std::vector<int>{50, 100}));
    // Labels above the major ticks.
    int ink = 0;
    for (int y = 2; y < 13; ++y)
        for (int x = 45; x < 56; ++x)
            ink += At(r, x, y) != At(r, 30, y);
    EXPECT_GT(ink, 3);

    // First tick 3: index -3 at the start, so the labelled index 0 falls at 30.
    r.first = 3;
    r.offset = 4.6f; // ticks at trunc(p + 0.5)
    r.RedrawWindow();
    EXPECT_EQ(Ticks(r, false, 15, 1, 104, 2), (std::vector<int>{35, 85}));
}

TEST_F(RulerTest, VerticalTicksStartBelowTheCorner) {
    Ruler r;
    ASSERT_TRUE(r.Create(&parent, CRect(0, 0, 20, 125), 7, 1));
    r.spacing = 10;
    r.RedrawWindow();
    EXPECT_EQ(Ticks(r, true, 18, 1, 124, 25),
              (std::vector<int>{20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    EXPECT_EQ(Ticks(r, true, 15, 1, 124, 25), (std::vector<int>{20, 70, 120}));
}

TEST_F(RulerTest, NoTicksWithoutSpacingOrWhenTooDense) {
    for (float spacing : {0.0f, -5.0f, 1e-6f}) {
        Ruler r;
        ASSERT_TRUE(r.Create(&parent, CRect(0, 0, 105, 20), 7, 0));
        r.spacing = spacing;
        r.RedrawWindow();
        for (int y = 1; y < 19; ++y)
            for (int x = 1; x < 104; ++x)
                ASSERT_EQ(At(r, x, y), At(r, 1, y)) << spacing << ": " << x << "," << y;
    }
}

TEST_F(RulerTest, MarkerFollowsTheMouseAndGoesWhenItLeaves) {
    struct Case {
        int vertical, w, h;
        CPoint mouse;
        int marker;
    } cases[] = {{0, 105, 20, {40, 5}, 40}, {1, 20, 125, {5, 50}, 30}};
    for (const Case& c : cases) {
        Ruler r;
        ASSERT_TRUE(r.Create(&parent, CRect(0, 0, c.w, c.h), 7, c.vertical));
        r.spacing = 10;
        UserMouse(r, QEvent::MouseMove, c.mouse.x, c.mouse.y);
        EXPECT_EQ(r.marker, c.marker);
        // The line from 1 to the far side less 3, at the marker (below the
        // corner on the vertical ruler).
        const int line = c.vertical ? c.marker + c.w : c.marker, across = c.vertical ? c.w : c.h;
        const auto px = [&](int a) { return c.vertical ? At(r, a, line) : At(r, line, a); };
        EXPECT_NE(px(0), kMarker);
        EXPECT_EQ(px(1), kMarker);
        EXPECT_EQ(px(across - 4), kMarker);
        EXPECT_NE(px(across - 3), kMarker);

        // The same position again does not repaint.
        r.width = -1;
        UserMouse(r, QEvent::MouseMove, c.mouse.x, c.mouse.y);
        EXPECT_EQ(r.width, -1);
        PointerLeaves(r);
        EXPECT_EQ(r.marker, -1);
        EXPECT_EQ(r.width, c.w) << "repainted without the marker";
        EXPECT_NE(px(1), kMarker);
    }
}

TEST_F(RulerTest, MarkerShowsWithoutTicks) {
    Ruler r;
    ASSERT_TRUE(r.Create(&parent, CRect(0, 0, 105, 20), 7, 0));
    r.marker = 60;
    r.RedrawWindow();
    EXPECT_EQ(At(r, 60, 10), kMarker);
}

} // namespace
