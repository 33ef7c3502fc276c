#include "controls/ColorBar.h"

#include "controls/ControlMessages.h"
#include "platform/RecordingWnd.h"
#include "platform/TestApp.h"
#include "platform/core/Clock.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include <functional>
#include <string>

namespace {

class ColorBarTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        // The pixel positions below are those of dialog units of 6 x 13:
        // the dialog font is one of that size.
        font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("Comic Neue")));
        ASSERT_EQ(DialogBaseUnits(8), CSize(6, 13));
        UseTestClock(0);
        owner.only = {WM_VALUE_CHANGED};
        ASSERT_TRUE(owner.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    }
    void TearDown() override {
        SetModalHook(nullptr);
        UseRealClock();
        QApplication::setFont(font);
    }
    // Runs the dialog on colour with a script that ends it.
    intptr_t Run(const std::function<void(ColorBar&)>& script) {
        SetModalHook([&](CDialog& d) { script(static_cast<ColorBar&>(d)); });
        ColorBar bar;
        const intptr_t result = bar.Edit(&colour, &owner);
        PumpMessages();
        return result;
    }
    // The WM_VALUE_CHANGED posts the owner received since the last call.
    size_t Changes() {
        const size_t n = owner.got.size();
        owner.got.clear();
        return n;
    }
    static std::string Text(ColorBar& b, int id) { return b.GetDlgItem(id)->GetWindowText(); }

    RecordingWnd owner;
    HlsColor colour{0, 240, 120}; // red
    QFont font;
};

