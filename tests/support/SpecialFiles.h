#pragma once

// Files that are not regular files, for the tests of the file readers.

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe with no writer: opening it for reading waits for one.
class Fifo {
  public:
    explicit Fifo(std::string path) : path_(std::move(path)) { ok_ = mkfifo(path_.c_str(), 0644) == 0; }
    ~Fifo() { unlink(path_.c_str()); }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

    // Runs read on a thread; true when it returns within two seconds. A read
    // still waiting in open is then released by a writer so that the test
    // can end.
    bool ReadReturnsAtOnce(const std::function<void()>& read) const {
        auto done = std::async(std::launch::async, read);
        if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) {
            done.get();
            return true;
        }
        const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        done.wait();
        if (fd >= 0) close(fd);
        return false;
    }

  private:
    std::string path_;
    bool ok_ = false;
};
