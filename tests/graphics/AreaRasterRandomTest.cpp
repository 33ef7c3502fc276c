#include "graphics/ClipOutline.h"
#include "graphics/KxAlpha.h"
#include "graphics/KxOutline.h"
#include "platform/core/CPoint.h"

#include "OutlineTestUtil.h"
#include "support/ReportRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using AreaRasterRandomTest = OutlineTest;

// Coverage may differ by the rounding of areas and of curves' chords.
constexpr int kRounding = 2;
// Seeds whose edges run tens of thousands of pixels: the engine's own
// rounding along such an edge is off by 3 levels on a few pixels (their exact
// areas are the area raster's), so these may differ by 3.
constexpr uint32_t kLongEdgeSeeds[] = {97};
// Points reach at most this far from the mask (26.6): well within the
// engine's range, whatever slice of the mask it renders.
constexpr long kFar = kEngineRange / 2;

// A random outline of several contours and the mask it is drawn into, made
// from a seed: every kind of contour the area raster must draw as the engine
// does, placed on whole and half pixels, on the borders of strips of rows,
// across the mask's sides, beyond them or far away.
class RandomCase {
  public:
    explicit RandomCase(uint32_t seed) : rng_(seed) {
        static const int kSizes[][2] = {{1, 1},    {1, 97},    {83, 1},  {5000, 3},
                                        {3, 2000}, {129, 193}, {64, 128}};
        if (Int(0, 2) == 0) {
            const auto& s = kSizes[Int(0, static_cast<int>(std::size(kSizes)) - 1)];
            w = s[0], h = s[1];
        } else {
            w = Int(1, 400), h = Int(1, 300);
        }
        const int n = Int(2, 7);
        for (int c = 0; c < n; ++c)
            contours.push_back(Contour());
        split = Int(1, n - 1);
    }

    int w = 0, h = 0;
    Contours contours;
    size_t split = 1; // contours in the first part
    std::string what; // the kinds of contours, for messages
    bool curves = false;

