#pragma once

#include <string>

// Full path of the running executable; empty when it cannot be read.
std::string GetModuleFileName();

// The folder of the running executable, without a trailing '/'; empty when
// the executable's path cannot be read.
std::string ProgramFolder();
