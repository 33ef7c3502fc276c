/*
 * Tests how SImage pixels leave and enter other forms. ExportRow writes one row, in place over the
 * image's buffer, either as RGB composed over a background colour or as unpremultiplied RGBA.
 * Flatten composes the whole image over an opaque background. CreateFromCxi reads a CxImage,
 * turning its row order and premultiplying by its alpha plane. ToCBitmap copies the raw 32-bit
 * pixels into a bitmap. ReportRecorder captures the expressions of any reports raised on the way.
 */
#include "graphics/SImage.h"
#include "platform/core/CBitmap.h"
#include "platform/core/CxImage.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SImageExportRow, ComposedOverTheBackgroundAsRGB) {
    SImage si;
    // Every pixel is first filled with 0x12345678 so that the second row can show it was left
    // untouched.
    si.Create(4, 2, 0x12345678);
    si.buf[0] = 0x00000000;                            // transparent: the background exactly
    si.buf[1] = 0xFF102030;                            // opaque: its own colour
    // Composition is c + bg * (256 - a) >> 8. For 0x80400020 over 0xA0B0C0 this gives R = 0x40 +
    // 0x50 = 0x90, G = 0x58 and B = 0x20 + 0x60 = 0x80.
    si.buf[2] = 0x80400020;                            // half: c + bg * 128 >> 8
    si.buf[3] = 0x80FFFFFF;                            // channels above alpha do not wrap
    // With mode 1 the row comes out as 3 bytes a pixel in R, G, B order.
    const uint8_t* row = si.ExportRow(0, 1, 0x00A0B0C0);
    // The result pointer is the start of buf itself, so exporting overwrites the image. The 12
    // bytes fit in the first row's 16, leaving row 1 intact.
    ASSERT_EQ(row, reinterpret_cast<uint8_t*>(si.buf));
    const uint8_t want[12] = {0xA0, 0xB0, 0xC0, 0x10, 0x20, 0x30, 0x40 + 0x50, 0x58, 0x20 + 0x60, 255, 255, 255};
    EXPECT_EQ(0, std::memcmp(row, want, 12));
    EXPECT_EQ(si.buf[4], 0x12345678u); // the next row is untouched
}

TEST(SImageExportRow, UnpremultipliedRGBA) {
    SImage si;
    si.Create(4, 1);
    si.buf[0] = 0x00000000;
    // Each colour is taken as c * 256 / a and capped at 255. Here 0x80 * 256 / 0x80 = 256 becomes
    // 255.
    si.buf[1] = 0x80808000; // channel equal to alpha caps at 255, never 256
    si.buf[2] = 0x40201000; // 0x20 * 256 / 0x40 = 128, 0x10 * 256 / 0x40 = 64
    si.buf[3] = 0xFF0A0B0C;
    // Mode 0 gives 4 bytes a pixel in R, G, B, A order, and a fully transparent pixel comes out as
    // four zeros.
    const uint8_t* row = si.ExportRow(0, 0, 0);
    const uint8_t want[16] = {0, 0, 0, 0, 255, 255, 0, 0x80, 128, 64, 0, 0x40, 0x0A, 0x0B, 0x0C, 0xFF};
    EXPECT_EQ(0, std::memcmp(row, want, 16));
    // A row index outside 0..h-1, whether too large or negative, yields nullptr.
    EXPECT_EQ(si.ExportRow(1, 0, 0), nullptr);
    EXPECT_EQ(si.ExportRow(-1, 1, 0), nullptr);
}

TEST(SImage, FlattenComposesOverOpaqueBackground) {
    SImage si;
    si.Create(3, 1);
    si.buf[0] = 0x00000000;
    si.buf[1] = 0xFF112233;
    si.buf[2] = 0x80400020;
    // The composition is the same as ExportRow's mode 1, but the results are stored back as opaque
    // ARGB. So 0x80400020 over 0xA0B0C0 becomes 0xFF905880, and a transparent pixel takes the
    // background exactly.
    si.Flatten(0x00A0B0C0);
    EXPECT_EQ(si.buf[0], 0xFFA0B0C0u);
    EXPECT_EQ(si.buf[1], 0xFF112233u);
    EXPECT_EQ(si.buf[2], 0xFF905880u);
}

TEST(SImage, CreateFromCxiTurnsRowsAndPremultiplies) {
    CxImage ci;
    ASSERT_TRUE(ci.Create(2, 2));
    // The CxImage rows are stored bottom-up, so library row 1 of a 2-row image is SImage row 0.
    // The initializer's first value lands in the lowest byte: {10, 20, 30} becomes 0xFF1E140A.
    ci.SetPixelColor(0, 1, {10, 20, 30, 0}); // top-left of the picture (library row 1)
    ci.SetPixelColor(1, 0, {255, 255, 255, 0});
    SImage si;
    ASSERT_EQ(si.CreateFromCxi(ci), 1);
    EXPECT_EQ(si.w, 2);
    EXPECT_EQ(si.buf[0], 0xFF1E140Au); // no alpha plane: opaque, unchanged
    EXPECT_EQ(si.buf[3], 0xFFFFFFFFu);

    ASSERT_TRUE(ci.AlphaCreate());
    // Alpha 127 is read as coverage 128. So 200, 100 and 50 become 100, 50 and 25 (0x64, 0x32,
    // 0x19), while the alpha byte stays 0x7F.
    ci.SetPixelColor(0, 1, {200, 100, 50, 127}); // coverage 128: c * 128 >> 8
    ci.SetPixelColor(1, 0, {200, 100, 50, 0});   // coverage 1: colours vanish
    ASSERT_EQ(si.CreateFromCxi(ci), 1);
    EXPECT_EQ(si.buf[0], 0x7F193264u);
    EXPECT_EQ(si.buf[3], 0x00000000u);
    // This pixel was never set, and after AlphaCreate it reads as opaque black.
    EXPECT_EQ(si.buf[1], 0xFF000000u);

    CxImage none;
    // A CxImage that was never created gives an empty SImage, still with return value 1.
    ASSERT_EQ(si.CreateFromCxi(none), 1);
    EXPECT_EQ(si.buf, nullptr);
}

TEST(SImage, ToCBitmapCopiesThePixelsAsTheyAre) {
    SImage si;
    si.Create(3, 2, 0x80112233);
    CBitmap bmp;
    ASSERT_EQ(si.ToCBitmap(bmp), 1);
    const BITMAP& bm = bmp.GetBitmap();
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    // The bitmap row stride is w * 4 = 12 bytes, and the bits are compared byte for byte with buf,
    // so premultiplied alpha is kept as it is.
    EXPECT_EQ(bm.bmWidthBytes, 12);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    ASSERT_EQ(bmp.Bits().size(), 24u);
    EXPECT_EQ(0, std::memcmp(bmp.Bits().data(), si.buf, 24));

    // The recorder is started here, so it captures only the empty image's conversion. That
    // conversion reports that CreateBitmapIndirect failed, yet still returns 1 and leaves the
    // bitmap empty.
    ReportRecorder rec;
    SImage empty;
    CBitmap none;
    EXPECT_EQ(empty.ToCBitmap(none), 1);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"bmp.CreateBitmapIndirect(&bm)"});
}
