#pragma once

#include <string>

// An exclusive lock on the file at path, created when missing, held while
// the object lives (flock: every run of the program that locks the same
// file waits for the others). The file itself is left in place.
class FileLock {
  public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return fd_ >= 0; }
    // The system's error number when the lock could not be had, else 0.
    int error() const { return err_; }

  private:
    int fd_ = -1;
    int err_ = 0;
};
