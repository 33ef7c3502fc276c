/*
 * Tests the gradient code from colour ramps up to whole-image fills: ColorRamp curves, the GradDef
 * record format and its comparison, the lookup table BuildGradientLUT builds from the stops,
 * GradientFill in every painting mode, and the SImage rectangle fills. TwoStops, Record, Lut and
 * Canvas build the inputs so each test only states the gradient and the pixels it expects.
 * ReportRecorder collects any reports raised while it is in scope, and the tests compare those
 * reports with the ones they expect. Grey results are checked through their low byte alone, since
 * all three channels match.
 */
#include "graphics/ColorRamp.h"
#include "graphics/GradDef.h"
#include "graphics/GradientFill.h"
#include "graphics/KxAlpha.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Stop colours used throughout; the tables below expect kBlack to paint 0xFF000000, kWhite
// 0xFFFFFFFF and kRed 0xFFFF0000 at full opacity.
const HlsColor kBlack{0, 0, 0}, kWhite{0, 0, 240}, kRed{0, 240, 120};

// AddGradientStop adds both a colour stop and an opacity stop (RecordRoundTrips pops the extra
// opacity), so this gives two of each at positions 0 and 1 with one shared opacity.
GradDef TwoStops(HlsColor a, HlsColor b, float opacity = 1.0f, int32_t smooth = 0) {
    GradDef gd;
    gd.smooth = smooth;
    AddGradientStop(gd, 0.0f, opacity, a);
    AddGradientStop(gd, 1.0f, opacity, b);
    return gd;
}

// For a grey pixel the low byte equals the other two channels, so it stands for the whole grey
// level.
uint32_t Blue(uint32_t c) {
    return c & 255;
}

// ---- ColorRamp

