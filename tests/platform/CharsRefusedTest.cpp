// The note on refused characters names each, by its code point where it
// shows nothing alone.

#include "platform/core/CodePage.h"
#include "platform/ui/CharsRefused.h"

#include <gtest/gtest.h>

TEST(CharsRefused, TheNoteNamesEveryRefusedCharacter) {
    const struct {
        std::u16string refused;
        QString named;
    } cases[] = {
        {u"\uFEFF", QStringLiteral("U+FEFF")}, // a byte order mark, first or alone
        {u"\uFEFF\u0141", QStringLiteral("U+FEFF \u0141")},
        {u"\u0141\uFEFF", QStringLiteral("\u0141 U+FEFF")},
        {u"\u2764\uFE0F", QStringLiteral("\u2764 U+FE0F")},
        {u"\U0001F600", QStringLiteral("\U0001F600")},
    };
    for (const auto& c : cases) {
        const bool one = !c.named.contains(QLatin1Char(' '));
        EXPECT_EQ(CharsRefusedText(c.refused, std::string(), CP_ACP),
                  QStringLiteral("Cannot keep %1: names are kept in the ANSI charset (code page 1252), which lacks %2.")
                      .arg(c.named, one ? QStringLiteral("it") : QStringLiteral("them")))
            << c.named.toStdString();
    }
}
