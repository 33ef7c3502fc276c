#include "platform/core/Profile.h"

#include "platform/core/CArchive.h"
#include "platform/core/CodePage.h"
#include "platform/core/DataFolders.h"
#include "platform/core/FileStatus.h"
#include "platform/core/ProfileIni.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// The largest profile read or written.
constexpr uint64_t kMaxProfileBytes = 16u << 20;

QString Key(const char* section, const char* entry) {
    return AnsiToQString(section) + QLatin1Char('/') + AnsiToQString(entry);
}

// The profile's entries; none when it does not exist yet. False, with err
// set to the system's reason, when it cannot be read.
bool Load(const std::string& path, ProfileEntryMap& entries, int& err) {
    entries.clear();
    err = 0;
    if (path.empty()) {
        err = ENOENT;
        return false;
    }
    const int fd = OpenRegularFile(path, err);
    if (fd < 0) {
        if (err == ENOENT) return true;
        if (err == 0) err = EINVAL; // not a regular file
        return false;
    }
    std::vector<uint8_t> bytes;
    errno = 0;
    const bool read = ReadWholeFile(fd, kMaxProfileBytes, bytes);
    if (!read) err = errno ? errno : EFBIG;
    ::close(fd);
    if (!read) return false;
    entries = ParseProfileIni(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return true;
}

ProfileEntryMap Entries() {
    ProfileEntryMap entries;
    int err = 0;
    Load(ProfilePath(), entries, err);
    return entries;
}

// The profile with key set to value, written whole over the old one.
bool Write(const QString& key, const QString& value) {
    const std::string path = ProfilePath();
    ProfileEntryMap entries;
    int err = 0;
    if (!Load(path, entries, err)) {
        errno = err;
        return false;
    }
    entries[key] = value;
    const QByteArray text = FormatProfileIni(entries);
    if (uint64_t(text.size()) > kMaxProfileBytes) {
        errno = EFBIG;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        errno = ec.value();
        return false;
    }
    try {
        CArchive file(path, CArchive::store);
        file.Write(text.constData(), size_t(text.size()));
        file.Close();
    } catch (const CFileException& e) {
        errno = e.m_lOsError > 0 ? e.m_lOsError : 0;
        return false;
    }
    return true;
}

} // namespace

int GetProfileInt(const char* section, const char* entry, int def) {
    const ProfileEntryMap entries = Entries();
    const auto it = entries.find(Key(section, entry));
    bool ok = false;
    const int n = it == entries.end() ? 0 : it->second.toInt(&ok);
    return ok ? n : def;
}

bool WriteProfileInt(const char* section, const char* entry, int value) {
    return Write(Key(section, entry), QString::number(value));
}

std::string GetProfileString(const char* section, const char* entry, const char* def) {
    const ProfileEntryMap entries = Entries();
    const auto it = entries.find(Key(section, entry));
    if (it == entries.end()) return def ? std::string(def) : std::string();
    return QStringToAnsi(it->second);
}

bool WriteProfileString(const char* section, const char* entry, const char* value) {
    return Write(Key(section, entry), AnsiToQString(value ? value : ""));
}

std::vector<int> ProfileSectionNumbers(const char* prefix) {
    const QString head = AnsiToQString(prefix);
    std::vector<int> out;
    for (const auto& [key, value] : Entries()) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash < 0 || !key.startsWith(head)) continue;
        const QString digits = key.mid(head.size(), slash - head.size());
        bool ok = false;
        const int n = digits.toInt(&ok);
        // The name the number gives back, and no other ("+1", "01", " 1").
        if (ok && n >= 0 && QString::number(n) == digits) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string ProfilePath() {
    const std::string base = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty()) return base;
    return std::filesystem::path(base + "/MaltroveVumo/Vumo Zore Vovazuve.conf").lexically_normal().string();
}
