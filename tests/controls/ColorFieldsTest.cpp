/*
 * Tests the parts a colour dialog is built from: the HLS conversion helpers, the grid of preset
 * cells, the hue strip and the saturation/lightness field. Each fixture test makes the control an
 * owner-drawn button child of a recording parent that keeps only WM_COMMAND, so Commands returns
 * and clears what the control posted. Input comes from synthetic mouse events. Results are read
 * from public fields and the backing image. TearDown releases capture because the strip and the
 * field keep the mouse while a button is held.
 */
#include "controls/HLPicker.h"
#include "controls/HueSlider.h"
#include "controls/SLSlider.h"

#include "graphics/HlsColor.h"
#include "platform/RecordingWnd.h"
#include "platform/TestApp.h"
#include "platform/core/SysColors.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>


namespace {

// COLORREF keeps red in its low byte, whereas QRgb is 0xAARRGGBB, so the channels are taken apart
// and rebuilt with full alpha before a comparison.
QRgb ToQRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

class ColorFieldsTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        parent.only = {WM_COMMAND};
        ASSERT_TRUE(
            parent.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    // A test that fails in the middle of a drag would otherwise leave the capture set for the next
    // test.
    void TearDown() override { ReleaseCapture(); }
    template <class C> void Make(C& c, const CRect& r, UINT id) {
        ASSERT_TRUE(c.Create("Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &parent, id));
    }
    // The WM_COMMAND notifications received so far: (id, notification, sender).
    std::vector<RecordingWnd::Entry> Commands() {
        // The copy is returned and the record is cleared, so each call sees only the posts made
        // since the previous one.
        std::vector<RecordingWnd::Entry> got = parent.got;
        parent.got.clear();
        return got;
    }
    RecordingWnd parent;
};

TEST(HLPickerColour, HlsToColorAndHueToByte) {
    struct Case {
        float h, s, l;
        COLORREF want;
    } cases[] = {
        {0, 0, 0, RGB(0, 0, 0)},
        {0, 0, 240, RGB(255, 255, 255)},
        {0, 0, 120, RGB(128, 128, 128)}, // greys round
        {0, 240, 120, RGB(255, 0, 0)},
        {80, 240, 120, RGB(0, 255, 2)},     // the hue runs over 239, not 240
        {300, -5, 500, RGB(255, 255, 255)}, // clamped: no saturation, full lightness
        {160, 240, 60, RGB(2, 0, 128)},     // dark: m2 = l'(1 + s'); 241 degrees
        {0, 120, 180, RGB(223, 159, 159)},  // light: m2 = l' + s' - l's'
    };
    // Hue runs from 0 to 239 and saturation and lightness from 0 to 240. For example {160, 240,
    // 60}: hue 160 is 160 * 360 / 239, about 241 degrees, l' is 0.25 and m2 = 0.25 * 2 = 0.5. Red
    // is (241 - 240) / 60 * 0.5 * 255, about 2, and blue is 0.5 * 255, which rounds to 128. For
    // {0, 120, 180}: m2 = 0.75 + 0.5 - 0.375 = 0.875, so red is 223, and m1 = 0.625 gives 159.
    for (const Case& c : cases)
        EXPECT_EQ(HLPicker::HlsToColor(c.h, c.s, c.l), c.want) << c.h << " " << c.s << " " << c.l;
    // Hue 400 wraps to 40, which is on the rising edge: 40 / 60 * 255 = 170. Hue -30 wraps to 330,
    // past the falling edge, which leaves m1 = 0.
    EXPECT_EQ(HLPicker::HueToByte(0, 1, 400), 170) << "above 360 wraps to 40";
    EXPECT_EQ(HLPicker::HueToByte(0, 1, -30), 0) << "below 0 wraps to 330";
    // Hue 210 is 30 degrees before 240 on the falling edge: 0.2 + 0.8 * 30 / 60 = 0.6, and 0.6 *
    // 255 = 153.
    EXPECT_EQ(HLPicker::HueToByte(0.2f, 1, 210), 153) << "falling edge";
}

TEST_F(ColorFieldsTest, GridPicksTheCellUnderAPressOnly) {
    HLPicker grid;
    // 162 x 133 leaves 160 x 131 inside a one-pixel border, shared by 17 columns and 13 rows.
    Make(grid, CRect(0, 0, 162, 133), 1011); // the dialog's size
    struct Case {
        int x, y;
        int picked;
        HlsColor want;
    } cases[] = {
        {1, 1, 1, {0, 0, 0}},                                           // top-left: black
        {160, 1, 1, {0, 0, 240}},                                       // top-right: white
        {160, 10 * 131 / 13 + 3, 1, {0, 240, 220}},                     // row 10, column 16
        {1 + 9 * 160 / 17 + 2, 1 + 131 / 13 + 2, 1, {60, 240, 132.5f}}, // row 1, column 9
        {0, 50, 0, {}},                                                 // the left border
        {161, 50, 0, {}},                                               // the right border
        {50, 132, 0, {}},                                               // the bottom border
    };
    for (const Case& c : cases) {
        UserMouse(grid, QEvent::MouseButtonPress, c.x, c.y);
        EXPECT_EQ(grid.picked, c.picked) << c.x << "," << c.y;
        if (c.picked) {
            EXPECT_EQ(grid.pick, c.want) << c.x << "," << c.y;
        }
        UserMouse(grid, QEvent::MouseButtonRelease, c.x, c.y);
        // The button's own click follows at the release, picked or not.
        auto got = Commands();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].wParam, 1011u);
        EXPECT_EQ(got[0].lParam, reinterpret_cast<LPARAM>(&grid));
    }
}

TEST_F(ColorFieldsTest, GridShowsTheCrossCursor) {
    HLPicker grid;
    Make(grid, CRect(0, 0, 162, 133), 1011);
    // A plain move, with no button held, is enough to set both the Qt cursor and the control's own
    // cursor field.
    QtMouseEvent(grid.widget(), QEvent::MouseMove, QPoint(20, 20), Qt::NoButton);
    EXPECT_EQ(grid.widget()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(grid.m_hCursor, IDC_CROSS);
}

TEST_F(ColorFieldsTest, GridPaintsCellsLinesAndEdge) {
    HLPicker grid;
    // 172 x 132 leaves 170 x 130 inside the border, which makes 17 x 13 cells of 10 x 10 pixels.
    // Cell (column c, row r) starts at 1 + 10c, 1 + 10r, and 5 + 10c, 5 + 10r lies inside it.
    Make(grid, CRect(0, 0, 172, 132), 1011); // cells 10 x 10 pixels
    grid.UpdateWindow();
    const QImage& img = grid.backing();
    EXPECT_EQ(img.pixel(5 + 10 * 16, 5), qRgb(255, 255, 255)) << "the last grey";
    // Row 0 is a grey ramp: column 8 is 255 * 8 / 16 = 127.5, shown as 127, and column 16 is 255.
    EXPECT_EQ(img.pixel(5 + 10 * 8, 5), qRgb(127, 127, 127)) << "255 * 8 / 16";
    EXPECT_EQ(img.pixel(5 + 10 * 8, 5 + 10 * 10), ToQRgb(HLPicker::HlsToColor(0, 240, 120)));
    EXPECT_EQ(img.pixel(5 + 10 * 4, 5 + 10 * 5), ToQRgb(HLPicker::HlsToColor(140, 240, 70)));
    // x 11 is the boundary 1 + 10 between columns 0 and 1, and y 21 lies between rows 1 and 2.
    EXPECT_EQ(img.pixel(11, 50), qRgb(0, 0, 0)) << "a vertical grid line";
    EXPECT_EQ(img.pixel(50, 21), qRgb(0, 0, 0)) << "a horizontal grid line";
    // A sunken edge: shadow at the top-left corner, highlight at the bottom-right.
    EXPECT_EQ(img.pixel(0, 0), ToQRgb(GetSysColor(COLOR_BTNSHADOW))) << "sunken edge";
    EXPECT_EQ(img.pixel(171, 131), ToQRgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

TEST_F(ColorFieldsTest, StripFollowsTheHeldButtonAndStopsAtItsEnds) {
    HueSlider strip;
    Make(strip, CRect(0, 0, 240, 21), 1006);
    strip.SetHue(0.5f);
    // int(0.98 * 240) = 235, the furthest right the marker is drawn. The pixel at 236 is sampled
    // while the marker sits at the middle, so it is the bare strip colour.
    const int mx = static_cast<int>(0.98f * 240), my = 10;
    const QRgb under = strip.backing().pixel(mx + 1, my);
    EXPECT_TRUE(Commands().empty()) << "setting posts nothing";

    UserMouse(strip, QEvent::MouseMove, 60, 5, Qt::NoButton);
    EXPECT_TRUE(Commands().empty()) << "no button held";
    EXPECT_FLOAT_EQ(strip.hue, 0.5f);

    UserMouse(strip, QEvent::MouseButtonPress, 60, 5);
    // The press sets the hue from x / width: 60 / 240 = 0.25. It also captures the mouse, so later
    // moves outside the strip still reach it.
    EXPECT_FLOAT_EQ(strip.hue, 0.25f);
    EXPECT_EQ(GetCapture(), &strip);
    UserMouse(strip, QEvent::MouseMove, 400, 50);
    EXPECT_FLOAT_EQ(strip.hue, 1) << "beyond the right end";
    UserMouse(strip, QEvent::MouseMove, -30, 5);
    EXPECT_FLOAT_EQ(strip.hue, 0) << "beyond the left end";
    auto got = Commands();
    // One post for the press and one for each of the two moves. Clamped moves still post.
    ASSERT_EQ(got.size(), 3u) << "the press and each move";
    for (const auto& e : got) {
        EXPECT_EQ(e.wParam, 1006u);
        EXPECT_EQ(e.lParam, reinterpret_cast<LPARAM>(&strip));
    }
    UserMouse(strip, QEvent::MouseMove, 400, 5);
    UserMouse(strip, QEvent::MouseButtonRelease, 400, 5);
    EXPECT_EQ(GetCapture(), nullptr);
    Commands();
    UserMouse(strip, QEvent::MouseMove, 100, 5, Qt::NoButton);
    EXPECT_TRUE(Commands().empty()) << "released";
    EXPECT_FLOAT_EQ(strip.hue, 1);

    // A capture taken away ends the drag too.
    UserMouse(strip, QEvent::MouseButtonPress, 120, 5);
    // The parent takes the capture while the button is still down. The strip then drops its drag,
    // so the next move is ignored, and the hue stays at 120 / 240 = 0.5.
    parent.SetCapture();
    Commands();
    UserMouse(strip, QEvent::MouseMove, 100, 5);
    EXPECT_TRUE(Commands().empty());
    EXPECT_FLOAT_EQ(strip.hue, 0.5f);
    ReleaseCapture();
    // The drag from x 230 to x 400 clamps the hue to 1, which moves the marker to x 235.
    QtDrag(strip, CPoint(230, 5), {CSize(170, 0)});

    // The marker stops at 98 % of the width: its white frames either side of
    // the inverted centre.
    const QImage& img = strip.backing();
    EXPECT_EQ(img.pixel(mx - 7, my), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(mx - 5, my), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(mx, my - 7), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(mx, my - 5), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(mx + 1, my), (~under & 0xFFFFFFu) | 0xFF000000u) << "the centre inverted";
}

TEST_F(ColorFieldsTest, StripShowsEveryHue) {
    HueSlider strip;
    // At 240 pixels wide, x 20 is 30 degrees, half way from red to yellow, so green is 127. x 100
    // (150 degrees) gives blue 127, and x 180 (270 degrees) gives red 127.
    Make(strip, CRect(0, 0, 240, 30), 1006); // column n has hue n (midway along a sextant)
    strip.SetHue(0.9f);                      // marker out of the way
    const QImage& img = strip.backing();
    struct Case {
        int x;
        QRgb want;
    } cases[] = {{20, qRgb(255, 127, 0)}, {100, qRgb(0, 255, 127)}, {180, qRgb(127, 0, 255)}};
    for (const Case& c : cases)
        EXPECT_EQ(img.pixel(c.x, 4), c.want) << c.x;
}

TEST_F(ColorFieldsTest, FieldTakesSaturationAndLightnessFromTheCursor) {
    SLSlider field;
    Make(field, CRect(0, 0, 200, 100), 1004);
    // Saturation is x / width and lightness y / height: 50 / 200 = 0.25 and 75 / 100 = 0.75.
    // Points outside are clamped to 0..1.
    UserMouse(field, QEvent::MouseButtonPress, 50, 75);
    EXPECT_FLOAT_EQ(field.sat, 0.25f);
    EXPECT_FLOAT_EQ(field.light, 0.75f);
    UserMouse(field, QEvent::MouseMove, 500, -20);
    EXPECT_FLOAT_EQ(field.sat, 1);
    EXPECT_FLOAT_EQ(field.light, 0);
    UserMouse(field, QEvent::MouseButtonRelease, 500, -20);
    auto got = Commands();
    // The press and the move post; the release adds nothing.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].wParam, 1004u);
    EXPECT_EQ(got[1].lParam, reinterpret_cast<LPARAM>(&field));
    field.SetSL(0.1f, 0.1f);
    field.SetHue(0.3f);
    // SetSL and SetHue only change what is shown, and they post nothing.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ColorFieldsTest, FieldShowsSaturationByLightnessForTheHue) {
    SLSlider field;
    // At 241 pixels, positions 0 to 240 divided by 240 give 0 to 1 exactly.
    Make(field, CRect(0, 0, 241, 241), 1004); // position n is saturation or lightness n
    for (float hue : {0.0f, 0.4f, 0.8f}) {
        field.SetSL(0.99f, 0.99f); // marker out of the way
        field.SetHue(hue);
        const QImage& img = field.backing();
        // Exact colours where the three pieces of a row start.
        for (int x : {80, 160})
            for (int y : {3, 60, 120, 200}) {
                // HlsToRgb takes hue on the 0 to 239 scale, so the field's 0 to 1 hue is scaled by
                // 239.
                const RgbColor c = HlsToRgb(
                    {hue * 239, static_cast<float>(x) / 240 * 240, static_cast<float>(y) / 240 * 240});
                EXPECT_EQ(img.pixel(x, y), qRgb(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                                                static_cast<int>(c.b * 255)))
                    << hue << " " << x << "," << y;
            }
        // Between them, each channel lies between its ends.
        const QRgb a = img.pixel(80, 100), b = img.pixel(160, 100), m = img.pixel(120, 100);
        EXPECT_GE(qRed(m), std::min(qRed(a), qRed(b)));
        EXPECT_LE(qRed(m), std::max(qRed(a), qRed(b)));
        EXPECT_GE(qBlue(m), std::min(qBlue(a), qBlue(b)));
        EXPECT_LE(qBlue(m), std::max(qBlue(a), qBlue(b)));
    }
    // The marker at 2 % + 96 % of the position.
    field.SetSL(0.5f, 0.25f);
    // The marker keeps 2 % in from each side: (0.5 * 0.96 + 0.02) * 241 = 120.5, giving x 120, and
    // (0.25 * 0.96 + 0.02) * 241 = 62.66, giving y 62.
    const int mx = static_cast<int>((0.5f * 0.96f + 0.02f) * 241),
              my = static_cast<int>((0.25f * 0.96f + 0.02f) * 241);
    EXPECT_EQ(field.backing().pixel(mx, my - 7), qRgb(255, 255, 255));
    EXPECT_EQ(field.backing().pixel(mx, my - 5), qRgb(0, 0, 0));
}

} // namespace
