#include "platform/core/DataFolders.h"

#include "platform/core/SetAside.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string XdgBaseFolder(const char* variable, const char* underHome) {
    const char* base = std::getenv(variable);
    if (base && *base == '/') return base;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::string();
    return std::string(home) + "/" + underHome;
}

std::string UserDataFolder() {
    const std::string base = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
    if (base.empty()) return base;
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

bool ReadDataFileOrShipped(const std::string& programFolder, const std::string& name,
                           const std::function<bool(const std::string& path)>& read) {
    const std::string path = DataFileForReading(programFolder, name);
    if (read(path)) return true;
    const std::string shipped = programFolder + "/data/" + name;
    if (path == shipped) return false;
    // The user's copy is kept for the user, out of the next save's way.
    SetAsideDamaged(path);
    return read(shipped);
}

std::string DataFileForWriting(const std::string& name) {
    const std::string user = UserDataFolder();
    if (user.empty()) return std::string();
    std::error_code ec;
    std::filesystem::create_directories(user, ec);
    return user + "/" + name;
}
