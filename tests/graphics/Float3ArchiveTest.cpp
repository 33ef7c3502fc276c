/*
 * Checks that WriteFloat3 stores an HlsColor, a float[3] and a Vec3 each as three little-endian
 * IEEE floats, 12 bytes apiece, in order, and that ReadFloat3 reads them back; a record short of
 * 12 bytes throws.
 */
#include "graphics/Float3Archive.h"

#include "platform/core/CArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(Float3Archive, ThreeLittleEndianFloatsInOrder) {
    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes);
        WriteFloat3(ar, HlsColor{1.0f, -2.0f, 0.5f});
        const float v[3] = {0.0f, 240.0f, 119.5f};
        WriteFloat3(ar, v);
        WriteFloat3(ar, Vec3{3, 4, 5});
        ar.Close();
    }
    ASSERT_EQ(bytes.size(), 36u);
    // 1.0f is 0x3F800000, −2.0f is 0xC0000000 and 0.5f is 0x3F000000, each stored low byte first.
    const std::vector<uint8_t> first = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00,
                                        0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), first);

    CArchive in(bytes.data(), bytes.size());
    float v[3];
    HlsColor c;
    Vec3 p;
    ReadFloat3(in, c);
    ReadFloat3(in, v);
    ReadFloat3(in, p);
    EXPECT_EQ(c, (HlsColor{1.0f, -2.0f, 0.5f}));
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 240.0f);
    EXPECT_EQ(v[2], 119.5f);
    EXPECT_EQ(p, (Vec3{3, 4, 5}));
}

TEST(Float3Archive, ShortRecordThrows) {
    // Only 8 bytes: two floats read, and the third runs past the end.
    const uint8_t bytes[8] = {0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F};
    CArchive in(bytes, sizeof bytes);
    HlsColor c;
    EXPECT_ANY_THROW(ReadFloat3(in, c));
}

} // namespace