  private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    long Long(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng_); }

    // A coordinate along a side of extent pixels, 26.6.
    long Coord(int extent) {
        int kind = Int(0, 9);
        while (!far_ && kind == 4)
            kind = Int(0, 9);
        switch (kind) {
        case 0:
            return 64L * Int(-2, extent + 2); // a whole pixel
        case 1:
            return 64L * Int(-2, extent + 2) + 32; // a half pixel
        case 2:
            return 64L * 64 * Int(0, extent / 64 + 1) + Int(-1, 1); // on or beside a strip's border
        case 3:
            return Long(-64L * 2 * extent - 128, 64L * 3 * extent + 128); // past the sides
        case 4:
            return Long(-kFar, kFar); // far away
        default:
            return Long(-128, 64L * extent + 128); // anywhere over the mask
        }
    }
    Pt Point(int tag = 1) { return {Coord(w), Coord(h), tag}; }

    std::vector<Pt> Contour() {
        std::vector<Pt> pts;
        const int kind = Int(0, 9);
        // Curves stay within a few times the mask's size: far away they are cut
        // into more chords than the area raster makes of a curve.
        far_ = kind == 0 || kind == 1 || kind == 2 || kind == 8;
        static const char* const kKinds[] = {"polygon", "box",  "sliver", "ellipse", "conics",
                                             "cubics",  "tiny", "beyond", "huge",    "cubic ellipse"};
        switch (kind) {
        case 0:
            for (int i = Int(3, 10); i > 0; --i)
                pts.push_back(Point());
            break;
        case 1: {
            const Pt a = Point(), b = Point();
            pts = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
            break;
        }
        case 2: {
            // Nearly level or upright: a run along one axis and a 64th or two
            // across it, a sliver from a 64th to a few pixels thick.
            const Pt a = Point();
            const long run = Coord(std::max(w, h)) - a.x, drift = Int(-2, 2), thick = Int(1, 200);
            if (Int(0, 1))
                pts = {{a.x, a.y},
                       {a.x + run, a.y + drift},
                       {a.x + run, a.y + drift + thick},
                       {a.x, a.y + thick}};
            else
                pts = {{a.x, a.y},
                       {a.x + drift, a.y + run},
                       {a.x + drift + thick, a.y + run},
                       {a.x + thick, a.y}};
            break;
        }
        case 3:
        case 9: {
            // An ellipse in eight conic arcs or four cubic ones, from a pixel's
            // fraction to many times the mask's size.
            const Pt c = Point();
            const double scale = std::pow(2.0, Int(-4, 14));
            const double rx = scale * (1 + Int(0, 63)), ry = scale * (1 + Int(0, 63));
            const double pi = 3.14159265358979;
            if (kind == 3) {
                const double reach = 1 / std::cos(pi / 8);
                for (int k = 0; k < 8; ++k) {
                    const double on = k * pi / 4, off = on + pi / 8;
                    pts.push_back(
                        {c.x + std::lround(rx * std::cos(on)), c.y + std::lround(ry * std::sin(on))});
                    pts.push_back({c.x + std::lround(rx * reach * std::cos(off)),
                                   c.y + std::lround(ry * reach * std::sin(off)), 0});
                }
            } else {
                const double k = 0.5523;
                const double u[][2] = {{1, 0},  {1, k},   {k, 1},   {0, 1},  {-k, 1}, {-1, k},
                                       {-1, 0}, {-1, -k}, {-k, -1}, {0, -1}, {k, -1}, {1, -k}};
                for (int i = 0; i < 12; ++i)
                    pts.push_back({c.x + std::lround(rx * u[i][0]), c.y + std::lround(ry * u[i][1]),
                                   i % 3 ? FT_CURVE_TAG_CUBIC : FT_CURVE_TAG_ON});
            }
            curves = true;
            break;
        }
        case 4:
            // Conic controls among points on the curve, two in a row at times.
            for (int i = Int(2, 8); i > 0; --i) {
                pts.push_back(Point());
                for (int j = Int(1, 2); j > 0; --j)
                    pts.push_back(Point(0));
            }
            curves = true;
            break;
        case 5:
            for (int i = Int(1, 4); i > 0; --i) {
                pts.push_back(Point());
                pts.push_back(Point(FT_CURVE_TAG_CUBIC));
                pts.push_back(Point(FT_CURVE_TAG_CUBIC));
            }
            curves = true;
            break;
        case 6: {
            // Within a pixel or two.
            const Pt a = Point();
            for (int i = Int(3, 6); i > 0; --i)
                pts.push_back({a.x + Int(-64, 64), a.y + Int(-64, 64), Int(0, 3) ? 1 : 0});
            pts[0].tag = 1;
            curves = true;
            break;
        }
        case 7: {
            // Wholly beyond one side of the mask, curves and all.
            const int side = Int(0, 3);
            for (int i = Int(3, 8); i > 0; --i) {
                Pt p = Point(i % 3 == 1 ? 0 : 1);
                const long gap = Int(0, 3) ? Int(0, 64 * 40) : 0;
                if (side == 0) p.x = -std::abs(p.x) - gap;
                if (side == 1) p.x = 64L * w + std::abs(p.x) + gap;
                if (side == 2) p.y = -std::abs(p.y) - gap;
                if (side == 3) p.y = 64L * h + std::abs(p.y) + gap;
                pts.push_back(p);
            }
            pts[0].tag = 1;
            curves = true;
            break;
        }
        case 8: {
            // Around the whole mask, with far corners.
            const long l = -Long(1, kFar), t = -Long(1, kFar), r = 64L * w + Long(1, kFar),
                       b = 64L * h + Long(1, kFar);
            pts = {{l, t}, {l, b}, {r, b}, {r, t}};
            break;
        }
        }
        if (Int(0, 1)) std::reverse(pts.begin() + 1, pts.end()); // turning the other way
        what += std::string(what.empty() ? "" : ", ") + kKinds[kind];
        return pts;
    }

    std::mt19937 rng_;
    bool far_ = true; // whether points may lie far away
};

// Renders ol with the engine into the w x h pixels at data, rows stride apart.
FT_Error Engine(FT_Outline& ol, uint8_t* data, int w, int h, int stride) {
    FT_Bitmap bm{};
    bm.rows = static_cast<unsigned>(h);
    bm.width = static_cast<unsigned>(w);
    bm.pitch = -stride; // y grows with the rows
    bm.buffer = data;
    bm.num_grays = 256;
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Raster_Params params{};
    params.target = &bm;
    params.source = &ol;
    params.flags = FT_RASTER_FLAG_AA;
    return FT_Outline_Render(FtLib::library, &ol, &params);
}