TEST(ColorRamp, CurvesFromBlackToWhite) {
    struct Case {
        float curve;
        std::vector<uint32_t> blue;
    } cases[] = {
        {1.0f, {0, 25, 51, 77, 102, 128, 153, 178, 204, 229, 255}},
        {2.0f, {0, 0, 0, 25, 77, 128, 178, 229, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        uint32_t out[11];
        // ColorRamp writes exactly the count of ARGB entries it is given into out, from the first
        // colour to the second.
        ColorRamp(0xFF000000, 0xFFFFFFFF, 11, c.curve, out);
        std::vector<uint32_t> blue;
        for (uint32_t v : out) {
            blue.push_back(Blue(v));
            // Both ends are opaque grey, so every entry must keep alpha 255 and three equal
            // channels.
            EXPECT_EQ(v >> 24, 255u);
            EXPECT_EQ(v & 0xFFFFFF, Blue(v) * 0x010101);
        }
        EXPECT_EQ(blue, c.blue) << c.curve;
    }
    // Half steepness runs from a quarter to three quarters; -0.5 is the straight
    // Bezier (no half added); 0 eases out and -1 eases in.
    uint32_t half[11], straight[11], easeOut[11], easeIn[11];
    ColorRamp(0xFF000000, 0xFFFFFFFF, 11, 0.5f, half);
    ColorRamp(0xFF000000, 0xFFFFFFFF, 11, -0.5f, straight);
    ColorRamp(0xFF000000, 0xFFFFFFFF, 11, 0.0f, easeOut);
    ColorRamp(0xFF000000, 0xFFFFFFFF, 11, -1.0f, easeIn);
    for (int i = 0; i < 11; ++i) {
        // At half steepness the ramp covers only 63.75 to 191.25 over the 11 steps, 12.75 per
        // step; the tolerance of 1 absorbs rounding.
        EXPECT_NEAR(double(Blue(half[i])), 63.75 + 12.75 * i + 0.5, 1.0) << i;
        EXPECT_NEAR(double(Blue(straight[i])), 25.5 * i, 1.0) << i;
        EXPECT_EQ(straight[i] >> 24, 255u);
    }
    EXPECT_EQ(Blue(easeOut[0]), 0u);
    EXPECT_EQ(Blue(easeOut[10]), 255u);
    EXPECT_EQ(Blue(easeIn[0]), 0u);
    EXPECT_EQ(Blue(easeIn[10]), 255u);
    for (int i = 1; i < 10; ++i) {
        // Ease-out entries lie above the straight line and ease-in entries below it, and both must
        // still rise step by step.
        EXPECT_GT(Blue(easeOut[i]), 25.5 * i) << i;
        EXPECT_LT(Blue(easeIn[i]), 25.5 * i) << i;
        EXPECT_GE(Blue(easeOut[i]), Blue(easeOut[i - 1]));
        EXPECT_GE(Blue(easeIn[i]), Blue(easeIn[i - 1]));
    }
}

TEST(ColorRamp, ShortRamps) {
    // The sentinel 7 shows which entries a call left unwritten.
    uint32_t out[3] = {7, 7, 7};
    // A one-entry ramp holds only the first colour, alpha 0x80 included, and writes nothing past
    // it.
    ColorRamp(0x80112233, 0xFF445566, 1, 1.0f, out);
    EXPECT_EQ(out[0], 0x80112233u);
    EXPECT_EQ(out[1], 7u);
    // A count of zero writes nothing at all.
    ColorRamp(0x80112233, 0xFF445566, 0, 1.0f, out + 1);
    EXPECT_EQ(out[1], 7u);
    // Two entries are exactly the two end colours, with no blending.
    ColorRamp(0x80112233, 0xFF445566, 2, 1.0f, out);
    EXPECT_EQ(out[0], 0x80112233u);
    EXPECT_EQ(out[1], 0xFF445566u);
}

// ---- GradDef record and comparison

std::vector<uint8_t> Record(const GradDef& gd) {
    // A CArchive built on a vector writes into it; one built on a pointer and size reads from that
    // buffer.
    std::vector<uint8_t> bytes;
    CArchive ar(bytes);
    gd.Write(ar);
    return bytes;
}

TEST(GradDef, RecordRoundTrips) {
    GradDef gd = TwoStops(kRed, kWhite, 0.25f, 1);
    AddGradientStop(gd, 0.5f, 0.75f, HlsColor{80, 120, 60});
    gd.opacs.pop_back();
    const std::vector<uint8_t> bytes = Record(gd);
    // Sixteen header bytes (version, smooth flag, colour count and opacity count, as the
    // hand-built records below write them), sixteen per colour stop (position and three colour
    // floats) and eight per opacity stop (position and opacity): 16 + 48 + 16 = 80.
    EXPECT_EQ(bytes.size(), 16u + 3 * 16 + 2 * 8);
    // The target starts with another stop and a different smooth flag, so Read must replace what
    // is there rather than append to it.
    GradDef back;
    back.smooth = 0;
    AddGradientStop(back, 0.3f, 1.0f, kBlack);
    CArchive ar(bytes.data(), bytes.size());
    back.Read(ar);
    EXPECT_EQ(GradDef::Differs(gd, back), 0);
    EXPECT_EQ(back.colors.size(), 3u);
    EXPECT_EQ(back.opacs.size(), 2u);
    EXPECT_EQ(back.colors[2].colour, (HlsColor{80, 120, 60}));
    // The reader must consume the record exactly, leaving no bytes behind.
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(GradDef, ReadRefusesBadRecords) {
    // Writes a header with chosen counts followed by raw floats, so each bad record differs from a
    // valid one in one field.
    auto record = [](int32_t version, int32_t smooth, int32_t nc, int32_t no, std::vector<float> floats) {
        std::vector<uint8_t> bytes;
        CArchive ar(bytes);
        ar << version << smooth << nc << no;
        for (float f : floats)
            ar << f;
        return bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"newer version", record(2, 0, 0, 0, {})},
        {"negative colour count", record(1, 0, -1, 0, {})},
        {"negative opacity count", record(1, 0, 0, -5, {})},
        {"colour count past the data", record(1, 0, 2, 0, {0, 1, 2, 3})},
        {"huge opacity count", record(1, 0, 0, 0x7FFFFFFF, {0, 1})},
        {"position not a number", record(1, 0, 1, 0, {nan, 0, 0, 0})},
        {"opacity position infinite", record(1, 0, 0, 1, {inf, 1})},
        {"opacity not a number", record(1, 0, 0, 1, {0, nan})},
    };
    for (const Case& c : cases) {
        GradDef gd;
        gd.smooth = 7;
        CArchive ar(c.bytes.data(), c.bytes.size());
        EXPECT_THROW(gd.Read(ar), CFileException) << c.name;
        // The smooth flag is taken before the record is refused.
        EXPECT_EQ(gd.smooth, 0) << c.name;
    }
    // A record cut short ends in the archive's end-of-file exception.
    std::vector<uint8_t> cut = record(1, 1, 1, 0, {0.5f, 1, 2, 3});
    cut.resize(cut.size() - 2);
    GradDef gd;
    CArchive ar(cut.data(), cut.size());
    EXPECT_THROW(gd.Read(ar), CException);
}

TEST(GradDef, ReadBringsPositionsOntoTheLine) {
    std::vector<uint8_t> bytes;
    {
        CArchive ar(bytes);
        // Version 1, smooth on, two colour stops at -3 and 1e30 (the second with a colour float of
        // 240), and one opacity stop at 0.25 with opacity 1.
        ar << int32_t{1} << int32_t{1} << int32_t{2} << int32_t{1};
        for (float f : {-3.0f, 0.0f, 0.0f, 0.0f, 1e30f, 0.0f, 0.0f, 240.0f, 0.25f, 1.0f})
            ar << f;
    }
    GradDef gd;
    CArchive ar(bytes.data(), bytes.size());
    gd.Read(ar);
    ASSERT_EQ(gd.colors.size(), 2u);
    // Out-of-range positions are clamped into 0 to 1: -3 becomes 0, 1e30 becomes 1, and 0.25 is
    // kept as it is.
    EXPECT_EQ(gd.colors[0].pos, 0.0f);
    EXPECT_EQ(gd.colors[1].pos, 1.0f);
    EXPECT_EQ(gd.opacs[0].pos, 0.25f);
}

TEST(GradDef, DiffersComparesStopsAndSmoothOnly) {
    const GradDef base = TwoStops(kRed, kWhite, 0.5f, 1);
    struct Case {
        const char* name;
        void (*change)(GradDef&);
        int want;
    } cases[] = {
        {"identical", [](GradDef&) {}, 0},
        {"rectangle and end points",
         [](GradDef& g) { g.rct = CRect(1, 2, 3, 4), g.p1 = CPoint(5, 6), g.p2 = CPoint(7, 8); }, 0},
        {"editor selection", [](GradDef& g) { g.colors[0].selected = 1; }, 0},
        {"smooth flag", [](GradDef& g) { g.smooth = 0; }, 1},
        {"colour position", [](GradDef& g) { g.colors[1].pos = 0.9f; }, 1},
        {"hue", [](GradDef& g) { g.colors[0].colour.h = 1; }, 1},
        {"saturation", [](GradDef& g) { g.colors[0].colour.s = 1; }, 1},
        {"lightness", [](GradDef& g) { g.colors[1].colour.l = 1; }, 1},
        {"opacity position", [](GradDef& g) { g.opacs[0].pos = 0.1f; }, 1},
        {"opacity", [](GradDef& g) { g.opacs[1].opacity = 0.6f; }, 1},
        {"one more stop", [](GradDef& g) { AddGradientStop(g, 0.5f, 1, kBlack); }, 1},
    };
    // Each case is checked in both argument orders, so Differs must be symmetric.
    for (const Case& c : cases) {
        GradDef other = base;
        c.change(other);
        EXPECT_EQ(GradDef::Differs(base, other), c.want) << c.name;
        EXPECT_EQ(GradDef::Differs(other, base), c.want) << c.name;
    }
}

// ---- BuildGradientLUT

std::vector<uint32_t> Lut(const GradDef& gd, int n, float opacity = 1.0f) {
    // The 0xDEADBEEF fill exposes any entry BuildGradientLUT fails to write.
    std::vector<uint32_t> t(size_t(n), 0xDEADBEEF);
    BuildGradientLUT(gd, t.data(), n, opacity);
    return t;
}

TEST(BuildGradientLUT, LinearBlackToWhiteIsPremultiplied) {
    const std::vector<uint32_t> t = Lut(TwoStops(kBlack, kWhite), 11);
    EXPECT_EQ(t[0], 0xFF000000u);
    // The middle entry of 11 sits at position 0.5 and comes out as 0x7F per channel.
    EXPECT_EQ(t[5], 0xFF7F7F7Fu);
    EXPECT_EQ(t[10], 0xFFFFFFFFu);
    // At half opacity white becomes 0x7F7F7F7F: each channel is premultiplied by the 0x7F alpha.
    const std::vector<uint32_t> half = Lut(TwoStops(kWhite, kWhite), 3, 0.5f);
    for (uint32_t v : half)
        EXPECT_EQ(v, 0x7F7F7F7Fu);
    // Smooth easing: flat at both ends, the same middle.
    const std::vector<uint32_t> s = Lut(TwoStops(kBlack, kWhite, 1.0f, 1), 11);
    EXPECT_EQ(s[5], 0xFF7F7F7Fu);
    // With smooth on, the entries next to each end stay closer to the end colours than the linear
    // table's, while the middle entry is the same.
    EXPECT_LT(Blue(s[1]), Blue(t[1]));
    EXPECT_GT(Blue(s[9]), Blue(t[9]));
}

// A stop made from bytes, as the colour dialog makes it from typed numbers,
// fills with those bytes.
TEST(BuildGradientLUT, AStopMadeFromBytesFillsWithThoseBytes) {
    // Each RGB triple goes through RgbToHls and back out through the table, and it must return
    // exactly as typed, including near-black and single-unit channels.
    const int typed[][3] = {{236, 232, 225}, {12, 20, 48}, {255, 0, 1}, {1, 2, 3}};
    for (const auto& t : typed) {
        RgbColor rgb{float(t[0]), float(t[1]), float(t[2])};
        const HlsColor c = RgbToHls(rgb);
        const uint32_t want = 0xFF000000u | RGB_MAKE(uint32_t(t[0]), uint32_t(t[1]), uint32_t(t[2]));
        for (uint32_t v : Lut(TwoStops(c, c), 5))
            EXPECT_EQ(v, want) << t[0] << "," << t[1] << "," << t[2];
    }
}

TEST(BuildGradientLUT, UnsortedStopsGiveTheSortedTable) {
    GradDef sorted;
    AddGradientStop(sorted, 0.0f, 1.0f, kBlack);
    // Two stops share position 0.6 with different colours, giving a hard step; their order decides
    // which colour lies on which side of it.
    AddGradientStop(sorted, 0.3f, 0.2f, kRed);
    AddGradientStop(sorted, 0.6f, 0.9f, HlsColor{80, 240, 120});
    AddGradientStop(sorted, 0.6f, 0.4f, HlsColor{160, 240, 120});
    AddGradientStop(sorted, 1.0f, 1.0f, kWhite);
    GradDef shuffled = sorted;
    // Sorted stop 2 lands at shuffled index 1 and stop 3 at index 3, so an order-preserving sort
    // puts them back as they were.
    const int order[] = {4, 2, 0, 3, 1}; // keeps the two stops at 0.6 in their order
    for (int i = 0; i < 5; ++i) {
        shuffled.colors[size_t(i)] = sorted.colors[size_t(order[i])];
        shuffled.opacs[size_t(i)] = sorted.opacs[size_t(order[i])];
    }
    for (int32_t smooth : {0, 1}) {
        sorted.smooth = shuffled.smooth = smooth;
        EXPECT_EQ(Lut(shuffled, 101), Lut(sorted, 101)) << smooth;
    }
}

TEST(BuildGradientLUT, MissingStopsAreReported) {
    struct Case {
        const char* name;
        int colours, opacities;
        uint32_t want; // every entry
        std::vector<std::string> reports;
    } cases[] = {
        {"one stop of each paints it", 1, 1, 0xFFFF0000, {"nc>1", "no>1"}},
        {"one colour stop", 1, 2, 0xFFFF0000, {"nc>1"}},
        {"no colour stop", 0, 2, 0, {"nc>1"}},
        {"no opacity stop", 2, 0, 0, {"no>1"}},
        {"nothing", 0, 0, 0, {"nc>1", "no>1"}},
    };
    for (const Case& c : cases) {
        ReportRecorder rec;
        GradDef gd;
        for (int i = 0; i < c.colours; ++i)
            gd.colors.push_back({float(i), 0, kRed, 0});
        for (int i = 0; i < c.opacities; ++i)
            gd.opacs.push_back({float(i), 1.0f, {}, 0});
        // Even when the table is refused it is filled: every entry becomes 0, not the sentinel.
        for (uint32_t v : Lut(gd, 5))
            EXPECT_EQ(v, c.want) << c.name;
        // One report is raised for each kind of stop that has fewer than two entries, recorded by
        // the text of the check; a single colour stop still paints the table with that colour.
        EXPECT_EQ(rec.expressions(), c.reports) << c.name;
    }
}

// ---- GradientFill

struct Canvas {
    SImage img;
    KxAlpha mask;
    // The image is filled with one pixel value and the mask, of the same size, with one coverage
    // byte.
    Canvas(int32_t w, int32_t h, uint32_t pixel, uint8_t m) {
        img.Create(w, h, pixel);
        mask.Init(w, h);
        std::memset(mask.data, m, size_t(w) * h);
    }
    uint32_t at(int32_t x, int32_t y) const { return img.buf[size_t(y) * img.w + x]; }
};

TEST(GradientFill, LinearIsClampedBeforeTheStartAndPastTheEnd) {
    Canvas c(101, 2, 0, 255);
    // Horizontal gradient from x = 10 to x = 90, with full coverage, opacity 1, mode 0 (copy) and
    // linear.
    GradientFill(c.img, c.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), Vec3{10, 0, 0}, Vec3{90, 0, 0}, 1.0f,
                 0, 0);
    for (int x = 0; x <= 10; ++x)
        EXPECT_EQ(c.at(x, 0), 0xFF000000u) << x;
    for (int x = 90; x <= 100; ++x)
        EXPECT_EQ(c.at(x, 1), 0xFFFFFFFFu) << x;
    // Between the ends the ramp rises monotonically, and both rows match because the gradient has
    // no vertical part.
    for (int x = 11; x <= 90; ++x) {
        EXPECT_GE(Blue(c.at(x, 0)), Blue(c.at(x - 1, 0))) << x;
        EXPECT_EQ(c.at(x, 0), c.at(x, 1)) << x;
    }
    // x = 50 is halfway from 10 to 90, so its grey is about 127.5.
    EXPECT_NEAR(double(Blue(c.at(50, 0))), 127.5, 2.0);
}

TEST(GradientFill, LongImagesWithShortGradientsStayClamped) {
    // 16.16 steps of a 2-pixel gradient overflow 32 bits after about 640 pixels.
    Canvas c(4000, 1, 0, 255);
    GradientFill(c.img, c.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), Vec3{0, 0, 0}, Vec3{2, 0, 0}, 1.0f, 0,
                 0);
    for (int x = 2; x < 4000; ++x)
        ASSERT_EQ(c.at(x, 0), 0xFFFFFFFFu) << x;
    // The reversed run from 3999 to 3997 leaves every pixel below 3998 past its end, and each must
    // stay clamped to white.
    Canvas r(4000, 1, 0, 255);
    GradientFill(r.img, r.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), Vec3{3999, 0, 0}, Vec3{3997, 0, 0},
                 1.0f, 0, 0);
    for (int x = 0; x < 3998; ++x)
        ASSERT_EQ(r.at(x, 0), 0xFFFFFFFFu) << x;
}

