/*
 * Checks that UserDataFolder takes its path from XDG_DATA_HOME or HOME byte for byte, non-UTF-8
 * bytes included.
 */
#include "platform/core/DataFolders.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>

TEST(DataFolders, TheUserDataFolderKeepsTheBytesOfTheEnvironment) {
    struct Case {
        const char* data; // XDG_DATA_HOME
        const char* home;
        std::string folder;
    } cases[] = {
        {"/home/\x81\xee\xf0\x83\xe5/data", "/x",
         "/home/\x81\xee\xf0\x83\xe5/data/MaltroveVumo/Vumo Zore Vovazuve"},
        {nullptr, "/home/Jos\xc3\xa9", "/home/Jos\xc3\xa9/.local/share/MaltroveVumo/Vumo Zore Vovazuve"},
        {"relative", "/home/\xff/", "/home/\xff/.local/share/MaltroveVumo/Vumo Zore Vovazuve"},
    };
    // The third case shows that a relative XDG_DATA_HOME falls back to HOME, whose trailing slash
    // is not doubled.
    for (const Case& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.data);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserDataFolder(), c.folder) << c.home;
    }
}
