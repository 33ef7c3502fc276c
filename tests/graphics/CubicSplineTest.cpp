#include "graphics/CubicSpline.h"

#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

CubicSpline Through(const std::vector<double>& xs, const std::vector<double>& ys) {
    CubicSpline s;
    s.Build(xs.data(), ys.data(), static_cast<int>(xs.size()));
    return s;
}

TEST(CubicSpline, NaturalSplineValuesAndExtrapolation) {
    // Through (0, 0), (1, 1), (2, 0) the natural spline is 1.5 x - 0.5 x^3 on
    // [0, 1], mirrored about x = 1; outside, the end segments' cubics go on.
    CubicSpline hump = Through({0, 1, 2}, {0, 1, 0});
    // Through points on a line the spline is the line, also outside.
    CubicSpline line = Through({0, 1, 2, 4}, {1, 3, 5, 9});
    struct Case {
        const char* name;
        const CubicSpline* s;
        double x, want;
    } cases[] = {
        {"hump at a node", &hump, 1, 1},
        {"hump first segment", &hump, 0.5, 0.6875},
        {"hump second segment", &hump, 1.5, 0.6875},
        {"hump at the first node", &hump, 0, 0},
        {"hump below: first segment's cubic", &hump, -1, -1},
        {"hump above: last segment's cubic", &hump, 3, -1},
        {"line inside", &line, 3, 7},
        {"line below", &line, -2, -3},
        {"line above", &line, 10, 21},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(k.s->Get(k.x), k.want, 1e-12) << k.name;
}

TEST(CubicSpline, BinarySearchPicksTheSegmentEndingAtOrAfterX) {
    // Stairs: each value comes back exactly at its node, whichever side it is
    // reached from.
    std::vector<double> xs = {0, 0.14, 0.29, 0.43, 0.57, 0.71, 0.86, 1};
    std::vector<double> ys = {0, 0.3, 0.2, 0.5, 0.4, 0.7, 0.6, 1};
    CubicSpline s = Through(xs, ys);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(s.Get(xs[i]), ys[i], 1e-12) << i;
    // Between nodes the curve is continuous: values just left and right of a node agree.
    for (size_t i = 1; i + 1 < xs.size(); ++i)
        EXPECT_NEAR(s.Get(xs[i] - 1e-9), s.Get(xs[i] + 1e-9), 1e-7) << i;
}

TEST(CubicSpline, DegenerateInputsGiveFiniteValues) {
    struct Case {
        const char* name;
        std::vector<double> xs, ys;
        int nodes;
        double x, want;
    } cases[] = {
        {"single node is constant", {0.5}, {0.25}, 1, 3, 0.25},
        {"equal x values: later one left out", {0, 0, 1}, {0, 5, 1}, 2, 0.5, 0.5},
        {"all x equal", {2, 2, 2}, {1, 2, 3}, 1, 0, 1},
        {"x going back: left out", {0, 1, 0.5, 2}, {0, 1, 9, 2}, 3, 1.5, 1.5},
        {"equal x in the middle of many", {0, 1, 1, 2, 3}, {0, 1, 7, 2, 3}, 4, 2.5, 2.5},
    };
    for (const Case& k : cases) {
        CubicSpline s = Through(k.xs, k.ys);
        EXPECT_EQ(s.Count(), k.nodes) << k.name;
        double v = s.Get(k.x);
        EXPECT_TRUE(std::isfinite(v)) << k.name;
        EXPECT_NEAR(v, k.want, 1e-12) << k.name;
    }
}

TEST(CubicSpline, EmptySplineReportsAndGivesZero) {
    ReportRecorder rec;
    CubicSpline never_built;
    EXPECT_EQ(never_built.Get(1), 0);
    CubicSpline empty = Through({}, {});
    EXPECT_EQ(empty.Get(1), 0);
    EXPECT_EQ(rec.expressions(), (std::vector<std::string>{"splines!=NULL", "splines!=NULL"}));
}

TEST(CubicSpline, RebuildReplacesTheNodes) {
    CubicSpline s = Through({0, 1, 2}, {0, 1, 0});
    std::vector<double> xs = {0, 1}, ys = {5, 7};
    s.Build(xs.data(), ys.data(), 2);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_DOUBLE_EQ(s.Get(0.5), 6);
}

} // namespace
