#pragma once

#include <string>
#include <vector>

// The per-user profile: integer and text entries in named sections, in the
// file QSettings keeps for the organisation "MaltroveVumo" and the
// application "Vumo Zore Vovazuve", in its INI form (ProfileIni.h). Text
// entries are 8-bit text in the ANSI code page. Every write replaces the file
// whole before the call returns; a write that cannot do so returns false with
// errno set to the system's reason (0 when none is known) and leaves the file
// as it was.

int GetProfileInt(const char* section, const char* entry, int def);
bool WriteProfileInt(const char* section, const char* entry, int value);
std::string GetProfileString(const char* section, const char* entry, const char* def = "");
bool WriteProfileString(const char* section, const char* entry, const char* value);

// A run of writes made as one write of the file: while a batch lives, each
// write is read back at once and answers true, and the file is written once,
// at Commit or at the end of the batch (of the outermost, when they nest).
class ProfileBatch {
  public:
    ProfileBatch();
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;
    // Writes the entries of the batches so far as a write outside a batch
    // does, answering as it does; they are dropped when the write fails.
    bool Commit();
};

// The numbers n, ascending, of the sections named prefix followed by n in
// decimal (0 to INT_MAX, no leading zeros) that the profile holds.
std::vector<int> ProfileSectionNumbers(const char* prefix);

// The profile's file: "MaltroveVumo/Vumo Zore Vovazuve.conf" in the XDG
// config home (XDG_CONFIG_HOME when it is absolute, else $HOME/.config), with
// the environment's bytes. Empty when there is no config home.
std::string ProfilePath();
