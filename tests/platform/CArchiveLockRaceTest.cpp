// Races between a save and another run's clean-up of its temporary files,
// made certain: flock is interposed here, and a hook armed for one kind of
// call does what the other run would have done just before the lock.

#include "platform/core/CArchive.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ArmedLock {
    int op = -1; // the flock operation the hook waits for
    std::function<void(const std::string& lockedPath)> hook;
};
ArmedLock armed;

std::string PathOf(int fd) {
    std::string path(4096, '\0');
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path.data(), path.size());
    path.resize(n > 0 ? size_t(n) : 0);
    return path;
}

} // namespace

extern "C" int flock(int fd, int op) {
    static const auto real = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    if (armed.hook && op == armed.op) {
        const auto hook = std::move(armed.hook);
        armed = {};
        hook(PathOf(fd));
    }
    return real(fd, op);
}

namespace {

class CArchiveLockRaceTest : public ::testing::Test {
  protected:
    CArchiveLockRaceTest() {
        std::string pattern = (fs::temp_directory_path() / "vz-lockrace-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~CArchiveLockRaceTest() override {
        armed = {};
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void Save(const fs::path& path, const std::string& text) {
        CArchive ar(path.string(), CArchive::store);
        ar << text;
        ar.Close();
    }
    static std::string Load(const fs::path& path) {
        CArchive ar(path.string(), CArchive::load);
        std::string text;
        ar >> text;
        return text;
    }
    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

// Another run's clean-up locked and removed the new temporary file before
// this save got its lock: the save makes another one and still lands.
TEST_F(CArchiveLockRaceTest, ASaveWhoseTemporaryFileWasRemovedBeforeItsLockMakesAnother) {
    const fs::path logo = dir_ / "logo.vumo";
    Save(logo, "old");
    std::string removed;
    armed = {LOCK_EX, [&](const std::string& path) {
                 removed = path;
                 unlink(path.c_str());
             }};
    ASSERT_NO_THROW(Save(logo, "new"));
    EXPECT_NE(removed.find("/.vz-"), std::string::npos) << removed;
    EXPECT_EQ(Load(logo), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A dead save's leftover, opened by name by the clean-up, whose name another
// run took for a file of its own before the lock: the clean-up removes
// nothing under that name.
TEST_F(CArchiveLockRaceTest, ACleanUpRemovesNothingWhoseNameNowNamesAnotherFile) {
    const fs::path logo = dir_ / "logo.vumo";
    std::string temp;
    armed = {LOCK_EX, [&](const std::string& path) { temp = path; }};
    Save(logo, "old");
    const size_t cut = temp.rfind('-');
    ASSERT_NE(cut, std::string::npos) << temp;
    const fs::path leftover = temp.substr(0, cut + 1) + "Dead01";
    std::ofstream(leftover) << "dead save";
    armed = {LOCK_EX | LOCK_NB, [&](const std::string& path) {
                 unlink(path.c_str());
                 std::ofstream(path) << "another run's";
             }};
    Save(logo, "new");
    EXPECT_EQ(Load(logo), "new");
    EXPECT_EQ(Bytes(leftover), "another run's");
}

} // namespace
