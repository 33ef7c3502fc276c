// Test entry: every test program runs with its own temporary HOME and XDG
// folders, removed at exit, so no test touches the user's files or settings.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Tests provoke failed allocations: let them return null instead of aborting.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

// Qt's font database opens fontconfig and never closes it, and its X platform
// keeps a D-Bus connection buffer; the test programs keep their application
// object to the end, so neither is a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
    // Large blocks are mappings of their own, given back when freed, and all
    // threads share one arena, as under the sanitizer's allocator: a limit on
    // the address space then refuses a large pixel buffer whatever earlier
    // tests freed. (glibc would otherwise serve it from freed heap memory
    // kept under a raised threshold, or from another arena's reserved space.)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 1);
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "vz-test-XXXXXX").string();
    const char* home = mkdtemp(pattern.data());
    if (!home) return 2;
    const fs::path root(home);
    for (const char* sub : {"config", "data", "cache", "runtime"}) fs::create_directories(root / sub);
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(root, ec);
    return rc;
}
