/*
 * Makes, for each test, a fresh temporary folder holding a program folder and a home folder,
 * writes the shipped and user copies of the data file into them, and removes the whole folder
 * afterwards. Members are made in order: the folder first, then XDG_DATA_HOME set to its home
 * folder, and only then does the constructor body place the user copy.
 */
#pragma once

// A temporary program folder and user data folder, each with its own copy of
// one data file, for the tests of reading and changing that file.

#include "platform/core/DataFolders.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// A file that cannot be opened reads as an empty string.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DataFileFolders : public testing::Test {
  protected:
    static constexpr const char* kName = "list.dat";

    DataFileFolders(const std::string& shipped, const std::string& copy) {
        std::filesystem::create_directories(root_ + "/prog/data");
        std::ofstream(root_ + "/prog/data/" + kName) << shipped;
        std::filesystem::create_directories(UserDataFolder());
        std::ofstream(UserCopy()) << copy;
    }
    ~DataFileFolders() override {
        std::error_code ec;
        // The error code keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }

    std::string Program() const { return root_ + "/prog"; }
    static std::string UserCopy() { return UserDataFolder() + "/" + kName; }

  private:
    static std::string MakeRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vz-datafile-XXXXXX").string();
        // mkdtemp fills in the X's of the pattern in place and makes the folder.
        return mkdtemp(pattern.data());
    }

    std::string root_ = MakeRoot();
    ScopedEnv data_{"XDG_DATA_HOME", (root_ + "/home").c_str()};

  protected:
    MessageBoxRecorder boxes;
};
