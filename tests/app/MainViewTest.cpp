/*
 * Tests of the main canvas as it is painted into its backing image: how a free page is sized
 * around the objects, how the rulers and grid follow the zoom, where a transparent background is
 * checkered, when the blink timer repaints, how selection frames animate, and what a canvas made
 * on its own reports. Each test places squares through the fixture, paints with Repaint, then
 * reads pixels with At at canvas points. Scene coordinates map to the canvas by adding zpos, the
 * scene origin as last painted.
 */
#include "app/MainViewFixture.h"
#include "controls/Ruler.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;   // a white opaque page
constexpr QRgb kGrid = 0xFFE6F0F4;    // four parts white to one of 0x86B4CA
constexpr QRgb kChecker = 0xFFD7E6ED; // the checkerboard's dark square

using MainViewTest = MainViewFixture;

// The client size of any window, taken from GetClientRect as width by height.
CSize ClientOf(const Wnd& w) {
    CRect r;
    w.GetClientRect(&r);
    return CSize(r.Width(), r.Height());
}

} // namespace

TEST_F(MainViewTest, AFreePageFitsThePictureInFourToThreeWithMinimums) {
    SizeClient(1040, 780);
    // The canvas's client comes out 40 pixels narrower and 80 shorter than the window's, and the
    // page numbers below depend on exactly 1000 x 700.
    ASSERT_EQ(ClientOf(view()), CSize(1000, 700));
    Repaint();
    // With a free page the scene origin sits at the canvas centre, 1000 / 2 by 700 / 2.
    EXPECT_EQ(view().zpos, CPoint(500, 350));
    EXPECT_EQ(view().bkpage, CRect(300, 200, 700, 500)) << "an empty document gets 400 x 300";

    // Bounds reach one pixel past the outline on every side.
    AddSquare(-299, -49, 98, "A");
    // A spans -299..-201 and B 201..299 across, both -49..49 down, so the bounds with their margin
    // are -300..300 by -50..50.
    AddSquare(201, -49, 98, "B");
    Repaint();
    ASSERT_EQ(scene().GetCanvasRect(1), CRect(-300, -50, 300, 50));
    // hw 300, hh raised to 225: 1000/10 + 600 by 700/10 + 450.
    const CRect page(500 - 350, 350 - 260, 500 + 350, 350 + 260);
    // The 600-wide bounds give hh 225 for four to three, so the page is 700 x 520 and is centred
    // on zpos at 500, 350.
    EXPECT_EQ(view().bkpage, page);
    // The page's one-pixel white edge, then its shadow fading out on the pasteboard.
    const int mid = 300;
    // One white pixel just outside the page on the left and right, and on the row above the top
    // edge.
    EXPECT_EQ(At(view(), page.left - 1, mid), 0xFFFFFFFFu);
    EXPECT_EQ(At(view(), page.right, mid), 0xFFFFFFFFu);
    EXPECT_EQ(At(view(), page.left + 3, page.top - 1), 0xFFFFFFFFu);
    // Beside the white edge the shadow differs from the pasteboard; by 20 pixels out it has faded
    // to match 30 pixels out.
    EXPECT_NE(At(view(), page.left - 2, mid), At(view(), page.left - 30, mid));
    EXPECT_EQ(At(view(), page.left - 20, mid), At(view(), page.left - 30, mid)) << "19 shadow pixels";
}

TEST_F(MainViewTest, RulerStepsAndTheGridFollowTheZoom) {
    struct Case {
        int percent;
        float spacing; // view pixels between ticks
        float value;   // scene pixels between labels
    } cases[] = {{50, 10, 100}, {100, 10, 50}, {300, 12, 20}};
    for (const Case& c : cases) {
        mw.ScaleClick(c.percent);
        const CPoint o = view().zpos;
        for (const Ruler* r : {&mw.hrul, &mw.vrul}) {
            EXPECT_FLOAT_EQ(r->spacing, c.spacing) << c.percent;
            EXPECT_FLOAT_EQ(r->value, c.value) << c.percent;
        }
        // Offset plus the first tick's index times the spacing lands on the origin's x, so the
        // ticks line up with zpos; offset stays in [0, spacing).
        EXPECT_FLOAT_EQ(mw.hrul.offset + mw.hrul.first * c.spacing, float(o.x)) << c.percent;
        EXPECT_GE(mw.hrul.offset, 0);
        EXPECT_LT(mw.hrul.offset, c.spacing);
        // The grid lies on the minor ticks, through the scene's origin.
        const int s = int(c.spacing);
        // Vertical grid lines are sampled 3 pixels below the origin's row, at x and x + spacing,
        // with paper one pixel to the right; the last check finds a horizontal line one spacing
        // above.
        EXPECT_EQ(At(view(), o.x, o.y + 3), kGrid) << c.percent;
        EXPECT_EQ(At(view(), o.x + s, o.y + 3), kGrid) << c.percent;
        EXPECT_EQ(At(view(), o.x + 1, o.y + 3), kPaper) << c.percent;
        EXPECT_EQ(At(view(), o.x + 3, o.y - s), kGrid) << c.percent;
    }
}

