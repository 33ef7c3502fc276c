#include "platform/core/Profile.h"

#include "platform/core/CArchive.h"
#include "platform/core/CodePage.h"
#include "platform/core/DataFolders.h"
#include "platform/core/FileMessage.h"
#include "platform/core/FileStatus.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProfileIni.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// The largest profile read or written, and how the user reads it.
constexpr uint64_t kMaxProfileBytes = 16u << 20;
constexpr const char* kMaxProfileText = "16 MiB";

QString Key(const char* section, const char* entry) {
    return AnsiToQString(section) + QLatin1Char('/') + AnsiToQString(entry);
}

// One version of the profile's file: every write puts a new file in its
// place, and an edit in place changes its size or modification time.
struct Version {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t sec = 0;
    long nsec = 0;
    bool operator==(const Version& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && sec == o.sec && nsec == o.nsec;
    }
};

Version VersionOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The profile as last read, kept while its file stays that version.
struct Kept {
    bool valid = false;
    std::string path;
    Version version;
    int err = 0; // why it could not be read, else 0
    ProfileEntryMap entries;
};

Kept& TheKept() {
    static Kept kept;
    return kept;
}

// Reads the profile at path into kept.
void Read(const std::string& path, Kept& kept) {
    kept = Kept{};
    int err = 0;
    const int fd = OpenRegularFile(path, err);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) != 0) err = errno;
    if (fd < 0 && err == 0) err = EINVAL; // not a regular file
    std::vector<uint8_t> bytes;
    if (err == 0 && uint64_t(st.st_size) > kMaxProfileBytes) err = EFBIG;
    if (err == 0) {
        errno = 0;
        if (!ReadWholeFile(fd, kMaxProfileBytes, bytes)) err = errno ? errno : EFBIG;
    }
    if (fd >= 0) ::close(fd);
    // An error kept stands until the file changes; a file that could not be
    // opened is looked at again.
    kept.valid = fd >= 0;
    kept.path = path;
    kept.version = VersionOf(st);
    kept.err = err;
    if (err == 0)
        kept.entries =
            ParseProfileIni(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // Told once a version, after it is kept: the box may read settings.
    if (err == EFBIG)
        AfxMessageBox(FileFailureText("Settings could not be read: ", path, 0) +
                      "\nThe file is larger than " + kMaxProfileText +
                      ", the most the program reads: the default settings are used, "
                      "and no setting is saved.");
}

// The profile's entries, read again only when its file has changed: none
// when it does not exist yet. False, with err set to the system's reason,
// when it cannot be read.
bool Load(const std::string& path, const ProfileEntryMap*& entries, int& err) {
    static const ProfileEntryMap none;
    entries = &none;
    err = 0;
    if (path.empty()) {
        err = ENOENT;
        return false;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true; // none yet
        err = errno;
        return false;
    }
    Kept& kept = TheKept();
    if (!kept.valid || kept.path != path || !(kept.version == VersionOf(st))) Read(path, kept);
    err = kept.err;
    if (err == ENOENT) err = 0; // removed since
    else if (err == 0) entries = &kept.entries;
    return err == 0;
}

const ProfileEntryMap& Entries() {
    const ProfileEntryMap* entries = nullptr;
    int err = 0;
    Load(ProfilePath(), entries, err);
    return *entries;
}

// After a write of text: when the file at path holds text, which another
// run may have replaced by now, the kept entries are that version's.
void KeepWritten(const std::string& path, const QByteArray& text, Kept& kept) {
    int err = 0;
    const int fd = OpenRegularFile(path, err);
    if (fd < 0) return;
    struct stat st {};
    std::vector<uint8_t> bytes;
    const bool same = fstat(fd, &st) == 0 && ReadWholeFile(fd, kMaxProfileBytes, bytes) &&
                      bytes.size() == size_t(text.size()) &&
                      std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(text.constData()));
    ::close(fd);
    if (!same) return;
    kept.valid = true;
    kept.path = path;
    kept.version = VersionOf(st);
}

