#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Wnd;

// Opens a file or web address with the desktop's default program (verb
// "open" only). Answers a value above 32 on success, as the platform did.
intptr_t ShellExecute(Wnd* owner, const char* verb, const char* file, const char* params, const char* dir,
                      int show);

// Scripted opening for tests: while set, the hook gets the address instead
// of the desktop and answers whether it could be opened.
using ShellOpenHook = std::function<bool(const std::string& file)>;
ShellOpenHook SetShellOpenHook(ShellOpenHook hook);
