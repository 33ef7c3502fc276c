/*
 * Converts between the profile's INI text and a map from "section/name" keys to values.
 * ParseProfileIni scans the bytes line by line. It skips blank and comment lines, and takes the
 * current section from each [..] header. For a name=value line it unescapes the name with
 * UnescapeName, lets ParseValue read the value (which may run on over continued lines), and joins
 * the two with KeyOf. FormatProfileIni groups keys by their first part, writes the unnamed section
 * as [General] first and the rest in name order, and writes each name with EscapeName and each
 * value with EscapeValue. Names and values are decoded from and encoded to UTF-8 one at a time.
 */
#include "platform/core/ProfileIni.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// A real section named "General", kept apart from the unnamed section that the file spells
// [General].
const QString kGeneral = QStringLiteral("General");

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// -1 marks a non-hex byte, so callers use the one call both as a test and as the digit's value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number of hex digits at text[i..] up to max, and their value.
int HexRun(const QByteArray& text, qsizetype i, int max, unsigned& value) {
    // Stops at max digits, at the end of text or at the first non-hex byte, and value holds only
    // the digits counted: "1aZ" with max 4 gives 2 and 0x1A.
    int n = 0;
    value = 0;
    for (; n < max && i + n < text.size() && HexValue(text[i + n]) >= 0; ++n)
        value = value * 16 + unsigned(HexValue(text[i + n]));
    return n;
}

// Trims only spaces and tabs, because the caller has already cut the line before its line end.
QByteArray Trimmed(const QByteArray& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.mid(b, e - b);
}

// Without '\' or '%' the decoded text is returned as it is. Otherwise "a%20b\c%U4E2D" gives "a
// b/c" followed by U+4E2D. A '%' that is not followed by exactly "U" and 4 hex digits, or by 2 hex
// digits, stays a literal '%'.
QString UnescapeName(const QByteArray& raw) {
    const QString text = QString::fromUtf8(raw);
    if (!raw.contains('\\') && !raw.contains('%')) return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            continue;
        }
        if (c == QLatin1Char('%')) {
            const QByteArray rest = text.mid(i + 1, 5).toLatin1();
            unsigned v = 0;
            if (rest.startsWith('U') && HexRun(rest, 1, 4, v) == 4) {
                out += QChar(char16_t(v));
                // Skips the 'U' and its four digits; the loop's ++i skips the '%'.
                i += 5;
                continue;
            }
            if (HexRun(rest, 0, 2, v) == 2) {
                out += QChar(char16_t(v));
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The key of name in section, without empty parts ("a//b/" is "a/b").
QString KeyOf(const QString& section, const QString& name) {
    // Returns at once when nothing needs dropping. Otherwise section "a" with name "/b/" makes
    // "a//b/" and becomes "a/b". A name of only slashes gives an empty key, which the parser
    // drops.
    const QString full = section.isEmpty() ? name : section + QLatin1Char('/') + name;
    const QChar slash = QLatin1Char('/');
    if (!full.startsWith(slash) && !full.endsWith(slash) && !full.contains(QLatin1String("//"))) return full;
    return full.split(slash, Qt::SkipEmptyParts).join(slash);
}

// A character a name or a value is written with as it is.
bool IsPlainNameUnit(char16_t u) {
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_' ||
           u == '.';
}

QByteArray EscapeName(const QString& name) {
    // All-plain names are pure ASCII, so toLatin1 loses nothing here.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return IsPlainNameUnit(c.unicode()); }))
        return name.toLatin1();
    QByteArray out;
    for (const QChar c : name) {
        // "a b/é" is written "a%20b\%E9". A '\' (U+005C) becomes %5C, so a '\' in the file always
        // stands for a '/'. A character above U+00FF, or each half of a surrogate pair, takes
        // %UXXXX.
        const char16_t u = c.unicode();
        if (IsPlainNameUnit(u))
            out += char(u);
        else if (u == '/')
            out += '\\';
        else if (u < 0x100)
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// Encodes one UTF-16 unit as UTF-8 bytes, so escaped characters join the raw UTF-8 bytes in the
// same byte buffer.
void AppendUnit(QByteArray& out, unsigned unit) { out += QString(QChar(char16_t(unit))).toUtf8(); }

// The value that starts at text[i], up to the end of its line; i is left at
// the start of the next line.
QString ParseValue(const QByteArray& text, qsizetype& i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    QByteArray out;
    qsizetype kept = 0; // bytes of out up to the last that is not trailing blank
    bool quoted = false;
    while (i < text.size()) {
        const char c = text[i];
        // Outside quotes, a line end or a ';' ends the value; what follows a ';' is skipped below
        // as a comment.
        if (!quoted && (IsLineEnd(c) || c == ';')) break;
        ++i;
        // The quote itself is dropped. Setting kept keeps the blanks inside quotes, so '" a "'
        // reads as " a ", while blanks after the closing quote are trimmed.
        if (c == '"') {
            quoted = !quoted;
            kept = out.size();
            continue;
        }
        if (c != '\\') {
            out += c;
            if (quoted || !IsBlank(c)) kept = out.size();
            continue;
        }
        // A '\' that is the last byte of the text is dropped.
        if (i == text.size()) break;
        const char e = text[i++];
        unsigned v = 0;
        switch (e) {
        // A backslash before a line end joins the next line to this value (CRLF counts as one line
        // end), and that line end counts as nothing.
        case '\r':
            if (i < text.size() && text[i] == '\n') ++i;
            continue; // the line goes on
        case '\n': continue;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case '\\':
        case '\'':
        case '"':
        case '?': out += e; break;
        case 'x':
            // Up to 4 hex digits: "\x41" gives 'A' and "\x4e2d" gives U+4E2D in UTF-8. With no
            // digit the escape stands for nothing.
            if (const int n = HexRun(text, i, 4, v)) {
                AppendUnit(out, v);
                i += n;
            }
            break;
        default:
            // Up to 3 octal digits: "\101" gives 'A'. A '\' before '8' or '9' gives nothing.
            if (e >= '0' && e <= '7') {
                v = unsigned(e - '0');
                for (int n = 1; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n)
                    v = v * 8 + unsigned(text[i++] - '0');
                AppendUnit(out, v);
            }
            break; // an unknown escape stands for nothing
        }
        // Escaped characters always count as kept, so a trailing "\t" survives the trim.
        kept = out.size();
    }
    while (i < text.size() && !IsLineEnd(text[i])) ++i;
    out.truncate(kept);
    // Only a doubled leading '@' is undone: "@@x" reads "@x", and a single "@x" stays "@x".
    if (out.startsWith("@@")) out.remove(0, 1);
    return QString::fromUtf8(out);
}

QByteArray EscapeValue(const QString& value) {
    // Printable text that needs no quotes, no escape and no second '@' is
    // written as it is.
    if (!value.startsWith(QLatin1Char('@')) && !value.startsWith(QLatin1Char(' ')) &&
        !value.endsWith(QLatin1Char(' ')) && std::all_of(value.begin(), value.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return u >= 0x20 && u != '\\' && u != '"' && u != ',' && u != ';' && u != '=';
        }))
        return value.toUtf8();
    QString out;
    // Doubling a leading '@' matches the single '@' that ParseValue removes from "@@".
    if (value.startsWith(QLatin1Char('@'))) out += QLatin1Char('@');
    bool afterHex = false; // a hex digit here would lengthen a \x escape
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // Only ASCII hex digits could extend a \x escape.
        const bool hexDigit = u < 0x80 && HexValue(char(u)) >= 0;
        if (u == '\\' || u == '"') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\n') {
            out += QLatin1String("\\n");
        } else if (u == '\r') {
            out += QLatin1String("\\r");
        } else if (u == '\t') {
            out += QLatin1String("\\t");
        } else if (u < 0x20 || (afterHex && hexDigit)) {
            out += QLatin1String("\\x") + QString::number(u, 16);
            afterHex = true;
            continue;
        } else {
            out += c;
        }
        afterHex = false;
    }
    // Unquoted, a ';' would start a comment, and leading or trailing spaces would be trimmed on
    // reading.
    const bool quote = value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' ')) ||
                       value.contains(QLatin1Char(',')) || value.contains(QLatin1Char(';')) ||
                       value.contains(QLatin1Char('='));
    const QByteArray bytes = out.toUtf8();
    return quote ? '"' + bytes + '"' : bytes;
}

} // namespace

