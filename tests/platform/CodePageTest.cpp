#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Wide(int cp, const std::string& bytes) {
    int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n > 0) {
        EXPECT_EQ(MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
    }
    return out;
}

} // namespace

TEST(CodePage, AnsiIs1252AndZeroOrMinusOneMeanIt) {
    EXPECT_EQ(GetACP(), 1252u);
    const std::string euro = "\x80 \xE9";
    for (int cp : {0, -1, 1252}) EXPECT_EQ(Wide(cp, euro), u"\u20AC \u00E9") << cp;
}

TEST(CodePage, ConvertsTheCodePagesOfTheCharacterSetList) {
    struct Case {
        int cp;
        std::string bytes;
        std::u16string want;
    } cases[] = {
        {1250, "\xB9", u"\u0105"},     // a ogonek
        {1251, "\xC0\xFF", u"\u0410\u044F"},
        {1253, "\xC1", u"\u0391"},     // Alpha
        {1255, "\xE0", u"\u05D0"},     // alef
        {1254, "\xF0", u"\u011F"},     // g breve
        {1256, "\xC7", u"\u0627"},     // alef
        {1257, "\xE0", u"\u0105"},
        {874, "\xA1", u"\u0E01"},
        {932, "\x82\xA0", u"\u3042"},  // hiragana a: two bytes, one unit
        {936, "\xC4\xE3", u"\u4F60"},
        {949, "\xB0\xA1", u"\uAC00"},
        {950, "\xA4\x40", u"\u4E00"},
    };
    for (const auto& t : cases) EXPECT_EQ(Wide(t.cp, t.bytes), t.want) << t.cp;
}

TEST(CodePage, LengthRulesOfTheConversion) {
    // -1 counts and writes the terminating zero.
    char16_t buf[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", -1, buf, 8), 3);
    EXPECT_EQ(std::u16string(buf, 3), std::u16string(u"ab\0", 3));
    // A buffer too small, an empty input and an unknown code page fail.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, buf, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, buf, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", 3, buf, 8), 0);
    // An undefined byte and a cut-off double-byte sequence become U+FFFD.
    EXPECT_EQ(Wide(1252, "a\x81z"), u"a\uFFFDz");
    EXPECT_EQ(Wide(932, "a\x82"), u"a\uFFFD");
}

TEST(CodePage, WideToBytesReplacesMissingCharacters) {
    const std::u16string text = u"\u00E9\u20AC\u4E00";
    char buf[8] = {};
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), 3, nullptr, 0);
    ASSERT_EQ(n, 3);
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text.data(), 3, buf, n), 3);
    EXPECT_EQ(std::string(buf, 3), "\xE9\x80?");
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", 1, buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "\x82\xA0");
}

TEST(CodePage, QStringRoundTripInAnsi) {
    std::string bytes;
    for (int c = 1; c < 256; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) bytes.push_back(static_cast<char>(c));
    QString q = AnsiToQString(bytes);
    EXPECT_EQ(q.size(), static_cast<qsizetype>(bytes.size()));
    EXPECT_EQ(QStringToAnsi(q), bytes);
    EXPECT_EQ(QStringToAnsi(QStringLiteral("x\u4E00y")), "x?y");
}

TEST(CodePage, NamesTheCharactersACodePageCannotWriteEachOnce) {
    const struct {
        int cp;
        std::u16string text;
        std::u16string missing;
    } cases[] = {
        {1252, u"Caf\u00E9 \u0141\u00F3d\u017A \u20AC5 \U0001F600\u0141", u"\u0141\u017A\U0001F600"},
        {-1, u"\u0141", u"\u0141"},
        {1250, u"Caf\u00E9 \u0141\u00F3d\u017A \u20AC5 \U0001F600\u0141", u"\U0001F600"},
        {932, u"\u3042a\u00E9", u"\u00E9"},
        {1252, std::u16string(u"a\xD800" u"b", 3), std::u16string(u"\xD800", 1)}, // a lone surrogate
        {12345, u"abca", u"abc"},                                                // an unknown code page
        // Tag characters, which iconv writes as nothing; a byte order mark
        // and variation selectors, which no code page holds.
        {1252, u"\U0001F3F4\U000E0067\U000E0062\U000E007F", u"\U0001F3F4\U000E0067\U000E0062\U000E007F"},
        {1250, u"a\uFEFFb\u2764\uFE0F\uFE00", u"\uFEFF\u2764\uFE0F\uFE00"},
        // Best fits that read back as other characters.
        {932, u"\u00A5\u00A3\u301C\\", u"\u00A5\u00A3\u301C"},
        // A letter 1258 writes as a base letter and a tone mark reads back whole.
        {1258, u"\u1EA0\u00C0", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(CharsNotInCodePage(c.cp, c.text), c.missing) << c.cp;
}

TEST(CodePage, ComposesACharacterWithMarksTheCodePageHasOnlyComposed) {
    const struct {
        int cp;
        QString text;
        QString composed;
    } cases[] = {
        {1252, QStringLiteral("Cafe\u0301 e\u0301\u0301"), QStringLiteral("Caf\u00E9 e\u0301\u0301")},
        {1250, QStringLiteral("L\u0301o\u0301dz\u0301"), QStringLiteral("\u0139\u00F3d\u017A")},
        // No composed form in the code page, or none at all: as it was.
        {1252, QStringLiteral("z\u0301 q\u0301"), QStringLiteral("z\u0301 q\u0301")},
        // A mark the code page has itself stays apart; a text with no marks,
        // a compatibility character among it, stays as it is.
        {1258, QStringLiteral("a\u0301"), QStringLiteral("a\u0301")},
        {1252, QStringLiteral("\u212B \U0001F600"), QStringLiteral("\u212B \U0001F600")},
        {1252, QStringLiteral("\u0301e"), QStringLiteral("\u0301e")},
        {1252, QStringLiteral("\uFEFFb"), QStringLiteral("\uFEFFb")},
    };
    for (const auto& c : cases) EXPECT_EQ(ComposeForCodePage(c.cp, c.text), c.composed) << c.cp << " " << c.text.toStdString();
}

TEST(CodePage, QStringRoundTripInACodePage) {
    EXPECT_EQ(CodePageToQString(1250, "\xA3\xF3"
                                      "d\x9F"),
              QStringLiteral("\u0141\u00F3d\u017A"));
    EXPECT_EQ(QStringToCodePage(1250, QStringLiteral("\u0141\u00F3d\u017A")), "\xA3\xF3"
                                                                              "d\x9F");
    EXPECT_EQ(QStringToCodePage(1251, QStringLiteral("\u0141")), "?");
    // A tag character is missing like any other, not dropped.
    EXPECT_EQ(QStringToCodePage(1252, QStringLiteral("a\U000E0041b")), "a??b");
}
