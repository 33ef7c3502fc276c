#include "graphics/ClipOutline.h"

#include "OutlineTestUtil.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ClipOutlineTest = OutlineTest;

constexpr int kW = 40, kH = 30; // the target, in pixels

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

TEST_F(ClipOutlineTest, CoversInTheBoxWhatTheWholeOutlineCoversWithPointsNearIt) {
    // Outlines within the engine's range, so that they also render whole.
    constexpr long P = 1L << 22, W = 64L * kW, H = 64L * kH;
    struct Case {
        const char* name;
        Contours contours;
        // Pieces clear of the box and pieces kept whole draw exactly what they
        // drew. A slanting piece through the box is cut at points rounded to
        // the outline's units: the engine then finds its crossings of the
        // pixels' edges a rounding apart, a level on the pixels it crosses,
        // two where the edges of a thin band both cross one.
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"around the box", {Square(-P, -P, 2 * P)}, 0},
        {"inside the box", {Square(640, 320, 700)}, 0},
        {"upright edges through the box", {{{-P, 333}, {-P, P}, {1000, P}, {1000, 333}}}, 0},
        {"pieces wholly left, above and below", {{{1500, -P}, {1500, P}, {-P, P}, {-P, -P}}}, 0},
        {"pieces wholly right, above and below", {{{1500, -P}, {P, -P}, {P, P}, {1500, P}}}, 0},
        {"a zigzag on the left across the box's rows",
         {{{W / 2, -P}, {-P, -P / 2}, {-P / 3, 700}, {-P, P / 3}, {-P / 5, H - 300}, {-P, P}, {W / 2, P}}},
         0},
        {"a conic curve around the box", {{{-P, -P}, {-P, P}, {3 * P, 0, 0}}}, 0},
        {"a cubic curve around the box", {{{-P, -P}, {-P, P}, {2 * P, P / 3, 2}, {2 * P, -P / 3, 2}}}, 0},
        {"a far contour beside a near one", {Square(700, 600, 900), Square(P, -P, 64)}, 0},
        {"slanting edges through the box", {{{-P, -P + 100}, {P, P + 100}, {P, -P + 817}}}, 1},
        {"a thin slanting band through the box",
         {{{-P, -3 * P / 7}, {P, 3 * P / 7 + 900}, {P, 3 * P / 7 + 300}}},
         2},
        {"a conic curve out of the box and back", {{{300, 200}, {2000, 200}, {1200, 3 * P, 0}}}, 1},
    };
    for (const Case& c : cases) {
        for (const FT_Vector& move : {FT_Vector{0, 0}, FT_Vector{-37, 1000}, FT_Vector{1500, -777}}) {
            SCOPED_TRACE(std::string(c.name) + " moved by " + std::to_string(move.x) + "," +
                         std::to_string(move.y));
            KxOutline ol;
            MakeOutline(ol, c.contours);
            ClippedOutline clipped;
            ASSERT_EQ(clipped.Build(ol, move.x, move.y, W, H), 0);
            const FT_Outline& out = clipped.Outline();
            const auto whole = Coverage(ol, move.x, move.y), cut = Coverage(out, 0, 0);
            if (c.tolerance == 0)
                EXPECT_EQ(Rows(cut), Rows(whole));
            else
                EXPECT_LE(LargestDifference(cut, whole), c.tolerance) << testing::PrintToString(Rows(cut));
            EXPECT_LE(ReachBeyond(out, W, H), 128) << "points are to stay within two pixels of the box";
        }
    }
}

} // namespace
