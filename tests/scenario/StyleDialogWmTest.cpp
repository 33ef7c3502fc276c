#include "scenario/ScenarioFixture.h"

#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "app/forms/FcControls.h"
#include "scene/KxShape.h"
#include "scenario/XServerInput.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <cstdlib>

namespace {

// The layer-style dialog under a real window manager, driven by the X
// server's own pointer (xdotool), so that the window manager sees the input.
class StyleDialogWmTest : public ScenarioTest {
  protected:
    void SetUp() override {
        if (!std::getenv("VZ_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
        ScenarioTest::SetUp();
        StartOnATemplate();
        for (KxObj* o : scene().objs)
            if (dynamic_cast<KxShape*>(o)) shape = o;
        ASSERT_NE(shape, nullptr) << "the template has a shape";
    }
    void TearDown() override {
        if (IsSkipped()) return;
        ScenarioTest::TearDown();
    }

    // The dialog opened on the shape by a double-click, once the window
    // manager gave it the keyboard.
    StyleDlg* OpenOnShape() {
        const CPoint at = OnCanvas(*shape);
        UserMouse(main().view, QEvent::MouseButtonDblClick, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        StyleDlg* d = ActiveStyleDlg();
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_TRUE(Activated(*d));
        }
        Settle(300);
        return d;
    }
    static CRect Frame(const Wnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }

    KxObj* shape = nullptr;
};

} // namespace

TEST_F(StyleDialogWmTest, OpenedAndClosedTenTimesTheDialogComesBackWhereItWas) {
    CRect first;
    for (int n = 0; n < 10; ++n) {
        StyleDlg* d = OpenOnShape();
        ASSERT_NE(d, nullptr) << n;
        if (n == 0) first = Frame(*d);
        EXPECT_EQ(Frame(*d), first) << n;
        EXPECT_EQ(d->widget()->frameGeometry().topLeft(), QPoint(first.left, first.top)) << n;
        XClick(Centre(Frame(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE))));
        EXPECT_EQ(ActiveStyleDlg(), nullptr) << n;
    }
}

TEST_F(StyleDialogWmTest, DraggedByItsTitleTheDialogMovesAndStaysOpen) {
    StyleDlg* d = OpenOnShape();
    ASSERT_NE(d, nullptr);
    const CRect was = Frame(*d);
    const CPoint client = ScreenPoint(*d, CPoint(0, 0));
    ASSERT_GT(client.y, was.top) << "the window manager drew a title bar";
    CPoint title(was.left + 40, (was.top + client.y) / 2);
    QStringList drag = At(title) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 6; ++step)
        drag += At(CPoint(title.x + 10 * step, title.y + 5 * step)) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.05")};
    drag += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    XDo(drag);
    ASSERT_EQ(ActiveStyleDlg(), d) << "the dialog stays open";
    EXPECT_EQ(Frame(*d), was + CPoint(60, 30));

    // Closed and opened again, it comes back where it was moved.
    const CRect moved = Frame(*d);
    XClick(Centre(Frame(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE))));
    ASSERT_EQ(ActiveStyleDlg(), nullptr);
    d = OpenOnShape();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Frame(*d), moved);
}

TEST_F(StyleDialogWmTest, AChoiceInAPageListKeepsTheDialogButAnotherProgramsWindowClosesIt) {
    StyleDlg* d = OpenOnShape();
    ASSERT_NE(d, nullptr);
    Key(d->m_combo, Qt::Key_Home);
    ASSERT_EQ(d->cur, &d->general);
    auto* blend = dynamic_cast<FcComboBox*>(d->general.FindCtrl("blend"));
    ASSERT_NE(blend, nullptr);
    // The composition the page shows.
    const auto blendOfSelection = [blend] { return blend->GetValue(); };
    const PropValue before = blendOfSelection();
    const int choice = before == 1 ? 2 : 1;
    XClick(Centre(Frame(blend->combo)));
    auto* box = qobject_cast<QComboBox*>(blend->combo.widget());
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "the list dropped";
    const QPoint item = list->viewport()->mapToGlobal(list->visualRect(list->model()->index(choice, 0)).center());
    XClick(CPoint(item.x(), item.y()));
    ASSERT_EQ(ActiveStyleDlg(), d) << "the dialog stays open";
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(blendOfSelection(), choice) << "the choice was taken";

    // Another program's window, clicked, takes the activation: the dialog
    // closes.
    QProcess other;
    other.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+1300+800"),
                                             QStringLiteral("another program")});
    ASSERT_TRUE(other.waitForStarted(5000));
    Settle(1000);
    if (ActiveStyleDlg() == d) XClick(CPoint(1320, 815));
    EXPECT_EQ(ActiveStyleDlg(), nullptr) << "closed by the other program's window";
    other.kill();
    other.waitForFinished(5000);
}

TEST_F(StyleDialogWmTest, DraggedByItsFrameCornerTheDialogKeepsItsSize) {
    // A dialog without a sizing border: the window manager offers no handle
    // to size it by.
    StyleDlg* d = OpenOnShape();
    ASSERT_NE(d, nullptr);
    const CRect was = Frame(*d);
    const CPoint corner(was.right - 2, was.bottom - 2);
    QStringList drag = At(corner) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 6; ++step)
        drag += At(CPoint(corner.x + 10 * step, corner.y + 8 * step)) +
                QStringList{QStringLiteral("sleep"), QStringLiteral("0.05")};
    drag += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    XDo(drag);
    ASSERT_EQ(ActiveStyleDlg(), d) << "the dialog stays open";
    EXPECT_EQ(Frame(*d).Size(), was.Size());
}
