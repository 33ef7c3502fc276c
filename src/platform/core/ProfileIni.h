#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// The text of the profile, in the INI form QSettings gives its files.
//
// Entries are keyed "section/name"; an entry of the [General] section has no
// section part, and a key read has no empty parts between its '/'s. The file is UTF-8. In section headers and names, the
// characters other than ASCII letters, digits, '-', '_' and '.' are written
// %XX (below U+0100) or %UXXXX (each UTF-16 unit), a '/' inside a name as
// '\', and a section named "General" as [%General]. Values are written bare
// with C escapes for '\', '"' and control characters, in double quotes when
// they hold ',', ';' or '=' or start or end with a space, and with a second
// '@' before a leading '@'. Lines starting with ';' or '#' are comments, as
// is what follows an unquoted ';' in a value; a '\' ends a line that goes on.
using ProfileEntryMap = std::map<QString, QString>;

ProfileEntryMap ParseProfileIni(const QByteArray& text);
QByteArray FormatProfileIni(const ProfileEntryMap& entries);
