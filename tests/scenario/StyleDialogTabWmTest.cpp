#include "scenario/ScenarioFixture.h"

#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"
#include "support/KeyAtFocus.h"

#include <functional>

// The keyboard alone in the layer-style dialog under a window manager: from
// inside each page, Tab (and Shift+Tab) leave the page for the dialog's own
// buttons, and Space presses the one that has the focus.
TEST_F(ScenarioTest, TabAloneLeavesEveryStylePageForCloseAndSpaceOnItClosesTheDialog) {
    if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
    StartOnATemplate();
    // A text object selected: every page applies.
    ASSERT_NE(ClickLastText(), nullptr) << "the template has a text";
    StyleDlg* d = StyleDialogByKey();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->m_combo.GetCount(), 11);

    Wnd* close = d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE);
    const auto inPage = [d] {
        Wnd* f = Wnd::GetFocus();
        return f && d->cur && f->GetParent() == d->cur;
    };
    const auto onClose = [close] { return Wnd::GetFocus() == close; };
    // Presses the key until done() holds, at most 40 times; whether it did.
    const auto pressUntil = [](int key, Qt::KeyboardModifiers mods, const std::function<bool()>& done) {
        for (int n = 0; n < 40 && !done(); ++n)
            if (!KeyAtFocus(key, mods)) return false;
        return done();
    };
    for (int page = 0; page < d->m_combo.GetCount(); ++page) {
        SCOPED_TRACE(page);
        Key(d->m_combo, page == 0 ? Qt::Key_Home : Qt::Key_Down);
        ASSERT_EQ(d->m_combo.GetCurSel(), page);
        // Forward on even pages, backward on odd ones.
        const int key = page % 2 ? Qt::Key_Backtab : Qt::Key_Tab;
        const Qt::KeyboardModifiers mods = page % 2 ? Qt::ShiftModifier : Qt::NoModifier;
        ASSERT_TRUE(pressUntil(key, mods, inPage)) << "into the page";
        EXPECT_TRUE(pressUntil(key, mods, onClose)) << "out of the page to Close";
        ASSERT_EQ(ActiveStyleDlg(), d);
    }
    ASSERT_TRUE(onClose());
    KeyAtFocus(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    PumpMessages();
    EXPECT_EQ(ActiveStyleDlg(), nullptr) << "Space pressed Close";
}
