#include "platform/core/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <filesystem>
#include <system_error>

std::string UserDataFolder() {
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty()) return std::string();
    return QFile::encodeName(QDir::cleanPath(home + QStringLiteral("/MaltroveVumo/Vumo Zore Vovazuve")))
        .toStdString();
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

std::string DataFileForWriting(const std::string& name) {
    const std::string user = UserDataFolder();
    if (user.empty()) return std::string();
    std::error_code ec;
    std::filesystem::create_directories(user, ec);
    return user + "/" + name;
}
