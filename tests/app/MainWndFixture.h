#pragma once

// A main window over a new document, with the images and the font it shows;
// no failure may be reported while it lives.

#include "app/AppFixture.h"
#include "app/MainWnd.h"
#include "controls/ControlFixture.h"
#include "scene/KxScene.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

class MainWndFixture : public testing::Test {
  protected:
    // Sizes the main window at (0, 0) so that its client area is cx x cy
    // inside the frame.
    void SizeClient(int cx, int cy) {
        CRect frame, client;
        mw.GetWindowRect(&frame);
        mw.GetClientRect(&client);
        mw.MoveWindow(0, 0, cx + frame.Width() - client.Width(), cy + frame.Height() - client.Height());
    }
    void SetUp() override {
        TestApp();
        UseTestClock(0);
        ASSERT_TRUE(LoadAppResources(MainWndImages()));
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSans.ttf").c_str(), false, -1), 0);
        StBase::gscene = new KxScene;
        ASSERT_EQ(mw.Create(IDC_ARROW, nullptr), 1);
        mw.ShowWindow(SW_SHOWNORMAL);
        PumpMessages();
    }
    void TearDown() override {
        ReleaseCapture();
        mw.DestroyWindow();
        delete StBase::gscene;
        StBase::gscene = nullptr;
        FtLib::FreeFt();
        AppResources().Free();
        UseRealClock();
        EXPECT_TRUE(reports.reports().empty()) << reports.reports().front();
    }

    ReportRecorder reports;
    MainWnd mw;
};
