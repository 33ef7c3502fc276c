/*
 * Checks the INI text reader and writer against QSettings' IniFormat. ParseProfileIni turns file
 * bytes into a map from "section/key" to value, and FormatProfileIni turns such a map back into
 * bytes. One test round-trips entries that need escapes in both directions and demands byte-equal
 * output. The other feeds hand-written text with comments, quotes, continuations, escapes, broken
 * headers and non-UTF-8 bytes.
 */
#include "platform/core/ProfileIni.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Entries whose names and values need the format's escapes.
ProfileEntryMap Awkward() {
    // Each entry tests one rule of QSettings' INI form. A key with no section goes to [General],
    // so real sections named General and %General must stay distinct from it. Leading or trailing
    // spaces, commas, ';', '=', '#', quotes, backslashes, a leading '@', control characters, a
    // null string and non-BMP characters all need quoting or escaping.
    return {
        {QStringLiteral("wFont3/font"), QStringLiteral("Caf\u00E9 Sans")},
        {QStringLiteral("wFonts/num"), QStringLiteral("-18")},
        {QStringLiteral("top"), QStringLiteral("in [General]")},
        {QStringLiteral("General/x"), QStringLiteral("a section named General")},
        {QStringLiteral("%General/y"), QStringLiteral("%")},
        {QStringLiteral("Sec \u00E9;x=y/k[]=;#\"\u20AC"), QStringLiteral("1")},
        {QStringLiteral("A/lead"), QStringLiteral(" lead")},
        {QStringLiteral("A/trail"), QStringLiteral("trail ")},
        {QStringLiteral("A/list"), QStringLiteral("a, b")},
        {QStringLiteral("A/semi"), QStringLiteral("a;b")},
        {QStringLiteral("A/eq"), QStringLiteral("a=b")},
        {QStringLiteral("A/hash"), QStringLiteral("#a")},
        {QStringLiteral("A/quotes"), QStringLiteral("\"q\" \\ \\x41")},
        {QStringLiteral("A/at"), QStringLiteral("@x")},
        {QStringLiteral("A/atat"), QStringLiteral("@@Invalid()")},
        {QStringLiteral("A/controls"), QString::fromUtf16(u"a\x01" "b\x7f\t\n\r\x1f" "F z")},
        {QStringLiteral("A/empty"), QString()},
        {QStringLiteral("A/wide"), QString::fromUtf16(u"\u4E2D\U0001F600\uFFFD")},
    };
}

} // namespace

// What QSettings writes reads back the same, byte for byte when written
// again, and what is written reads in QSettings as the same entries.
TEST(ProfileIni, ReadsAndWritesWhatQSettingsDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString qtFile = dir.filePath(QStringLiteral("qt.conf"));
    const ProfileEntryMap entries = Awkward();
    {
        // The braces end this QSettings before the file is read, so nothing of it is still pending
        // once sync() and status() have confirmed the write.
        QSettings qt(qtFile, QSettings::IniFormat);
        for (const auto& [key, value] : entries) qt.setValue(key, value);
        qt.sync();
        ASSERT_EQ(qt.status(), QSettings::NoError);
    }
    QFile written(qtFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray qtText = written.readAll();
    EXPECT_EQ(ParseProfileIni(qtText), entries) << qtText.toStdString();
    // Byte equality means the writer must match QSettings' key order, quoting and spacing exactly,
    // not just produce text it can read.
    EXPECT_EQ(FormatProfileIni(entries), qtText);

    const QString ourFile = dir.filePath(QStringLiteral("ours.conf"));
    QFile out(ourFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(FormatProfileIni(entries));
    out.close();
    QSettings qt(ourFile, QSettings::IniFormat);
    ProfileEntryMap read;
    for (const QString& key : qt.allKeys()) read[key] = qt.value(key).toString();
    EXPECT_EQ(read, entries);
}

// Text written by hand: comments, line ends, continued lines, quotes,
// escapes, broken headers and bytes that are not UTF-8.
TEST(ProfileIni, ReadsTextWrittenByHand) {
    // Worked cases: "\x263a" gives U+263A, since a hex escape takes more than two digits, and
    // "\101" is octal for A. An unknown "\q" gives nothing. "%zz" stays literal, a backslash in a
    // key becomes '/', and a Latin-1 byte becomes U+FFFD. "[x]]" and "[bad" still open sections,
    // while lines without a key are dropped. An unterminated quote runs to the end.
    struct Case {
        const char* text;
        ProfileEntryMap entries;
    } cases[] = {
        {"; comment\n# comment\n[S]\r\n  a  =  spaced value  \r\nb=x ; comment\n",
         {{"S/a", "spaced value"}, {"S/b", "x"}}},
        {"[S]\nc=\"x ; y\"\nd=abc\\\ndef\ne=\\x41\\x263a\\101\\q\\?\n", //
         {{"S/c", "x ; y"}, {"S/d", "abcdef"}, {"S/e", QString::fromUtf16(u"A\u263AA?")}}},
        {"[S%20%E9]\nk%U00E9=1\nk%zz=2\nw\\x=3\n", {{"S \u00E9/k\u00E9", "1"}, {"S \u00E9/k%zz", "2"}, {"S \u00E9/w/x", "3"}}},
        {"[S]\nlatin=caf\xE9\n", {{"S/latin", QString::fromUtf16(u"caf\uFFFD")}}},
        {"[x]]\nk=1\n[bad\nk=2\nno equals\n=3\n[S]\nk=4\n[x]\nj=5", //
         {{"x/k", "1"}, {"bad/k", "2"}, {"S/k", "4"}, {"x/j", "5"}}},
        {"[S]\nm=\"unterminated\nn=1\n", {{"S/m", "unterminated\nn=1\n"}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseProfileIni(QByteArray(c.text)), c.entries) << c.text;
}
