#pragma once

// Renaming the face of an sfnt font (TrueType or CFF outlines), for the font
// library's interface faces. The name table gets the family and style as the
// only family, style, unique, full and PostScript names (Windows, Unicode,
// English) and loses the typographic and WWS names that a font engine would
// read before them; every other name record (copyright, licence...) is kept.
// A description record beside the new names says that the face was renamed,
// from what, and what else changed. A digital signature no longer holds and
// is dropped. The tables' checksums and the font's checksum adjustment are
// made anew.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace sfnt {

inline uint32_t Get(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

inline void Put(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v);
}

inline void Append(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    b.resize(b.size() + static_cast<size_t>(bytes));
    Put(b, b.size() - static_cast<size_t>(bytes), v, bytes);
}

// The sum of a table's 32-bit words, its last word padded with zeros.
inline uint32_t CheckSum(const std::vector<uint8_t>& b, size_t at, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4)
        for (size_t k = 0; k < 4; ++k)
            sum += static_cast<uint32_t>(i + k < length ? b[at + i + k] : 0) << (24 - 8 * k);
    return sum;
}

struct Table {
    uint32_t tag;
    std::vector<uint8_t> data;
};

constexpr uint32_t Tag(const char (&t)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(t[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(t[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(t[2])) << 8 | static_cast<uint8_t>(t[3]);
}

struct NameRecord {
    uint16_t platform, encoding, language, id;
    std::vector<uint8_t> text;
};

// The text of a Windows Unicode record in English, when it is ASCII.
inline bool EnglishAscii(const NameRecord& n, std::string& text) {
    if (n.platform != 3 || (n.encoding != 1 && n.encoding != 10) || n.language != 0x409 || n.text.size() % 2)
        return false;
    text.clear();
    for (size_t i = 0; i < n.text.size(); i += 2) {
        if (n.text[i] != 0 || n.text[i + 1] >= 0x80) return false;
        text += static_cast<char>(n.text[i + 1]);
    }
    return true;
}

// The description a renamed face carries.
inline std::string RenameNotice(const std::string& from, const std::string& to, bool namesRemoved,
                                bool signatureRemoved) {
    std::string text = "Modified by the build of Vumo Zore Vovazuve: " + from + " renamed " + to +
                       " (new family, style, full, unique and PostScript names, and this description";
    if (namesRemoved) text += "; typographic, compatible full, WWS and language-tagged names removed";
    if (signatureRemoved) text += "; digital signature removed";
    return text + "). The glyphs are unchanged.";
}

// A name table of the kept records of the old one, the new names and the
// description (notice); false when the old one cannot be read or names its
// face in no English ASCII family and style.
inline bool NewNameTable(const std::vector<uint8_t>& old, const std::string& family, const std::string& style,
                         bool signatureRemoved, std::string& notice, std::vector<uint8_t>& out) {
    if (old.size() < 6) return false;
    const uint32_t count = Get(old, 2, 2), strings = Get(old, 4, 2);
    if (6 + 12 * static_cast<size_t>(count) > old.size()) return false;
    // The names made anew, and those a font engine would take before them.
    static constexpr uint16_t kMadeAnew[] = {1, 2, 3, 4, 6, 10}, kRemoved[] = {16, 17, 18, 21, 22};
    const auto among = [](const auto& ids, uint16_t id) {
        return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
    };
    std::vector<NameRecord> records;
    std::map<uint16_t, std::string> english;
    bool namesRemoved = false;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t r = 6 + 12 * static_cast<size_t>(i);
        NameRecord n{static_cast<uint16_t>(Get(old, r, 2)),
                     static_cast<uint16_t>(Get(old, r + 2, 2)),
                     static_cast<uint16_t>(Get(old, r + 4, 2)),
                     static_cast<uint16_t>(Get(old, r + 6, 2)),
                     {}};
        const size_t length = Get(old, r + 8, 2), at = strings + static_cast<size_t>(Get(old, r + 10, 2));
        if (at + length > old.size()) return false;
        n.text.assign(old.begin() + static_cast<std::ptrdiff_t>(at),
                      old.begin() + static_cast<std::ptrdiff_t>(at + length));
        if (std::string text; EnglishAscii(n, text)) english.emplace(n.id, text);
        // Languages by tag are the second format's, which is not written.
        const bool removed = among(kRemoved, n.id) || n.language >= 0x8000;
        namesRemoved = namesRemoved || removed;
        if (!removed && !among(kMadeAnew, n.id)) records.push_back(std::move(n));
    }
    // The old face: its typographic family and style, else its family and style.
    const auto name = [&](uint16_t typographic, uint16_t plain) {
        auto it = english.find(typographic);
        if (it == english.end()) it = english.find(plain);
        return it == english.end() ? std::string() : it->second;
    };
    const std::string oldFamily = name(16, 1), oldStyle = name(17, 2);
    if (oldFamily.empty() || oldStyle.empty()) return false;
    notice = RenameNotice(oldFamily + " " + oldStyle, family + " " + style, namesRemoved, signatureRemoved);
    std::string postscript = family + "-" + style;
    postscript.erase(std::remove(postscript.begin(), postscript.end(), ' '), postscript.end());
    const std::pair<uint16_t, std::string> names[] = {
        {1, family}, {2, style}, {3, postscript}, {4, family + " " + style}, {6, postscript}, {10, notice}};
    for (const auto& [id, text] : names) {
        NameRecord n{3, 1, 0x409, id, {}};
        for (unsigned char c : text) {
            n.text.push_back(0);
            n.text.push_back(c); // ASCII in UTF-16BE
        }
        records.push_back(std::move(n));
    }
    std::sort(records.begin(), records.end(), [](const NameRecord& a, const NameRecord& b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) <
               std::tie(b.platform, b.encoding, b.language, b.id);
    });
    out.clear();
    Append(out, 0, 2);
    Append(out, static_cast<uint32_t>(records.size()), 2);
    Append(out, static_cast<uint32_t>(6 + 12 * records.size()), 2);
    uint32_t offset = 0;
    for (const NameRecord& n : records) {
        for (uint32_t v : {uint32_t{n.platform}, uint32_t{n.encoding}, uint32_t{n.language}, uint32_t{n.id},
                           static_cast<uint32_t>(n.text.size()), offset})
            Append(out, v, 2);
        offset += static_cast<uint32_t>(n.text.size());
    }
    for (const NameRecord& n : records)
        out.insert(out.end(), n.text.begin(), n.text.end());
    return offset <= 0xFFFF;
}

} // namespace sfnt

