/*
 * Tests SImage basics. These cover Create with and without a fill, Fill and Clear, zero-sized and
 * oversized images, and PixelPtr bounds. They also cover whole and offset Copy, including onto
 * itself, and CopyA's fixed-weight mix. The last group covers the archive record written by Write
 * and read back by Read, including records Read refuses. Record builds raw records of version,
 * width and height followed by pixel bytes, so the refusal cases can hand Read malformed data.
 */
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// The pixel bytes are i * 7 truncated to a byte: arbitrary but repeatable content.
std::vector<uint8_t> Record(uint32_t version, int32_t w, int32_t h, size_t pixelBytes) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    ar << version << w << h;
    std::vector<uint8_t> px(pixelBytes);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
    ar.Write(px.data(), px.size());
    return out;
}

} // namespace

TEST(SImage, CreateFillsOrLeavesContents) {
    SImage si;
    EXPECT_EQ(si.buf, nullptr);
    EXPECT_EQ(si.Create(3, 2), 1);
    ASSERT_NE(si.buf, nullptr);
    // Create without a fill value leaves every pixel 0.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(si.buf[i], 0u);
    // Creating again on an allocated image takes the new size and fills with the given value.
    si.Create(4, 1, 0x00FFFFFF);
    EXPECT_EQ(si.w, 4);
    EXPECT_EQ(si.buf[3], 0x00FFFFFFu);
    si.Fill(0xFF000000);
    EXPECT_EQ(si.buf[0], 0xFF000000u);
    si.Clear();
    EXPECT_EQ(si.buf, nullptr);
    EXPECT_EQ(si.w, 0);
    EXPECT_EQ(si.h, 0);
}

TEST(SImage, ZeroSizedImageHasNoPixelsAndOperationsDoNothing) {
    SImage si;
    // A zero width returns 1 but allocates nothing. Every later call must then do nothing, and
    // lookups return nullptr.
    EXPECT_EQ(si.Create(0, 5), 1);
    EXPECT_EQ(si.buf, nullptr);
    EXPECT_EQ(si.w, 0);
    si.Fill(1);
    si.FillRect(CRect(0, 0, 5, 5), 1);
    si.BlendRect(CRect(0, 0, 5, 5), 0xFF000000, 1);
    EXPECT_EQ(si.ExportRow(0, 1, 0), nullptr);
    EXPECT_EQ(si.PixelPtr(0, 0), nullptr);
}

TEST(SImage, CreateTooLargeReportsAndLeavesItEmpty) {
    ReportRecorder rec;
    SImage si;
    si.Create(2, 2, 7);
    // The oversized request still returns 1, but reports once and empties the image even though it
    // held 2 x 2 pixels before.
    EXPECT_EQ(si.Create(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()), 1);
    EXPECT_EQ(si.buf, nullptr);
    EXPECT_EQ(si.w, 0);
    EXPECT_EQ(si.h, 0);
    ASSERT_EQ(rec.expressions().size(), 1u);
    EXPECT_EQ(rec.expressions()[0], "not enough memory to complete operation");
    EXPECT_NE(rec.reports()[0].find("Error code: 0"), std::string::npos);
}

TEST(SImage, PixelPtrBounds) {
    SImage si;
    si.Create(4, 3);
    EXPECT_EQ(si.PixelPtr(0, 0), si.buf);
    // Pixels are row-major, so (3, 2) is at 2 * 4 + 3 = 11. Any coordinate outside 0..w-1 or
    // 0..h-1 gives nullptr.
    EXPECT_EQ(si.PixelPtr(3, 2), si.buf + 11);
    EXPECT_EQ(si.PixelPtr(4, 0), nullptr);
    EXPECT_EQ(si.PixelPtr(0, 3), nullptr);
    EXPECT_EQ(si.PixelPtr(-1, 0), nullptr);
    EXPECT_EQ(si.PixelPtr(0, -1), nullptr);
}

TEST(SImage, CopyWholeAndOntoItself) {
    SImage a, b;
    a.Create(3, 2);
    for (int i = 0; i < 6; ++i) a.buf[i] = i + 1;
    EXPECT_EQ(a.Copy(b), 1);
    EXPECT_EQ(b.w, 3);
    EXPECT_EQ(b.h, 2);
    EXPECT_EQ(0, std::memcmp(a.buf, b.buf, 24));
    // Copy allocates its own buffer for b, so the two images share no pixels.
    EXPECT_NE(a.buf, b.buf);
    // Copying onto itself must not free its own pixels.
    EXPECT_EQ(a.Copy(a), 1); // must not free its own pixels
    ASSERT_NE(a.buf, nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.buf[i], uint32_t(i + 1));
}

