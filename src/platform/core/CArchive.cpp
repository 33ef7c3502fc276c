#include "platform/core/CArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int CauseOf(int err) {
    switch (err) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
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

} // namespace

// The mode a rewritten file keeps: the old file's, or what a new file gets.
static mode_t ReplacementMode(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

CArchive::CArchive(const void* data, size_t size)
    : mode_(load), in_(static_cast<const uint8_t*>(data)), inSize_(data ? size : 0) {}

CArchive::CArchive(std::vector<uint8_t>& out) : mode_(store), out_(&out) {}

CArchive::CArchive(const std::string& path, Mode mode) : mode_(mode), path_(path) {
    if (mode == load) {
        file_ = std::fopen(path.c_str(), "rb");
        if (!file_) throw CFileException(CauseOf(errno), errno, path);
        struct stat st {};
        if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
            int err = errno;
            std::fclose(file_);
            file_ = nullptr;
            throw CFileException(CFileException::invalidFile, err, path);
        }
        fileLeft_ = static_cast<uint64_t>(st.st_size);
        return;
    }
    // Written beside the target and renamed over it by Close().
    std::string pattern = path + ".tmp-XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw CFileException(CauseOf(errno), errno, path);
    fchmod(fd, ReplacementMode(path));
    file_ = fdopen(fd, "wb");
    if (!file_) {
        int err = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        throw CFileException(CauseOf(err), err, path);
    }
    tmpPath_ = pattern;
}

CArchive::~CArchive() { Discard(); }

void CArchive::Discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!tmpPath_.empty()) ::unlink(tmpPath_.c_str());
    tmpPath_.clear();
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
    if (!err && std::rename(tmpPath_.c_str(), path_.c_str()) != 0) err = errno;
    if (err) {
        Discard();
        throw CFileException(CauseOf(err), err, path_);
    }
    tmpPath_.clear();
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
