#pragma once

// The main window with its tool windows over a new document: a shapes
// library of two categories of squares (23 and 7 items) and a styles library
// of three entries; no failure may be reported while it lives.

#include "app/AppFixture.h"
#include "app/MainWnd.h"
#include "controls/ControlFixture.h"
#include "controls/ControlMessages.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
#include "scene/SceneFixture.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <vector>

// Synthetic input as the window system delivers it, at a screen point over
// w (the window under the mouse, or the one holding the capture).
inline void QtMouseAt(Wnd& w, QEvent::Type type, CPoint screen, Qt::MouseButtons held = Qt::NoButton) {
    const QPoint global(screen.x, screen.y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(w.widget()->mapFromGlobal(global)), QPointF(global), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w.widget(), &e);
    PumpMessages();
}

inline CPoint ScreenPoint(const Wnd& w, CPoint client) {
    w.ClientToScreen(&client);
    return client;
}

// A move onto a client point of w and a press there (a menu item that
// closes its menu is gone before the release).
inline void QtPress(Wnd& w, CPoint at) {
    const CPoint s = ScreenPoint(w, at);
    QtMouseAt(w, QEvent::MouseMove, s);
    QtMouseAt(w, QEvent::MouseButtonPress, s, Qt::LeftButton);
}

// A move onto a client point of w, a press and a release there.
inline void QtClick(Wnd& w, CPoint at) {
    QtPress(w, at);
    QtMouseAt(w, QEvent::MouseButtonRelease, ScreenPoint(w, at));
}

// A press on a client point of w, the mouse moved by each offset in turn
// (screen pixels) with the button held, and the release.
inline void QtDrag(Wnd& w, CPoint from, std::initializer_list<CSize> moves) {
    CPoint s = ScreenPoint(w, from);
    QtMouseAt(w, QEvent::MouseMove, s);
    QtMouseAt(w, QEvent::MouseButtonPress, s, Qt::LeftButton);
    for (CSize d : moves) {
        s.x += d.cx;
        s.y += d.cy;
        QtMouseAt(w, QEvent::MouseMove, s, Qt::LeftButton);
    }
    QtMouseAt(w, QEvent::MouseButtonRelease, s);
}

// A wheel notch over a client point of top, delivered to the window under
// it as the window system does.
inline void QtWheel(Wnd& top, CPoint at, int delta) {
    const QPoint global = top.widget()->mapToGlobal(QPoint(at.x, at.y));
    QWidget* under = top.widget()->childAt(QPoint(at.x, at.y));
    if (!under) under = top.widget();
    QWheelEvent e(QPointF(under->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &e);
    PumpMessages();
}

inline void QtKey(Wnd& w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w.widget(), &e);
    PumpMessages();
}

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
