// Random steps of a user on the whole program, bounded in time: each run
// of the program starts on a template with its own seed and takes up to
// VZ_MONKEY_STEPS steps (60), followed by Undo all the way and Redo all the
// way; runs follow one another, seed after seed, for VZ_MONKEY_SECONDS (90).
// The first seed is VZ_MONKEY_SEED, or a new one. A failure report, an undo
// history that does not give back what the user saw, or the program's end
// fails the test, which then prints the seed and the shortest list of steps
// that still fails (sought for VZ_MONKEY_SHRINK_SECONDS, 150, from the
// failure or from the end of the runs' time, whichever is first), readable
// and as lines that VZ_MONKEY_REPLAY (a file of them, with VZ_MONKEY_SEED)
// replays alone.

#include "monkey/MonkeySession.h"
#include "platform/core/CArchive.h"
#include "monkey/Shrink.h"
#include "monkey/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    const MonkeyFault fault = session.UndoAllThenRedoAll([&](std::string key) { watchdog.Step(std::move(key)); });
    if (log)
        for (std::string& line : session.TakeLog()) log->push_back(std::move(line));
    return fault;
}

// The steps of a file of encoded lines; false, with what is wrong in why,
// when it cannot be read or a line is no step.
bool ReadSteps(const std::string& path, std::vector<MonkeyAction>& steps, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty()) continue;
        std::optional<MonkeyAction> a = Decode(line);
        if (!a) {
            why = path + ":" + std::to_string(number) + " is no step";
            return false;
        }
        steps.push_back(*a);
    }
    if (in.bad()) why = "cannot read " + path;
    return !in.bad();
}

// The steps written to a new file beside the test's working folder; its
// path, or an empty one when it could not be written.
std::string WriteSteps(uint64_t seed, const std::vector<MonkeyAction>& steps) {
    const std::string path = (std::filesystem::current_path() / ("monkey-" + std::to_string(seed) + ".steps")).string();
    try {
        std::string text;
        for (const MonkeyAction& a : steps) text += Encode(a) + "\n";
        CArchive out(path, CArchive::store);
        out.Write(text.data(), text.size());
        out.Close();
        return path;
    } catch (...) {
        return {};
    }
}

} // namespace

TEST(MonkeyTest, RandomUserStepsRaiseNoFailureReportAndUndoGivesBackWhatTheUserSaw) {
    const uint64_t first = EnvNumber("VZ_MONKEY_SEED", std::random_device()() % 1000000000u);
    const auto seconds = std::chrono::seconds(EnvNumber("VZ_MONKEY_SECONDS", 90));
    const uint64_t perRun = EnvNumber("VZ_MONKEY_STEPS", 60);
    const auto shrinkSeconds = std::chrono::seconds(EnvNumber("VZ_MONKEY_SHRINK_SECONDS", 150));
    const Clock::time_point start = Clock::now(), end = start + seconds;
    // Beyond the time for runs and shrinking, which ends by end + shrinkSeconds:
    // the replay under way then and the last replay.
    Watchdog watchdog(end + shrinkSeconds + std::chrono::seconds(150), std::chrono::seconds(60));
    if (const char* replay = std::getenv("VZ_MONKEY_REPLAY"); replay && *replay) {
        std::vector<MonkeyAction> steps;
        std::string why;
        ASSERT_TRUE(ReadSteps(replay, steps, why)) << why;
        std::vector<std::string> log;
        const MonkeyFault fault = Replay(first, steps, &log, watchdog);
        for (const std::string& line : log) std::cout << "  " << line << std::endl;
        EXPECT_TRUE(!fault) << "seed " << first << ", " << steps.size() << " steps of " << replay << ": " << fault.text;
        return;
    }
    std::cout << "monkey: first seed " << first << " (VZ_MONKEY_SEED=" << first << " replays this test)" << std::endl;
    uint64_t total = 0, runs = 0;
    int forced = 0;
    for (uint64_t seed = first; Clock::now() < end; ++seed) {
        std::vector<MonkeyAction> steps, played; // played: those not passed over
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
                if (session.played()) played.push_back(steps.back());
                session.TakeLog();
            }
            if (!fault) {
                watchdog.Step(kUndoAllThenRedoAll);
                fault = session.UndoAllThenRedoAll([&](std::string key) { watchdog.Step(std::move(key)); });
            }
            forced += session.forced();
        }
        total += steps.size();
        ++runs;
        if (!fault) continue;
        std::cout << "monkey: seed " << seed << " failed after " << steps.size() << " steps (" << fault.kind << "), "
                  << total << " steps and "
                  << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()
                  << " s into the test; shrinking" << std::endl;
        const std::string kind = fault.kind;
        const std::function<bool(const std::vector<MonkeyAction>&)> fails = [&](const std::vector<MonkeyAction>& s) {
            return Replay(seed, s, nullptr, watchdog).kind == kind;
        };
        // The steps passed over did nothing: the shortening starts without them.
        const std::vector<MonkeyAction> shortest = Shrink(played, fails, std::min(Clock::now(), end) + shrinkSeconds);
        std::vector<std::string> log;
        const MonkeyFault again = Replay(seed, shortest, &log, watchdog);
        std::ostringstream out;
        out << "seed " << seed << " (VZ_MONKEY_SEED=" << seed << "): " << fault.text << "\n"
            << "the shortest list of steps found (" << shortest.size() << " of " << steps.size()
            << ") replayed from the start on seed " << seed << "'s template "
            << (again.kind == kind ? "fails again:" : "no longer fails as it did:") << "\n";
        for (const std::string& line : log) out << "  " << line << "\n";
        if (again.kind == kind) out << "  => " << again.text << "\n";
        const std::string file = WriteSteps(seed, shortest);
        out << "the same steps as VZ_MONKEY_SEED=" << seed << " VZ_MONKEY_REPLAY=<a file of these lines> replays them"
            << (file.empty() ? std::string(" (no file could be written)") : " (written to " + file + ")") << ":\n";
        for (const MonkeyAction& a : shortest) out << Encode(a) << "\n";
        ADD_FAILURE() << out.str();
        break;
    }
    std::cout << "monkey: " << runs << " runs of the program, " << total << " steps in "
              << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count() << " s; " << forced
              << " modal dialogs ended by the test" << std::endl;
}