TEST(GradientFill, DegenerateGradientsDrawNothing) {
    struct Case {
        const char* name;
        Vec3 start, end;
        bool draws;
    } cases[] = {
        {"same point", {5, 5, 0}, {5, 5, 0}, false},
        {"a hundredth of a pixel", {5, 5, 0}, {5.01f, 5, 0}, false},
        {"not a number", {5, 5, 0}, {std::numeric_limits<float>::quiet_NaN(), 5, 0}, false},
        {"start far away", {1e12f, 0, 0}, {1e12f, 50, 0}, false},
        {"a twentieth of a pixel", {5, 5, 0}, {5.05f, 5, 0}, true},
        {"along z only", {5, 5, 0}, {5, 5, 1}, true},
    };
    for (int radial : {0, 1})
        for (const Case& k : cases) {
            // The pixel 0x11223344 is no gradient colour, so any change at (0, 0) means the fill
            // drew.
            Canvas c(10, 10, 0x11223344, 255);
            GradientFill(c.img, c.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), k.start, k.end, 1.0f, 0,
                         radial);
            EXPECT_EQ(c.at(0, 0) != 0x11223344u, k.draws) << k.name << " radial " << radial;
        }
}

// One painting-mode check: mode number, mask coverage, the pixel before the fill, the gradient,
// and the expected pixel at the image's centre.
struct ModeCase {
    const char* name;
    int mode;
    uint8_t m;
    uint32_t pixel;
    GradDef gd;
    uint32_t want;
};

