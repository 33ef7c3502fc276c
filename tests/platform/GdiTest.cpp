/*
 * Checks the memory device context's drawing pixel by pixel: where lines end, dotted pens, fills,
 * frames, inversion, rectangles, hatch brushes, sunken edges, copies between surfaces and text.
 * The fixture makes an 8 by 6 surface and paints it white before each test. Rows reads the surface
 * back as strings so that a whole picture is compared at once. Tests that need another size make
 * their own surface.
 */
#include "TestApp.h"
#include "platform/core/SysColors.h"
#include "platform/ui/ImageDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws on a small memory surface filled with '.' (white) and reads it back
// as rows of characters: '#' black, 'o' the test colour, '.' white, '?' other.
class GdiTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dc.CreateCompatibleBitmap(8, 6));
        dc.FillSolidRect(CRect(0, 0, 8, 6), RGB(255, 255, 255));
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int y = 0; y < 6; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x) {
                COLORREF c = dc.GetPixel(x, y);
                // Colours are matched exactly, so anything blended or off by one level reads as
                // '?'.
                row += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : c == kColour ? 'o' : '?';
            }
            out.push_back(row);
        }
        return out;
    }
    static constexpr COLORREF kColour = RGB(200, 100, 50);
    CMemoryDC dc;
};

using Picture = std::vector<std::string>;

} // namespace

TEST_F(GdiTest, SolidLinesLeaveOutTheirEndPixel) {
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0); // 0..3; (4, 0) is left out
    dc.LineTo(4, 3); // (4, 0) to (4, 2)
    dc.MoveTo(0, 5);
    dc.LineTo(3, 2); // diagonal up: (0,5) (1,4) (2,3)
    // Row 0 holds x 0..3 from the first segment, plus (4, 0) as the first pixel of the second
    // segment.
    EXPECT_EQ(Rows(), (Picture{"#####...", "....#...", "....#...", "..#.....", ".#......", "#......."}));
}

TEST_F(GdiTest, DottedPenAlternatesAndFillsGapsWhenOpaque) {
    CPen dot(PS_DOT, 1, kColour);
    CPen* old = dc.SelectObject(&dot);
    ASSERT_NE(old, nullptr); // the stock pen
    dc.MoveTo(0, 0);
    dc.LineTo(7, 0);
    dc.LineTo(7, 3); // the pattern goes on round the corner: (7, 0) is a gap
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 5);
    dc.LineTo(8, 5);
    // Row 0 has dots at even x, (7, 0) is a gap and (7, 1) takes the next dot; row 5 is the
    // transparent line.
    EXPECT_EQ(Rows(), (Picture{"o.o.o.o.", ".......o", "........", "........", "........", "o.o.o.o."}));
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SelectObject(&dot); // selecting restarts the pattern
    dc.MoveTo(0, 3);
    dc.LineTo(4, 3);
    // In opaque mode the gaps are painted in the black background colour.
    EXPECT_EQ(Rows()[3], "o#o#....");
    // SelectObject returns the pen it replaces, here the dotted one, so the stock pen is back.
    EXPECT_EQ(dc.SelectObject(old), &dot);
}

