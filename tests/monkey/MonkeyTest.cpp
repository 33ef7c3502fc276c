// Random steps of a user on the whole program, bounded in time: each run
// of the program starts on a template with its own seed and takes up to
// VZ_MONKEY_STEPS steps (60), followed by Undo all the way and Redo all the
// way; runs follow one another, seed after seed, for VZ_MONKEY_SECONDS (90).
// The first seed is VZ_MONKEY_SEED, or a new one. A failure report, an undo
// history that does not give back what the user saw, or the program's end
// fails the test, which then prints the seed and the shortest list of steps
// that still fails (found within VZ_MONKEY_SHRINK_SECONDS, 150).

#include "monkey/MonkeySession.h"
#include "monkey/Shrink.h"
#include "monkey/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kUndoAllThenRedoAll = "Undo all the way back, Redo all the way forth";

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// The steps replayed on a new run of the program from seed; what they did,
// step by step, goes to log when given.
MonkeyFault Replay(uint64_t seed, const std::vector<MonkeyAction>& steps, std::vector<std::string>* log,
                   Watchdog& watchdog) {
    watchdog.NewRun(seed, "replaying " + std::to_string(steps.size()) + " of its steps");
    MonkeySession session(seed);
    if (!session.started()) return {"start", "the program did not start"};
    for (size_t i = 0; i < steps.size(); ++i) {
        watchdog.Step(Describe(steps[i]));
        const MonkeyFault fault = session.Step(steps[i]);
        if (log) {
            log->push_back(std::to_string(i + 1) + ". " + Describe(steps[i]));
            for (std::string& line : session.TakeLog()) log->push_back(std::move(line));
        }
        if (!!fault) return fault;
    }
    watchdog.Step(kUndoAllThenRedoAll);
    const MonkeyFault fault = session.UndoAllThenRedoAll();
    if (log)
        for (std::string& line : session.TakeLog()) log->push_back(std::move(line));
    return fault;
}

} // namespace

TEST(MonkeyTest, RandomUserStepsRaiseNoFailureReportAndUndoGivesBackWhatTheUserSaw) {
    const uint64_t first = EnvNumber("VZ_MONKEY_SEED", std::random_device()() % 1000000000u);
    const auto seconds = std::chrono::seconds(EnvNumber("VZ_MONKEY_SECONDS", 90));
    const uint64_t perRun = EnvNumber("VZ_MONKEY_STEPS", 60);
    const auto shrinkSeconds = std::chrono::seconds(EnvNumber("VZ_MONKEY_SHRINK_SECONDS", 150));
    const Clock::time_point start = Clock::now(), end = start + seconds;
    // Beyond the time for runs and shrinking, the last run's end and one replay.
    Watchdog watchdog(end + shrinkSeconds + std::chrono::seconds(90), std::chrono::seconds(60));
    std::cout << "monkey: first seed " << first << " (VZ_MONKEY_SEED=" << first << " replays this test)" << std::endl;
    uint64_t total = 0, runs = 0;
    int forced = 0;
    for (uint64_t seed = first; Clock::now() < end; ++seed) {
        std::vector<MonkeyAction> steps;
        MonkeyFault fault;
        {
            std::cout << "monkey: seed " << seed << std::endl;
            watchdog.NewRun(seed, "its run");
            MonkeySession session(seed);
            ASSERT_TRUE(session.started()) << "seed " << seed;
            std::mt19937_64 rng(seed);
            for (uint64_t i = 0; i < perRun && Clock::now() < end && !fault; ++i) {
                steps.push_back(session.Choose(rng));
                watchdog.Step(Describe(steps.back()));
                fault = session.Step(steps.back());
                session.TakeLog();
            }
            if (!fault) {
                watchdog.Step(kUndoAllThenRedoAll);
                fault = session.UndoAllThenRedoAll();
            }
            forced += session.forced();
        }
        total += steps.size();
        ++runs;
        if (!fault) continue;
        std::cout << "monkey: seed " << seed << " failed after " << steps.size() << " steps (" << fault.kind
                  << "); shrinking" << std::endl;
        const std::string kind = fault.kind;
        const std::function<bool(const std::vector<MonkeyAction>&)> fails = [&](const std::vector<MonkeyAction>& s) {
            return Replay(seed, s, nullptr, watchdog).kind == kind;
        };
        const std::vector<MonkeyAction> shortest = Shrink(steps, fails, Clock::now() + shrinkSeconds);
        std::vector<std::string> log;
        const MonkeyFault again = Replay(seed, shortest, &log, watchdog);
        std::ostringstream out;
        out << "seed " << seed << " (VZ_MONKEY_SEED=" << seed << "): " << fault.text << "\n"
            << "the shortest list of steps found (" << shortest.size() << " of " << steps.size()
            << ") replayed from the start on seed " << seed << "'s template "
            << (again.kind == kind ? "fails again:" : "no longer fails as it did:") << "\n";
        for (const std::string& line : log) out << "  " << line << "\n";
        if (again.kind == kind) out << "  => " << again.text << "\n";
        ADD_FAILURE() << out.str();
        break;
    }
    std::cout << "monkey: " << runs << " runs of the program, " << total << " steps in "
              << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count() << " s; " << forced
              << " modal dialogs ended by the test" << std::endl;
}