// The profile with the changes made, written whole over the old one.
bool Write(const ProfileEntryMap& changes) {
    const std::string path = ProfilePath();
    const ProfileEntryMap* entries = nullptr;
    int err = 0;
    if (!Load(path, entries, err)) {
        errno = err;
        return false;
    }
    Kept& kept = TheKept();
    // Values the file holds already are not written again: a write rewrites
    // the whole file.
    if (entries == &kept.entries && std::all_of(changes.begin(), changes.end(), [&](const auto& change) {
            const auto it = kept.entries.find(change.first);
            return it != kept.entries.end() && it->second == change.second;
        }))
        return true;
    // The changes are made to the entries kept, which are the file's again
    // only once it is written.
    if (entries != &kept.entries) kept = Kept{}; // no file yet
    kept.valid = false;
    for (const auto& [key, value] : changes)
        kept.entries[key] = value;
    const QByteArray text = FormatProfileIni(kept.entries);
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
    KeepWritten(path, text, kept);
    return true;
}

// The writes of the batches that live, and how many live.
struct Batch {
    int depth = 0;
    ProfileEntryMap changes;
};

Batch& TheBatch() {
    static Batch batch;
    return batch;
}

// Sets key to value, at once or at the end of the batch.
bool Set(const QString& key, const QString& value) {
    Batch& batch = TheBatch();
    if (batch.depth == 0) return Write({{key, value}});
    batch.changes[key] = value;
    return true;
}

// The value of key, a batch's write first; null when there is none.
const QString* Find(const QString& key) {
    const ProfileEntryMap& changes = TheBatch().changes;
    if (const auto it = changes.find(key); it != changes.end()) return &it->second;
    const ProfileEntryMap& entries = Entries();
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

} // namespace

int GetProfileInt(const char* section, const char* entry, int def) {
    const QString* value = Find(Key(section, entry));
    bool ok = false;
    const int n = value ? value->toInt(&ok) : 0;
    return ok ? n : def;
}

bool WriteProfileInt(const char* section, const char* entry, int value) {
    return Set(Key(section, entry), QString::number(value));
}

std::string GetProfileString(const char* section, const char* entry, const char* def) {
    const QString* value = Find(Key(section, entry));
    if (!value) return def ? std::string(def) : std::string();
    return QStringToAnsi(*value);
}

bool WriteProfileString(const char* section, const char* entry, const char* value) {
    return Set(Key(section, entry), AnsiToQString(value ? value : ""));
}

ProfileBatch::ProfileBatch() {
    ++TheBatch().depth;
}

ProfileBatch::~ProfileBatch() {
    if (--TheBatch().depth == 0) Commit();
}

bool ProfileBatch::Commit() {
    Batch& batch = TheBatch();
    if (batch.changes.empty()) return true;
    const ProfileEntryMap changes = std::move(batch.changes);
    batch.changes.clear();
    return Write(changes);
}

std::vector<int> ProfileSectionNumbers(const char* prefix) {
    const QString head = AnsiToQString(prefix);
    std::vector<int> out;
    const auto add = [&](const QString& key) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash < 0 || !key.startsWith(head)) return;
        const QString digits = key.mid(head.size(), slash - head.size());
        bool ok = false;
        const int n = digits.toInt(&ok);
        // The name the number gives back, and no other ("+1", "01", " 1").
        if (ok && n >= 0 && QString::number(n) == digits) out.push_back(n);
    };
    for (const auto& entry : TheBatch().changes)
        add(entry.first);
    for (const auto& entry : Entries())
        add(entry.first);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string ProfilePath() {
    const std::string base = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty()) return base;
    return std::filesystem::path(base + "/MaltroveVumo/Vumo Zore Vovazuve.conf").lexically_normal().string();
}
