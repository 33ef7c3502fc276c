/*
 * Checks painting into a window's backing image. SImage::ToDevice copies raw pixels into a device
 * context and clips them at its edges, and it reports a missing device but not an empty image.
 * PressPad shows when WM_ERASEBKGND and WM_PAINT arrive: synchronously with RDW_UPDATENOW, only on
 * Qt's next paint without it, and never while the window or its top-level window is hidden. The
 * fixture gives each test a visible 200x100 top-level window.
 */
#include "RecordingWnd.h"
#include "TestApp.h"
#include "graphics/SImage.h"
#include "platform/ui/ImageDC.h"
#include "platform/ui/Wnd.h"
#include "support/ReportRecorder.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

namespace {

class PaintTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(top.CreateEx(0, "", "top", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    }
    RecordingWnd top;
};

uint32_t Px(Wnd& w, int x, int y) { return w.backing().pixel(x, y); }

} // namespace

// Each expected pixel is the source value with its alpha byte forced to 0xFF, and the colour bytes
// are left as they are; for example 0x80402010 shows as 0xFF402010.
TEST_F(PaintTest, ToDeviceCopiesPremultipliedPixelsAsRgbIgnoringAlpha) {
    SImage si;
    si.Create(3, 2, 0, 0);
    const uint32_t px[6] = {0x80402010, 0x00000000, 0xFFFFFFFF, 0x01010101, 0x7F7F0000, 0x40003F00};
    std::copy(px, px + 6, si.buf);
    ClientDC dc(&top);
    // A dark background makes untouched pixels easy to tell from copied ones.
    dc.FillSolidRect(CRect(0, 0, 200, 100), RGB(9, 9, 9));
    EXPECT_EQ(si.ToDevice(&dc, 10, 20), 1);
    // Pixel i of the 3x2 image lands at x = 10 + i%3, y = 20 + i/3.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Px(top, 10 + i % 3, 20 + i / 3), px[i] | 0xFF000000u) << i;
    EXPECT_EQ(Px(top, 13, 20), 0xFF090909u); // nothing beyond the image
    // Clipped at the surface's edges, including negative origins.
    EXPECT_EQ(si.ToDevice(&dc, -2, 99), 1);
    EXPECT_EQ(Px(top, 0, 99), 0xFFFFFFFFu);
    EXPECT_EQ(Px(top, 1, 99), 0xFF090909u);
}

TEST_F(PaintTest, ToDeviceReportsAMissingDeviceAndNotAnEmptyImage) {
    ReportRecorder rec;
    SImage empty;
    // An empty image returns 1 and leaves no report.
    EXPECT_EQ(empty.ToDevice(nullptr, 0, 0), 1);
    EXPECT_TRUE(rec.reports().empty());
    SImage si;
    si.Create(1, 1, 0xFF000000);
    // A one-pixel image with no device also returns 1, but the failing SetDIBitsToDevice
    // expression is recorded.
    EXPECT_EQ(si.ToDevice(nullptr, 0, 0), 1);
    EXPECT_EQ(rec.expressions(),
              (std::vector<std::string>{"::SetDIBitsToDevice(hdc,ox,oy,w,h,0,0,0,h,buf,&bmi,DIB_RGB_COLORS)"}));
}

namespace {

// A small owner-drawn control: paints itself through an off-screen image,
// grey, or red while the left button is down; takes the capture on a press.
class PressPad : public Wnd {
public:
    // These count how often each message arrived, so the tests can tell whether a paint ran
    // synchronously, late or not at all.
    int paints = 0, erases = 0;
    bool pressed = false;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        // Returning 1 marks the background as erased, so only WM_PAINT draws.
        case WM_ERASEBKGND: ++erases; return 1;
        case WM_PAINT: {
            ++paints;
            CPaintDC dc(this);
            CRect r;
            GetClientRect(&r);
            SImage si;
            // One colour fills the whole client area, so any pixel shows the pressed state.
            si.Create(r.Width(), r.Height(), pressed ? 0xFFFF0000 : 0xFF808080);
            si.ToDevice(&dc, 0, 0);
            return 0;
        }
        case WM_LBUTTONDOWN:
            pressed = true;
            // The capture lets a release outside the pad still reach it.
            SetCapture();
            // RDW_UPDATENOW paints before the call returns, which the test sees as paints rising
            // with no event loop.
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            return 0;
        case WM_LBUTTONUP:
            pressed = false;
            ReleaseCapture();
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            return 0;
        default: return Wnd::WindowProc(msg, wp, lp);
        }
    }
};

} // namespace

