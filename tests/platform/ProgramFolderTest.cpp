/*
 * Checks that the program folder is the running executable's directory, and that the test clock
 * overrides timeGetTime until the real clock is restored.
 */
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    std::string exe = GetModuleFileName();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(std::filesystem::path(exe).filename(), "test_platform");
    EXPECT_EQ(ProgramFolder(), std::filesystem::path(exe).parent_path().string());
    // The folder is returned with no trailing slash.
    EXPECT_NE(ProgramFolder().back(), '/');
}

TEST(Clock, TestClockReplacesRealTime) {
    UseTestClock(1000);
    EXPECT_TRUE(TestClockOn());
    EXPECT_EQ(timeGetTime(), 1000u);
    SetTestClockTime(0xFFFFFFF0u);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    UseRealClock();
    EXPECT_FALSE(TestClockOn());
    uint32_t a = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t b = timeGetTime();
    // The unsigned subtraction gives the elapsed milliseconds even across a 32-bit wrap. The
    // bounds allow for scheduling slack around the 20 ms sleep.
    EXPECT_GE(b - a, 15u);
    EXPECT_LT(b - a, 5000u);
}
