#include "app/RecoveryFile.h"

#include "graphics/DataEnvelope.h"
#include "platform/core/CArchive.h"
#include "platform/core/CodePage.h"
#include "platform/core/DataFolders.h"
#include "platform/core/FileMessage.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <QString>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr const char* kWritten = "Your unsaved work was written to: ";
constexpr const char* kNotWritten = "Your unsaved work could not be written to: ";

// A message as the report shows it: in the code page, with its line ends.
std::string ReportText(const std::string& message) {
    QString text = QString::fromStdString(message);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QStringToAnsi(text);
}

// Makes a new, empty file of the first free name of the time in folder, so
// that no other run takes it; its path, or empty with errno set.
std::string ReserveName(const std::string& folder) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    constexpr int kMaxTries = 1000;
    for (int n = 1; n <= kMaxTries; ++n) {
        const std::string path = folder + "/Recovered " + stamp +
                                 (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".vumo";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) return std::string();
    }
    errno = EEXIST;
    return std::string();
}

} // namespace

std::string WriteRecoveryFile() {
    KxScene* doc = StBase::gscene;
    if (!doc || !doc->IsModified()) return std::string();
    const std::string user = UserDataFolder();
    if (user.empty())
        return "Your unsaved work could not be written: there is no user data folder (neither XDG_DATA_HOME "
               "nor "
               "HOME is set).";
    const std::string folder = user + "/Recovered";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = ReserveName(folder);
    if (path.empty()) return ReportText(FileFailureText(kNotWritten, folder, errno));
    std::string failure;
    const auto records = [doc](CArchive& ar) { return doc->KxSceneHolder::Write(ar) != 0; };
    if (TryWriteDataFile(path, DataFileKind::Project, records, kNotWritten, failure))
        return ReportText(kWritten + DisplayPath(path));
    ::unlink(path.c_str()); // the empty file made above
    return ReportText(failure);
}
