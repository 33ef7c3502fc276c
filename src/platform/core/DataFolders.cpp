#include "platform/core/DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string UserDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && *data == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return std::string();
        base = std::string(home) + "/.local/share";
    }
    return std::filesystem::path(base + "/MaltroveVumo/Vumo Zore Vovazuve").lexically_normal().string();
}

std::string DataFileForReading(const std::string& programFolder, const std::string& name) {
    const std::string user = UserDataFolder();
    if (!user.empty()) {
        std::error_code ec;
        const std::string copy = user + "/" + name;
        if (std::filesystem::is_regular_file(copy, ec)) return copy;
    }
    return programFolder + "/data/" + name;
}

std::string DataFileForWriting(const std::string& name) {
    const std::string user = UserDataFolder();
    if (user.empty()) return std::string();
    std::error_code ec;
    std::filesystem::create_directories(user, ec);
    return user + "/" + name;
}
