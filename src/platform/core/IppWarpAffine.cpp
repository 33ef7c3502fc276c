#include "platform/core/ImagePrims.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kPhases = 256;  // sub-pixel positions
constexpr int kWeightBits = 11; // per axis

// Cubic convolution weights (a = -0.5) for the four taps around a sample,
// per phase, rounded so that they sum to exactly 1 << kWeightBits.
struct CubicTable {
    std::array<std::array<int32_t, 4>, kPhases> w;
    CubicTable() {
        auto k = [](double x) {
            x = std::fabs(x);
            if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
            if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
            return 0.0;
        };
        for (int p = 0; p < kPhases; ++p) {
            const double t = static_cast<double>(p) / kPhases;
            int32_t sum = 0;
            for (int i = 0; i < 4; ++i) {
                w[p][i] = static_cast<int32_t>(std::lround(k(t + 1 - i) * (1 << kWeightBits)));
                sum += w[p][i];
            }
            w[p][1] += (1 << kWeightBits) - sum; // the nearest tap takes the rounding
        }
    }
};

const CubicTable& Cubic() {
    static const CubicTable table;
    return table;
}

} // namespace

IppStatus ippiWarpAffine_8u_C4R(const Ipp8u* pSrc, IppiSize srcSize, int srcStep, IppiRect srcRoi, Ipp8u* pDst,
                                int dstStep, IppiRect dstRoi, const double c[2][3], int interpolation) {
    if (!pSrc || !pDst || !c) return ippStsNullPtrErr;
    if (srcSize.width <= 0 || srcSize.height <= 0) return ippStsSizeErr;
    if (srcStep < srcSize.width * 4 || dstStep <= 0) return ippStsStepErr;
    if (interpolation != IPPI_INTER_CUBIC) return ippStsInterpolationErr;
    // The source region, clipped to the source.
    const int sx0 = std::max(srcRoi.x, 0), sy0 = std::max(srcRoi.y, 0);
    const int sx1 = std::min<int64_t>(int64_t{srcRoi.x} + srcRoi.width, srcSize.width) - 1;
    const int sy1 = std::min<int64_t>(int64_t{srcRoi.y} + srcRoi.height, srcSize.height) - 1;
    if (sx1 < sx0 || sy1 < sy0 || dstRoi.width <= 0 || dstRoi.height <= 0) return ippStsSizeErr;

    for (const auto& row : {c[0], c[1]})
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(row[i])) return ippStsCoeffErr;
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    if (det == 0 || !std::isfinite(1 / det)) return ippStsCoeffErr;
    // Backward map: destination (X, Y) comes from source (x, y).
    const double i00 = c[1][1] / det, i01 = -c[0][1] / det, i10 = -c[1][0] / det, i11 = c[0][0] / det;
    const double i02 = -(i00 * c[0][2] + i01 * c[1][2]), i12 = -(i10 * c[0][2] + i11 * c[1][2]);

    // The destination box the source region covers, clipped to the region.
    double bx0 = INFINITY, by0 = INFINITY, bx1 = -INFINITY, by1 = -INFINITY;
    for (int cy : {sy0, sy1})
        for (int cx : {sx0, sx1}) {
            const double X = c[0][0] * cx + c[0][1] * cy + c[0][2], Y = c[1][0] * cx + c[1][1] * cy + c[1][2];
            bx0 = std::min(bx0, X), bx1 = std::max(bx1, X), by0 = std::min(by0, Y), by1 = std::max(by1, Y);
        }
    const double lx = std::max<double>(std::floor(bx0), dstRoi.x);
    const double ly = std::max<double>(std::floor(by0), dstRoi.y);
    const double hx = std::min<double>(std::ceil(bx1), static_cast<double>(dstRoi.x) + dstRoi.width - 1);
    const double hy = std::min<double>(std::ceil(by1), static_cast<double>(dstRoi.y) + dstRoi.height - 1);
    if (hx < lx || hy < ly) return ippStsNoErr;

    const auto& table = Cubic().w;
    constexpr double kEps = 1e-7;
    for (int Y = static_cast<int>(ly); Y <= static_cast<int>(hy); ++Y) {
        uint8_t* out = pDst + static_cast<intptr_t>(Y) * dstStep;
        for (int X = static_cast<int>(lx); X <= static_cast<int>(hx); ++X) {
            const double x = i00 * X + i01 * Y + i02, y = i10 * X + i11 * Y + i12;
            if (x < sx0 - kEps || x > sx1 + kEps || y < sy0 - kEps || y > sy1 + kEps) continue;
            const int64_t fx = std::llround(x * kPhases), fy = std::llround(y * kPhases);
            const int ix = static_cast<int>(fx >> 8), iy = static_cast<int>(fy >> 8);
            const auto& wx = table[fx & (kPhases - 1)];
            const auto& wy = table[fy & (kPhases - 1)];
            int32_t acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 4; ++j) {
                const int ry = std::clamp(iy - 1 + j, sy0, sy1);
                const uint8_t* row = pSrc + static_cast<intptr_t>(ry) * srcStep;
                int32_t h[4] = {0, 0, 0, 0};
                for (int i = 0; i < 4; ++i) {
                    const uint8_t* px = row + 4 * std::clamp(ix - 1 + i, sx0, sx1);
                    for (int ch = 0; ch < 4; ++ch) h[ch] += wx[i] * px[ch];
                }
                for (int ch = 0; ch < 4; ++ch) acc[ch] += wy[j] * h[ch];
            }
            constexpr int kShift = 2 * kWeightBits;
            int32_t v[4];
            for (int ch = 0; ch < 4; ++ch) v[ch] = std::clamp((acc[ch] + (1 << (kShift - 1))) >> kShift, 0, 255);
            uint8_t* d = out + 4 * X;
            d[3] = static_cast<uint8_t>(v[3]);
            for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(std::min(v[ch], v[3]));
        }
    }
    return ippStsNoErr;
}
