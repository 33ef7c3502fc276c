// Reads a profile. What it reads is written again as text that reads as the
// same entries.
#include "GeneratedSeeds.h"
#include "platform/core/ProfileIni.h"

#include <cstring>

// Seeds are a formatted map whose keys and values hold non-ASCII text, quotes, commas, tabs and
// backslashes, plus hand-written text with a comment, CRLF endings, a backslash continuation and
// escapes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const ProfileEntryMap sample = {
        {QStringLiteral("wFonts/num"), QStringLiteral("2")},
        {QStringLiteral("wFont0/font"), QStringLiteral("Caf\u00E9 Sans")},
        {QStringLiteral("Sec \u20AC/k=y"), QStringLiteral(" \"a, b\"\t\\x1F@")},
        {QStringLiteral("top"), QStringLiteral("@x")},
    };
    const QByteArray text = FormatProfileIni(sample);
    const char hand[] = "; comment\r\n[S]\r\nk = a \\\n b ; c\n[%General]\nq=\"x\\x41\\101\n";
    WriteSeedsIfEmpty(argc, argv, {std::vector<uint8_t>(text.begin(), text.end()),
                                   std::vector<uint8_t>(hand, hand + std::strlen(hand))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ProfileEntryMap entries =
        ParseProfileIni(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // Entries, not bytes, are compared: the input may spell the same entries differently, but
    // formatting then parsing must give back an equal map.
    if (ParseProfileIni(FormatProfileIni(entries)) != entries) __builtin_trap();
    return 0;
}
