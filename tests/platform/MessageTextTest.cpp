// A message about a file, in the real message box: its path reads as the
// user's file system shows it, whatever the script.

#include "TestApp.h"
#include "platform/core/FileMessage.h"
#include "platform/ui/MessageBox.h"
#include "support/DialogUser.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(MessageText, APathInAMessageReadsAsTheFileSystemShowsIt) {
    TestApp();
    SetMessageBoxScript(nullptr);
    MessageBoxFn previous = SetMessageBoxHandler(nullptr);
    InstallMessageBox();
    struct Case {
        const char* path;
        const char* shown; // UTF-8
    } cases[] = {
        {"/home/Jos\xc3\xa9/\xd0\xb0\xd0\xb1\xd0\xb2\xd0\xb3.vumo", "/home/José/абвг.vumo"},
        {"/tmp/\xe6\xa0\x87\xe5\xbf\x97 \xf0\x9f\x8e\xa8.vumo", "/tmp/标志 🎨.vumo"},
        {"/tmp/\x81x.vumo", "/tmp/\xef\xbf\xbdx.vumo"}, // a byte that is not UTF-8
    };
    for (const Case& c : cases) {
        QString text;
        DialogUser user({AnswerBox(Qt::Key_Return, &text)});
        AfxMessageBox(FileFailureText("File could not be opened: ", c.path, ENOENT));
        EXPECT_TRUE(user.done());
        EXPECT_EQ(text, QString::fromUtf8("File could not be opened: ") + QString::fromUtf8(c.shown) +
                            QStringLiteral("\nNo such file or directory"));
    }
    SetMessageBoxHandler(previous);
}
