#include "platform/core/DataFolders.h"

#include "platform/core/FileLock.h"
#include "platform/core/FileMessage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/SetAside.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

std::string XdgBaseFolder(const char* variable, const char* underHome) {
    const char* base = std::getenv(variable);
    if (base && *base == '/') return base;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::string();
    return std::string(home) + "/" + underHome;
}

std::string UserDataFolder() {
    const std::string base = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
    if (base.empty()) return base;
    return std::filesystem::path(base + "/MaltroveVumo/Vumo Zore Vovazuve").lexically_normal().string();
}

std::string DataFileForReading(const std::string& programFolder, const std::string& name) {
    const std::string user = UserDataFolder();
    if (!user.empty()) {
        std::error_code ec;
        const std::string copy = user + "/" + name;
        if (std::filesystem::is_regular_file(copy, ec)) return copy;
    }
    return programFolder + "/data/" + name;
}

namespace {

std::string LockOf(const std::string& path) {
    return path + ".lock";
}

// Sets aside the damaged user's copy at path into copy (empty when it
// stays); the line that tells where it went, or why it stayed.
std::string SetAsideNote(const std::string& path, std::string& copy) {
    copy = SetAsideDamaged(path);
    return copy.empty() ? "\nThe file could not be set aside: " + SystemReason(errno)
                        : "\nThe file was set aside as " + DisplayPath(copy);
}

} // namespace

bool ReadDataFileOrShipped(const std::string& programFolder, const std::string& name,
                           const DataFileRead& read) {
    const std::string path = DataFileForReading(programFolder, name);
    const std::string shipped = programFolder + "/data/" + name;
    std::string failure, copy;
    if (path != shipped) {
        {
            // Not while another run replaces the file: what is set aside is
            // what was read. A folder where no lock can be made is read all
            // the same.
            const FileLock lock(LockOf(path));
            errno = 0;
            if (read(path, failure)) return true;
            // A copy the system could not read is not damaged: it stays.
            if (errno == 0) failure += SetAsideNote(path, copy);
        }
        AfxMessageBox(failure);
    }
    if (read(shipped, failure)) return true;
    AfxMessageBox(failure);
    return false;
}

namespace {

// ChangeDataFile's work under the lock; the messages to show go to told.
bool ChangeLocked(const std::string& programFolder, const std::string& name, const std::string& path,
                  const DataFileChange& c, const char* failText, std::vector<std::string>& told) {
    const std::string lockPath = LockOf(path);
    const FileLock lock(lockPath);
    if (!lock.locked()) {
        told.push_back(FileFailureText(failText, path, 0) +
                       "\nIts lock could not be made: " + FileFailureText("", lockPath, lock.error()));
        return false;
    }
    std::string failure;
    std::error_code ec;
    const bool mine = std::filesystem::is_regular_file(path, ec);
    errno = 0;
    const bool read = mine && c.read(path, failure);
    if (mine && !read) {
        // Only a damaged copy is set aside: one the system could not read
        // stays as it is.
        std::string copy;
        const std::string note = errno == 0 ? SetAsideNote(path, copy) : std::string();
        // A copy that stayed is never written over.
        if (copy.empty()) {
            told.push_back(FileFailureText(failText, path, 0) + "\n" + failure + note);
            return false;
        }
        told.push_back(failure + note);
    }
    const std::string shipped = programFolder + "/data/" + name;
    const std::string from = read ? path : shipped;
    // A user's copy is only ever made from the program's whole list: one
    // made without it would hide the built-ins for good.
    if (!read && !c.read(shipped, failure)) {
        told.push_back(FileFailureText(failText, path, 0) + "\n" + failure);
        return false;
    }
    c.change();
    if (c.write(path, failure)) return true;
    told.push_back(failure);
    // The file stayed as it was (nothing replaces it while the lock is
    // held): so does the list.
    if (!c.read(from, failure)) c.clear();
    return false;
}

} // namespace

bool ChangeDataFile(const std::string& programFolder, const std::string& name, const DataFileChange& c,
                    const char* failText) {
    const std::string path = DataFileForWriting(name);
    std::vector<std::string> told;
    bool ok = false;
    if (path.empty())
        told.push_back(failText + name +
                       "\nThere is no home folder to keep user files in: "
                       "neither HOME nor XDG_DATA_HOME names one");
    else
        ok = ChangeLocked(programFolder, name, path, c, failText, told);
    // Shown with the lock let go: another run's save does not wait on them.
    for (const std::string& text : told)
        AfxMessageBox(text);
    return ok;
}

std::string DataFileForWriting(const std::string& name) {
    const std::string user = UserDataFolder();
    if (user.empty()) return std::string();
    std::error_code ec;
    std::filesystem::create_directories(user, ec);
    return user + "/" + name;
}
