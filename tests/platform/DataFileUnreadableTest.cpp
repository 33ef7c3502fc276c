// A user's copy of a data file that the system cannot read (its permissions,
// say) is not damaged: it is neither set aside nor written over.

#include "support/DataFileFolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DataFileUnreadableTest : public DataFileFolders {
  protected:
    DataFileUnreadableTest() : DataFileFolders("shipped", "the user's own") {}

    // Reads any file but the user's copy, which the system refuses, as it
    // refuses a file without read permission.
    DataFileRead Reader() {
        return [this](const std::string& path, std::string& failure) {
            if (path == UserCopy()) {
                failure = "File could not be opened: " + path + "\nPermission denied";
                errno = EACCES;
                return false;
            }
            read_ = FileBytes(path);
            return true;
        };
    }

    std::string read_;
};

TEST_F(DataFileUnreadableTest, AReadShowsTheProgramFoldersListAndLeavesTheCopy) {
    EXPECT_TRUE(ReadDataFileOrShipped(Program(), kName, Reader()));
    EXPECT_EQ(read_, "shipped");
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "File could not be opened: " + UserCopy() + "\nPermission denied");
    EXPECT_EQ(FileBytes(UserCopy()), "the user's own");
    EXPECT_FALSE(fs::exists(UserCopy() + ".damaged"));
}

TEST_F(DataFileUnreadableTest, AChangeIsRefusedWithTheReasonAndWritesNothing) {
    bool changed = false, written = false;
    DataFileChange c;
    c.read = Reader();
    c.clear = [] {};
    c.change = [&] { changed = true; };
    c.write = [&](const std::string&, std::string&) { return written = true; };
    EXPECT_FALSE(ChangeDataFile(Program(), kName, c, "File could not be saved: "));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(written);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "File could not be saved: " + UserCopy() + "\nFile could not be opened: " +
                                    UserCopy() + "\nPermission denied");
    EXPECT_EQ(FileBytes(UserCopy()), "the user's own");
    EXPECT_FALSE(fs::exists(UserCopy() + ".damaged"));
}

} // namespace
