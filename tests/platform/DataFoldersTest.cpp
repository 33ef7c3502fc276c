#include "platform/core/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets an environment variable for the scope (unset: null), as it was after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace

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
    for (const Case& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.data);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserDataFolder(), c.folder) << c.home;
    }
}
