#include "scenario/ScenarioFixture.h"

#include "app/StyleDlgCancel.h"
#include "app/dialogs/ImgOptDlg.h"
#include "app/dialogs/StyleDlg.h"
#include "app/forms/FcControls.h"
#include "scene/KxText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <string>
#include <vector>

// Where the windows a user meets lie and how they end, on the screen the
// program runs on: the tool windows at start, the style dialog opened again
// and again, its drop-down lists used with the mouse, and a message box over
// a dialog answered with Enter and Escape.

namespace {

// The frame of a top-level window on the screen, as the user sees it.
QRect Frame(Wnd& w) {
    return w.widget()->window()->frameGeometry();
}

// The client area of a window in screen coordinates.
QRect ScreenClient(Wnd& w) {
    CRect r;
    w.GetClientRect(&r);
    const CPoint at = ScreenPoint(w, CPoint(0, 0));
    return QRect(at.x, at.y, r.Width(), r.Height());
}

QRect ScreenRect(const Wnd& w) {
    const QWidget* q = w.widget();
    return QRect(q->mapToGlobal(QPoint(0, 0)), q->size());
}

class WindowsScenarioTest : public ScenarioTest {
  protected:
    // A double-click on an object opens the style dialog at its page.
    StyleDlg* OpenStyles(KxObj& o) {
        const CPoint at = OnCanvas(o);
        UserMouse(main().view, QEvent::MouseButtonPress, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonDblClick, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        return ActiveStyleDlg();
    }

    KxText* Letters() {
        for (KxObj* o : scene().objs)
            if (auto* t = dynamic_cast<KxText*>(o)) return t;
        return nullptr;
    }
};

} // namespace

TEST_F(WindowsScenarioTest, AtStartTheToolWindowsLieInsideTheMaximizedClientAreaClearOfTheTopBar) {
    if (!WindowManaged()) GTEST_SKIP() << "placement is the window manager's";
    StartOnATemplate();
    const QRect client = ScreenClient(main());
    std::vector<Wnd*> bar = {&main().bbar[0], &main().bbar[1], &main().bbar[2], &main().vscale,
                             &main().scale1, &main().scale2};
    for (Wnd* tool : std::initializer_list<Wnd*>{&main().tobjs, &main().tedit, &main().tstyles}) {
        SCOPED_TRACE(tool->GetWindowText());
        const QRect r = Frame(*tool);
        EXPECT_TRUE(client.contains(r)) << r.x() << "," << r.y() << " " << r.width() << " x " << r.height()
                                        << " in " << client.width() << " x " << client.height();
        for (Wnd* b : bar)
            EXPECT_FALSE(r.intersects(ScreenRect(*b))) << "covers " << b->GetWindowText();
    }
}

TEST_F(WindowsScenarioTest, TheStyleDialogOpenedTenTimesComesBackAtTheSamePlace) {
    StartOnATemplate();
    KxText* letters = Letters();
    ASSERT_NE(letters, nullptr);
    std::vector<QPoint> places;
    for (int n = 0; n < 10; ++n) {
        StyleDlg* d = OpenStyles(*letters);
        ASSERT_NE(d, nullptr) << n;
        EXPECT_TRUE(Activated(*d));
        places.push_back(Frame(*d).topLeft());
        Click(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
        ASSERT_EQ(ActiveStyleDlg(), nullptr);
    }
    for (size_t n = 1; n < places.size(); ++n)
        EXPECT_EQ(places[n], places[0]) << "opening " << n + 1;
}

// On every page of a shape and of a text, the first list of the page opened
// with a click and an entry clicked: the dialog stays, the object takes it.
TEST_F(WindowsScenarioTest, AMouseChoiceInADropDownOfEachStylePageKeepsTheDialogOpen) {
    StartOnATemplate();
    std::vector<KxObj*> objects;
    for (KxObj* o : scene().objs)
        if (o->type == KXT_SHAPE || o->type == KXT_TEXT) objects.push_back(o);
    ASSERT_GE(objects.size(), 2u);
    int chosen = 0;
    for (KxObj* o : objects) {
        StyleDlg* d = OpenStyles(*o);
        ASSERT_NE(d, nullptr);
        const QPointer<QWidget> dialog = d->widget();
        Key(d->m_combo, Qt::Key_Home);
        for (int page = 0; page < d->m_combo.GetCount(); ++page) {
            if (page > 0) Key(d->m_combo, Qt::Key_Down);
            VuForm* form = d->cur;
            ASSERT_NE(form, nullptr);
            FcComboBox* list = nullptr;
            for (FcCtrl* c : form->ctrl)
                if (auto* l = dynamic_cast<FcComboBox*>(c); l && l->combo.IsWindowEnabled() && !list) list = l;
            if (!list) continue;
            SCOPED_TRACE(form->GetWindowText() + ": " + list->key);
            auto* box = qobject_cast<QComboBox*>(list->combo.widget());
            ASSERT_NE(box, nullptr);
            const int was = box->currentIndex();
            const int pick = (was + 1) % box->count();
            Click(list->combo);
            QAbstractItemView* view = box->view();
            ASSERT_TRUE(view->isVisible()) << "the list dropped";
            const QPoint at = view->visualRect(view->model()->index(pick, 0)).center();
            QtMouseEvent(view->viewport(), QEvent::MouseMove, at, Qt::NoButton);
            QtMouseEvent(view->viewport(), QEvent::MouseButtonPress, at);
            QtMouseEvent(view->viewport(), QEvent::MouseButtonRelease, at);
            PumpMessages();
            ASSERT_TRUE(dialog && ActiveStyleDlg() == d) << "the dialog closed on the choice";
            EXPECT_EQ(box->currentIndex(), pick);
            EXPECT_EQ(list->combo.GetCurSel(), pick);
            ++chosen;
        }
        Click(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
        ASSERT_EQ(ActiveStyleDlg(), nullptr);
    }
    EXPECT_GT(chosen, 3);
}

// File > New Project, a width of 0 pixels, OK: the real message box over
// the dialog ends on one Enter, and again on one Escape; no second box
// comes and the dialog stays.
TEST_F(WindowsScenarioTest, EnterAndEscapeCloseAMessageBoxOverADialogOnce) {
    StartOnATemplate();
    SetMessageBoxScript(nullptr);
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Escape");
        std::vector<std::string> shown;
        QTimer watch;
        QPointer<QMessageBox> seen;
        int ticks = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
            if (box && box == seen && ++ticks == 50) {
                shown.push_back("still open after the key");
                box->reject();
            }
            if (!box || box == seen) return;
            seen = box;
            ticks = 0;
            shown.push_back(box->text().toStdString());
            // The first box gets the key; any further one is ended.
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            // The key is pressed after this tick, so that the watch goes on
            // ticking over any box the key brings up.
            if (shown.size() == 1)
                QTimer::singleShot(0, focus, [focus, key] {
                    QtKeyPress(focus, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "\x1b");
                });
            else box->reject();
        });
        bool stays = false;
        modals.push_back([&](CDialog& d) {
            auto* opts = dynamic_cast<ImgOptDlg*>(&d);
            ASSERT_NE(opts, nullptr) << d.GetWindowText();
            ASSERT_TRUE(opts->m_width.IsWindowEnabled()) << "the template's canvas has a fixed size";
            Type(opts->m_width, "0");
            watch.start(20);
            Click(*opts->GetDlgItem(IDOK));
            // What a second box would need to come up.
            QDeadlineTimer deadline(500);
            while (!deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            watch.stop();
            stays = opts->IsWindowVisible();
            Click(*opts->GetDlgItem(IDCANCEL));
        });
        ASSERT_TRUE(Menu(0, 2));
        ExpectAllAnswered();
        EXPECT_EQ(shown, std::vector<std::string>{"The image size is invalid"});
        EXPECT_TRUE(stays) << "the dialog stays after the box";
    }
}