TEST_F(MainViewTest, ATransparentBackgroundChecksOnlyThePage) {
    AddSquare(-150, -100, 60, "A");
    Repaint();
    // A snapshot of the opaque paint, compared pixel by pixel with the transparent one.
    const QImage opaque = view().backing().copy();
    scene().transparent = 1;
    view().Reset(1);
    const QImage checked = view().backing();
    const CRect page = view().bkpage;
    ASSERT_FALSE(page.IsRectEmpty());
    const CPoint o = view().zpos;
    int outside = 0;
    for (int y = 0; y < checked.height(); ++y)
        for (int x = 0; x < checked.width(); ++x) {
            // Only pixels outside bkpage are compared, and each of them must be unchanged.
            if (page.PtInRect(CPoint(x, y))) continue;
            ++outside;
            ASSERT_EQ(checked.pixel(x, y), opaque.pixel(x, y)) << x << "," << y;
        }
    // Guards against a page that covers the whole canvas, which would leave the loop nothing to
    // check.
    EXPECT_GT(outside, 0);
    // Squares of the ruler's tick spacing alternate along a row and down a column.
    const int s = int(mw.hrul.spacing);
    // One pixel in from the origin, off the grid, the square is paper or dark checker; one spacing
    // right or down flips it, while the diagonal keeps it.
    const QRgb here = checked.pixel(o.x + 1, o.y + 1);
    EXPECT_TRUE(here == kPaper || here == kChecker);
    EXPECT_NE(checked.pixel(o.x + 1 + s, o.y + 1), here);
    EXPECT_NE(checked.pixel(o.x + 1, o.y + 1 + s), here);
    EXPECT_EQ(checked.pixel(o.x + 1 + s, o.y + 1 + s), here);
}

TEST_F(MainViewTest, TheTimerRepaintsOnlyAnEnabledCanvasWithASelection) {
    KxShape* a = AddSquare(-20, -20, 40, "A");
    Repaint();
    struct Case {
        bool selected, enabled, repainted;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        // The object's flag and the scene's flag are set together for each case.
        a->selected = scene().selected = c.selected;
        view().EnableWindow(c.enabled);
        // A mark on the screen stays until the next paint.
        view().backing().setPixel(1, 1, 0xFF123456);
        AdvanceTestClock(100);
        EXPECT_EQ(At(view(), 1, 1) != 0xFF123456u, c.repainted) << c.selected << c.enabled;
        if (c.repainted) {
            // After a repaint the scene's phase equals the view's blink counter.
            EXPECT_EQ(scene().phase, view().blink);
        }
    }
    // The last case left the canvas disabled.
    view().EnableWindow(TRUE);
}

TEST_F(MainViewTest, SelectionFramesAnimateWithTheBlinkPhase) {
    KxShape* a = AddSquare(-20, -20, 40, "A");
    a->selected = scene().selected = 1;
    Repaint();
    // The frame in canvas pixels: the object's rect with its margin, shifted by zpos.
    const CRect r = a->GetRect(1) + view().zpos;
    std::vector<QRgb> frames;
    for (int tick = 0; tick < 3; ++tick) {
        AdvanceTestClock(100);
        frames.push_back(At(view(), r.left + 2, r.top));
    }
    // Four black and six white pixels march along the frame.
    EXPECT_TRUE(frames[0] != frames[1] || frames[1] != frames[2]);
    for (QRgb p : frames) EXPECT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << std::hex << p;
}

TEST_F(MainViewTest, ACanvasWithoutItsNeighboursReportsInsteadOfReachingThem) {
    ReportRecorder missing;
    MainView lone;
    // A canvas made directly under the main window, with id 1500, and none of the pieces the main
    // window gives its own canvas.
    ASSERT_TRUE(lone.Create(&mw, CRect(0, 0, 120, 80), 1500));
    // Painting it fails the check on hscr and vscr, and the recorder collects that report so its
    // expression can be read.
    lone.RedrawWindow();
    EXPECT_FALSE(missing.reports().empty());
    const std::vector<std::string> said = missing.expressions();
    EXPECT_NE(std::find(said.begin(), said.end(), "(hscr!=NULL)&&(vscr!=NULL)"), said.end());
    lone.DestroyWindow();
}
