/*
 * Tests the helpers that the effect blocks share. PropRound turns a double into a property value,
 * halves go away from zero, and out-of-range values saturate at the int32 limits. HlsToArgb and
 * HlsDiffers convert and compare colours. The archive readers ReadBlockVersion, ReadFinite,
 * ReadClamped and ReadColour are driven in order through one stream. BuildSpreadTable's 256-entry
 * coverage tables are checked for spread, choke, inversion and the scale factor.
 */
#include "scene/FiFrame.h"
#include "scene/PropValue.h"
#include "scene/SpreadTable.h"

#include "BlockRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

TEST(PropRound, HalvesAwayFromZeroAndSaturates) {
    struct Case {
        double v;
        PropValue want;
    } cases[] = {{12.5, 13},        {-12.5, -13}, {12.49, 12},       {-0.5, -1},        {0.5, 1},
                 {0.4999, 0},       {2.5, 3},     {-2.5, -3},        {1e20, INT32_MAX}, {-1e20, INT32_MIN},
                 {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), INT32_MAX}};
    // NaN gives 0, while ±1e20 and infinity saturate at INT32_MAX or INT32_MIN.
    for (const Case& c : cases)
        EXPECT_EQ(PropRound(c.v), c.want) << c.v;
}

TEST(HlsToArgb, ColourWithTruncatedAlpha) {
    struct Case {
        HlsColor c;
        float opacity;
        uint32_t want;
    } cases[] = {
        {{0, 240, 120}, 1.0f, 0xFFFF0000}, // pure red
        {{0, 240, 120}, 0.5f, 0x7FFF0000}, // 127.5 truncated
        {{80, 240, 120}, 0.25f, 0x3F00FF00},
        {{0, 0, 240}, 0.0f, 0x00FFFFFF},
        {{0, 0, 0}, 1.0f, 0xFF000000},
        {{160, 240, 120}, 2.0f, 0xFF0000FF}, // alpha clamped
        {{160, 240, 120}, -1.0f, 0x000000FF},
    };
    // Alpha is 255 × opacity with the fraction dropped and clamped to 0..255: 0.25 gives 63.75,
    // which becomes 0x3F.
    for (const Case& k : cases)
        EXPECT_EQ(HlsToArgb(k.c, k.opacity), k.want) << k.c.h << " " << k.opacity;
}

TEST(HlsDiffers, AnyComponent) {
    const HlsColor a{10, 20, 30};
    EXPECT_EQ(HlsDiffers(a, a), 0);
    EXPECT_EQ(HlsDiffers(a, {11, 20, 30}), 1);
    EXPECT_EQ(HlsDiffers(a, {10, 21, 30}), 1);
    EXPECT_EQ(HlsDiffers(a, {10, 20, 31}), 1);
}

TEST(BlockRecordReading, VersionsAndNonFiniteValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto bytes = ArchiveBytes([&](CArchive& ar) {
        ar << uint32_t(2) << uint32_t(3) << 0.5f << nan << inf << -inf << 7.0f << 1.0f << 2.0f << nan;
    });
    // A refused value is still consumed, so each read takes the next value: version 3 is over the
    // maximum 2, then 0.5 is accepted, NaN and infinity are refused, and −infinity is refused even
    // by ReadClamped. Then 7 is clamped to 1, the colour 1, 2, NaN is refused, and the empty
    // stream throws.
    CArchive ar(bytes.data(), bytes.size());
    uint32_t version;
    EXPECT_TRUE(ReadBlockVersion(ar, 2, version));
    EXPECT_EQ(version, 2u);
    EXPECT_FALSE(ReadBlockVersion(ar, 2, version));
    float v;
    EXPECT_TRUE(ReadFinite(ar, v));
    EXPECT_EQ(v, 0.5f);
    EXPECT_FALSE(ReadFinite(ar, v));
    EXPECT_FALSE(ReadFinite(ar, v));
    EXPECT_FALSE(ReadClamped(ar, v, 0, 1));
    EXPECT_TRUE(ReadClamped(ar, v, 0, 1));
    EXPECT_EQ(v, 1.0f);
    HlsColor c;
    EXPECT_FALSE(ReadColour(ar, c));
    EXPECT_THROW(ReadFinite(ar, v), CArchiveException);
}

TEST(SpreadTable, PlainRampSpreadAndChoke) {
    uint8_t plain[256], inverted[256];
    BuildSpreadTable(plain, 0, 0, 0, 1.0f);
    BuildSpreadTable(inverted, 0, 0, 1, 1.0f);
    EXPECT_EQ(plain[0], 0);
    EXPECT_EQ(plain[255], 255);
    for (int i = 0; i < 256; ++i) {
        // The four points lie on one line: the plain table is the identity ramp.
        EXPECT_LE(std::abs(plain[i] - i), 1) << i;
        // The inverted table mirrors the plain one, so each pair of entries adds up to about 255.
        EXPECT_LE(std::abs(plain[i] + inverted[i] - 255), 1) << i;
    }

    // Spread 100 moves the knee to 0.08: coverage 0.08 counts as 0.98.
    uint8_t spread[256];
    BuildSpreadTable(spread, 100, 0, 0, 1.0f);
    // Entry 21 is coverage 21 / 255 ≈ 0.082, just past the knee, so it must reach about 0.98 × 255
    // ≈ 249.
    EXPECT_GE(spread[21], 249);
    EXPECT_EQ(spread[255], 255);
    EXPECT_EQ(spread[0], 0);

    // Choke 100 moves the first knee to 0.92: coverage stays weak until then.
    uint8_t choke[256];
    BuildSpreadTable(choke, 0, 100, 0, 1.0f);
    // Entry 200 is coverage 0.78, still below the knee at 0.92.
    EXPECT_LE(choke[200], 10);
    EXPECT_EQ(choke[255], 255);
}

TEST(SpreadTable, FactorScalesAndTruncates) {
    uint8_t half[256], none[256], inverted[256];
    BuildSpreadTable(half, 0, 0, 0, 0.5f);
    // A factor of 0 zeroes every entry, even with spread 50.
    BuildSpreadTable(none, 50, 0, 0, 0.0f);
    BuildSpreadTable(inverted, 0, 0, 1, 0.3f);
    EXPECT_EQ(half[255], 127);  // 127.5 truncated
    EXPECT_EQ(inverted[0], 76); // 255 x 0.3 = 76.5
    EXPECT_EQ(inverted[255], 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(none[i], 0) << i;
}

} // namespace