TEST(GradientFill, PaintingModesOnTransparentAndOpaquePixels) {
    const GradDef red = TwoStops(kRed, kRed), halfRed = TwoStops(kRed, kRed, 0.5f);
    // Faint white entries: alpha 6 and 2.
    const GradDef faint6 = TwoStops(kWhite, kWhite, 6.5f / 255),
                  faint2 = TwoStops(kWhite, kWhite, 2.5f / 255);
    // Modes 0 to 3 are copy, over, behind and atop; 4 is unknown and leaves the pixel. At coverage
    // 128, copy gives 0x80 alpha and red, behind gives 0x7F; half red over opaque blue gives red
    // 0x7F and blue about 0x80 under full alpha.
    const ModeCase cases[] = {
        {"copy full coverage", 0, 255, 0xFF0000FF, red, 0xFFFF0000},
        {"copy partial coverage", 0, 128, 0xFF0000FF, red, 0x80800000},
        {"copy no coverage", 0, 0, 0xFF0000FF, red, 0xFF0000FF},
        {"over opaque entry", 1, 255, 0xFF0000FF, red, 0xFFFF0000},
        {"over translucent entry", 1, 255, 0xFF0000FF, halfRed, 0xFF7F0080},
        {"over partial coverage on transparent", 1, 128, 0x00000000, red, 0x80800000},
        {"over partial coverage carries no channel past 255", 1, 212, 0xFFFFFFFF, faint6, 0xFFFFFFFF},
        {"over partial coverage keeps channels within alpha", 1, 227, 0xC8C8C8C8, faint2, 0xC8C8C8C8},
        {"behind opaque pixel", 2, 255, 0xFF0000FF, red, 0xFF0000FF},
        {"behind transparent pixel", 2, 255, 0x00000000, red, 0xFFFF0000},
        {"behind partial coverage", 2, 128, 0x00000000, red, 0x7F7F0000},
        {"atop transparent pixel", 3, 255, 0x00000000, red, 0x00000000},
        {"atop opaque pixel", 3, 255, 0xFF0000FF, red, 0xFFFE0000},
        {"atop half transparent pixel", 3, 255, 0x80000080, red, 0x807F0000},
        {"unknown mode", 4, 255, 0xFF0000FF, red, 0xFF0000FF},
    };
    for (const ModeCase& k : cases) {
        for (int radial : {0, 1}) {
            Canvas c(3, 3, k.pixel, k.m);
            // Every stop has one colour, so linear and radial must give the same pixel.
            GradientFill(c.img, c.mask, CPoint(0, 0), k.gd, Vec3{0, 0, 0}, Vec3{3, 3, 0}, 1.0f, k.mode,
                         radial);
            EXPECT_EQ(c.at(1, 1), k.want)
                << k.name << " radial " << radial << std::hex << " got 0x" << c.at(1, 1);
        }
    }
}

