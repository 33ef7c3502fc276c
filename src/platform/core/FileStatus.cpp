/*
 * Reads regular files through descriptors: OpenRegularFile opens one for the other functions,
 * which take its times and size or read its bytes whole or to an exact length. The open is
 * non-blocking so a FIFO does not hang it, and is made blocking again once the file is known to be
 * regular.
 */
#include "platform/core/FileStatus.h"

#include <cerrno>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, int& err) {
    err = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode)) {
        // A folder gives EISDIR; any other kind that is not regular gives -1 with err 0.
        err = S_ISDIR(st.st_mode) ? EISDIR : 0;
    } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
        return fd;
    } else {
        err = errno;
    }
    close(fd);
    return -1;
}

bool GetFileStatus(int fd, FileStatus& st) {
    st = FileStatus{};
    struct statx sx {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    // Without a birth time, the change time stands in for created.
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

bool ReadExactly(int fd, void* buf, size_t size, int& err) {
    auto* out = static_cast<uint8_t*>(buf);
    size_t got = 0;
    for (;;) {
        uint8_t extra;
        // With size bytes in, one more byte is asked for: only end of file then gives true, so a
        // longer file fails with err left as it was.
        const ssize_t n = got < size ? read(fd, out + got, size - got) : read(fd, &extra, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            return false;
        }
        if (n == 0) return got == size;
        if (got == size) return false;
        got += static_cast<size_t>(n);
    }
}
