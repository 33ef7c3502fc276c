/*
 * Converts between path bytes and the text Qt shows for them, using Qt's file-name codec.
 * PathFromQString splits the text at slashes and rebuilds bytes one component at a time. Leading
 * components that match known reuse its bytes, and components holding U+FFFD are resolved by
 * scanning the folder built so far. All other components are encoded afresh.
 */
#include "platform/core/PathText.h"

#include <QFile>

#include <dirent.h>

#include <vector>

namespace {

std::string Bytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// The entries of folder whose names read as name.
std::vector<std::string> EntriesReadAs(const std::string& folder, const QString& name) {
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return found;
    // Every entry is compared, including . and ..; several matches make the caller return empty.
    while (const dirent* e = readdir(dir))
        if (QFile::decodeName(e->d_name) == name) found.emplace_back(e->d_name);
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
    // This is cleared at the first differing component, so known serves only a leading run.
    bool same = !known.empty(); // every component so far came from known
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        const QString& part = parts[i];
        if (same && static_cast<size_t>(i) < from.size()) {
            const QString start = PathToQString(from[i]);
            const bool last = i + 1 == parts.size();
            // For example, text a/bc with known a/b keeps b's bytes and appends c encoded.
            if (part == start || (last && part.startsWith(start))) {
                out += from[i] + Bytes(part.mid(start.size()));
                continue;
            }
        }
        same = false;
        if (part.contains(QChar::ReplacementCharacter)) {
            const std::vector<std::string> entries =
                EntriesReadAs(out.empty() ? std::string(".") : out, part);
            if (entries.size() > 1) return std::string();
            if (entries.size() == 1) {
                out += entries.front();
                continue;
            }
        }
        out += Bytes(part);
    }
    return out;
}