TEST(GradientFill, RadialRunsOverTheDistanceFromTheStart) {
    Canvas c(21, 21, 0, 255);
    // Radial fill centred on (10, 10) with radius 10; the corners and the left edge lie at or past
    // the radius and take the last entry.
    GradientFill(c.img, c.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), Vec3{10, 10, 0}, Vec3{20, 10, 0},
                 1.0f, 0, 1);
    EXPECT_EQ(c.at(10, 10), 0xFF000000u);
    EXPECT_EQ(c.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(c.at(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(c.at(0, 10), 0xFFFFFFFFu);
    // The same distance left or right, or straight down, must give the same value, rising outward.
    for (int d = 1; d < 10; ++d) {
        EXPECT_EQ(c.at(10 + d, 10), c.at(10 - d, 10)) << d;
        EXPECT_EQ(c.at(10, 10 + d), c.at(10 + d, 10)) << d;
        EXPECT_GE(Blue(c.at(10 + d, 10)), Blue(c.at(9 + d, 10))) << d;
    }
    // Squared distance: halfway out is a quarter of the way along the table.
    EXPECT_NEAR(double(Blue(c.at(15, 10))), 255 * 0.25, 12.0);
}

TEST(GradientFill, RadialTablesStayBounded) {
    // Without a cap this gradient asks for 5e11 entries.
    Canvas c(8, 8, 0, 255);
    GradientFill(c.img, c.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), Vec3{0, 0, 0}, Vec3{0, 0, 1e6f}, 1.0f,
                 0, 1);
    // Every pixel lies close to the start compared with the huge radius, so all take the first,
    // black entry.
    EXPECT_EQ(c.at(0, 0), 0xFF000000u);
    EXPECT_EQ(c.at(7, 7), 0xFF000000u);
    Canvas far(8, 8, 0, 255);
    GradientFill(far.img, far.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), Vec3{0, 0, 0},
                 Vec3{3e5f, 4e5f, 0}, 1.0f, 0, 1);
    EXPECT_EQ(far.at(7, 7), 0xFF000000u);
    // A length whose table step would be a shift past 63 bits.
    Canvas huge(8, 8, 0, 255);
    GradientFill(huge.img, huge.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), Vec3{0, 0, 0}, Vec3{0, 0, 3e18f},
                 1.0f, 0, 1);
    EXPECT_EQ(huge.at(7, 7), 0xFF000000u);
}

