#include "platform/core/CArchive.h"

#include "platform/core/FileStatus.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int CauseOf(int err) {
    switch (err) {
    case 0:
    case EISDIR:
        return CFileException::invalidFile;
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return CFileException::accessDenied;
    case ENOSPC:
    case EDQUOT: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    default: return CFileException::genericException;
    }
}

// The file a save replaces: path with the symbolic links of its last part
// followed to the end; a link to nothing names the file to create.
std::string SaveTarget(const std::string& path) {
    std::string target = path;
    for (int links = 0;; ++links) {
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return target; // not a link, or the folder's own fault, which the save then meets
        if (links == 40 || size_t(n) == link.size()) throw CFileException(CauseOf(ELOOP), ELOOP, path);
        link.resize(size_t(n));
        target = link[0] == '/' ? link : target.substr(0, target.rfind('/') + 1) + link;
    }
}

// A save writes the temporary file <folder>/.vz-<hash>-XXXXXX beside its
// target, hash being 16 hex digits of the FNV-1a hash of the target's name
// and XXXXXX mkstemp's: short whatever the target's name, and known again
// to the next save of that target, which removes what a killed save left.
// A save holds its file locked from its creation until it is renamed; no
// other name is ever removed.
struct TempName {
    std::string folder; // with its closing '/', or empty for the current one
    std::string prefix; // ".vz-<hash>-"
};

TempName TempNameOf(const std::string& target) {
    const size_t slash = target.rfind('/') + 1;
    const std::string name = target.substr(slash);
    uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 0x100000001b3u;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return {target.substr(0, slash), std::string(".vz-") + hex + "-"};
}

bool IsTempOf(const TempName& t, const char* entry) {
    if (std::strlen(entry) != t.prefix.size() + 6 || std::strncmp(entry, t.prefix.c_str(), t.prefix.size()) != 0)
        return false;
    for (const char* c = entry + t.prefix.size(); *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary files of dead saves: those nobody holds locked and
// that, under this save's lock, still bear the name they were found by.
void RemoveLeftovers(const TempName& t) {
    DIR* dir = opendir(t.folder.empty() ? "." : t.folder.c_str());
    if (!dir) return;
    const int dfd = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        if (!IsTempOf(t, e->d_name)) continue;
        const int fd = openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
            unlinkat(dfd, e->d_name, 0);
        ::close(fd);
    }
    closedir(dir);
}

// Makes and locks a temporary file for a save; its name goes to name. A
// clean-up that locked the new file first has removed it, which shows once
// the lock is granted: another file is made then.
int CreateLockedTemp(const TempName& t, std::string& name) {
    for (;;) {
        std::string pattern = t.folder + t.prefix + "XXXXXX";
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_nlink > 0) {
            name = pattern;
            return fd;
        }
        ::close(fd);
    }
}

// The mode a rewritten file keeps: the old file's, or what a new file gets.
mode_t ReplacementMode(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

CArchive::CArchive(const void* data, size_t size)
    : mode_(load), in_(static_cast<const uint8_t*>(data)), inSize_(data ? size : 0) {}

CArchive::CArchive(std::vector<uint8_t>& out) : mode_(store), out_(&out) {}

CArchive::CArchive(std::vector<uint8_t>& out, uint64_t limit) : mode_(store), out_(&out), outLimit_(limit) {}

CArchive::CArchive(const std::string& path, Mode mode) : mode_(mode), path_(path) {
    if (mode == load) {
        int err = 0;
        const int fd = OpenRegularFile(path, err);
        FileStatus st;
        if (fd >= 0 && !GetFileStatus(fd, st)) err = errno;
        if (fd >= 0 && !err && !(file_ = fdopen(fd, "rb"))) err = errno;
        if (!file_) {
            if (fd >= 0) ::close(fd);
            throw CFileException(CauseOf(err), err, path);
        }
        fileLeft_ = st.size;
        return;
    }
    target_ = SaveTarget(path);
    const TempName temp = TempNameOf(target_);
    RemoveLeftovers(temp);
    std::string name;
    const int fd = CreateLockedTemp(temp, name);
    if (fd < 0) throw CFileException(CauseOf(errno), errno, path);
    tmpPath_ = name;
    fchmod(fd, ReplacementMode(target_));
    // The lock is kept on a second descriptor until the file is renamed or removed.
    lockFd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lockFd_ < 0 || !(file_ = fdopen(fd, "wb"))) {
        const int err = errno;
        Discard();
        ::close(fd);
        throw CFileException(CauseOf(err), err, path);
    }
}

