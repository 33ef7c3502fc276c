/*
 * Renames a damaged file to the first free ".damaged" name.
 */
#include "platform/core/SetAside.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

std::string SetAsideDamaged(const std::string& path) {
    constexpr int kMaxCopies = 1000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        const std::string to = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        // With RENAME_NOREPLACE, a taken name fails with EEXIST instead of being replaced, so the
        // loop tries the next suffix. Any other error stops the loop.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
        if (errno != EEXIST) return std::string();
    }
    errno = EEXIST;
    return std::string();
}
