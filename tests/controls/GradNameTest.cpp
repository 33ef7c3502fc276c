/*
 * Opens the name prompt modally once with OK and once with Cancel. A modal hook checks the title,
 * the label and the "Save" caption on OK, types a name and presses the button. Only OK keeps the
 * typed text in `text`.
 */
#include "controls/GradName.h"

#include "platform/TestApp.h"
#include "platform/ui/CButton.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

namespace {

TEST(GradNameTest, SaveKeepsTheTypedNameAndCancelDoesNot) {
    TestApp();
    for (const int button : {IDOK, IDCANCEL}) {
        GradName ask(nullptr, "Save As Style Template", "Style Name:");
        SetModalHook([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Save As Style Template");
            EXPECT_EQ(d.GetDlgItem(GradName::IDC_LABEL)->GetWindowText(), "Style Name:");
            EXPECT_EQ(d.GetDlgItem(IDOK)->GetWindowText(), "Save");
            Type(*d.GetDlgItem(GradName::IDC_NAME), "Chrome");
            ::Click(*d.GetDlgItem(button));
        });
        EXPECT_EQ(ask.DoModal(), button);
        EXPECT_EQ(ask.text, button == IDOK ? "Chrome" : "");
    }
    // Clears the hook so later dialogs are not driven by this lambda.
    SetModalHook(nullptr);
}

} // namespace