TEST(GradientFill, MaskPlacementIsClipped) {
    for (CPoint pos : {CPoint(-2, -2), CPoint(3, 1), CPoint(5, 0), CPoint(-4, 0)}) {
        SImage img;
        img.Create(5, 3);
        KxAlpha m;
        // The 4 by 2 mask covers fully except its first byte; the placements put it partly off the
        // top left, inside, wholly past the right edge, and wholly past the left.
        m.Init(4, 2);
        std::memset(m.data, 255, 8);
        m.data[0] = 0;
        GradientFill(img, m, pos, TwoStops(kRed, kRed), Vec3{0, 0, 0}, Vec3{5, 0, 0}, 1.0f, 0, 0);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                const int32_t mx = x - pos.x, my = y - pos.y;
                // A pixel is painted only where the placed mask overlaps it and the byte there is
                // not the zeroed first one; all other pixels keep the zeros they were created
                // with.
                const bool painted = mx >= 0 && mx < 4 && my >= 0 && my < 2 && (mx || my);
                EXPECT_EQ(img.buf[y * 5 + x], painted ? 0xFFFF0000u : 0u) << pos.x << "," << pos.y;
            }
    }
}

TEST(GradientFill, APieceOfTheImageGetsTheSamePixelsAsTheWhole) {
    // Slanted linear and radial gradients with fractional ends, painted into
    // the whole 120 x 90 image and into pieces of it placed by origin.
    const Vec3 start{37.3f, 21.7f, 0}, end{101.9f, 70.45f, 0};
    for (int radial : {0, 1}) {
        Canvas whole(120, 90, 0, 255);
        // Reference fill of the whole image with the default origin.
        GradientFill(whole.img, whole.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), start, end, 1.0f, 0, radial);
        // A full-width band, an inner block and a one-pixel column.
        for (const CRect piece : {CRect(0, 13, 120, 29), CRect(51, 40, 77, 89), CRect(3, 0, 4, 90)}) {
            Canvas part(piece.Width(), piece.Height(), 0, 255);
            // The last argument shifts gradient space by minus the piece's corner, so piece pixel
            // (x, y) must match whole-image pixel (x + left, y + top).
            GradientFill(part.img, part.mask, CPoint(0, 0), TwoStops(kBlack, kWhite), start, end, 1.0f, 0, radial,
                         -piece.TopLeft());
            for (int32_t y = 0; y < part.img.h; ++y)
                for (int32_t x = 0; x < part.img.w; ++x)
                    ASSERT_EQ(part.at(x, y), whole.at(x + piece.left, y + piece.top))
                        << radial << " at " << x + piece.left << "," << y + piece.top;
        }
    }
}