TEST(SImage, CopyWithOffsetClipsToDestination) {
    struct Case {
        CPoint offset;
        uint32_t want[9];
    };
    // Source 2x2 = {1, 2 / 3, 4} onto a 3x3 image of 9s.
    const Case cases[] = {
        {{0, 0}, {1, 2, 9, 3, 4, 9, 9, 9, 9}},
        {{2, 2}, {9, 9, 9, 9, 9, 9, 9, 9, 1}},
        {{-1, -1}, {4, 9, 9, 9, 9, 9, 9, 9, 9}},
        {{3, 0}, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    SImage src;
    src.Create(2, 2);
    for (int i = 0; i < 4; ++i) src.buf[i] = i + 1;
    for (const Case& c : cases) {
        SImage dst;
        dst.Create(3, 3, 9);
        // Source pixel (x, y) lands at (x + ox, y + oy) in dst, clipped, and dst keeps its size.
        // At offset (-1, -1) only source pixel 4 lands, at (0, 0); at (3, 0) nothing does.
        EXPECT_EQ(src.Copy(dst, c.offset), 1);
        EXPECT_EQ(dst.w, 3);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(dst.buf[i], c.want[i]) << c.offset.x << "," << c.offset.y << " #" << i;
    }
}

TEST(SImage, CopyWithOffsetOntoItselfMovesLikeASeparateCopy) {
    // For each offset, copying an image onto itself must match copying a separate snapshot, for
    // Copy and CopyA alike, even when source and destination rows overlap in either direction.
    for (CPoint off : {CPoint(1, 1), CPoint(-1, -1), CPoint(2, 0), CPoint(-2, 0), CPoint(0, 1)}) {
        SImage a, ref, want;
        a.Create(5, 4);
        for (int i = 0; i < 20; ++i) a.buf[i] = 0xFF000000 | i;
        a.Copy(ref);
        a.Copy(want);
        ref.Copy(want, off);
        a.Copy(a, off);
        EXPECT_EQ(0, std::memcmp(a.buf, want.buf, 80)) << off.x << "," << off.y;
        SImage b, wantA;
        ref.Copy(b);
        ref.Copy(wantA);
        ref.CopyA(wantA, off, 100);
        b.CopyA(b, off, 100);
        EXPECT_EQ(0, std::memcmp(b.buf, wantA.buf, 80)) << "CopyA " << off.x << "," << off.y;
    }
}

TEST(SImage, CopyIntoEmptyDestinationIsReported) {
    ReportRecorder rec;
    SImage src, dst;
    src.Create(2, 2, 5);
    // An empty destination makes both calls report "dst.buf!=NULL" while still returning 1.
    EXPECT_EQ(src.Copy(dst, {0, 0}), 1);
    EXPECT_EQ(src.CopyA(dst, {0, 0}, 100), 1);
    EXPECT_EQ(rec.expressions(), (std::vector<std::string>{"dst.buf!=NULL", "dst.buf!=NULL"}));
}

TEST(SImage, CopyAMixesWithFixedWeights) {
    SImage s, d;
    s.Create(1, 1, 0x80FF4000);
    d.Create(2, 1, 0x10204060);
    // With weight 100 and the source at x = 1, only d.buf[1] changes. Its alpha is 0x80 + 100 =
    // 0xE4, and its blue is 100 * 0x60 / 255 = 37.
    s.CopyA(d, {1, 0}, 100);
    EXPECT_EQ(d.buf[0], 0x10204060u);
    // (155 s + 100 d) / 255 per colour channel, alpha min(s + 100, 255)
    EXPECT_EQ(d.buf[1], (0xE4u << 24) | (((155 * 255 + 100 * 0x20) / 255) << 16) |
                            (((155 * 0x40 + 100 * 0x40) / 255) << 8) | ((100 * 0x60) / 255));
    // White mixed with white stays white: (155 + 100) * 255 / 255 = 255 in every channel.
    EXPECT_EQ(SImage::MixPixel(0xFFFFFFFF, 0xFFFFFFFF), 0xFFFFFFFFu);
}

TEST(SImageArchive, WriteThenReadGivesTheSamePixels) {
    SImage a, b;
    a.Create(3, 2);
    for (int i = 0; i < 6; ++i) a.buf[i] = 0x01020304u * (i + 1);
    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes);
        EXPECT_EQ(a.Write(ar), 1);
    }
    // The record is three 4-byte little-endian fields (version 1, width, height) followed by w * h
    // * 4 pixel bytes. Each pixel is stored lowest byte, blue, first.
    ASSERT_EQ(bytes.size(), 12u + 24u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[12], 0x04); // B first
    CArchive in(bytes.data(), bytes.size());
    EXPECT_EQ(b.Read(in), 1);
    EXPECT_EQ(b.w, 3);
    EXPECT_EQ(0, std::memcmp(a.buf, b.buf, 24));
}

TEST(SImageArchive, RefusedRecords) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint64_t leftAfter; // bytes not consumed
    };
    // Each case gives the bytes Read must leave unread. A newer version stops after the 4-byte
    // version, leaving 24 of 28. Bad sizes consume the 12-byte header and none of the pixels. None
    // of them may raise a report.
    const Case cases[] = {
        {"newer version reads nothing more", Record(2, 2, 2, 16), 24},
        {"short pixels", Record(1, 2, 2, 15), 15},
        {"size beyond the data", Record(1, 100000, 100000, 16), 16},
        {"huge size", Record(1, INT32_MAX, INT32_MAX, 0), 0},
        {"negative width", Record(1, -2, 2, 16), 16},
    };
    ReportRecorder rec;
    for (const Case& c : cases) {
        SImage si;
        CArchive in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(si.Read(in), 0) << c.what;
        EXPECT_EQ(in.BytesLeft(), c.leftAfter) << c.what;
    }
    EXPECT_TRUE(rec.reports().empty());
}

TEST(SImageArchive, EmptyImageRoundTrips) {
    ReportRecorder rec;
    SImage empty, back;
    back.Create(2, 2);
    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes);
        EXPECT_EQ(empty.Write(ar), 1);
    }
    // Writing an empty image reports "buf!=NULL" but returns 1 and writes the 12-byte header only.
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"buf!=NULL"});
    EXPECT_EQ(bytes.size(), 12u);
    CArchive in(bytes.data(), bytes.size());
    // Reading that header back empties an image that held pixels.
    EXPECT_EQ(back.Read(in), 1);
    EXPECT_EQ(back.buf, nullptr);
}
