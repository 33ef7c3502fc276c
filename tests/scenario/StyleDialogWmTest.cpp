#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "app/forms/FcControls.h"
#include "graphics/KeyHelpers.h"
#include "platform/core/SysColors.h"
#include "scenario/XServerInput.h"
#include "scene/KxShape.h"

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

    // The dialog opened on the shape by a double-click, whose first click
    // selects it, once the window manager gave it the keyboard.
    StyleDlg* OpenOnShape() {
        const CPoint at = OnCanvas(*shape);
        UserMouse(main().view, QEvent::MouseButtonPress, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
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
    // A new text from the "Edit" menu, in the dialog that opens on it, once
    // the window manager gave it the keyboard.
    StyleDlg* OpenOnNewText() {
        EXPECT_TRUE(Menu(1, kEditNewText));
        Settle(300);
        StyleDlg* d = ActiveStyleDlg();
        EXPECT_NE(d, nullptr);
        if (!d || !Activated(*d)) return nullptr;
        Settle(200);
        return d;
    }
    static CRect Frame(const Wnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
    // The page named name chosen in the dialog's list with the pointer.
    static bool ChoosePage(StyleDlg& d, const std::string& name) {
        const int index = d.m_combo.FindStringExact(-1, name);
        EXPECT_GE(index, 0) << name;
        if (index < 0) return false;
        XClick(Centre(Frame(d.m_combo)));
        QAbstractItemView* list = qobject_cast<QComboBox*>(d.m_combo.widget())->view();
        EXPECT_TRUE(list->isVisible()) << "the list dropped";
        if (!list->isVisible()) return false;
        const QRect at = list->visualRect(list->model()->index(index, 0));
        const QPoint item = list->viewport()->mapToGlobal(at.center());
        XClick(CPoint(item.x(), item.y()));
        return d.m_combo.GetCurSel() == index;
    }
    // A value of the selection as the document holds it now.
    PropValue SelectionValue(const char* key) {
        PropValue v = -1;
        scene().GetProp(key, v);
        return v;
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

// A slider given the focus by the pointer draws no focus frame; the keys
// then move it as the pointer does: its number, the text and the dialog's
// Cancel follow, and the frame shows from the first key.
TEST_F(StyleDialogWmTest, KeysOnAFocusedSliderMoveItsNumberAndTheTextAsTheMouseDoes) {
    StyleDlg* d = OpenOnNewText();
    ASSERT_NE(d, nullptr);
    const PropValue opened = SelectionValue("styles.emboss.size");
    ASSERT_TRUE(ChoosePage(*d, "Emboss"));
    auto* enable = dynamic_cast<FcCheckBox*>(d->emboss.FindCtrl("enable"));
    auto* size = dynamic_cast<FcSlider*>(d->emboss.FindCtrl("size"));
    ASSERT_TRUE(enable && size);
    if (!enable->GetValue()) XClick(Centre(Frame(enable->btn)));
    ASSERT_TRUE(size->slider.IsWindowEnabled());
    XClick(Centre(Frame(size->slider)));
    ASSERT_EQ(Wnd::GetFocus(), &size->slider);
    ASSERT_EQ(size->slider.step, 1);
    // The grey text pixels of the slider's left edge, where only the dotted
    // focus frame is drawn.
    const auto frameDots = [&] {
        const QImage& img = size->slider.backing();
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        const QRgb dot = qRgb(GetRValue(grey), GetGValue(grey), GetBValue(grey)) & 0xFFFFFFu;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += (img.pixel(0, y) & 0xFFFFFFu) == dot;
        return n;
    };
    EXPECT_EQ(frameDots(), 0) << "no frame before the keyboard was used";

    const struct {
        const char* key;
        int value;
    } steps[] = {{"5", 5}, {"Right", 6}, {"Right", 7}, {"Left", 6}, {"3", 3}};
    for (const auto& k : steps) {
        XDo({QStringLiteral("key"), QString::fromLatin1(k.key)});
        SCOPED_TRACE(k.key);
        EXPECT_EQ(size->slider.GetValue(), k.value);
        EXPECT_EQ(size->edit.GetWindowText(), std::to_string(k.value)) << "the number follows";
        EXPECT_EQ(SelectionValue("styles.emboss.size"), k.value) << "the text follows";
        EXPECT_GT(frameDots(), size->slider.backing().height() / 3) << "the focus frame shows";
    }
    XClick(Centre(Frame(*d->GetDlgItem(StyleDlg::IDC_STYLE_CANCEL))));
    EXPECT_EQ(ActiveStyleDlg(), nullptr);
    EXPECT_EQ(SelectionValue("styles.emboss.size"), opened) << "Cancel takes the moves back";
}

// Typing reports each keystroke's number that lies in the range; what is
// left in a number field when the focus leaves it, by Tab or by a click on
// another field, gives way to the value the object took.
TEST_F(StyleDialogWmTest, ANumberFieldLeftByTheUserShowsTheValueInForce) {
    struct Case {
        const char* page;
        const char* key;
        const char* enable; // the row that switches the page's style on, if any
        const char* other;  // the row whose field is clicked to leave, or none for Tab
        const char* typed;
        PropValue want;
    } cases[] = {
        {"Stroke", "styles.stroke.size", "enable", nullptr, "999", 99},
        {"Stroke", "styles.stroke.size", "enable", "opacity", "999", 99},
        {"General", "styles.general.opacity", nullptr, nullptr, "150", 15},
        {"General", "styles.general.embolden", nullptr, "opacity", "-", 0},
        {"Gloss", "styles.glitter.rotate", "enable", nullptr, "-45x", -45},
        {"Gloss", "styles.glitter.rotate", "enable", "opacity", "-1800", -180},
    };
    StyleDlg* d = OpenOnNewText();
    ASSERT_NE(d, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        ASSERT_TRUE(d->cur && (d->m_combo.GetCurSel() >= 0));
        std::string shown;
        d->m_combo.GetLBText(d->m_combo.GetCurSel(), shown);
        if (shown != c.page) ASSERT_TRUE(ChoosePage(*d, c.page));
        if (c.enable) {
            auto* on = dynamic_cast<FcCheckBox*>(d->cur->FindCtrl(c.enable));
            ASSERT_NE(on, nullptr);
            if (!on->GetValue()) XClick(Centre(Frame(on->btn)));
        }
        auto* row = dynamic_cast<FcSlider*>(d->cur->FindCtrl(KeyTail(c.key)));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->edit.IsWindowEnabled());
        XClick(Centre(Frame(row->edit)));
        ASSERT_EQ(Wnd::GetFocus(), &row->edit) << "the click put the focus in the field";
        XDo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("--"),
             QString::fromLatin1(c.typed)});
        EXPECT_EQ(SelectionValue(c.key), c.want);
        if (c.other)
            XClick(Centre(Frame(dynamic_cast<FcSlider*>(d->cur->FindCtrl(c.other))->edit)));
        else
            XDo({QStringLiteral("key"), QStringLiteral("Tab")});
        EXPECT_NE(Wnd::GetFocus(), &row->edit) << "the field was left";
        EXPECT_EQ(row->edit.GetWindowText(), std::to_string(c.want));
        EXPECT_EQ(row->GetValue(), c.want);
        EXPECT_EQ(SelectionValue(c.key), c.want) << "showing it changes nothing";
    }
    XClick(Centre(Frame(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE))));
    EXPECT_EQ(ActiveStyleDlg(), nullptr);
}
