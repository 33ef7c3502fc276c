#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t timeGetTime();

// The test clock: while it is on, timeGetTime answers the time set here and
// timers run on it (the window layer fires due timers when it advances).
void UseTestClock(uint32_t start);
void UseRealClock();
bool TestClockOn();
void SetTestClockTime(uint32_t ms);
