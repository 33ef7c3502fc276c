#include "graphics/ClipOutline.h"

#include "OutlineTestUtil.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ClipOutlineTest = OutlineTest;

constexpr long kW = 40, kH = 30; // the target, in pixels

// Renders o moved by (tx, ty) into a kW x kH grey bitmap.
std::vector<unsigned char> Coverage(const FT_Outline& o, FT_Pos tx, FT_Pos ty) {
    std::vector<unsigned char> pixels(kW * kH, 0);
    FT_Bitmap bm{};
    bm.rows = kH;
    bm.width = kW;
    bm.pitch = kW;
    bm.buffer = pixels.data();
    bm.num_grays = 256;
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline moved = o;
    FT_Outline_Translate(&moved, tx, ty);
    FT_Raster_Params params{};
    params.target = &bm;
    params.source = &moved;
    params.flags = FT_RASTER_FLAG_AA;
    EXPECT_EQ(FT_Outline_Render(FtLib::library, &moved, &params), 0);
    FT_Outline_Translate(&moved, -tx, -ty);
    return pixels;
}

// Rows of coverage values, for messages that show where masks differ.
std::vector<std::string> Rows(const std::vector<unsigned char>& pixels) {
    std::vector<std::string> rows;
    for (int y = 0; y < kH; ++y) {
        std::string row;
        for (int x = 0; x < kW; ++x)
            row += std::to_string(pixels[y * kW + x]) + (x + 1 < kW ? " " : "");
        rows.push_back(row);
    }
    return rows;
}

// The largest difference between two masks, 0 when they are equal.
int LargestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

// How far the outline's points reach beyond the box from (0, 0) to (w, h).
long ReachBeyond(const FT_Outline& o, long w, long h) {
    long most = 0;
    for (int i = 0; i < o.n_points; ++i) {
        const FT_Vector& p = o.points[i];
        most = std::max({most, -p.x, p.x - w, -p.y, p.y - h});
    }
    return most;
}

// Outlines reaching f from the box in 26.6, and how far their render through
// ClippedOutline may differ from the whole outline's. Pieces clear of the box
// and pieces kept whole draw exactly what they drew. A slanting piece through
// the box is cut at points rounded to the outline's units: the engine then
// finds its crossings of the pixels' edges a rounding apart, a level on the
// pixels it crosses, two where the edges of a thin band both cross one.
struct Case {
    const char* name;
    Contours (*at)(long f);
    int tolerance;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"around the box", [](long f) { return Contours{Square(-f, -f, 2 * f)}; }, 0},
        {"inside the box", [](long) { return Contours{Square(640, 320, 700)}; }, 0},
        {"upright edges through the box",
         [](long f) {
             return Contours{{{-f, 333}, {-f, f}, {1000, f}, {1000, 333}}};
         },
         0},
        {"pieces wholly left, above and below",
         [](long f) {
             return Contours{{{1500, -f}, {1500, f}, {-f, f}, {-f, -f}}};
         },
         0},
        {"pieces wholly right, above and below",
         [](long f) {
             return Contours{{{1500, -f}, {f, -f}, {f, f}, {1500, f}}};
         },
         0},
        {"a zigzag on the left across the box's rows",
         [](long f) {
             return Contours{{{kW * 32, -f},
                              {-f, -f / 2},
                              {-f / 3, 700},
                              {-f, f / 3},
                              {-f / 5, kH * 64 - 300},
                              {-f, f},
                              {kW * 32, f}}};
         },
         0},
        {"a conic curve around the box",
         [](long f) {
             return Contours{{{-f, -f}, {-f, f}, {3 * f, 0, 0}}};
         },
         0},
        {"a cubic curve around the box",
         [](long f) {
             return Contours{{{-f, -f}, {-f, f}, {2 * f, f / 3, 2}, {2 * f, -f / 3, 2}}};
         },
         0},
        {"a far contour beside a near one",
         [](long f) {
             return Contours{Square(700, 600, 900), Square(f, -f, 64)};
         },
         0},
        {"slanting edges through the box",
         [](long f) {
             return Contours{{{-f, -f + 100}, {f, f + 100}, {f, -f + 817}}};
         },
         1},
        {"a thin slanting band through the box",
         [](long f) {
             return Contours{{{-f, -3 * f / 7}, {f, 3 * f / 7 + 900}, {f, 3 * f / 7 + 300}}};
         },
         2},
        {"a conic curve out of the box and back",
         [](long f) {
             return Contours{{{300, 200}, {2000, 200}, {1200, 3 * f, 0}}};
         },
         1},
    };
    return cases;
}

constexpr long kNearby = 1L << 22; // within the engine's range: it renders whole
constexpr long kFar = 1L << 29;    // beyond it
const FT_Vector kMoves[] = {{0, 0}, {-37, 1000}, {1500, -777}};

TEST_F(ClipOutlineTest, CoversInTheBoxWhatTheWholeOutlineCoversWithPointsNearIt) {
    for (const Case& c : Cases()) {
        for (const FT_Vector& move : kMoves) {
            SCOPED_TRACE(std::string(c.name) + " moved by " + std::to_string(move.x) + "," +
                         std::to_string(move.y));
            KxOutline ol;
            MakeOutline(ol, c.at(kNearby));
            ClippedOutline clipped;
            ASSERT_EQ(clipped.Build(ol, move.x, move.y, 64L * kW, 64L * kH), 0);
            const FT_Outline& out = clipped.Outline();
            const auto whole = Coverage(ol, move.x, move.y), cut = Coverage(out, 0, 0);
            if (c.tolerance == 0)
                EXPECT_EQ(Rows(cut), Rows(whole));
            else
                EXPECT_LE(LargestDifference(cut, whole), c.tolerance) << testing::PrintToString(Rows(cut));
            EXPECT_LE(ReachBeyond(out, 64L * kW, 64L * kH), 128)
                << "points are to stay within two pixels of the box";
        }
    }
}

TEST_F(ClipOutlineTest, AnOutlineBeyondTheEnginesRangeCoversWhatItsNearbyCopyCovers) {
    for (const Case& c : Cases()) {
        if (c.tolerance != 0) continue; // cut where a nearby copy is not
        for (const FT_Vector& move : kMoves) {
            SCOPED_TRACE(std::string(c.name) + " moved by " + std::to_string(move.x) + "," +
                         std::to_string(move.y));
            KxOutline nearby, far;
            MakeOutline(nearby, c.at(kNearby));
            MakeOutline(far, c.at(kFar));
            ClippedOutline clipped;
            ASSERT_EQ(clipped.Build(far, move.x, move.y, 64L * kW, 64L * kH), 0);
            EXPECT_EQ(Rows(Coverage(clipped.Outline(), 0, 0)), Rows(Coverage(nearby, move.x, move.y)));
            EXPECT_LE(ReachBeyond(clipped.Outline(), 64L * kW, 64L * kH), 128);
        }
    }
}

} // namespace
