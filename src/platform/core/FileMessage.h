#pragma once

#include <string>

// Texts of failures on files, as the user reads them.

// A path's bytes as shown to the user, in UTF-8 (see PathText.h).
std::string DisplayPath(const std::string& path);

// The system's reason for the error number err ("No space left on device").
std::string SystemReason(int err);

// text, then the path as shown, then on a line of its own the system's
// reason when err is not 0.
std::string FileFailureText(const std::string& text, const std::string& path, int err);
