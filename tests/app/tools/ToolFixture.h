#pragma once

// The main window with its tool windows over a new document: a shapes
// library of two categories of squares (23 and 7 items) and a styles library
// of three entries; no failure may be reported while it lives.

#include "app/AppFixture.h"
#include "app/MainWnd.h"
#include "support/UserInput.h"
#include "controls/ControlFixture.h"
#include "controls/ControlMessages.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
#include "scene/SceneFixture.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>


#include <vector>

// A style entry: a shape named name, every colour of it red.
inline KxShape* AddStyleEntry(KxStyleLib& lib, const std::string& name) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&lib, KXT_SHAPE, 1));
    s->name = name;
    ColorList colours;
    s->CollectColors(colours, 0);
    for (HlsColor* c : colours)
        *c = HlsColor{0, 240, 120};
    return s;
}

class ToolFixture : public testing::Test {
  protected:
    static constexpr int kItems0 = 23, kItems1 = 7;

    void SetUp() override {
        TestApp();
        ClearProfile();
        UseTestClock(0);
        ASSERT_TRUE(LoadAppResources(MainWndImages()));
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSans.ttf").c_str(), false, -1), 0);
        WriteShapes(folder.path());
        ASSERT_EQ(FtLib::ReadOllib(folder.path()), 0);
        StBase::exe_path = folder.path();
        for (const char* name : {"Gold", "Blue Glass", "Neon"})
            AddStyleEntry(StBase::stlib, name);
        // The library as start-up reads it from the program folder.
        ASSERT_EQ(StBase::stlib.SaveLib(folder.path() + "/data/style.dat"), 1);
        StBase::gscene = new KxScene;
        SetPostRecorder([this](const MSG& m) { posts.push_back(m); });
        Start();
    }
    void TearDown() override {
        SetPostRecorder(nullptr);
        ReleaseCapture();
        mw.reset();
        delete StBase::gscene;
        StBase::gscene = nullptr;
        StBase::stlib.Clear();
        StBase::exe_path.clear();
        FtLib::FreeFt();
        AppResources().Free();
        UseRealClock();
        EXPECT_TRUE(reports.reports().empty()) << reports.reports().front();
    }

    // A main window shown at 1000 x 700 with its tool windows.
    void Start() {
        mw = std::make_unique<MainWnd>();
        ASSERT_EQ(mw->Create(IDC_ARROW, nullptr), 1);
        mw->MoveWindow(0, 0, 1000, 700);
        mw->ShowWindow(SW_SHOWNORMAL);
        mw->CreateToolWindows();
        PumpMessages();
    }
    // The main window closed and made again, as at the next start.
    void Restart() {
        mw.reset();
        PumpMessages();
        Start();
    }

    // The messages posted to the main window since the last Clear.
    std::vector<MSG> ToMain(UINT msg) const {
        std::vector<MSG> out;
        for (const MSG& m : posts)
            if (m.hwnd == mw.get() && m.message == msg) out.push_back(m);
        return out;
    }

    static void WriteShapes(const std::string& folder) {
        ShapeCat cats[2];
        for (int n = 0; n < 2; ++n) {
            const int items = n == 0 ? kItems0 : kItems1;
            for (int i = 0; i < items; ++i)
                cats[n].recs.push_back({Rect(0, 0, uint16_t(20 + i), 64), {0x4000, 3}});
            cats[n].outlines = static_cast<uint32_t>(items);
        }
        ASSERT_TRUE(WriteEnvelope(folder + "/data/outf.dat", DataFileKind::ShapePoints,
                                  ShapeLibArchive(cats[0], cats[1])));
        WriteShapesProject(folder, {});
    }

    TempProgramFolder folder;
    ReportRecorder reports;
    std::unique_ptr<MainWnd> mw;
    std::vector<MSG> posts;
};
