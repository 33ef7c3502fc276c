#include "platform/core/Profile.h"

#include "platform/core/CodePage.h"

#include <QSettings>
#include <QString>

namespace {

QString Key(const char* section, const char* entry) {
    return AnsiToQString(section) + QLatin1Char('/') + AnsiToQString(entry);
}

QSettings& Settings() {
    static QSettings settings(QStringLiteral("MaltroveVumo"), QStringLiteral("Vumo Zore Vovazuve"));
    return settings;
}

bool Commit(QSettings& s) {
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

int GetProfileInt(const char* section, const char* entry, int def) {
    QVariant v = Settings().value(Key(section, entry));
    bool ok = false;
    int n = v.toInt(&ok);
    return ok ? n : def;
}

bool WriteProfileInt(const char* section, const char* entry, int value) {
    QSettings& s = Settings();
    s.setValue(Key(section, entry), value);
    return Commit(s);
}

std::string GetProfileString(const char* section, const char* entry, const char* def) {
    QVariant v = Settings().value(Key(section, entry));
    if (!v.isValid()) return def ? std::string(def) : std::string();
    return QStringToAnsi(v.toString());
}

bool WriteProfileString(const char* section, const char* entry, const char* value) {
    QSettings& s = Settings();
    s.setValue(Key(section, entry), AnsiToQString(value ? value : ""));
    return Commit(s);
}
