#pragma once

#include <string>

// The per-user profile: integer and text entries in named sections, kept by
// QSettings under the organisation "MaltroveVumo" and the application
// "Vumo Zore Vovazuve". Text entries are 8-bit text in the ANSI code page.
// Every write reaches the file before the call returns.

int GetProfileInt(const char* section, const char* entry, int def);
bool WriteProfileInt(const char* section, const char* entry, int value);
std::string GetProfileString(const char* section, const char* entry, const char* def = "");
bool WriteProfileString(const char* section, const char* entry, const char* value);
