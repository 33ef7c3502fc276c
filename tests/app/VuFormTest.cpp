#include "app/StyleDlgFixture.h"
#include "support/UserInput.h"

#include <QScrollBar>

#include <algorithm>

namespace {

// Where a window lies in its parent's client area.
CRect Placed(const Wnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    w.GetParent()->ScreenToClient(&r);
    return r;
}

void Press(QWidget* w, QPoint at) {
    QtMouseEvent(w, QEvent::MouseButtonPress, at);
    QtMouseEvent(w, QEvent::MouseButtonRelease, at);
    PumpMessages();
}

// A page of 101 check boxes and a null control.
class CrowdedPage : public VuForm {
  public:
    void BuildPage() override {
        for (int n = 0; n <= kMaxCtrls; ++n) {
            NextRow(1);
            AddCtrl(new FcCheckBox("Box"), 0, "styles.outshad.enable");
        }
        AddCtrl(nullptr, 0, "styles.outshad.enable");
    }
};

} // namespace

using VuFormTest = StyleDlgTest;

TEST_F(VuFormTest, RowsStackOneMarginApartAndATallPageScrollsWithinItsRange) {
    StyleDlg& d = Open(fStroke);
    VuForm& page = d.stroke;
    ASSERT_EQ(page.nctrl, 9);
    const int m = page.margin, u = page.rowunit;
    // In the page's dialog units: 5 units across and down, halved; 12 down.
    CRect five(0, 0, 5, 5), twelve(0, 0, 0, 12);
    page.MapDialogRect(&five);
    page.MapDialogRect(&twelve);
    EXPECT_EQ(m, (five.Width() + five.Height()) / 2);
    EXPECT_EQ(u, twelve.Height());
    for (int n = 0; n < page.nctrl; ++n)
        EXPECT_EQ(Placed(*page.ctrl[n]->wnds[0]).top, m + n * (u + m)) << n;
    EXPECT_EQ(page.hmax, m + 9 * (u + m));
    CRect client;
    page.GetClientRect(&client);
    EXPECT_EQ(page.hcur, client.Height());
    ASSERT_LT(page.hcur, page.hmax) << "the page is taller than its frame";
    SCROLLINFO si;
    ASSERT_TRUE(page.GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.nMax, page.hmax - 1);
    EXPECT_EQ(si.nPage, static_cast<UINT>(page.hcur));
    // A full-width row ends one pixel short of the width given to the rows:
    // the page's width less three margins, or the width beside the scroll
    // bar less one margin when the bar takes more than two.
    CRect window;
    page.GetWindowRect(&window);
    EXPECT_EQ(Placed(*page.ctrl[0]->wnds[0]).right, std::min(window.Width() - 3 * m, client.Width() - m) - 1);

    QScrollBar* bar = page.widget()->findChild<QScrollBar*>();
    ASSERT_TRUE(bar && bar->isVisible());
    Press(bar, QPoint(bar->width() / 2, bar->height() - 4)); // a line down
    EXPECT_EQ(page.GetScrollPos(SB_VERT), 5);
    EXPECT_EQ(Placed(*page.ctrl[0]->wnds[0]).top, m - 5);
    for (int i = 0; i < 5; ++i) Press(bar, QPoint(bar->width() / 2, bar->height() - 25)); // pages down
    EXPECT_EQ(page.GetScrollPos(SB_VERT), page.hmax - page.hcur) << "clamped at the end";
    EXPECT_EQ(Placed(*page.ctrl[0]->wnds[0]).top, m - (page.hmax - page.hcur));

    // A size below 10 pixels changes nothing; a new size scrolls back to the top.
    const int hcur = page.hcur;
    page.MoveWindow(0, 0, 5, 300);
    EXPECT_EQ(page.hcur, hcur);
    page.MoveWindow(0, 0, 300, 150);
    EXPECT_EQ(page.hcur, 150);
    EXPECT_EQ(page.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(Placed(*page.ctrl[0]->wnds[0]).top, m);
}

TEST_F(VuFormTest, ControlIdsKeepRisingBeyondSixteenBitsAndStillReachTheirControls) {
    VuForm::cid = 65530;
    StyleDlg& d = Open(fGeneral);
    auto* spread = dynamic_cast<FcSlider*>(d.general.FindCtrl("embolden"));
    auto* name = dynamic_cast<FcEditLine*>(d.general.FindCtrl("objname"));
    ASSERT_GT(spread->sid, 0xFFFFu);
    ASSERT_GT(name->id, 0xFFFFu);
    Type(name->edit, "mark");
    EXPECT_EQ(Obj(1).name, "mark");
    // A drag on the slider to its right end.
    QWidget* s = spread->slider.widget();
    const QPoint a(5, s->height() - 3), b(s->width() - 3, s->height() - 3);
    QtMouseEvent(s, QEvent::MouseButtonPress, a);
    QtMouseEvent(s, QEvent::MouseMove, b);
    QtMouseEvent(s, QEvent::MouseButtonRelease, b);
    PumpMessages();
    EXPECT_EQ(Value(0, "styles.general.embolden"), 100);
    EXPECT_EQ(spread->edit.GetWindowText(), "100");
    const int32_t last = VuForm::cid;
    EXPECT_TRUE(CloseStyleDlg());
    StyleDlg& again = Open(fGeneral);
    EXPECT_GE(again.general.ctrl[0]->stat.GetDlgCtrlID(), static_cast<UINT>(last)) << "no id is reused";
}

TEST_F(VuFormTest, ARowBeyondTheLastSlotOrANullControlIsRefusedAndReported) {
    ReportRecorder refused;
    CrowdedPage page;
    ASSERT_EQ(page.Create(&mw), 1);
    EXPECT_EQ(page.nctrl, VuForm::kMaxCtrls);
    page.EnableCtrls("enable, enable", 0);
    EXPECT_EQ(refused.expressions(), (std::vector<std::string>{"nctrl<100", "c!=NULL", "c!=NULL"}));
    EXPECT_FALSE(page.ctrl[0]->wnds[0]->IsWindowEnabled());
}

TEST_F(VuFormTest, AColourSetFromTheSceneShowsAtOnce) {
    StyleDlg& d = Open(fOutShad);
    auto* color = dynamic_cast<FcColorSel*>(d.cur->FindCtrl("color"));
    const HlsColor blue{160, 240, 120};
    StBase::gscene->SetProp("styles.outshad.color", PropFromPtr(&blue));
    Key(d.m_combo, Qt::Key_Down);
    Key(d.m_combo, Qt::Key_Up);
    ASSERT_EQ(d.cur, &d.outshad);
    QWidget* w = color->cbtn.widget();
    EXPECT_EQ(color->cbtn.backing().pixel(w->width() / 3, w->height() / 2), qRgb(0, 0, 255));
}
