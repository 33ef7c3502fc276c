#pragma once

// The replacements of one file as the file system reports them.

#include <cstddef>
#include <filesystem>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

// Counts, from its making, the times a file was put in place under path (a
// file renamed onto its name), as a save that replaces a file whole does.
// The folder must exist.
class FileReplacements {
  public:
    explicit FileReplacements(const std::string& path)
        : name_(std::filesystem::path(path).filename().string()), fd_(inotify_init1(IN_NONBLOCK)) {
        // Moves away are watched too, so that no two reports in a row are
        // alike: the system merges those while they are unread.
        if (fd_ >= 0 && inotify_add_watch(fd_, std::filesystem::path(path).parent_path().c_str(),
                                          IN_MOVED_FROM | IN_MOVED_TO) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileReplacements() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    bool ok() const { return fd_ >= 0; }

    // The replacements so far.
    int count() {
        alignas(inotify_event) char buf[64 * 1024];
        for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buf, sizeof buf)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if ((e->mask & IN_MOVED_TO) && e->len && name_ == e->name) ++count_;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return count_;
    }

  private:
    std::string name_;
    int fd_;
    int count_ = 0;
};
