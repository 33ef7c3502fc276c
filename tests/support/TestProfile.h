#pragma once

// The program's profile as the tests see it.

#include <QSettings>
#include <QString>

#include <string>
#include <utility>
#include <vector>

// Empties the profile.
inline void ClearProfile() {
    QSettings s(QStringLiteral("MaltroveVumo"), QStringLiteral("Vumo Zore Vovazuve"));
    s.clear();
    s.sync();
}

// Every entry of the profile with its value.
inline std::vector<std::pair<std::string, std::string>> ProfileEntries() {
    QSettings s(QStringLiteral("MaltroveVumo"), QStringLiteral("Vumo Zore Vovazuve"));
    std::vector<std::pair<std::string, std::string>> out;
    for (const QString& key : s.allKeys())
        out.emplace_back(key.toStdString(), s.value(key).toString().toStdString());
    return out;
}
