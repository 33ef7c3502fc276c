#include "scenario/ScenarioFixture.h"

#include "scenario/OnFileDialog.h"

#include "app/MenuCommands.h"
#include "scenario/XServerInput.h"
#include "scene/KxText.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>

namespace {

CPoint OnScreen(QWidget* w) {
    const QPoint at = w->mapToGlobal(w->rect().center());
    return CPoint(at.x(), at.y());
}

// A click on list, a drop-down of dialog, on the X server, and Escape in
// the list it drops; whether dialog is still up then.
bool EscapeInDroppedList(QComboBox* list, QWidget* dialog) {
    const QPointer<QWidget> up(dialog);
    XClick(OnScreen(list));
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the list dropped";
    XDo({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list closed";
    return up && up->isVisible();
}

} // namespace

// Escape in a dropped list closes the list only, and what the user types
// next goes to the dialog, not to the text selected on the canvas.
TEST_F(ScenarioTest, EscapeInTheListOfFileTypesClosesTheListOnly) {
    if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
    SetFileDialogScript(nullptr);
    KxText* text = StartOnATemplateWithItsTextSelected();
    ASSERT_NE(text, nullptr) << "the text takes the keys typed on the canvas";
    const std::string before = text->text;

    bool stayed = false;
    QString typed;
    OnFileDialog user([&](QFileDialog* dlg) {
        auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(types && name);
        stayed = EscapeInDroppedList(types, dlg);
        if (!stayed) return;
        XClick(OnScreen(name));
        XDo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("kept")});
        typed = name->text();
    });
    ASSERT_TRUE(XMenu(0, kFileSaveProjectAs));
    EXPECT_TRUE(user.ran());
    EXPECT_TRUE(stayed) << "the dialog stayed";
    EXPECT_EQ(typed, QStringLiteral("kept"));
    EXPECT_EQ(text->text, before) << "nothing typed into the text";
}
