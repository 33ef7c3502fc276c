#pragma once

#include <string>

// Texts of failures on files, as the user reads them.

// The program's own reasons why a file cannot be used, where the system
// gives none: they stand in place of an error number, below 0.
constexpr int kNotRegularFile = -1; // "Not a regular file"
constexpr int kEmptyFile = -2;      // "The file is empty"
constexpr int kNotAPicture = -3;    // "Not a picture the program can read"
constexpr int kBeyondRange = -4;    // "An object is placed beyond what a project can hold"

// A path's bytes as shown to the user, in UTF-8 (see PathText.h).
std::string DisplayPath(const std::string& path);

// The reason for err: the system's for an error number ("No space left on
// device"), the program's own for the reasons above.
std::string SystemReason(int err);

// text, then the path as shown, then on a line of its own the reason for
// err when err is not 0.
std::string FileFailureText(const std::string& text, const std::string& path, int err);
