/*
 * Finds the running executable's path through /proc/self/exe, and derives its folder from that
 * path.
 */
#include "platform/core/ProgramFolder.h"

#include <filesystem>
#include <system_error>

std::string GetModuleFileName() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string ProgramFolder() {
    std::string exe = GetModuleFileName();
    auto slash = exe.rfind('/');
    if (slash == std::string::npos) return std::string();
    // An executable at "/x" gives "/" and not an empty string.
    return exe.substr(0, slash == 0 ? 1 : slash);
}
