#pragma once

#include <functional>
#include <string>

// Where the data files that the program rewrites for the user lie (styles
// library, gradient presets): the copy in the user's data folder when there is
// one, else the one that came in the program folder's "data" folder. An
// installed program folder is not writable, so they are written to the
// user's data folder.

// The XDG base folder named by the environment variable when it is absolute,
// else $HOME + "/" + underHome, with the environment's bytes, not normalised;
// empty when neither is set.
std::string XdgBaseFolder(const char* variable, const char* underHome);

// The user's data folder of this program: the XDG data home (XDG_DATA_HOME
// when it is absolute, else $HOME/.local/share, with the environment's bytes)
// + "/MaltroveVumo/Vumo Zore Vovazuve", the profile's organisation and
// application. Empty when there is no data home.
std::string UserDataFolder();

// The user's copy of name when it is a regular file, else
// programFolder + "/data/" + name.
std::string DataFileForReading(const std::string& programFolder, const std::string& name);

// Reads name through read from DataFileForReading's path and answers read's
// answer. A user's copy that read refuses is set aside (SetAsideDamaged) and
// the program folder's is read instead, as if the user had never saved one.
bool ReadDataFileOrShipped(const std::string& programFolder, const std::string& name,
                           const std::function<bool(const std::string& path)>& read);

// The path of the user's copy of name, its folder created first when
// missing (a folder that cannot be made fails the write that follows).
// Empty when there is no data home.
std::string DataFileForWriting(const std::string& name);
