#include "graphics/SImage.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

TEST(SImageBlend, FillRectClipsToTheImage) {
    SImage si;
    si.Create(4, 3, 1);
    si.FillRect(CRect(-2, 1, 2, 10), 7);
    const uint32_t want[12] = {1, 1, 1, 1, 7, 7, 1, 1, 7, 7, 1, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(si.buf[i], want[i]) << i;
}

TEST(SImageBlend, BlendRectModes) {
    struct Case {
        int mode;
        uint32_t colour, before, after;
    };
    const Case cases[] = {
        // source-over: r = R (A+1) >> 8, then d k >> 8 + r with k = 256 - A
        {1, 0x80FF0000, 0x00000000, 0x80800000},
        {1, 0x80FF0000, 0xFF0000FF, 0xFF80007F},
        {1, 0xFFFFFFFF, 0x40404040, 0xFFFFFFFF},
        // atop: only where the pixel has alpha, alpha kept
        {3, 0x80FF0000, 0x00000000, 0x00000000},
        {3, 0x80FF0000, 0x80000080, 0x80400040},
        {3, 0xFF00FF00, 0xFF102030, 0xFF00FE00}, // (d + 255 * 255) >> 8: the fixed-point form loses one
        // other modes change nothing
        {2, 0xFFFFFFFF, 0x12345678, 0x12345678},
    };
    for (const Case& c : cases) {
        SImage si;
        si.Create(3, 1, c.before);
        si.BlendRect(CRect(1, 0, 5, 1), c.colour, c.mode);
        EXPECT_EQ(si.buf[0], c.before);
        EXPECT_EQ(si.buf[1], c.after) << "mode " << c.mode << " colour " << std::hex << c.colour;
        EXPECT_EQ(si.buf[2], c.after);
    }
}

TEST(SImageBlend, FillOutsideTintsTheFourBands) {
    SImage si;
    si.Create(5, 4, 0xFF000000);
    si.FillOutside(CRect(1, 1, 3, 3), 0xFF00FF00);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(*si.PixelPtr(x, y), inside ? 0xFF000000u : 0xFF00FE00u) << x << "," << y;
        }
    SImage whole;
    whole.Create(2, 2, 0xFF000000);
    whole.FillOutside(CRect(0, 0, 2, 2), 0xFFFFFFFF); // no band outside
    EXPECT_EQ(whole.buf[3], 0xFF000000u);
}

TEST(SImageBlend, DrawMaskByCoverage) {
    SImage si;
    si.Create(4, 3, 0xFF0000FF);
    const uint8_t mask[6] = {255, 0, 128, 255, 255, 255};
    si.DrawMask(-1, 1, 3, 2, mask, 0xFFFF0000);
    // Column -1 is clipped; mask (1,0)=0 keeps the pixel; 128 blends; 255 stores the colour exactly.
    EXPECT_EQ(*si.PixelPtr(0, 0), 0xFF0000FFu);
    EXPECT_EQ(*si.PixelPtr(0, 1), 0xFF0000FFu);
    EXPECT_EQ(*si.PixelPtr(1, 1), 0xFF80007Fu); // e = 0x80800000, d * 128 >> 8
    EXPECT_EQ(*si.PixelPtr(0, 2), 0xFFFF0000u);
    EXPECT_EQ(*si.PixelPtr(1, 2), 0xFFFF0000u);
    EXPECT_EQ(*si.PixelPtr(2, 1), 0xFF0000FFu);
    // A translucent colour never stores the colour itself, it blends.
    SImage t;
    t.Create(1, 1, 0);
    const uint8_t full = 255;
    t.DrawMask(0, 0, 1, 1, &full, 0x80FFFFFF);
    EXPECT_EQ(t.buf[0], 0x80808080u);
    t.DrawMask(5, 5, 1, 1, &full, 0xFFFFFFFF); // entirely outside
    EXPECT_EQ(t.buf[0], 0x80808080u);
}

