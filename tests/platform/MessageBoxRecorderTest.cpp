#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

// A recorder made while another lives answers in its place; once it ends,
// the first one answers with its own button again.
TEST(MessageBoxRecorderTest, ANestedRecorderGivesTheAnswerBackWhenItEnds) {
    MessageBoxRecorder outer(IDYES);
    EXPECT_EQ(AfxMessageBox("first", MB_YESNO), IDYES);
    {
        MessageBoxRecorder inner(IDCANCEL);
        EXPECT_EQ(AfxMessageBox("second", MB_OKCANCEL), IDCANCEL);
        EXPECT_EQ(inner.texts(), std::vector<std::string>{"second"});
    }
    EXPECT_EQ(AfxMessageBox("third", MB_YESNO), IDYES);
}