TEST_F(GdiTest, FillFrameInvertAndRectangle) {
    CBrush brush(kColour);
    dc.FillRect(CRect(1, 1, 3, 3), &brush);
    // A one-pixel border around columns 4..7 and rows 0..3.
    dc.FrameRect(CRect(4, 0, 8, 4), &brush);
    // White inverts to black '#'.
    dc.InvertRect(CRect(0, 4, 2, 9)); // clipped to the surface
    EXPECT_EQ(Rows(), (Picture{"....oooo", ".oo.o..o", ".oo.o..o", "....oooo", "##......", "##......"}));

    // Rectangle: outline with the pen, inside with the brush.
    dc.FillSolidRect(CRect(0, 0, 8, 6), RGB(255, 255, 255));
    CBrush* oldBrush = dc.SelectObject(&brush);
    // Right and bottom are exclusive: the pen outline covers columns 1..5 and rows 1..4, and the
    // brush colour fills the inside.
    dc.Rectangle(CRect(1, 1, 6, 5));
    dc.SelectObject(oldBrush);
    EXPECT_EQ(Rows(), (Picture{"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}));
}

TEST_F(GdiTest, HatchBrushesOnTheBackgroundColour) {
    struct Case {
        int hatch;
        Picture want;
    } cases[] = {
        {HS_BDIAGONAL, {"#######o", "######o#", "#####o##", "####o###", "###o####", "##o#####"}},
        {HS_DIAGCROSS, {"o######o", "#o####o#", "##o##o##", "###oo###", "###oo###", "##o##o##"}},
    };
    for (const auto& c : cases) {
        CBrush hatch;
        ASSERT_TRUE(hatch.CreateHatchBrush(c.hatch, kColour));
        // In the default opaque mode the hatch gaps take the black background colour.
        dc.SetBkColor(RGB(0, 0, 0));
        dc.FillRect(CRect(0, 0, 8, 6), &hatch);
        EXPECT_EQ(Rows(), c.want) << c.hatch;
    }
    // A transparent background keeps what is under the gaps.
    CBrush hatch;
    hatch.CreateHatchBrush(HS_BDIAGONAL, kColour);
    dc.FillSolidRect(CRect(0, 0, 8, 6), RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.FillRect(CRect(0, 0, 8, 1), &hatch);
    // Only the hatch pixel at column 7 is drawn; the rest of the row stays white.
    EXPECT_EQ(Rows()[0], ".......o");
    CBrush bad;
    // Creation fails for a hatch index the test expects to be rejected.
    EXPECT_FALSE(bad.CreateHatchBrush(9, kColour));
}

TEST_F(GdiTest, SunkenEdgeHasTwoBorders) {
    // Replaces the fixture's surface with an unpainted 5 by 5 one, whose untouched centre reads
    // black.
    ASSERT_TRUE(dc.CreateCompatibleBitmap(5, 5));
    dc.DrawEdge(CRect(0, 0, 5, 5), EDGE_SUNKEN, BF_RECT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   dark = GetSysColor(COLOR_3DDKSHADOW), face = GetSysColor(COLOR_3DLIGHT);
    // Outer ring: shadow on top and left, highlight on bottom and right, with the top-right and
    // bottom-left corners lit. Inner ring: dark shadow top and left, 3D light bottom and right.
    struct Case {
        int x, y;
        COLORREF want;
    } cases[] = {
        {0, 0, shadow}, {3, 0, shadow}, {0, 3, shadow}, {4, 0, light}, {0, 4, light}, {4, 4, light},
        {1, 1, dark},   {2, 1, dark},   {3, 1, face},   {1, 3, face},  {3, 3, face},  {2, 2, RGB(0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(dc.GetPixel(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(GdiTest, BitBltCopiesBetweenSurfacesClipped) {
    CMemoryDC src;
    ASSERT_TRUE(src.CreateCompatibleBitmap(3, 3));
    src.FillSolidRect(CRect(0, 0, 3, 3), kColour);
    src.FillSolidRect(CRect(1, 1, 2, 2), RGB(0, 0, 0));
    // Placed at (6, 4), only the source's top-left 2 by 2 fits, so its black centre lands at (7,
    // 5).
    EXPECT_TRUE(dc.BitBlt(6, 4, 3, 3, &src, 0, 0, SRCCOPY));
    // At (-1, -1) the source's bottom-right 2 by 2 lands at (0, 0), with the black centre in the
    // corner.
    EXPECT_TRUE(dc.BitBlt(-1, -1, 3, 3, &src, 0, 0, SRCCOPY));
    EXPECT_FALSE(dc.BitBlt(0, 0, 3, 3, &src, 0, 0, 0x00EE0086)); // only SRCCOPY
    // Only the two clipped copies show, so the refused call drew nothing.
    EXPECT_EQ(Rows(), (Picture{"#o......", "oo......", "........", "........", "......oo", "......o#"}));
}

TEST_F(GdiTest, TextIsDrawnInTheTextColourInsideItsRectangle) {
    LOGFONT lf;
    SetFaceName(lf, "DejaVu Sans");
    // A negative height asks for a 12-pixel character height, which the cy check below relies on.
    lf.lfHeight = -12;
    CFont font;
    font.CreateFontIndirect(&lf);
    CMemoryDC big;
    ASSERT_TRUE(big.CreateCompatibleBitmap(60, 20));
    big.FillSolidRect(CRect(0, 0, 60, 20), RGB(255, 255, 255));
    big.SelectObject(&font);
    big.SetTextColor(RGB(255, 0, 0));
    big.SetBkMode(TRANSPARENT);
    CSize ext = big.GetTextExtent("Wide");
    EXPECT_GT(ext.cx, 10);
    EXPECT_GE(ext.cy, 12);
    big.DrawText("Wide", CRect(0, 0, 30, 20), DT_SINGLELINE);
    int red = 0, outside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF c = big.GetPixel(x, y);
            // Non-white pixels are counted on either side of x = 30, the right edge of the
            // DrawText rectangle.
            if (c != RGB(255, 255, 255)) (x < 30 ? red : outside)++;
            if (c != RGB(255, 255, 255)) {
                // Anti-aliased pixels blend red with white, which keeps red above green.
                EXPECT_GT(GetRValue(c), GetGValue(c));
            }
        }
    EXPECT_GT(red, 10);
    EXPECT_EQ(outside, 0); // clipped to the rectangle
}