TEST_F(ColorBarTest, OpensShowingTheColourAndTellsTheOwner) {
    const intptr_t result = Run([&](ColorBar& b) {
        PumpMessages();
        EXPECT_EQ(Changes(), 1u) << "the first refresh";
        EXPECT_EQ(b.GetWindowText(), "Select Color");
        EXPECT_EQ(Text(b, ColorBar::IDC_RED), "255");
        EXPECT_EQ(Text(b, ColorBar::IDC_GREEN), "0");
        EXPECT_EQ(Text(b, ColorBar::IDC_BLUE), "0");
        EXPECT_EQ(b.cbtn.color, RGB(255, 0, 0));
        EXPECT_FLOAT_EQ(b.sls.sat, 1);
        EXPECT_FLOAT_EQ(b.sls.light, 0.5f);
        // The controls sit where the template puts them.
        CRect r;
        b.sls.GetWindowRect(&r);
        b.ScreenToClient(&r);
        EXPECT_EQ(r, CRect(11, 11, 171, 213));
        // The swatch: the colour inside a black and a white frame.
        b.cbtn.UpdateWindow();
        EXPECT_EQ(b.cbtn.backing().pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(b.cbtn.backing().pixel(1, 1), qRgb(255, 255, 255));
        EXPECT_EQ(b.cbtn.backing().pixel(20, 20), qRgb(255, 0, 0));
        ::Click(*b.GetDlgItem(ColorBar::IDC_OK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(colour, (HlsColor{0, 240, 120}));
}

TEST_F(ColorBarTest, TypedNumbersAreTakenAtTheNextTick) {
    Run([&](ColorBar& b) {
        PumpMessages();
        Changes();
        // Too large: shown as 255 within 100 ms, and the colour follows.
        Type(*b.GetDlgItem(ColorBar::IDC_RED), "0");
        Type(*b.GetDlgItem(ColorBar::IDC_BLUE), "300");
        AdvanceTestClock(100);
        EXPECT_EQ(Text(b, ColorBar::IDC_BLUE), "255");
        EXPECT_EQ(Changes(), 1u);
        EXPECT_FLOAT_EQ(colour.h, 160);
        EXPECT_FLOAT_EQ(colour.s, 240);
        EXPECT_FLOAT_EQ(colour.l, 120);
        EXPECT_EQ(b.cbtn.color, RGB(0, 0, 255));
        EXPECT_NEAR(b.hues.hue, 160.0f / 239, 1e-6);

        // The same number typed again changes nothing.
        Type(*b.GetDlgItem(ColorBar::IDC_BLUE), "255");
        AdvanceTestClock(300);
        EXPECT_EQ(Changes(), 0u);

        // A number the colour does not give back exactly is taken once.
        Type(*b.GetDlgItem(ColorBar::IDC_BLUE), "12");
        AdvanceTestClock(500);
        EXPECT_EQ(Changes(), 1u);
        EXPECT_EQ(Text(b, ColorBar::IDC_BLUE), "12") << "what was typed stays";

        // A letter is refused; an emptied field reads as 0.
        Type(*b.GetDlgItem(ColorBar::IDC_BLUE), "x");
        AdvanceTestClock(100);
        EXPECT_EQ(Text(b, ColorBar::IDC_BLUE), "12");
        EXPECT_EQ(Changes(), 0u);
        Type(*b.GetDlgItem(ColorBar::IDC_BLUE), "");
        AdvanceTestClock(100);
        EXPECT_EQ(Changes(), 1u);
        EXPECT_FLOAT_EQ(colour.l, 0);
        b.EndDialog(IDOK);
    });
}

TEST_F(ColorBarTest, GridStripAndFieldEditTheColour) {
    Run([&](ColorBar& b) {
        PumpMessages();
        Changes();
        // A grid cell: row 0, column 16 is white; every control follows.
        UserMouse(b.hlp, QEvent::MouseButtonPress, 158, 3);
        UserMouse(b.hlp, QEvent::MouseButtonRelease, 158, 3);
        EXPECT_EQ(colour, (HlsColor{0, 0, 240}));
        EXPECT_EQ(Changes(), 1u);
        EXPECT_EQ(Text(b, ColorBar::IDC_RED), "255");
        EXPECT_EQ(Text(b, ColorBar::IDC_GREEN), "255");
        EXPECT_EQ(b.cbtn.color, RGB(255, 255, 255));
        EXPECT_FLOAT_EQ(b.sls.light, 1);
        EXPECT_FLOAT_EQ(b.sls.sat, 0);
        EXPECT_FLOAT_EQ(b.hues.hue, 0);

        // A press on the grid's border picks nothing and keeps the colour.
        UserMouse(b.hlp, QEvent::MouseButtonPress, 0, 40);
        UserMouse(b.hlp, QEvent::MouseButtonRelease, 0, 40);
        EXPECT_EQ(colour, (HlsColor{0, 0, 240}));
        EXPECT_EQ(Changes(), 0u);

        // The field: saturation and lightness, the hue kept.
        UserMouse(b.sls, QEvent::MouseButtonPress, 80, 101); // the field is 160 x 202
        UserMouse(b.sls, QEvent::MouseButtonRelease, 80, 101);
        EXPECT_FLOAT_EQ(colour.s, 120);
        EXPECT_FLOAT_EQ(colour.l, 120);
        EXPECT_FLOAT_EQ(colour.h, 0);
        EXPECT_EQ(Changes(), 1u);
        EXPECT_EQ(Text(b, ColorBar::IDC_RED), "191");

        // The strip: the hue only; the field is recoloured for it.
        const QRgb before = b.sls.backing().pixel(150, 50);
        UserMouse(b.hues, QEvent::MouseButtonPress, 80, 5); // the strip is 160 wide
        UserMouse(b.hues, QEvent::MouseButtonRelease, 80, 5);
        EXPECT_FLOAT_EQ(colour.h, 119.5f);
        EXPECT_FLOAT_EQ(colour.s, 120);
        EXPECT_FLOAT_EQ(colour.l, 120);
        EXPECT_FLOAT_EQ(b.sls.hue, 0.5f);
        EXPECT_NE(b.sls.backing().pixel(150, 50), before);
        EXPECT_EQ(Text(b, ColorBar::IDC_RED), "63");
        EXPECT_EQ(Changes(), 1u);
        b.EndDialog(IDOK);
    });
}

TEST_F(ColorBarTest, CancelRestoresTheOpeningColour) {
    const intptr_t result = Run([&](ColorBar& b) {
        UserMouse(b.hues, QEvent::MouseButtonPress, 40, 5);
        UserMouse(b.hues, QEvent::MouseMove, 120, 5);
        UserMouse(b.hues, QEvent::MouseButtonRelease, 120, 5);
        Type(*b.GetDlgItem(ColorBar::IDC_GREEN), "200");
        AdvanceTestClock(100);
        EXPECT_NE(colour, (HlsColor{0, 240, 120}));
        Changes();
        ::Click(*b.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(colour, (HlsColor{0, 240, 120}));
    EXPECT_EQ(Changes(), 1u) << "the restore is announced";
}

TEST_F(ColorBarTest, NoColourNoDialog) {
    ColorBar bar;
    bool ran = false;
    SetModalHook([&](CDialog& d) {
        ran = true;
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(bar.Edit(nullptr, &owner), IDCANCEL);
    EXPECT_FALSE(ran);
}

} // namespace