TEST_F(PaintTest, OwnerDrawnWindowRepaintsAtOnceOnSyntheticInput) {
    PressPad pad;
    ASSERT_TRUE(pad.Create("", "", WS_CHILD | WS_VISIBLE, CRect(20, 10, 60, 40), &top, 7));
    pad.UpdateWindow();
    EXPECT_EQ(pad.paints, 1);
    EXPECT_EQ(pad.erases, 1);
    EXPECT_EQ(Px(pad, 0, 0), 0xFF808080u);
    // CRect(20,10,60,40) gives a 40x30 client area, and the backing image has the same size.
    EXPECT_EQ(pad.backing().size(), QSize(40, 30));

    QtMouseEvent(pad.widget(), QEvent::MouseButtonPress, {3, 3});
    EXPECT_EQ(pad.paints, 2); // synchronous: no event loop ran
    EXPECT_EQ(Px(pad, 39, 29), 0xFFFF0000u);
    EXPECT_EQ(GetCapture(), &pad);
    // Position 100 lies outside the 40-pixel pad, so only the capture delivers this release.
    QtMouseEvent(pad.widget(), QEvent::MouseButtonRelease, {100, 3});
    EXPECT_EQ(Px(pad, 39, 29), 0xFF808080u);
    EXPECT_EQ(GetCapture(), nullptr);

    // Without RDW_UPDATENOW nothing paints until the window is next shown.
    pad.pressed = true;
    pad.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
    // Unchanged from the 3 paints after the press and the release: RDW_INVALIDATE alone does not
    // paint.
    EXPECT_EQ(pad.paints, 3);
    QImage shot = top.widget()->grab().toImage(); // Qt paints: the window gets WM_PAINT
    EXPECT_EQ(pad.paints, 4);
    // Top-level point (25,15) is pad pixel (5,5), red because pressed was set.
    EXPECT_EQ(shot.pixel(20 + 5, 10 + 5) & 0xFFFFFF, 0xFF0000u);
}

// One case hides the pad under a shown top-level window, the other shows the pad under a hidden
// one. Neither RDW_UPDATENOW nor UpdateWindow may paint or erase until both are shown.
TEST_F(PaintTest, AHiddenWindowIsPaintedOnlyOnceItIsShown) {
    struct Case {
        const char* what;
        bool topShown, padShown;
    } cases[] = {
        {"hidden window", true, false},
        {"window in a hidden top-level window", false, true},
    };
    for (const auto& c : cases) {
        RecordingWnd holder;
        ASSERT_TRUE(holder.CreateEx(0, "", "holder", WS_OVERLAPPED | (c.topShown ? WS_VISIBLE : 0),
                                    CRect(0, 0, 100, 60), nullptr, 0));
        PressPad pad;
        ASSERT_TRUE(pad.Create("", "", WS_CHILD | (c.padShown ? WS_VISIBLE : 0), CRect(5, 5, 45, 35), &holder, 7));
        pad.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        pad.UpdateWindow();
        EXPECT_EQ(pad.paints, 0) << c.what;
        EXPECT_EQ(pad.erases, 0) << c.what;

        // Both are shown in either case, so the pad ends up visible all the way up.
        holder.ShowWindow(SW_SHOW);
        pad.ShowWindow(SW_SHOW);
        pad.UpdateWindow();
        EXPECT_EQ(pad.paints, 1) << c.what;
        EXPECT_EQ(Px(pad, 0, 0), 0xFF808080u) << c.what;
    }
}
