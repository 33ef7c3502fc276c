#pragma once

// A second run of the program for the tests of what two runs share: a child
// process, forked with this one's state, that runs its steps one by one when
// told, in turn with or alongside this process.

#include <functional>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

class OtherRun {
  public:
    using Step = std::function<bool()>;

    explicit OtherRun(std::vector<Step> steps) {
        int down[2], up[2];
        if (pipe(down) != 0) return;
        if (pipe(up) != 0) {
            close(down[0]), close(down[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(down[1]), close(up[0]);
            char c;
            for (const Step& step : steps) {
                if (read(down[0], &c, 1) != 1) break;
                c = step() ? 1 : 0;
                if (write(up[1], &c, 1) != 1) break;
            }
            _exit(0); // nothing of this process's test run goes on in the child
        }
        close(down[0]), close(up[1]);
        if (pid_ < 0) {
            close(down[1]), close(up[0]);
            return;
        }
        to_ = down[1];
        from_ = up[0];
    }
    ~OtherRun() {
        if (pid_ <= 0) return;
        close(to_);
        close(from_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

    bool started() const { return pid_ > 0; }
    // Lets the next step run; Wait answers whether it ran and succeeded.
    bool Start() {
        const char c = 1;
        return pid_ > 0 && write(to_, &c, 1) == 1;
    }
    bool Wait() {
        char c = 0;
        return pid_ > 0 && read(from_, &c, 1) == 1 && c == 1;
    }
    bool Run() { return Start() && Wait(); }

  private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};
