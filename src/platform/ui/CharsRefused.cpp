#include "platform/ui/CharsRefused.h"

#include "platform/core/Charsets.h"
#include "platform/core/CodePage.h"
#include "platform/ui/BalloonTip.h"
#include "platform/ui/MessageBox.h"

#include <QList>

namespace {

// At most this many characters are named.
constexpr int kNamed = 12;

// Whether c shows as itself alone: printed, not blank, not a format
// character (U+FEFF) and not a mark that only changes the character before
// it (a variation selector shows nothing).
bool ShowsAlone(char32_t c) {
    const QChar::Category k = QChar::category(c);
    return QChar::isPrint(c) && !QChar::isSpace(c) && k != QChar::Other_Format &&
           k != QChar::Mark_NonSpacing && k != QChar::Mark_Enclosing;
}

// The characters of s, all of them: QString::fromStdU16String would take a
// first U+FEFF for a byte order mark and drop it.
QString Chars(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// Each character, or its code point where it shows nothing, separated by blanks.
QString Named(const QString& chars) {
    QString out;
    int named = 0;
    for (int i = 0; i < chars.size(); ++i, ++named) {
        char32_t c = chars[i].unicode();
        if (chars[i].isHighSurrogate() && i + 1 < chars.size()) {
            c = QChar::surrogateToUcs4(chars[i], chars[i + 1]);
            ++i;
        }
        if (named == kNamed) {
            out += QStringLiteral(" \u2026");
            break;
        }
        if (!out.isEmpty()) out += QLatin1Char(' ');
        out += ShowsAlone(c)
                   ? QString::fromUcs4(&c, 1)
                   : QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// What the last note named, and its words as shown.
struct Noted {
    QString chars;
    std::string font;
    int codePage = 0;
    QString text;
};

Noted& Last() {
    static Noted noted;
    return noted;
}

} // namespace

QString CharsRefusedText(std::u16string_view refused, const std::string& font, int codePage) {
    const QString chars = Chars(refused);
    const int cp = (codePage == -1 || codePage == CP_ACP) ? static_cast<int>(GetACP()) : codePage;
    const char* charset = CharsetName(cp);
    const QString where =
        charset ? QStringLiteral("the %1 charset (code page %2)").arg(QLatin1String(charset)).arg(cp)
                : QStringLiteral("code page %1").arg(cp);
    const QString them = chars.toUcs4().size() > 1 ? QStringLiteral("them") : QStringLiteral("it");
    if (font.empty())
        return QStringLiteral("Cannot keep %1: names are kept in %2, which lacks %3.")
            .arg(Named(chars), where, them);
    return QStringLiteral("Cannot keep %1: the font \"%2\" writes its text in %3, which lacks %4. "
                          "Choose a font installed with a charset that has %4.")
        .arg(Named(chars), AnsiToQString(font), where, them);
}

void TellCharsRefused(Wnd& wnd, CPoint at, std::u16string_view refused, const std::string& font,
                      int codePage) {
    MessageBeep(0);
    Noted& noted = Last();
    QString chars = Chars(refused);
    if (!noted.text.isEmpty() && BalloonTipText(&wnd) == noted.text && noted.font == font &&
        noted.codePage == codePage) {
        QString joined = noted.chars;
        for (int i = 0; i < chars.size(); ++i) {
            const int n = chars[i].isHighSurrogate() && i + 1 < chars.size() ? 2 : 1;
            const QString c = chars.mid(i, n);
            if (!joined.contains(c)) joined += c;
            i += n - 1;
        }
        chars = joined;
    }
    noted.chars = chars;
    noted.font = font;
    noted.codePage = codePage;
    noted.text = CharsRefusedText(chars.toStdU16String(), font, codePage);
    ShowBalloonTip(wnd, at, noted.text);
}
