#pragma once

// The test's own time bound: a thread that, when the run goes past its
// deadline or one step takes longer than a step may, prints the seed and
// the steps of the run so far and ends the test program as failed, so
// that a step that never returns does not hold the test command.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Watchdog {
  public:
    using Clock = std::chrono::steady_clock;
    Watchdog(Clock::time_point deadline, Clock::duration stepLimit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // A run of the program from seed starts (what replays it: how).
    void NewRun(uint64_t seed, std::string how);
    // A step is about to be done.
    void Step(std::string description);

  private:
    void Watch();

    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    const Clock::time_point deadline_;
    const Clock::duration stepLimit_;
    Clock::time_point stepStart_;
    uint64_t seed_ = 0;
    std::string how_;
    std::vector<std::string> steps_;
    std::thread thread_;
};
