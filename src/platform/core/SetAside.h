#pragma once

#include <string>

// Renames the file at path to path + ".damaged", or, when that name is taken,
// to path + ".damaged-2", "-3" and so on: an earlier copy is never replaced.
// The new path; empty, with errno set, when the file cannot be renamed.
std::string SetAsideDamaged(const std::string& path);