TEST(GradientFill, RowsComeOutAsSinglePixelsDo) {
    // Rows take runs of eight uncovered or fully covered mask bytes at once;
    // every pixel must come out as it does painted alone through a one-byte
    // mask. The mask mixes such runs with partial coverage; every mode, linear and radial,
    // with a translucent gradient, the mask hanging off the image's left edge.
    std::mt19937 rng(5);
    // The mask is five columns wider than the image, and placed at x = -5, so mask columns 5 to 49
    // lie over image columns 0 to 44.
    const int32_t w = 45, h = 6, mw = 50;
    // Pixels in groups of four: transparent, opaque, translucent, and with
    // colours past their alpha (which atop carries into the next channel).
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The kind changes with each group of four columns and with each row, so every kind meets
        // every mask kind; kind 3 draws channels up to 255 whatever its alpha.
        const uint32_t kind = uint32_t(i % w / 4 + i / w) % 4, a = kind == 0   ? 0
                                                                   : kind == 1 ? 255
                                                                               : rng() % 256;
        const uint32_t top = kind == 3 ? 256 : a + 1;
        pixels[i] = a << 24 | (rng() % top) << 16 | (rng() % top) << 8 | (rng() % top);
    }
    KxAlpha mask;
    ASSERT_NE(mask.Init(mw, h), nullptr);
    for (int32_t i = 0; i < mw * h; ++i) {
        // Mask bytes change kind every 17 columns and each row: none, full, or random with about a
        // third of them zero.
        const int32_t kind = (i % mw / 17 + i / mw) % 3;
        mask.data[i] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng() % 3 == 0 ? 0 : rng());
    }
    const CPoint pos(-5, 0);
    const GradDef gd = TwoStops(kRed, kWhite, 0.7f);
    const Vec3 start{3.5f, -2.0f, 0}, end{40.2f, 9.7f, 0};
    for (int mode = 0; mode < 4; ++mode)
        for (int radial : {0, 1}) {
            SImage img;
            img.Create(w, h);
            std::memcpy(img.buf, pixels.data(), pixels.size() * 4);
            GradientFill(img, mask, pos, gd, start, end, 0.9f, mode, radial);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    SImage one;
                    one.Create(w, h);
                    std::memcpy(one.buf, pixels.data(), pixels.size() * 4);
                    KxAlpha m1;
                    ASSERT_NE(m1.Init(1, 1), nullptr);
                    // The mask byte under image column x is at mask column x - pos.x.
                    m1.data[0] = mask.data[y * mw + (x - pos.x)];
                    // The same pixel painted alone, from a fresh copy of the image, with that one
                    // byte as a 1 by 1 mask placed on it.
                    GradientFill(one, m1, CPoint(x, y), gd, start, end, 0.9f, mode, radial);
                    ASSERT_EQ(img.buf[y * w + x], one.buf[y * w + x])
                        << "mode " << mode << " radial " << radial << " at " << x << "," << y;
                }
        }
}

// ---- Plain fills

TEST(FillGradient, FillsTheClippedRectangle) {
    SImage img;
    img.Create(12, 3, 0xFF0000FF);
    GradDef gd = TwoStops(kBlack, kWhite);
    // The rectangle hangs off the left edge and below the image; clipped to the image it covers
    // rows 1 and 2 and columns 0 to 9, the right edge being exclusive.
    gd.rct = CRect(-5, 1, 10, 9);
    gd.p1 = CPoint(0, 0);
    gd.p2 = CPoint(9, 0);
    img.FillGradient(gd);
    // Row 0 lies above the rectangle and keeps its blue.
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(img.buf[x], 0xFF0000FFu) << x;
    // p1 at x = 0 gives black and p2 at x = 9 gives white; column 10 is outside the rectangle.
    EXPECT_EQ(img.buf[12], 0xFF000000u);
    EXPECT_EQ(img.buf[12 + 9], 0xFFFFFFFFu);
    EXPECT_EQ(img.buf[12 + 10], 0xFF0000FFu);
    for (int x = 1; x < 10; ++x)
        EXPECT_GE(Blue(img.buf[24 + x]), Blue(img.buf[24 + x - 1])) << x;
}

