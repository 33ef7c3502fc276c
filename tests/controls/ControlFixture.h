#pragma once

#include "graphics/FtLib.h"
#include "platform/RecordingWnd.h"
#include "platform/TestApp.h"
#include "platform/core/Clock.h"
#include "scene/FtLib.h"
#include "scene/LibFiles.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QRgb>

#include <cstdint>

// A parent window for controls on the test clock, with DejaVu Sans as the
// caption font.
class ControlTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        UseTestClock(0);
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSans.ttf").c_str(), false, -1), 0);
        ASSERT_TRUE(
            parent.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        parent.got.clear();
    }
    void TearDown() override {
        ReleaseCapture();
        parent.DestroyWindow();
        FtLib::FreeFt();
        UseRealClock();
    }

    RecordingWnd parent;
};

// The window's pixel as 0xFFRRGGBB after an immediate repaint.
inline QRgb Painted(Wnd& w, int x, int y) {
    w.RedrawWindow();
    return w.backing().pixel(x, y);
}

// A pixel of the window as last painted.
inline QRgb At(Wnd& w, int x, int y) {
    return w.backing().pixel(x, y);
}

// A channel-wise brightening by delta, clamped, as the bevel and line
// primitives do it.
inline QRgb Brightened(QRgb p, int delta) {
    const auto ch = [&](int c) { return c + delta < 0 ? 0 : c + delta > 255 ? 255 : c + delta; };
    return qRgb(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)));
}