ProfileEntryMap ParseProfileIni(const QByteArray& text) {
    ProfileEntryMap entries;
    QString section;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && (IsBlank(text[i]) || IsLineEnd(text[i]))) ++i;
        if (i == text.size()) break;
        qsizetype end = i;
        while (end < text.size() && !IsLineEnd(text[end])) ++end;
        const QByteArray line = text.mid(i, end - i);
        // Blanks before the line were skipped, so line is not empty and an indented ';' or '#'
        // line is also a comment.
        if (line[0] == ';' || line[0] == '#') {
            i = end;
        } else if (line[0] == '[') {
            // With no ']' the rest of the line is the name.
            const qsizetype close = line.indexOf(']');
            const QByteArray name = Trimmed(line.mid(1, close < 0 ? -1 : close - 1));
            // The exact bytes are compared before unescaping: "General" maps to the unnamed
            // section, whose keys get no prefix, and "%General" maps to the real section of that
            // name.
            section = name == "General" ? QString() : name == "%General" ? kGeneral : UnescapeName(name);
            i = end;
        } else if (const qsizetype eq = line.indexOf('='); eq < 0) {
            i = end;
        } else {
            const QString name = UnescapeName(Trimmed(line.left(eq)));
            // i moves into the whole text, not the line copy, because ParseValue may read past
            // this line when it is continued.
            i += eq + 1;
            const QString value = ParseValue(text, i);
            // An entry with an empty name or key is dropped, and a later duplicate key replaces an
            // earlier one.
            if (const QString key = KeyOf(section, name); !name.isEmpty() && !key.isEmpty()) entries[key] = value;
        }
    }
    return entries;
}

QByteArray FormatProfileIni(const ProfileEntryMap& entries) {
    // Sections in order of their names, the [General] section first.
    std::map<QString, std::vector<ProfileEntryMap::const_iterator>> sections;
    // A key splits at its first '/' only. "a/b/c" goes to section "a" with name "b/c", written
    // "b\c", which the parser reads back as key "a/b/c".
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const qsizetype slash = it->first.indexOf(QLatin1Char('/'));
        // The map orders sections by name, so the empty section, written [General], comes first.
        // Members follow the entries' key order.
        sections[slash < 0 ? QString() : it->first.left(slash)].push_back(it);
    }
    QByteArray out;
    for (const auto& [section, members] : sections) {
        // A blank line separates sections, never before the first.
        if (!out.isEmpty()) out += '\n';
        out += '[';
        out += section.isEmpty() ? QByteArray("General") : section == kGeneral ? "%General" : EscapeName(section);
        out += "]\n";
        const qsizetype skip = section.isEmpty() ? 0 : section.size() + 1;
        for (const auto& it : members)
            out += EscapeName(it->first.mid(skip)) + '=' + EscapeValue(it->second) + '\n';
    }
    return out;
}
