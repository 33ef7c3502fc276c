#pragma once

#include <string>
#include <vector>

// The per-user profile: integer and text entries in named sections, kept by
// QSettings under the organisation "MaltroveVumo" and the application
// "Vumo Zore Vovazuve". Text entries are 8-bit text in the ANSI code page.
// Every write reaches the file before the call returns; a write that cannot
// reach it returns false with errno set to the system's reason (0 when none
// is known) and leaves the profile as it was.

int GetProfileInt(const char* section, const char* entry, int def);
bool WriteProfileInt(const char* section, const char* entry, int value);
std::string GetProfileString(const char* section, const char* entry, const char* def = "");
bool WriteProfileString(const char* section, const char* entry, const char* value);

// The numbers n, ascending, of the sections named prefix followed by n in
// decimal (0 to INT_MAX, no leading zeros) that the profile holds.
std::vector<int> ProfileSectionNumbers(const char* prefix);

// The profile's file.
std::string ProfilePath();