CArchive::~CArchive() { Discard(); }

void CArchive::Discard() {
    if (!tmpPath_.empty()) ::unlink(tmpPath_.c_str());
    tmpPath_.clear();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    ReleaseLock();
}

void CArchive::ReleaseLock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void CArchive::Close() {
    if (!file_) return;
    if (mode_ == load) {
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    int err = 0;
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) err = errno;
    if (std::fclose(file_) != 0 && !err) err = errno;
    file_ = nullptr;
    if (!err && std::rename(tmpPath_.c_str(), target_.c_str()) != 0) err = errno;
    if (err) {
        Discard();
        throw CFileException(CauseOf(err), err, path_);
    }
    tmpPath_.clear();
    ReleaseLock();
}

size_t CArchive::Read(void* buf, size_t n) {
    if (mode_ != load) throw CArchiveException(CArchiveException::writeOnly, path_);
    if (n == 0) return 0;
    if (file_) {
        size_t got = std::fread(buf, 1, n, file_);
        fileLeft_ = got < fileLeft_ ? fileLeft_ - got : 0;
        return got;
    }
    size_t got = std::min(n, inSize_ - inPos_);
    if (got) std::memcpy(buf, in_ + inPos_, got);
    inPos_ += got;
    return got;
}

const uint8_t* CArchive::ReadInPlace(size_t n) {
    if (mode_ != load) throw CArchiveException(CArchiveException::writeOnly, path_);
    if (file_) return nullptr;
    if (n > inSize_ - inPos_) throw CArchiveException(CArchiveException::endOfFile, path_);
    const uint8_t* p = in_ ? in_ + inPos_ : nullptr;
    inPos_ += n;
    return p;
}

void CArchive::Write(const void* buf, size_t n) {
    if (mode_ != store) throw CArchiveException(CArchiveException::readOnly, path_);
    if (n == 0) return;
    if (out_) {
        if (n > outLimit_ - out_->size()) throw CFileException(CauseOf(EFBIG), EFBIG, path_);
        const uint8_t* p = static_cast<const uint8_t*>(buf);
        out_->insert(out_->end(), p, p + n);
        return;
    }
    if (!file_) throw CArchiveException(CArchiveException::genericException, path_);
    if (std::fwrite(buf, 1, n, file_) != n) throw CFileException(CauseOf(errno), errno, path_);
}

uint64_t CArchive::BytesLeft() const {
    if (mode_ != load) return 0;
    return file_ ? fileLeft_ : inSize_ - inPos_;
}

CArchive& CArchive::Put(const void* p, size_t n) {
    Write(p, n);
    return *this;
}

CArchive& CArchive::Get(void* p, size_t n) {
    if (Read(p, n) != n) throw CArchiveException(CArchiveException::endOfFile, path_);
    return *this;
}

CArchive& CArchive::operator<<(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return PutLE(u);
}

CArchive& CArchive::operator<<(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    return PutLE(u);
}

CArchive& CArchive::operator>>(int16_t& v) {
    uint16_t u;
    GetLE(u);
    v = static_cast<int16_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(int32_t& v) {
    uint32_t u;
    GetLE(u);
    v = static_cast<int32_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(int64_t& v) {
    uint64_t u;
    GetLE(u);
    v = static_cast<int64_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(float& v) {
    uint32_t u;
    GetLE(u);
    std::memcpy(&v, &u, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    uint64_t u;
    GetLE(u);
    std::memcpy(&v, &u, 8);
    return *this;
}

CArchive& CArchive::operator<<(const std::string& s) {
    const uint64_t n = s.size();
    if (n > UINT32_MAX) throw CArchiveException(CArchiveException::genericException, path_);
    if (n < 0xFF) {
        *this << static_cast<uint8_t>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(n);
    } else {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(n);
    }
    return Put(s.data(), s.size());
}

CArchive& CArchive::operator>>(std::string& s) {
    uint8_t b;
    *this >> b;
    uint32_t n = b;
    if (b == 0xFF) {
        uint16_t w;
        *this >> w;
        // 0xFFFE marks a wide-character string, which this 8-bit form never holds.
        if (w == 0xFFFE) throw CArchiveException(CArchiveException::badSchema, path_);
        n = w;
        if (w == 0xFFFF) *this >> n;
    }
    if (n > BytesLeft()) throw CArchiveException(CArchiveException::endOfFile, path_);
    std::string out(n, '\0');
    Get(out.data(), n);
    s = std::move(out);
    return *this;
}
