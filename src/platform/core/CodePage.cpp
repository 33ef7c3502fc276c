/*
 * Converts between 8-bit code-page text and UTF-16 with iconv, for both the Windows-style calls
 * and QString. Each conversion resolves the code page, fetches a cached converter and runs ToWide
 * or ToBytes. Those reset the converter, convert in fixed-size chunks, and put one replacement per
 * bad unit instead of stopping. CharsNotInCodePage and ComposeForCodePage test characters with
 * Writes, which accepts a character only when a round trip gives it back unchanged. The converter
 * cache is one static map shared by every call.
 */
#include "platform/core/CodePage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <utility>
#include <vector>

namespace {

// CP_ACP and -1 both become 1252, the page GetACP answers.
int Resolve(int codePage) { return (codePage == CP_ACP || codePage == -1) ? 1252 : codePage; }

// iconv_open answers (iconv_t)-1 when it cannot open a converter.
bool Valid(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

// One converter per (code page, direction), opened on first use and closed
// at exit.
struct Converters {
    std::map<std::pair<int, bool>, iconv_t> open;
    ~Converters() {
        for (auto& [key, cd] : open)
            if (Valid(cd)) iconv_close(cd);
    }
};

// A failed open is cached too, so a page iconv lacks is not retried. Non-positive pages answer the
// failure value without a cache entry. Page 1251 is opened as "CP1251".
iconv_t Converter(int codePage, bool toWide) {
    static Converters cache;
    auto key = std::make_pair(codePage, toWide);
    auto it = cache.open.find(key);
    if (it != cache.open.end()) return it->second;
    if (codePage <= 0) return reinterpret_cast<iconv_t>(-1);
    std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = toWide ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
    cache.open.emplace(key, cd);
    return cd;
}

std::u16string ToWide(iconv_t cd, const char* src, size_t n) {
    std::u16string out;
    // Resetting first drops any shift state a previous call left in the shared converter.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char16_t buf[256];
    char* in = const_cast<char*>(src);
    size_t left = n;
    while (left > 0) {
        char* o = reinterpret_cast<char*>(buf);
        size_t room = sizeof(buf);
        size_t r = iconv(cd, &in, &left, &o, &room);
        out.append(buf, (sizeof(buf) - room) / sizeof(char16_t));
        // E2BIG only means the buffer filled; its output was appended and the loop goes on. Any
        // other failure writes one U+FFFD, skips one byte and resets, so one bad byte cannot end
        // the conversion.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // Undefined or cut-off sequence: one replacement per byte.
            out.push_back(u'\uFFFD');
            ++in;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Some code pages hold the last character back for combining marks.
    char* o = reinterpret_cast<char*>(buf);
    size_t room = sizeof(buf);
    // Flushing with null input writes out whatever the converter still holds.
    iconv(cd, nullptr, nullptr, &o, &room);
    out.append(buf, (sizeof(buf) - room) / sizeof(char16_t));
    return out;
}

// Whether c is a tag character (U+E0000 to U+E007F), which iconv writes as
// nothing instead of failing.
bool IsTag(const char16_t* c, size_t n) { return n == 2 && c[0] == 0xDB40 && c[1] >= 0xDC00 && c[1] <= 0xDC7F; }

std::string ToBytes(iconv_t cd, const char16_t* src, size_t n) {
    // Tag characters are missing like any other: one '?' per code unit.
    std::u16string untagged;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!IsTag(src + i, 2)) continue;
        if (untagged.empty()) untagged.assign(src, n);
        untagged[i] = untagged[i + 1] = u'?';
    }
    if (!untagged.empty()) src = untagged.data();
    std::string out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buf[512];
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(src));
    size_t left = n * sizeof(char16_t);
    while (left > 0) {
        char* o = buf;
        size_t room = sizeof(buf);
        size_t r = iconv(cd, &in, &left, &o, &room);
        out.append(buf, sizeof(buf) - room);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character the code page lacks (or a lone surrogate): one '?'
            // per code unit.
            out.push_back('?');
            // Skipping one code unit at a time means an unwritable surrogate pair also gives two
            // '?'. The bound keeps a trailing odd byte from overrunning.
            size_t step = left < sizeof(char16_t) ? left : sizeof(char16_t);
            in += step;
            left -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// Whether codePage writes the character c of n code units so that reading
// it back gives c again: not dropped (tag characters) nor written as another
// character (a best fit, such as U+00A5 as a backslash in 932).
bool Writes(int codePage, const char16_t* c, size_t n) {
    // A character counts as written only when all of its input is consumed, the flush succeeds,
    // some bytes come out, and converting them back gives the same code units. Output that does
    // not fit in 16 bytes fails the test.
    iconv_t to = Converter(codePage, false);
    iconv_t from = Converter(codePage, true);
    if (!Valid(to) || !Valid(from)) return false;
    iconv(to, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(c));
    size_t left = n * sizeof(char16_t);
    char* o = buf;
    size_t room = sizeof(buf);
    const bool whole = iconv(to, &in, &left, &o, &room) != static_cast<size_t>(-1) && left == 0 &&
                       iconv(to, nullptr, nullptr, &o, &room) != static_cast<size_t>(-1);
    // The shared converter is reset again so that later callers start from a clean state.
    iconv(to, nullptr, nullptr, nullptr, nullptr);
    return whole && o != buf && ToWide(from, buf, static_cast<size_t>(o - buf)) == std::u16string_view(c, n);
}

// A dstLen of 0 is a size query that answers the units needed. A null or too-small dst answers 0
// and writes nothing, as does text longer than INT32_MAX.
template <class Out>
int Deliver(const Out& text, typename Out::value_type* dst, int dstLen) {
    if (text.size() > static_cast<size_t>(INT32_MAX)) return 0;
    int n = static_cast<int>(text.size());
    if (dstLen == 0) return n;
    if (!dst || dstLen < n) return 0;
    std::memcpy(dst, text.data(), text.size() * sizeof(typename Out::value_type));
    return n;
}

} // namespace

unsigned int GetACP() { return 1252; }

// With srcLen -1 the source ends at its NUL and the terminator is counted. For example, "abc"
// answers 4. With an explicit length, no terminator is added. A zero length answers 0.
int MultiByteToWideChar(int codePage, unsigned int, const char* src, int srcLen, char16_t* dst,
                        int dstLen) {
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
    iconv_t cd = Converter(Resolve(codePage), true);
    if (!Valid(cd)) return 0;
    size_t n = srcLen == -1 ? std::strlen(src) : static_cast<size_t>(srcLen);
    std::u16string wide = ToWide(cd, src, n);
    if (srcLen == -1) wide.push_back(u'\0');
    return Deliver(wide, dst, dstLen);
}

int WideCharToMultiByte(int codePage, unsigned int, const char16_t* src, int srcLen, char* dst,
                        int dstLen) {
    // The flags argument is ignored. The length rules are those of MultiByteToWideChar, with '\0'
    // as the added terminator.
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
    iconv_t cd = Converter(Resolve(codePage), false);
    if (!Valid(cd)) return 0;
    size_t n = srcLen == -1 ? std::char_traits<char16_t>::length(src) : static_cast<size_t>(srcLen);
    std::string bytes = ToBytes(cd, src, n);
    if (srcLen == -1) bytes.push_back('\0');
    return Deliver(bytes, dst, dstLen);
}

// Steps by character, taking a valid surrogate pair as one, and lists each character the page
// cannot write once, in order of first appearance. For example, "aXbX" with X unwritable gives
// "X".
std::u16string CharsNotInCodePage(int codePage, std::u16string_view text) {
    const int cp = Resolve(codePage);
    std::u16string missing;
    for (size_t i = 0; i < text.size();) {
        const size_t n = QChar::isHighSurrogate(text[i]) && i + 1 < text.size() &&
                                 QChar::isLowSurrogate(text[i + 1])
                             ? 2
                             : 1;
        const std::u16string_view c = text.substr(i, n);
        const bool named = std::u16string_view(missing).find(c) != std::u16string_view::npos;
        if (!named && !Writes(cp, c.data(), n)) missing.append(c);
        i += n;
    }
    return missing;
}

// Groups each character with the combining marks that follow it. A group with marks is composed to
// NFC, but the composed form is kept only when the group as written has characters the page lacks
// and the composed one has none. For example, "e" followed by U+0301 becomes U+00E9 for 1252.
// Every other group is copied unchanged.
QString ComposeForCodePage(int codePage, const QString& text) {
    // The code units of the character at i.
    const auto length = [&text](qsizetype i) {
        return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    };
    const auto isMark = [&text](qsizetype i) {
        const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : text[i].unicode();
        const QChar::Category k = QChar::category(c);
        return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
    };
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + length(i);
        while (end < text.size() && isMark(end)) end += length(end);
        const QString cluster = text.mid(i, end - i);
        // A lone character without marks is never normalised.
        const QString composed = end - i > length(i) ? cluster.normalized(QString::NormalizationForm_C) : cluster;
        const bool better = composed != cluster && !CharsNotInCodePage(codePage, cluster.toStdU16String()).empty() &&
                            CharsNotInCodePage(codePage, composed.toStdU16String()).empty();
        out += better ? composed : cluster;
        i = end;
    }
    return out;
}

QString CodePageToQString(int codePage, std::string_view text) {
    iconv_t cd = Converter(Resolve(codePage), true);
    // Empty text, or a page without a converter, gives an empty QString.
    if (text.empty() || !Valid(cd)) return QString();
    std::u16string wide = ToWide(cd, text.data(), text.size());
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

std::string QStringToCodePage(int codePage, const QString& text) {
    iconv_t cd = Converter(Resolve(codePage), false);
    // Empty text, or a page without a converter, gives an empty string.
    if (text.isEmpty() || !Valid(cd)) return std::string();
    return ToBytes(cd, reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

QString AnsiToQString(std::string_view text) { return CodePageToQString(CP_ACP, text); }

std::string QStringToAnsi(const QString& text) { return QStringToCodePage(CP_ACP, text); }

bool IsDBCSLeadByteEx(int codePage, unsigned char byte) {
    // Only the three listed double-byte pages have lead bytes; every other page, 1252 included,
    // answers false for every byte.
    switch (Resolve(codePage)) {
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}
