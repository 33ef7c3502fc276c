/*
 * Checks ImgLinkButton against images taken from an in-memory interface image store, which the
 * fixture fills with two solid red PNGs (20 and 145 pixels wide) before each test. The first test
 * checks the two buffers SetImage fills and the first paint over a supplied background and without
 * one. The second drives the test clock and the mouse to follow the hover pulse frame by frame,
 * which brightens or dims a 145-wide image and changes saturation and opacity of any other.
 */
#include "controls/ImgLinkButton.h"

#include "ControlFixture.h"
#include "IresStore.h"
#include "support/ReportRecorder.h"

namespace {

class ImgLinkButtonTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(LoadAppResources(
            {{"link.png", SolidPng(20, 10, 0xFFFF0000)}, {"wide.png", SolidPng(145, 10, 0xFFFF0000)}}));
    }
    void TearDown() override {
        // The counterpart of the load in SetUp, run before the base teardown.
        AppResources().ReadContents(nullptr, 0);
        ControlTest::TearDown();
    }
};

uint32_t Alpha(uint32_t p) {
    return p >> 24;
}
uint32_t Red(uint32_t p) {
    // Shifts bind tighter than &, so this is (p >> 16) & 0xFF: 0xFFFF0000 gives 0xFF.
    return p >> 16 & 0xFF;
}
uint32_t Green(uint32_t p) {
    return p >> 8 & 0xFF;
}

TEST_F(ImgLinkButtonTest, ShownAtHalfSaturationOverTheOwnersBackground) {
    ImgLinkButton b;
    ASSERT_EQ(b.SetImage("link.png"), 1);
    EXPECT_EQ(b.img1.buf[0], 0xFFFF0000u);
    // Half saturation at 0.8 opacity: a greyer red, premultiplied.
    const uint32_t shown = b.img2.buf[0];
    // 0.8 opacity of 255 is 204.
    EXPECT_NEAR(Alpha(shown), 204, 1);
    EXPECT_GT(Green(shown), 10u);
    // Only half desaturated, so red stays well above green.
    EXPECT_GT(Red(shown), Green(shown) + 60);

    SImage back;
    back.Create(60, 30, 0xFF0000FF);
    b.bgi = &back;
    b.bgpt = CPoint(-5, 0);
    ASSERT_TRUE(b.Create(&parent, CRect(0, 0, 30, 12), 3));
    EXPECT_EQ(Painted(b, 1, 1), 0xFFFF0000u) << "not hovered: the image as loaded";
    EXPECT_EQ(At(b, 25, 11), 0xFF0000FFu) << "the background around it";
    EXPECT_EQ(b.atimer, static_cast<intptr_t>(ImgLinkButton::kAnimTimer)) << "started at the first paint";

    // Without a background the miss is reported and the image still drawn.
    ReportRecorder reports;
    b.bgi = nullptr;
    EXPECT_EQ(Painted(b, 1, 1), 0xFFFF0000u);
    // With no background the pixel outside the image is opaque black.
    EXPECT_EQ(At(b, 25, 11), 0xFF000000u);
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{"bgi!=NULL"});
}

TEST_F(ImgLinkButtonTest, PulsesInLightnessWhen145WideElseInSaturationAndOpacity) {
    struct Case {
        const char* name;
        // The first pixel of the frame a quarter and three quarters into
        // the pulse (sin 1 and sin -1).
        uint32_t alphaUp, alphaDown;
        // Whether red drops below 250 at the quarter-pulse frame; only the wide image dims.
        bool darkerUp;
    } cases[] = {
        {"wide.png", 255, 255, true},
        {"link.png", 255, 204, false},
    };
    for (const Case& c : cases) {
        ImgLinkButton b;
        b.SetImage(c.name);
        SImage back;
        back.Create(200, 20, 0xFF000000);
        b.bgi = &back;
        ASSERT_TRUE(b.Create(&parent, CRect(0, 0, 150, 12), 3));
        b.RedrawWindow();
        const uint32_t before = b.img2.buf[0];
        AdvanceTestClock(50);
        EXPECT_EQ(b.img2.buf[0], before) << "ticks away from the button change nothing";

        UserMouse(b, QEvent::MouseMove, 2, 2);
        AdvanceTestClock(10); // the first tick starts the pulse
        EXPECT_EQ(b.astarted, 1);
        const uint32_t start = b.astart;
        // Taken as the quarter point of the pulse; the later 320 ms step reaches three quarters.
        AdvanceTestClock(150);
        uint32_t p = b.img2.buf[0];
        EXPECT_NEAR(Alpha(p), c.alphaUp, 1) << c.name;
        EXPECT_EQ(Red(p) < 250, c.darkerUp) << c.name << " " << Red(p);
        EXPECT_EQ(At(b, 1, 1), 0xFF000000u | (p & 0xFFFFFF)) << "the frame is shown";
        AdvanceTestClock(320);
        p = b.img2.buf[0];
        EXPECT_NEAR(Alpha(p), c.alphaDown, 1) << c.name;
        // Each tick keeps the start time, so the pulse is not restarted while hovered.
        EXPECT_EQ(b.astart, start);

        // Leaving repaints, which clears the pulse; coming back starts anew.
        PointerLeaves(b);
        EXPECT_EQ(b.astarted, 0);
        UserMouse(b, QEvent::MouseMove, 2, 2);
        AdvanceTestClock(10);
        EXPECT_EQ(b.astart, timeGetTime());
    }
}

} // namespace