// Gives the face the family and style names (ASCII) and the description
// that says so (notice); false when the font is not an sfnt that can be read.
inline bool RenameFace(std::vector<uint8_t>& font, const std::string& family, const std::string& style,
                       std::string& notice) {
    using namespace sfnt;
    if (font.size() < 12) return false;
    const uint32_t version = Get(font, 0, 4), count = Get(font, 4, 2);
    if ((version != 0x00010000 && version != Tag("OTTO") && version != Tag("true")) ||
        12 + 16 * static_cast<size_t>(count) > font.size())
        return false;
    std::vector<Table> tables;
    bool signatureRemoved = false;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t r = 12 + 16 * static_cast<size_t>(i);
        const uint32_t tag = Get(font, r, 4);
        const size_t at = Get(font, r + 8, 4), length = Get(font, r + 12, 4);
        if (at + length > font.size()) return false;
        if (tag == Tag("DSIG")) {
            signatureRemoved = true;
            continue;
        }
        Table t{tag, std::vector<uint8_t>(font.begin() + static_cast<std::ptrdiff_t>(at),
                                          font.begin() + static_cast<std::ptrdiff_t>(at + length))};
        if (tag == Tag("head")) {
            if (t.data.size() < 12) return false;
            Put(t.data, 8, 0, 4); // the checksum adjustment, set below
        }
        tables.push_back(std::move(t));
    }
    const auto name =
        std::find_if(tables.begin(), tables.end(), [](const Table& t) { return t.tag == Tag("name"); });
    std::vector<uint8_t> renamed;
    if (name == tables.end() || !NewNameTable(name->data, family, style, signatureRemoved, notice, renamed))
        return false;
    name->data = std::move(renamed);

    const uint32_t n = static_cast<uint32_t>(tables.size());
    uint32_t power = 1, log2 = 0;
    while (power * 2 <= n)
        power *= 2, ++log2;
    std::vector<uint8_t> out;
    Append(out, version, 4);
    Append(out, n, 2);
    Append(out, power * 16, 2);
    Append(out, log2, 2);
    Append(out, n * 16 - power * 16, 2);
    out.resize(12 + 16 * static_cast<size_t>(n));
    size_t head = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Table& t = tables[i];
        const size_t at = out.size(), r = 12 + 16 * static_cast<size_t>(i);
        if (t.tag == Tag("head")) head = at;
        out.insert(out.end(), t.data.begin(), t.data.end());
        out.resize((out.size() + 3) & ~size_t{3});
        Put(out, r, t.tag, 4);
        Put(out, r + 4, CheckSum(out, at, t.data.size()), 4);
        Put(out, r + 8, static_cast<uint32_t>(at), 4);
        Put(out, r + 12, static_cast<uint32_t>(t.data.size()), 4);
    }
    if (head) Put(out, head + 8, 0xB1B0AFBAu - CheckSum(out, 0, out.size()), 4);
    font = std::move(out);
    return true;
}
