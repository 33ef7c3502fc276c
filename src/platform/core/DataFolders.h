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

// Reads the file at path into what the caller keeps, showing nothing. A file
// that cannot be read leaves that as it was and gives false, with failure
// set to the message that tells why and what is wrong with the file, and
// errno the system's error number when the system could not read it, else
// (the file is damaged) 0.
using DataFileRead = std::function<bool(const std::string& path, std::string& failure)>;

// Reads name through read from DataFileForReading's path and answers read's
// answer, showing read's failures. A user's copy that read finds damaged is
// set aside (SetAsideDamaged), and the message says where to or why it could
// not be; one the system could not read stays as it is. The program
// folder's is then read instead, as if the user had never saved one.
bool ReadDataFileOrShipped(const std::string& programFolder, const std::string& name,
                           const DataFileRead& read);

// A change of a list kept in a data file.
struct DataFileChange {
    DataFileRead read;                                  // reads the file at path into the list
    std::function<void()> clear;                        // empties the list
    std::function<void()> change;                       // makes the change to the list
    // writes the list; false with failure set to the message that tells why
    std::function<bool(const std::string& path, std::string& failure)> write;
};

// Makes a change to the user's copy of name as it is now, also when another
// run of the program has changed it: under a lock on name + ".lock" beside
// it, held until the new file is in place, the list is read from the user's
// copy, else the program folder's, then changed and written to the user's
// copy. A damaged user's copy is set aside first, as ReadDataFileOrShipped
// does. The list shows what is stored: when there is no data home, the lock
// cannot be had, the user's copy cannot be read (the system's failure, which
// leaves it as it is), the damaged copy cannot be set aside or the user has no
// copy and the program folder's cannot be read whole, nothing is changed or
// written (the damaged copy is kept; a user's copy is never made without
// the program's list), false, told with failText and the path (name without
// a data home) and the read's failure; a write that fails is told, and the
// list is read back from the file it was read from (cleared when that
// fails), false. Else true. The messages are shown once the lock is let go.
bool ChangeDataFile(const std::string& programFolder, const std::string& name, const DataFileChange& c,
                    const char* failText);

// The path of the user's copy of name, its folder created first when
// missing (a folder that cannot be made fails the write that follows).
// Empty when there is no data home.
std::string DataFileForWriting(const std::string& name);
