/*
 * Keeps, for each kind of file, the folder a dialog last used in the profile's "Folders" section,
 * percent-encoded so any path bytes fit in profile text, and answers it back while it is still an
 * absolute folder, else the home folder.
 */
#include "platform/core/DialogFolders.h"

#include "platform/core/Profile.h"

#include <QByteArray>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kSection = "Folders";

// Only absolute paths count, so an empty or relative kept value falls back to the home folder.
bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && path[0] == '/' && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path's bytes as profile text: ASCII, every byte outside the printable
// ASCII of paths written %XX.
std::string Encoded(const std::string& path) {
    return QByteArray::fromStdString(path).toPercentEncoding("/ !$&'()*+,:;=@[]{}#^`|<>\"\\").toStdString();
}

std::string Decoded(const std::string& text) {
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

} // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    // sysconf answers -1 when it has no limit to give; 16384 bytes are then used.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry, *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/";
}

std::string DialogFolder(const std::string& kind) {
    const std::string kept = Decoded(GetProfileString(kSection, kind.c_str(), ""));
    return IsFolder(kept) ? kept : HomeFolder();
}

bool KeepDialogFolder(const std::string& kind, const std::string& file) {
    // A name without a slash keeps nothing and still counts as success; "/name" keeps "/".
    const std::string::size_type slash = file.find_last_of('/');
    if (slash == std::string::npos) return true;
    const std::string folder = slash == 0 ? "/" : file.substr(0, slash);
    return WriteProfileString(kSection, kind.c_str(), Encoded(folder).c_str());
}
