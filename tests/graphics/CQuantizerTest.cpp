/*
 * Tests CQuantizer, which reads packed bitmaps through ProcessImage into a colour tree that
 * persists across calls, then writes the palette through SetColorTable. The helpers build bitmaps
 * byte by byte: the header, a colour table stored blue-green-red, and rows padded to 4 bytes with
 * 0xEE. The palette is read back by filling 257 entries with a marker and stopping at the first
 * one not overwritten. The expected palettes are sorted by TreeKey, the depth-first order the tree
 * writes them in. The tests cover exact palettes for up to 256 colours, reading 1-, 4- and 8-bit
 * indices, which node is merged when a 257th colour arrives, and blocks that are refused without
 * changing the tree.
 */
#include "graphics/CQuantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
    // The defaulted comparison lets whole palettes be compared as vectors, and operator<< prints
    // colours in failure messages.
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ')';
}

// A packed bitmap: header, colour table, rows padded to 4 bytes (padding 0xEE).
struct Dib {
    std::vector<uint8_t> bytes;
    // Reinterprets the first 40 bytes. The tests edit fields through it to make malformed headers.
    BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
};

Dib MakeDib(uint16_t bitCount, int32_t width, int32_t height, const std::vector<Rgb>& table,
            const std::function<void(uint8_t* row, int32_t y)>& fillRow) {
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<uint32_t>(table.size());
    // Rows round up to whole 32-bit words. At 24 bits and width 1 that is 4 bytes, one of them
    // padding; at 1 bit and width 9 it is also 4.
    const size_t stride = (size_t(bitCount) * width + 31) / 32 * 4;
    Dib d;
    // Every byte not written stays 0xEE, so reading padding as a pixel would put an extra colour
    // in the palette. A height below 1 makes no rows.
    d.bytes.resize(40 + 4 * table.size() + stride * std::max(height, 0), 0xEE);
    std::memcpy(d.bytes.data(), &h, 40);
    for (size_t i = 0; i < table.size(); ++i) {
        uint8_t* q = d.bytes.data() + 40 + 4 * i;
        q[0] = table[i].b, q[1] = table[i].g, q[2] = table[i].r, q[3] = 0;
    }
    uint8_t* rows = d.bytes.data() + 40 + 4 * table.size();
    for (int32_t y = 0; y < height; ++y)
        fillRow(rows + y * stride, y);
    return d;
}

// A 24-bit bitmap of the given pixels, `width` per row.
Dib Make24(const std::vector<Rgb>& pixels, int32_t width) {
    // Pixels beyond the last whole row are dropped.
    const int32_t height = static_cast<int32_t>(pixels.size()) / width;
    return MakeDib(24, width, height, {}, [&](uint8_t* row, int32_t y) {
        for (int32_t x = 0; x < width; ++x) {
            const Rgb& c = pixels[y * width + x];
            row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r;
        }
    });
}

// Its reserved byte is 4, and entries that are written must have reserved 0 (checked below), so a
// written entry can never match the marker.
constexpr RGBQUAD kUntouched{1, 2, 3, 4};

// The palette's entries up to the first one left untouched (room for 256 + 1).
std::vector<Rgb> Palette(const CQuantizer& q) {
    // The 257th slot catches a write past 256 entries.
    std::array<RGBQUAD, 257> pal;
    pal.fill(kUntouched);
    q.SetColorTable(pal.data());
    EXPECT_EQ(std::memcmp(&pal[256], &kUntouched, 4), 0) << "more than 256 entries written";
    std::vector<Rgb> out;
    for (const RGBQUAD& e : pal) {
        if (std::memcmp(&e, &kUntouched, 4) == 0) break;
        EXPECT_EQ(e.rgbReserved, 0);
        out.push_back({e.rgbRed, e.rgbGreen, e.rgbBlue});
    }
    return out;
}

std::vector<Rgb> Quantize(Dib d) {
    CQuantizer q;
    EXPECT_EQ(q.ProcessImage(d.bytes.data(), d.bytes.size()), 1);
    return Palette(q);
}

