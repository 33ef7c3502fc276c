#include "platform/core/FileStatus.h"

#include <cerrno>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool GetFileStatus(int fd, FileStatus& st) {
    st = FileStatus{};
    struct statx sx {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    const bool born = (sx.stx_mask & STATX_BTIME) != 0;
    const statx_timestamp& c = born ? sx.stx_btime : sx.stx_ctime;
    st.created = {c.tv_sec, c.tv_nsec};
    st.modified = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    st.size = sx.stx_size;
    st.regular = S_ISREG(sx.stx_mode);
    return true;
}

bool ReadWholeFile(int fd, uint64_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (out.size() + static_cast<uint64_t>(n) > maxBytes) return false;
        try {
            out.insert(out.end(), chunk, chunk + n);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
}