TEST(FillGradient, EntriesComposeByTheirAlpha) {
    struct Case {
        const char* name;
        GradDef gd;
        CPoint p2;
        uint32_t want;
    } cases[] = {
        {"opaque replaces", TwoStops(kRed, kRed), CPoint(4, 0), 0xFFFF0000},
        {"translucent composes over", TwoStops(kRed, kRed, 0.5f), CPoint(4, 0), 0xFF7F0080},
        {"transparent leaves", TwoStops(kRed, kRed, 0.0f), CPoint(4, 0), 0xFF0000FF},
        {"same end points draw nothing", TwoStops(kRed, kRed), CPoint(0, 0), 0xFF0000FF},
        {"one stop draws nothing", GradDef{}, CPoint(4, 0), 0xFF0000FF},
    };
    // A braced initializer cannot call AddGradientStop, so the one-stop case gets its stop here.
    cases[4].gd.smooth = 0;
    AddGradientStop(cases[4].gd, 0.0f, 1.0f, kRed);
    for (const Case& c : cases) {
        ReportRecorder rec;
        SImage img;
        img.Create(4, 1, 0xFF0000FF);
        GradDef gd = c.gd;
        gd.rct = CRect(0, 0, 4, 1);
        gd.p2 = c.p2;
        img.FillGradient(gd);
        EXPECT_EQ(img.buf[2], c.want) << c.name;
        // Unlike BuildGradientLUT, these fills must raise no report, even for the single-stop
        // gradient.
        EXPECT_TRUE(rec.reports().empty()) << c.name;
    }
}

TEST(FillGradientMasked, TurnsPixelsTowardWhiteAtTheirOwnAlpha) {
    struct Case {
        const char* name;
        uint32_t pixel;
        uint8_t m;
        uint32_t want;
    } cases[] = {
        {"opaque black, full mask", 0xFF000000, 255, 0xFFFFFFFF},
        {"half transparent, full mask", 0x80000000, 255, 0x80808080},
        {"opaque black, half mask", 0xFF000000, 128, 0xFF808080},
        {"no mask", 0xFF000000, 0, 0xFF000000},
        {"transparent", 0x00000000, 255, 0x00000000},
    };
    for (const Case& c : cases) {
        SImage img;
        img.Create(6, 2, c.pixel);
        GradDef gd = TwoStops(kBlack, kBlack);
        // The 4 by 2 mask matches the rectangle from column 1 to column 4.
        gd.rct = CRect(1, 0, 5, 2);
        gd.p1 = CPoint(1, 0);
        gd.p2 = CPoint(5, 0);
        KxAlpha m;
        m.Init(4, 2);
        std::memset(m.data, c.m, 8);
        img.FillGradientMasked(m, gd);
        // Pixel 8 is row 1, column 2, inside the rectangle; columns 0 and 5 lie outside it and
        // must keep the starting pixel.
        EXPECT_EQ(img.buf[6 + 2], c.want) << c.name;
        EXPECT_EQ(img.buf[0], c.pixel) << c.name;
        EXPECT_EQ(img.buf[5], c.pixel) << c.name;
    }
    // A mask of another size than the rectangle is not read.
    SImage img;
    img.Create(6, 2, 0xFF000000);
    GradDef gd = TwoStops(kBlack, kBlack);
    gd.rct = CRect(0, 0, 6, 2);
    gd.p2 = CPoint(6, 0);
    KxAlpha small;
    small.Init(2, 2);
    std::memset(small.data, 255, 4);
    img.FillGradientMasked(small, gd);
    EXPECT_EQ(img.buf[0], 0xFF000000u);
}

TEST(GradientRect, RampsAlongTheAngle) {
    SImage img;
    img.Create(11, 3);
    // Angle 0 runs left to right across the 11 columns; with curve 1 the greys match the ColorRamp
    // values, the same on every row.
    img.GradientRect(0, 0, 11, 3, 0xFF000000, 0xFFFFFFFF, 0.0f, 1.0f);
    const std::vector<uint32_t> blue = {0, 25, 51, 77, 102, 128, 153, 178, 204, 229, 255};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(img.buf[y * 11 + x], 0xFF000000 | blue[size_t(x)] * 0x010101) << x;

    SImage v;
    v.Create(3, 11);
    // A quarter turn runs the same ramp from top to bottom.
    GradientFillRect(CRect(0, 0, 3, 11), v, 0xFF000000, 0xFFFFFFFF, 3.14159265f / 2, 1.0f);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(v.buf[y * 3 + x], 0xFF000000 | blue[size_t(y)] * 0x010101) << y;

    // Reversed direction, clipped by the image, translucent colours composed over.
    SImage r;
    r.Create(4, 1, 0xFF0000FF);
    // Angle pi runs right to left; the rectangle from -7 is clipped to the four columns, and
    // 0x80FF0000 composed over opaque blue gives 0xFF80007F.
    r.GradientRect(-7, 0, 11, 1, 0x80FF0000, 0x80FF0000, 3.14159265f, 1.0f);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(r.buf[x], 0xFF80007F) << x;
    // A zero-width rectangle and a NaN angle must both leave the pixels alone.
    r.GradientRect(0, 0, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0.0f, 1.0f);
    r.GradientRect(0, 0, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF, std::numeric_limits<float>::quiet_NaN(), 1.0f);
    EXPECT_EQ(r.buf[0], 0xFF80007Fu);
}

} // namespace