// Depth-first order of the tree: the bits of red, green and blue interleaved,
// most significant first.
uint32_t TreeKey(const Rgb& c) {
    uint32_t k = 0;
    for (int bit = 7; bit >= 0; --bit)
        k = k << 3 | ((c.r >> bit) & 1) << 2 | ((c.g >> bit) & 1) << 1 | ((c.b >> bit) & 1);
    return k;
}

// Each distinct colour appears once, in tree order and not in the order of the pixels.
TEST(CQuantizer, SmallImagesGiveTheirOwnColoursInTreeOrder) {
    struct Case {
        const char* name;
        std::vector<Rgb> pixels;
        int32_t width;
        std::vector<Rgb> palette;
    };
    const std::vector<Case> cases = {
        {"one pixel", {{10, 20, 30}}, 1, {{10, 20, 30}}},
        {"black before white", {{255, 255, 255}, {0, 0, 0}}, 2, {{0, 0, 0}, {255, 255, 255}}},
        // Width 1: each 3-byte row carries one byte of padding that must be skipped.
        {"padded rows", {{200, 0, 0}, {0, 0, 200}, {200, 0, 0}}, 1, {{0, 0, 200}, {200, 0, 0}}},
        {"repeats are one entry",
         {{7, 7, 7}, {8, 8, 8}, {7, 7, 7}, {8, 8, 8}, {7, 7, 7}, {9, 9, 9}},
         3,
         {{7, 7, 7}, {8, 8, 8}, {9, 9, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Quantize(Make24(c.pixels, c.width)), c.palette);
    }
}

// 167 is odd, so v runs through all 256 values once and the red channels alone make the colours
// distinct. The unique check confirms this before 256 colours are expected back unchanged.
TEST(CQuantizer, TwoHundredFiftySixColoursAreKeptExactly) {
    // 256 distinct colours spread over all channels, in a scrambled order.
    std::vector<Rgb> pixels;
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t v = (i * 167 + 13) & 255;
        pixels.push_back({uint8_t(v), uint8_t((v * 73) ^ 0x5A), uint8_t(255 - v / 2 - (v & 1) * 100)});
    }
    std::vector<Rgb> expected = pixels;
    std::sort(expected.begin(), expected.end(),
              [](const Rgb& a, const Rgb& b) { return TreeKey(a) < TreeKey(b); });
    ASSERT_EQ(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(Quantize(Make24(pixels, 16)), expected);
}

TEST(CQuantizer, ColourTableDepthsReadTheirIndices) {
    const std::vector<Rgb> table = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    {
        SCOPED_TRACE("1 bit, most significant bit first, across a byte boundary");
        // Row 0 is 9 pixels 0,0,0,0,0,0,0,0,1 (only the ninth uses entry 1).
        Dib d = MakeDib(1, 9, 1, {table[2], table[1]}, [](uint8_t* row, int32_t) {
            row[0] = 0x00;
            row[1] = 0x80;
        });
        EXPECT_EQ(Quantize(d), (std::vector<Rgb>{{0, 255, 0}, {255, 0, 0}}));
    }
    {
        SCOPED_TRACE("4 bits, high nibble first");
        // One pixel per row: only the high nibble is read (entry 1, not 3).
        Dib d = MakeDib(4, 1, 2, table, [](uint8_t* row, int32_t) { row[0] = 0x13; });
        EXPECT_EQ(Quantize(d), (std::vector<Rgb>{{255, 0, 0}}));
    }
    {
        SCOPED_TRACE("4 bits, low nibble for odd x");
        // x0 reads byte 0's high nibble (0, black), x1 its low nibble (2, green), and x2 byte 1's
        // high nibble (2, green).
        Dib d = MakeDib(4, 3, 1, table, [](uint8_t* row, int32_t) { row[0] = 0x02, row[1] = 0x20; });
        EXPECT_EQ(Quantize(d), (std::vector<Rgb>{{0, 0, 0}, {0, 255, 0}}));
    }
    {
        SCOPED_TRACE("8 bits, a short table");
        Dib d = MakeDib(8, 3, 2, table,
                        [](uint8_t* row, int32_t y) { row[0] = y ? 2 : 1, row[1] = 1, row[2] = 1; });
        EXPECT_EQ(Quantize(d), (std::vector<Rgb>{{0, 255, 0}, {255, 0, 0}}));
    }
}

// White from the first call and white from the second are one entry.
TEST(CQuantizer, SecondImageAddsToTheSameTree) {
    CQuantizer q;
    Dib a = Make24({{255, 255, 255}}, 1);
    Dib b = Make24({{0, 0, 0}, {255, 255, 255}}, 2);
    ASSERT_EQ(q.ProcessImage(a.bytes.data(), a.bytes.size()), 1);
    ASSERT_EQ(q.ProcessImage(b.bytes.data(), b.bytes.size()), 1);
    EXPECT_EQ(Palette(q), (std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}}));
}

