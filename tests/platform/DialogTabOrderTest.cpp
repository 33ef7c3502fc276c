#include "TestApp.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "support/KeyAtFocus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr DWORD kStop = WS_VISIBLE | WS_TABSTOP;

// A dialog of its own push button, a label, an owner-drawn button and a
// disabled button; the pages go under it after these.
const DialogTemplate kHolder{
    "Holder",
    0,
    0,
    220,
    140,
    WS_POPUP | WS_CAPTION | WS_VISIBLE,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Button", 10, "First", 4, 4, 40, 14, kStop | BS_PUSHBUTTON},
        {"Static", 11, "Label", 50, 4, 40, 14, WS_VISIBLE},
        {"Button", 12, "", 96, 4, 40, 14, kStop | BS_OWNERDRAW},
        {"Button", 13, "Off", 140, 4, 40, 14, kStop | WS_DISABLED | BS_PUSHBUTTON},
    },
};

// A page inside the holder: an edit field, an owner-drawn button, a label and
// a track bar.
const DialogTemplate kPage{
    "",
    0,
    0,
    200,
    40,
    WS_CHILD | WS_VISIBLE | DS_CONTROL,
    0,
    "Arial",
    8,
    {
        {"Edit", 20, "text", 4, 4, 40, 12, kStop | WS_BORDER},
        {"Button", 21, "", 50, 4, 40, 12, kStop | BS_OWNERDRAW},
        {"Static", 22, "Label", 96, 4, 40, 12, WS_VISIBLE},
        {"msctls_trackbar32", 23, "", 140, 4, 50, 12, kStop},
    },
};

// The same page made without DS_CONTROL: a window of its own, not a part of
// the holder.
DialogTemplate Apart() {
    DialogTemplate t = kPage;
    t.style &= ~DS_CONTROL;
    for (DialogItem& item : t.items)
        item.id += 100;
    return t;
}

class DialogTabOrderTest : public testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(holder.Create(&kHolder, nullptr));
        ASSERT_TRUE(page.Create(&kPage, &holder));
        ASSERT_TRUE(hidden.Create(&kPage, &holder));
        hidden.ShowWindow(SW_HIDE);
        ASSERT_TRUE(apart.Create(&apartTpl, &holder));
        holder.MoveWindow(CRect(0, 0, 600, 400));
        page.MoveWindow(CRect(0, 60, 560, 120));
        apart.MoveWindow(CRect(0, 200, 560, 260));
        holder.SetActiveWindow();
        holder.GetDlgItem(10)->SetFocus();
    }

    static int FocusId() {
        Wnd* f = Wnd::GetFocus();
        return f ? static_cast<int>(f->GetDlgCtrlID()) : 0;
    }

    DialogTemplate apartTpl = Apart();
    CDialog holder{&kHolder};
    CDialog page{&kPage};
    CDialog hidden{&kPage};
    CDialog apart{&apartTpl};
};

} // namespace

TEST_F(DialogTabOrderTest, TabGoesThroughThePageAndBackToTheDialogsOwnControlsBothWays) {
    ASSERT_EQ(FocusId(), 10);
    // Owner-drawn and standard controls alike; the label, the disabled
    // button, the hidden page and the page made without DS_CONTROL are
    // passed over.
    const std::vector<int> forward = {12, 20, 21, 23, 10, 12, 20};
    std::vector<int> seen;
    for (size_t n = 0; n < forward.size(); ++n) {
        ASSERT_TRUE(KeyAtFocus(Qt::Key_Tab));
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, forward);
    const std::vector<int> backward = {12, 10, 23, 21, 20, 12};
    seen.clear();
    for (size_t n = 0; n < backward.size(); ++n) {
        ASSERT_TRUE(KeyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier));
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, backward);
}

TEST_F(DialogTabOrderTest, TheDialogNextTabItemAnswersFromAnyWindow) {
    struct Case {
        const Wnd* from;
        BOOL previous;
        int want;
    } cases[] = {
        {page.GetDlgItem(23), FALSE, 10},   // from the page's last control to the dialog's first
        {holder.GetDlgItem(12), FALSE, 20}, // into the page
        {page.GetDlgItem(22), FALSE, 23},   // from a label: the next tab stop after it
        {page.GetDlgItem(22), TRUE, 21},
        {&holder, FALSE, 10}, // from outside the order: the first
        {&holder, TRUE, 23},  // or the last
        {apart.GetDlgItem(120), FALSE, 10},
    };
    for (const Case& c : cases) {
        Wnd* next = holder.GetNextDlgTabItem(c.from, c.previous);
        ASSERT_NE(next, nullptr) << c.want;
        EXPECT_EQ(static_cast<int>(next->GetDlgCtrlID()), c.want);
    }
}

TEST_F(DialogTabOrderTest, AChildDialogWithoutDsControlKeepsTabToItself) {
    apart.GetDlgItem(121)->SetFocus();
    std::vector<int> seen;
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(KeyAtFocus(Qt::Key_Tab));
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, (std::vector<int>{123, 120, 121}));
}

TEST_F(DialogTabOrderTest, EscapeInThePageEndsTheDialogHoldingIt) {
    page.GetDlgItem(21)->SetFocus();
    ASSERT_TRUE(KeyAtFocus(Qt::Key_Escape));
    EXPECT_FALSE(holder.IsWindowAlive());
}
