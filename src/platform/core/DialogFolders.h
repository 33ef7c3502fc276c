#pragma once

#include <string>

// The folders file dialogs open in, in the file system's bytes.

// The user's home folder: HOME when it is absolute, else the user's entry
// in the password database, else "/".
std::string HomeFolder();

// The folder last used for files of kind (kept in the profile by
// KeepDialogFolder) while it is a folder, else the home folder.
std::string DialogFolder(const std::string& kind);

// Keeps the folder of file, a path chosen in a dialog, as the one last used
// for files of kind; false, with errno set, when the profile could not be
// written.
bool KeepDialogFolder(const std::string& kind, const std::string& file);