TEST(SImageBlend, BlendPixelWeighsByTheColourAlpha) {
    EXPECT_EQ(SImage::BlendPixel(0xFF000000, 0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(SImage::BlendPixel(0x80FF00FF, 0x00FFFFFF), 0x80FF00FFu);
    // (d (255 - A) + c A) / 255 per channel, alpha saturates
    EXPECT_EQ(SImage::BlendPixel(0xC0000000, 0x80FF0000), 0xFF800000u);
}

TEST(SImageBlend, PremultiplyColorsInPlace) {
    uint32_t c[3] = {0xFFFF8000, 0x80FF8000, 0x00FFFFFF};
    EXPECT_EQ(PremultiplyColors(c, 3), 1);
    EXPECT_EQ(c[0], 0xFFFF8000u);
    EXPECT_EQ(c[1], 0x80804000u);
    EXPECT_EQ(c[2], 0x00000000u);
}

TEST(SImageResize, AreaAverage) {
    SImage src, dst;
    src.Create(4, 2, 0);
    for (int x = 0; x < 4; ++x) *src.PixelPtr(x, 0) = *src.PixelPtr(x, 1) = x < 2 ? 0xFF000000 : 0xFFFFFFFF;
    dst.Create(2, 1);
    EXPECT_EQ(src.ResizeTo(dst), 1);
    EXPECT_EQ(dst.buf[0], 0xFF000000u);
    EXPECT_EQ(dst.buf[1], 0xFFFFFFFFu);
    dst.Create(1, 1);
    src.ResizeTo(dst);
    EXPECT_EQ(dst.buf[0], 0xFF808080u); // 127.5 rounds up

    ReportRecorder rec;
    SImage big;
    big.Create(8, 8, 5);
    src.ResizeTo(big); // enlarging is refused by the primitive and reported
    EXPECT_EQ(big.buf[0], 5u);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{"ippiSuperSamplingGetBufSize(r1,r2,4,&bsz)"});
}

TEST(SImageReflect, RowsReversedAndFaded) {
    SImage src, dst;
    src.Create(2, 4);
    for (int y = 0; y < 4; ++y) *src.PixelPtr(0, y) = 0xFF000000u | (0x40 * (y + 1) - 1);
    dst.Create(2, 4, 0x11111111);
    EXPECT_EQ(src.ReflectRows(dst, 3, 0, 4, 1.0f), 1);
    // Row i takes source row 3 - i with factor (1 - i / 4) in 16.16.
    const uint32_t f[4] = {65536, 49152, 32768, 16384};
    for (int i = 0; i < 4; ++i) {
        const uint32_t s = *src.PixelPtr(0, 3 - i);
        const uint32_t want = ((0xFF * f[i]) >> 16) << 24 | (((s & 0xFF) * f[i]) >> 16);
        EXPECT_EQ(*dst.PixelPtr(0, i), want) << i;
        EXPECT_EQ(*dst.PixelPtr(1, i), 0x11111111u); // zero source pixels leave the destination
    }
}

TEST(SImageReflect, GuardsAndClamps) {
    ReportRecorder rec;
    SImage src, dst;
    src.Create(1, 3, 0xFFFFFFFF);
    struct Case {
        int32_t ys;
        float a, b, opacity;
        uint32_t row0, row1;
    };
    const Case cases[] = {
        {2, 1, 1, 1.0f, 0x22u, 0x22u},                 // a == b: no ramp, nothing drawn
        {2, 0, 2, 3.0f, 0xFFFFFFFFu, 0xFFFFFFFFu},     // opacity above 1 stays within 255
        {2, 2, 4, 1.0f, 0xFFFFFFFFu, 0xFFFFFFFFu},     // rows before a: factor clamped to 1
        {2, -4, -2, 1.0f, 0x22u, 0x22u},               // rows after b: factor 0
    };
    for (const Case& c : cases) {
        dst.Create(1, 2, 0x22);
        src.ReflectRows(dst, c.ys, c.a, c.b, c.opacity);
        EXPECT_EQ(dst.buf[0], c.row0) << c.a << " " << c.b << " " << c.opacity;
        EXPECT_EQ(dst.buf[1], c.row1) << c.a << " " << c.b << " " << c.opacity;
    }
    EXPECT_TRUE(rec.reports().empty());

    dst.Create(1, 3, 0x22);
    src.ReflectRows(dst, 0, 0, 3, 1.0f); // rows -1 and -2 are outside the source: skipped, reported
    EXPECT_EQ(dst.buf[0], 0xFFFFFFFFu);
    EXPECT_EQ(dst.buf[1], 0x22u);
    EXPECT_EQ(rec.expressions(), (std::vector<std::string>{"(ys>=0)&&(ys<h)&&(dest.w==w)",
                                                          "(ys>=0)&&(ys<h)&&(dest.w==w)"}));
    SImage wide;
    wide.Create(2, 1, 0x22);
    src.ReflectRows(wide, 0, 0, 1, 1.0f);
    EXPECT_EQ(wide.buf[0], 0x22u);
}