// (r, 0, 0) for r = 0..255: 128 interior nodes at level 7 holding the pairs
// (2k, 2k + 1), the pair (254, 255) created last.
std::vector<Rgb> RedRamp() {
    std::vector<Rgb> p;
    for (int r = 0; r < 256; ++r)
        p.push_back({uint8_t(r), 0, 0});
    return p;
}

TEST(CQuantizer, NewestDeepestNodeIsReducedFirst) {
    // The 257th colour joins (0, 0, 0) under an existing node; the newest node
    // of level 7 is merged: 254 and 255 become their truncated mean 254.
    std::vector<Rgb> pixels = RedRamp();
    pixels.push_back({0, 0, 1});
    std::vector<Rgb> expected = {{0, 0, 0}, {0, 0, 1}};
    for (int r = 1; r <= 253; ++r)
        expected.push_back({uint8_t(r), 0, 0});
    expected.push_back({254, 0, 0});
    // (0, 0, 1) has key 1, so it sits between black and (1, 0, 0). There are 256 entries in all.
    EXPECT_EQ(Quantize(Make24(pixels, 257)), expected);
}

TEST(CQuantizer, SingleChildMergeReducesAgain) {
    // The 257th colour makes a new level-7 node with one child; merging it
    // frees no leaf, so the next newest node (254, 255) is merged too.
    std::vector<Rgb> pixels = RedRamp();
    pixels.push_back({0, 2, 0});
    std::vector<Rgb> expected = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    for (int r = 2; r <= 253; ++r)
        expected.push_back({uint8_t(r), 0, 0});
    expected.push_back({254, 0, 0});
    // (0, 2, 0) sorts after (1, 0, 0) and before (2, 0, 0). The list is 3 + 252 + 1 = 256 entries.
    EXPECT_EQ(Quantize(Make24(pixels, 257)), expected);
}

TEST(CQuantizer, ManyColoursStayWithinThePaletteAndAverageExactly) {
    // A 64x64 image of 4096 colours: every entry is the mean of a block of them.
    std::vector<Rgb> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back({uint8_t(x * 4), uint8_t(y * 4), 128});
    // Only bounds are checked: at least 64 and at most 256 entries.
    std::vector<Rgb> pal = Quantize(Make24(pixels, 64));
    EXPECT_GE(pal.size(), 64u);
    EXPECT_LE(pal.size(), 256u);
    for (const Rgb& c : pal) {
        EXPECT_EQ(c.b, 128);
        EXPECT_EQ(c.r % 2, 0) << c; // means of multiples of 4 over aligned blocks
    }
}

TEST(CQuantizer, HeightBelowOneAddsNothing) {
    for (int32_t height : {0, -3}) {
        // Built with no rows, then given height 0 or -3. Both are accepted and add no colours.
        Dib d = MakeDib(24, 2, 0, {}, [](uint8_t*, int32_t) {});
        d.header().biHeight = height;
        CQuantizer q;
        EXPECT_EQ(q.ProcessImage(d.bytes.data(), d.bytes.size()), 1) << height;
        EXPECT_TRUE(Palette(q).empty());
    }
}

