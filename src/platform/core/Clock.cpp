/*
 * Answers milliseconds from the steady clock truncated to 32 bits, or, while the test clock is on,
 * the stored time that SetTestClockTime moves.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace {

bool g_test = false;
uint32_t g_testTime = 0;

} // namespace

uint32_t timeGetTime() {
    if (g_test) return g_testTime;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Keeping the low 32 bits makes the value wrap about every 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void UseTestClock(uint32_t start) {
    g_test = true;
    g_testTime = start;
}

void UseRealClock() { g_test = false; }

bool TestClockOn() { return g_test; }

void SetTestClockTime(uint32_t ms) { g_testTime = ms; }
