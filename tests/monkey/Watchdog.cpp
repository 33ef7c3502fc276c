/*
 * Runs a thread from construction that wakes about once a second and checks two things: whether
 * the overall deadline has passed, and whether the current step has run past stepLimit. When
 * either holds, it prints the seed, the replay text and every recorded step to stderr, then ends
 * the process with status 1. NewRun and Step update the shared seed, steps and step start under
 * mutex_. The destructor sets done_, wakes the thread and joins it.
 */
#include "monkey/Watchdog.h"

#include <cstdio>
#include <cstdlib>

// thread_ is declared last, so every other member is set before Watch starts.
Watchdog::Watchdog(Clock::time_point deadline, Clock::duration stepLimit)
    : deadline_(deadline), stepLimit_(stepLimit), stepStart_(Clock::now()), thread_([this] { Watch(); }) {}

Watchdog::~Watchdog() {
    {
        // done_ is set under the lock so that Watch cannot miss it between its check and its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Watchdog::NewRun(uint64_t seed, std::string how) {
    std::lock_guard<std::mutex> lock(mutex_);
    seed_ = seed;
    how_ = std::move(how);
    steps_.clear();
    // Restarts the step clock, so the time between runs is not charged to the first step.
    stepStart_ = Clock::now();
}

void Watchdog::Step(std::string description) {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(std::move(description));
    stepStart_ = Clock::now();
}

void Watchdog::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
        wake_.wait_for(lock, std::chrono::seconds(1));
        if (done_) return;
        const Clock::time_point now = Clock::now();
        const bool late = now > deadline_;
        if (!late && now - stepStart_ <= stepLimit_) continue;
        const auto secs = [](Clock::duration d) {
            return static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(d).count());
        };
        std::fprintf(stderr, "monkey: %s; seed %llu (VZ_MONKEY_SEED=%llu), %s; the last step still running for %lld s\n",
                     late ? "past the test's time bound" : "a step took longer than a step may",
                     static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(seed_), how_.c_str(),
                     secs(now - stepStart_));
        for (size_t i = 0; i < steps_.size(); ++i) std::fprintf(stderr, "  %zu. %s\n", i + 1, steps_[i].c_str());
        std::fflush(stderr);
        // _Exit runs no destructors, so a step that never returns is not waited on; stderr is
        // flushed first.
        std::_Exit(1);
    }
}
