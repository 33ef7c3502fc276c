#include "platform/core/Profile.h"

#include "platform/core/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString Key(const char* section, const char* entry) {
    return AnsiToQString(section) + QLatin1Char('/') + AnsiToQString(entry);
}

// An object of its own for every call: QSettings keeps the first error of an
// object for good. The objects share the file's contents in memory.
class Store : public QSettings {
  public:
    Store() : QSettings(QStringLiteral("MaltroveVumo"), QStringLiteral("Vumo Zore Vovazuve")) {}
};

// The error of writing bytes to a nameless file in folder; 0 when that
// succeeds or the file system has no nameless files.
int TrialWriteError(const QString& folder, qint64 bytes) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EOPNOTSUPP || errno == EISDIR ? 0 : errno;
    const char block[4096] = {};
    int err = 0;
    for (qint64 left = bytes; left > 0 && err == 0;) {
        const ssize_t n = ::write(fd, block, static_cast<size_t>(std::min<qint64>(left, sizeof block)));
        if (n < 0 && errno != EINTR) err = errno;
        if (n > 0) left -= n;
    }
    ::close(fd);
    return err;
}

bool Write(const QString& key, const QVariant& value) {
    int err = 0;
    {
        Store s;
        const QSettings::Status before = s.status();
        const QVariant old = s.value(key);
        s.setValue(key, value);
        s.sync();
        // A format error found when the file was read is no write error.
        if (s.status() == QSettings::NoError || (before == QSettings::FormatError && s.status() == before))
            return true;
        // The change would otherwise reach the file with a later write.
        if (old.isValid())
            s.setValue(key, old);
        else
            s.remove(key);
        const QFileInfo file(s.fileName());
        err = TrialWriteError(file.absolutePath(), file.size() + key.size() + value.toString().size() + 64);
    }
    errno = err;
    return false;
}

} // namespace

int GetProfileInt(const char* section, const char* entry, int def) {
    QVariant v = Store().value(Key(section, entry));
    bool ok = false;
    int n = v.toInt(&ok);
    return ok ? n : def;
}

bool WriteProfileInt(const char* section, const char* entry, int value) {
    return Write(Key(section, entry), value);
}

std::string GetProfileString(const char* section, const char* entry, const char* def) {
    QVariant v = Store().value(Key(section, entry));
    if (!v.isValid()) return def ? std::string(def) : std::string();
    return QStringToAnsi(v.toString());
}

bool WriteProfileString(const char* section, const char* entry, const char* value) {
    return Write(Key(section, entry), AnsiToQString(value ? value : ""));
}

std::vector<int> ProfileSectionNumbers(const char* prefix) {
    const QString head = AnsiToQString(prefix);
    std::vector<int> out;
    for (const QString& group : Store().childGroups()) {
        if (!group.startsWith(head)) continue;
        const QString digits = group.mid(head.size());
        bool ok = false;
        const int n = digits.toInt(&ok);
        // The name the number gives back, and no other ("+1", "01", " 1").
        if (ok && n >= 0 && QString::number(n) == digits) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string ProfilePath() {
    return QFile::encodeName(Store().fileName()).toStdString();
}