// The engine's one pass over ol into mask, whose pixels not covered keep
// their value. Where a row holds more cells than the engine keeps, in slices
// of columns narrow enough (left of a slice the engine sums the cover as it
// does left of any bitmap).
void EngineRender(KxOutline& ol, KxAlpha& mask) {
    const std::vector<uint8_t> before(mask.data, mask.data + size_t(mask.w) * mask.h);
    const FT_Error whole = Engine(ol, mask.data, mask.w, mask.h, mask.w);
    if (whole != FT_Err_Raster_Overflow) {
        EXPECT_EQ(whole, 0);
        return;
    }
    std::copy(before.begin(), before.end(), mask.data);
    constexpr int kSlice = 256;
    for (int x0 = 0; x0 < mask.w; x0 += kSlice) {
        FT_Outline_Translate(&ol, -64L * x0, 0);
        EXPECT_EQ(Engine(ol, mask.data + x0, std::min(kSlice, mask.w - x0), mask.h, mask.w), 0);
        FT_Outline_Translate(&ol, 64L * x0, 0);
    }
}

// Seeds from VZ_RASTER_SEEDS ("first:count"), else the table's.
std::vector<uint32_t> Seeds() {
    std::vector<uint32_t> seeds;
    if (const char* range = std::getenv("VZ_RASTER_SEEDS")) {
        char* end = nullptr;
        const unsigned long first = std::strtoul(range, &end, 10);
        const unsigned long count = *end == ':' ? std::strtoul(end + 1, nullptr, 10) : 1;
        for (unsigned long s = first; s < first + count; ++s)
            seeds.push_back(static_cast<uint32_t>(s));
        return seeds;
    }
    for (uint32_t s = 1; s <= 150; ++s)
        seeds.push_back(s);
    return seeds;
}

// Random outlines in two parts (drawn by adding up their edges' areas) cover
// every pixel as the engine's one pass over the same contours does, within
// the rounding of areas and chords, and pixels they do not cover keep their
// value.
TEST_F(AreaRasterRandomTest, OutlinesInPartsCoverWhatTheEngineCovers) {
    for (const uint32_t seed : Seeds()) {
        const RandomCase c(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                     " mask, " + c.what);
        const size_t n = size_t(c.w) * c.h;
        const int rounding = std::ranges::count(kLongEdgeSeeds, seed) ? kRounding + 1 : kRounding;
        KxOutline whole;
        MakeOutline(whole, c.contours);
        KxAlpha want;
        ASSERT_NE(want.Init(c.w, c.h), nullptr);
        EngineRender(whole, want);

        KxOutline parts;
        MakeOutline(parts, {c.contours.begin(), c.contours.begin() + c.split});
        parts.more = std::make_unique<KxOutline>();
        MakeOutline(*parts.more, {c.contours.begin() + c.split, c.contours.end()});
        ReportRecorder reports;
        KxAlpha got;
        ASSERT_NE(got.Init(c.w, c.h), nullptr);
        EXPECT_EQ(parts.Render(got, CPoint(0, 0)), 0);
        // Over a mask with pixels already set.
        std::mt19937 rng(seed);
        std::vector<uint8_t> before(n, 0);
        for (uint8_t& v : before)
            if (rng() % 3 == 0) v = static_cast<uint8_t>(1 + rng() % 255);
        KxAlpha over;
        ASSERT_NE(over.Init(c.w, c.h), nullptr);
        std::copy(before.begin(), before.end(), over.data);
        EXPECT_EQ(parts.Render(over, CPoint(0, 0)), 0);
        EXPECT_TRUE(reports.reports().empty()) << testing::PrintToString(reports.reports());

        std::vector<std::string> differ, kept;
        int most = 0;
        const auto at = [&](size_t k) {
            return std::to_string(k % c.w) + "," + std::to_string(k / c.w) + ": ";
        };
        for (size_t k = 0; k < n; ++k) {
            const int d = std::abs(got.data[k] - want.data[k]);
            most = std::max(most, d);
            if (d > rounding && differ.size() < 8)
                differ.push_back(at(k) + std::to_string(got.data[k]) + " not " +
                                 std::to_string(want.data[k]));
            const uint8_t keep = got.data[k] ? got.data[k] : before[k];
            if (over.data[k] != keep && kept.size() < 8)
                kept.push_back(at(k) + std::to_string(over.data[k]) + " not " + std::to_string(keep));
        }
        EXPECT_TRUE(differ.empty()) << "largest difference " << most << (c.curves ? " (curves)" : "") << ": "
                                    << testing::PrintToString(differ);
        EXPECT_TRUE(kept.empty()) << testing::PrintToString(kept);
    }
}

} // namespace
