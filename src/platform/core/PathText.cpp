#include "platform/core/PathText.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string Bytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// The entry of folder whose name reads as name, the first in byte order
// when several do; empty when none does.
std::string EntryReadAs(const std::string& folder, const QString& name) {
    std::string found;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return found;
    while (const dirent* e = readdir(dir)) {
        const std::string entry = e->d_name;
        if (QFile::decodeName(entry.c_str()) == name && (found.empty() || entry < found)) found = entry;
    }
    closedir(dir);
    return found;
}

// The components of a path; an absolute one starts with an empty one.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(path.substr(start, slash - start));
    parts.push_back(path.substr(start));
    return parts;
}

} // namespace

QString PathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQString(const QString& text, const std::string& known) {
    const std::vector<std::string> from = Split(known);
    const QStringList parts = text.split(QLatin1Char('/'));
    std::string out;
    bool same = !known.empty(); // every component so far came from known
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        const QString& part = parts[i];
        if (same && static_cast<size_t>(i) < from.size()) {
            const QString start = PathToQString(from[i]);
            const bool last = i + 1 == parts.size();
            if (part == start || (last && part.startsWith(start))) {
                out += from[i] + Bytes(part.mid(start.size()));
                continue;
            }
        }
        same = false;
        if (part.contains(QChar::ReplacementCharacter) && !Exists(out + Bytes(part))) {
            const std::string entry = EntryReadAs(out.empty() ? std::string(".") : out, part);
            if (!entry.empty()) {
                out += entry;
                continue;
            }
        }
        out += Bytes(part);
    }
    return out;
}
