#pragma once

// A function run in a child process of its own: for tests that need several
// processes at once, or a time limit on a call that might never return.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class ChildProcess {
  public:
    // The child runs body and exits with its result (255 when it throws);
    // what it writes to its standard output is kept for output().
    explicit ChildProcess(const std::function<int()>& body) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        std::fflush(nullptr); // else the child would write the parent's buffered output again
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            int rc = 255;
            try {
                rc = body();
            } catch (...) {
            }
            std::fflush(stdout);
            _exit(rc);
        }
        ::close(fds[1]);
        out_ = fds[0];
        if (pid_ < 0) Close();
        else fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        Close();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the child until deadline, when a child still running is
    // killed. True, with its exit code in code, when it ended by itself.
    bool Wait(std::chrono::steady_clock::time_point deadline, int& code) {
        if (pid_ <= 0) return false;
        int status = 0;
        bool killed = false;
        for (;;) {
            Drain();
            if (waitpid(pid_, &status, WNOHANG) == pid_) break;
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                killed = true;
                break;
            }
            pollfd p{out_, POLLIN, 0};
            poll(&p, out_ >= 0 ? 1 : 0, 10);
        }
        pid_ = -1;
        Drain();
        if (killed || !WIFEXITED(status)) return false;
        code = WEXITSTATUS(status);
        return true;
    }

    const std::string& output() const { return output_; }

  private:
    // Reads what the child has written so far; closes the pipe at its end.
    void Drain() {
        char buf[4096];
        ssize_t n;
        while (out_ >= 0 && (n = ::read(out_, buf, sizeof buf)) != 0) {
            if (n < 0) return; // nothing more for now
            output_.append(buf, size_t(n));
        }
        Close();
    }
    void Close() {
        if (out_ >= 0) ::close(out_);
        out_ = -1;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};
