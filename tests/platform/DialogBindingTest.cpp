#include "RecordingWnd.h"
#include "TestApp.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/DialogTemplate.h"

#include <gtest/gtest.h>

#include <QFontMetrics>


namespace {

const DialogTemplate kBound{
    "Bound",
    0,
    0,
    100,
    60,
    WS_POPUP | WS_CAPTION,
    0,
    "MS Shell Dlg",
    8,
    {
        {"ListBox", 1001, "", 4, 4, 40, 40, WS_VISIBLE | WS_BORDER | LBS_SORT},
        {"Button", 1240, "", 50, 4, 40, 20, WS_VISIBLE | BS_OWNERDRAW},
        {"Static", 1242, "Title", 50, 30, 40, 8, WS_VISIBLE},
    },
};

// Binds its own objects to two template items.
class BoundDlg : public CDialog {
public:
    BoundDlg() : CDialog(&kBound) {}
    CListBox list;
    RecordingWnd preview; // an owner-drawn placeholder taken over by our own window class
    std::string title = "Fonts (3):";
    int passes = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        ++passes;
        DDX_Control(dx, 1001, list);
        DDX_Control(dx, 1240, preview);
        DDX_Text(dx, 1242, title);
    }
};

} // namespace

TEST(DialogBinding, MembersBecomeTheTemplatesControls) {
    TestApp();
    BoundDlg dlg;
    ASSERT_TRUE(dlg.Create(&kBound, nullptr));
    EXPECT_EQ(dlg.passes, 2); // the binding pass, then OnInitDialog's exchange
    EXPECT_EQ(dlg.GetDlgItem(1001), &dlg.list);
    EXPECT_EQ(dlg.GetDlgItem(1240), &dlg.preview);
    EXPECT_EQ(dlg.GetDlgItem(1242)->GetWindowText(), "Fonts (3):");
    // The bound list keeps the template's style: sorted.
    dlg.list.AddString("b");
    dlg.list.AddString("a");
    std::string first;
    dlg.list.GetText(0, first);
    EXPECT_EQ(first, "a");
    // Item rectangles in pixels from dialog units, in the dialog font's units.
    EXPECT_EQ(dlg.baseUnits(), DialogBaseUnits(8));
    const CRect want = DialogUnitsToPixels(CRect(50, 4, 90, 24), dlg.baseUnits());
    CRect r;
    dlg.preview.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r, want);
    CRect mapped(50, 4, 90, 24);
    dlg.MapDialogRect(&mapped);
    EXPECT_EQ(mapped, r);
    CPoint p(0, 0);
    dlg.preview.ClientToScreen(&p);
    dlg.ScreenToClient(&p);
    EXPECT_EQ(p, want.TopLeft());
    // Saving reads the controls back into the members.
    dlg.GetDlgItem(1242)->SetWindowText("changed");
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.title, "changed");
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.list.IsWindowAlive());
    EXPECT_FALSE(dlg.preview.IsWindowAlive());
}

TEST(DialogBinding, DialogUnitsConvertWithRounding) {
    struct Case {
        CRect du;
        CSize base;
        CRect px;
    } cases[] = {
        {CRect(0, 0, 236, 172), CSize(6, 13), CRect(0, 0, 354, 280)},  // 279.5 rounds up
        {CRect(7, 7, 229, 140), CSize(6, 13), CRect(11, 11, 344, 228)}, // 10.5 and 11.375
        {CRect(-2, -3, 1, 1), CSize(6, 13), CRect(-3, -5, 2, 2)},       // halves away from zero
        {CRect(0, 0, 8, 8), CSize(7, 15), CRect(0, 0, 14, 15)},
    };
    for (const auto& c : cases) EXPECT_EQ(DialogUnitsToPixels(c.du, c.base), c.px) << c.base.cx;
}

// The base units are those of the font the dialogs draw with: a line of
// text is 8 units high, and 4 units a letter wide on average.
TEST(DialogBinding, DialogUnitsFitTheDialogFont) {
    TestApp();
    for (int points : {8, 12}) {
        const QFontMetrics fm(DialogFont(points));
        const CSize base = DialogBaseUnits(points);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(DialogUnitsToPixels(CRect(0, 0, 4, 8), base).Height(), fm.height()) << points;
        const int width = DialogUnitsToPixels(CRect(0, 0, 52 * 4, 8), base).Width();
        EXPECT_GE(width, fm.horizontalAdvance(letters)) << points; // the letters fit their units
        EXPECT_LT(width - fm.horizontalAdvance(letters), 52) << points; // by less than a pixel each
    }
    EXPECT_GT(DialogBaseUnits(12).cx, DialogBaseUnits(8).cx);
}
