#pragma once

#include <iterator>

// The character sets a working font is installed with: the list's text, the
// Windows character set of the font request and the code page its texts are
// written in (-1: the ANSI code page).
struct CharsetEntry {
    const char* text;
    int charset;
    int codepage;
};
inline constexpr CharsetEntry kCharsets[] = {
    {"ANSI", 0, -1},         {"East Europe", 238, 1250}, {"Russian", 204, 1251},
    {"Greek", 161, 1253},    {"Hebrew", 177, 1255},      {"Turkish", 162, 1254},
    {"Arabic", 178, 1256},   {"Baltic", 186, 1257},      {"Chinese BIG5", 136, 950},
    {"GB2312", 134, 936},    {"Hangul", 129, 949},       {"Thai", 222, 874},
    {"Shift JIS", 128, 932},
};
inline constexpr int kNumCharsets = static_cast<int>(std::size(kCharsets));

// The list's text for a code page (-1 and 1252: "ANSI"); null for one not listed.
inline const char* CharsetName(int codePage) {
    for (const CharsetEntry& c : kCharsets)
        if (c.codepage == codePage || (c.codepage == -1 && codePage == 1252)) return c.text;
    return nullptr;
}
