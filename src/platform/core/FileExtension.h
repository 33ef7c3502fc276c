#pragma once

#include <string>

// The name a save writes when the user gave path: path, with "." and ext
// after it when its file name has no extension (a dot after its first
// character) and ext is not empty. A path ending in a folder stays as it is.
std::string WithDefaultExtension(const std::string& path, const std::string& ext);