TEST(CQuantizer, RefusedDepthsAndMalformedBlocksAddNothing) {
    const std::vector<Rgb> two = {{1, 1, 1}, {2, 2, 2}};
    auto valid8 = [&] { return MakeDib(8, 2, 2, two, [](uint8_t* row, int32_t) { row[0] = row[1] = 1; }); };
    auto valid24 = [] { return Make24({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}}, 2); };
    struct Case {
        const char* name;
        std::function<Dib()> make;
        size_t cut; // bytes taken off the end
    };
    const std::vector<Case> cases = {
        {"depth 0",
         [&] {
             Dib d = valid24();
             d.header().biBitCount = 0;
             return d;
         },
         0},
        {"depth 2",
         [&] {
             Dib d = valid8();
             d.header().biBitCount = 2;
             return d;
         },
         0},
        {"depth 16",
         [&] {
             Dib d = valid24();
             d.header().biBitCount = 16;
             return d;
         },
         0},
        {"depth 32",
         [&] {
             Dib d = valid24();
             d.header().biBitCount = 32;
             return d;
         },
         0},
        {"shorter than a header",
         [&] {
             Dib d = valid24();
             d.bytes.resize(39);
             return d;
         },
         0},
        {"header size below 40",
         [&] {
             Dib d = valid24();
             d.header().biSize = 39;
             return d;
         },
         0},
        {"header size past the end",
         [&] {
             Dib d = valid24();
             d.header().biSize = 1000;
             return d;
         },
         0},
        {"compressed",
         [&] {
             Dib d = valid24();
             d.header().biCompression = 1;
             return d;
         },
         0},
        {"negative width",
         [&] {
             Dib d = valid24();
             d.header().biWidth = -2;
             return d;
         },
         0},
        {"huge width",
         [&] {
             Dib d = valid24();
             d.header().biWidth = 0x7FFFFFFF;
             return d;
         },
         0},
        {"huge height",
         [&] {
             Dib d = valid24();
             d.header().biHeight = 0x7FFFFFFF;
             return d;
         },
         0},
        {"last row cut", valid24, 3},
        {"colour table past the end",
         [&] {
             // The case expects biClrUsed 0 with 8 bits to make the table run past the bytes.
             Dib d = valid8();
             d.header().biClrUsed = 0;
             return d;
         },
         0},
        {"colour table cut", valid8, 8 + 5},
        {"more entries than the depth allows",
         [&] {
             Dib d = MakeDib(1, 2, 1, two, [](uint8_t* row, int32_t) { row[0] = 0; });
             // Three entries where 1 bit can index only two.
             d.header().biClrUsed = 3;
             return d;
         },
         0},
        {"index past the table",
         [&] {
             // Row 1 uses index 2 in a two-entry table.
             return MakeDib(8, 2, 2, two, [](uint8_t* row, int32_t y) { row[0] = 1, row[1] = y ? 2 : 0; });
         },
         0},
        {"low nibble past the table",
         [&] { return MakeDib(4, 2, 1, two, [](uint8_t* row, int32_t) { row[0] = 0x12; }); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib d = c.make();
        CQuantizer q;
        EXPECT_EQ(q.ProcessImage(d.bytes.data(), d.bytes.size() - c.cut), 0);
        EXPECT_TRUE(Palette(q).empty());
    }
}

TEST(CQuantizer, RefusedBlockLeavesEarlierColoursAlone) {
    CQuantizer q;
    Dib good = Make24({{5, 6, 7}}, 1);
    ASSERT_EQ(q.ProcessImage(good.bytes.data(), good.bytes.size()), 1);
    // Its first index is valid, the second is not: nothing of it may be added.
    Dib bad = MakeDib(8, 2, 1, {{1, 1, 1}}, [](uint8_t* row, int32_t) { row[0] = 0, row[1] = 1; });
    EXPECT_EQ(q.ProcessImage(bad.bytes.data(), bad.bytes.size()), 0);
    EXPECT_EQ(Palette(q), (std::vector<Rgb>{{5, 6, 7}}));
}

} // namespace
