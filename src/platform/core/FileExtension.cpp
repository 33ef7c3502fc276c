/*
 * Adds a default extension to a save path whose file name has none.
 */
#include "platform/core/FileExtension.h"

#include <filesystem>

std::string WithDefaultExtension(const std::string& path, const std::string& ext) {
    const std::filesystem::path p(path);
    if (ext.empty() || !p.has_filename() || p.has_extension()) return path;
    return path + "." + ext;
}
