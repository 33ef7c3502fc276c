// The read of a data file the user's runs share, against another run that
// holds the file's lock while it replaces the file.

#include "platform/core/FileLock.h"
#include "platform/core/MessageBox.h"
#include "support/DataFileFolders.h"
#include "support/OtherRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file reads when it starts with "good".
bool ReadGood(const std::string& path, std::string& read, std::string& failure) {
    const std::string bytes = FileBytes(path);
    if (bytes.rfind("good", 0) == 0) {
        read = bytes;
        return true;
    }
    failure = "damaged: " + path;
    return false;
}

class DataFileLockTest : public DataFileFolders {
  protected:
    DataFileLockTest() : DataFileFolders("good shipped", "bad copy") {}
};

// A damaged copy that another run is replacing under its lock: the read
// waits for it and takes the new copy, and sets nothing aside.
TEST_F(DataFileLockTest, AReadWaitsForTheSaveOfAnotherRun) {
    std::unique_ptr<FileLock> held;
    OtherRun other({
        [&] {
            held = std::make_unique<FileLock>(UserCopy() + ".lock");
            return held->locked();
        },
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            std::ofstream(UserCopy() + ".new") << "good saved";
            fs::rename(UserCopy() + ".new", UserCopy());
            held.reset();
            return true;
        },
    });
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(other.Run());
    ASSERT_TRUE(other.Start());
    std::string read, failure;
    EXPECT_TRUE(ReadDataFileOrShipped(Program(), kName, [&](const std::string& path, std::string& why) {
        return ReadGood(path, read, why);
    }));
    EXPECT_TRUE(other.Wait());
    EXPECT_EQ(read, "good saved");
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_FALSE(fs::exists(UserCopy() + ".damaged"));
}

// The message about a damaged copy waits on the user: it is shown with the
// lock let go, so that another run's save does not wait on this user.
TEST_F(DataFileLockTest, TheDamagedCopysMessageIsShownWithTheLockLetGo) {
    static int lockFree = -1;
    lockFree = -1;
    const MessageBoxFn recorder = SetMessageBoxHandler([](const std::string& text, UINT) {
        const int fd = ::open((UserCopy() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        lockFree = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        MessageBoxRecorder::texts().push_back(text);
        return IDOK;
    });
    std::string read;
    const bool ok = ReadDataFileOrShipped(Program(), kName, [&](const std::string& path, std::string& why) {
        return ReadGood(path, read, why);
    });
    SetMessageBoxHandler(recorder);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read, "good shipped");
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "damaged: " + UserCopy() + "\nThe file was set aside as " + UserCopy() + ".damaged");
    EXPECT_EQ(lockFree, 1);
}

} // namespace
