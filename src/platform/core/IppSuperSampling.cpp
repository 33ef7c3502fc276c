/*
 * Shrinks a 4-channel 8-bit image by area averaging, so each destination pixel is the
 * overlap-weighted mean of the source pixels it covers. Axis::Build fills each axis's tables of
 * first source index, source count and integer weights. The caller's buffer, sized by
 * ippiSuperSamplingGetBufSize, is carved into those tables and two row accumulators. For each
 * destination row, every contributing source row is summed horizontally into hrow, then added to
 * acc with its vertical weight, and acc is divided by the total weight with rounding.
 */
#include "platform/core/ImagePrims.h"
#include "platform/core/PixelMath.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

namespace {

// Keeps the weighted sums within 32 bits a row and 64 bits an area.
constexpr int kMaxSide = 1 << 23;

// Source pixel i covers [i*dn, (i+1)*dn) and destination pixel k covers
// [k*sn, (k+1)*sn) on a common axis; a weight is the overlap divided by
// g = gcd(sn, dn), so that the weights of one destination pixel sum to sn/g.
struct Axis {
    int32_t* first; // first source index of each destination pixel
    int32_t* count; // number of source pixels of each destination pixel
    uint32_t* weight;

    static size_t Bytes(int sn, int dn) {
        return sizeof(int32_t) * 2 * static_cast<size_t>(dn) +
               sizeof(uint32_t) * (static_cast<size_t>(sn) + static_cast<size_t>(dn));
    }
    // For example, with sn 3 and dn 2 (g 1), pixel 0 takes sources 0 and 1 with weights 2 and 1,
    // and pixel 1 takes sources 1 and 2 with weights 1 and 2. Each pixel's weights sum to 3, and
    // at most sn + dn weights are written.
    static uint64_t Build(Axis& a, int sn, int dn) {
        const uint64_t g = std::gcd(sn, dn);
        size_t w = 0;
        for (int k = 0; k < dn; ++k) {
            const uint64_t lo = static_cast<uint64_t>(k) * sn, hi = lo + sn;
            // The floor of lo / dn is the source pixel that contains the start of this destination
            // span.
            const int i0 = static_cast<int>(lo / dn);
            a.first[k] = i0;
            int n = 0;
            for (int i = i0; i < sn && static_cast<uint64_t>(i) * dn < hi; ++i, ++n) {
                const uint64_t s0 = std::max<uint64_t>(lo, static_cast<uint64_t>(i) * dn);
                const uint64_t s1 = std::min<uint64_t>(hi, static_cast<uint64_t>(i + 1) * dn);
                a.weight[w++] = static_cast<uint32_t>((s1 - s0) / g);
            }
            a.count[k] = n;
        }
        // This is the total weight of one destination pixel along this axis.
        return sn / g;
    }
};

// Returns p and advances it past bytes rounded up to 8, so every piece stays 8-byte aligned when p
// is.
uint8_t* Carve(uint8_t*& p, size_t bytes) {
    uint8_t* r = p;
    p += (bytes + 7) & ~size_t{7};
    return r;
}

size_t BufferBytes(IppiSize s, IppiSize d) {
    auto up = [](size_t b) { return (b + 7) & ~size_t{7}; };
    const size_t dw = static_cast<size_t>(d.width);
    // The final 8 bytes pay for aligning pBuffer up to 8 in ippiSuperSampling_8u_C4R.
    return up(Axis::Bytes(s.width, d.width)) + up(Axis::Bytes(s.height, d.height)) + up(dw * 4 * sizeof(uint32_t)) +
           up(dw * 4 * sizeof(uint64_t)) + 8;
}

} // namespace

IppStatus ippStaticInit() { return ippStsNoErr; }

IppStatus ippiSuperSamplingGetBufSize(IppiSize s, IppiSize d, int nChannel, int* pBufSize) {
    if (!pBufSize) return ippStsNullPtrErr;
    if (nChannel != 4) return ippStsBadArgErr;
    if (s.width <= 0 || s.height <= 0 || d.width <= 0 || d.height <= 0) return ippStsSizeErr;
    // Only shrinking or equal sizes are accepted.
    if (d.width > s.width || d.height > s.height) return ippStsResizeFactorErr;
    if (s.width > kMaxSide || s.height > kMaxSide) return ippStsSizeErr;
    const size_t n = BufferBytes(s, d);
    // The size is reported as an int, so larger buffers are refused.
    if (n > INT_MAX) return ippStsSizeErr;
    *pBufSize = static_cast<int>(n);
    return ippStsNoErr;
}

IppStatus ippiSuperSampling_8u_C4R(const Ipp8u* pSrc, int srcStep, IppiSize s, Ipp8u* pDst, int dstStep, IppiSize d,
                                   Ipp8u* pBuffer) {
    if (!pSrc || !pDst || !pBuffer) return ippStsNullPtrErr;
    if (s.width <= 0 || s.height <= 0 || d.width <= 0 || d.height <= 0) return ippStsSizeErr;
    if (d.width > s.width || d.height > s.height) return ippStsResizeFactorErr;
    if (s.width > kMaxSide || s.height > kMaxSide) return ippStsSizeErr;
    if (srcStep < s.width * 4 || dstStep < d.width * 4) return ippStsStepErr;

    // Rounds pBuffer up to 8 bytes, which uses at most 7 of the spare bytes BufferBytes added.
    uint8_t* p = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(pBuffer) + 7) & ~uintptr_t{7});
    Axis ax, ay;
    ax.first = reinterpret_cast<int32_t*>(Carve(p, Axis::Bytes(s.width, d.width)));
    ax.count = ax.first + d.width;
    ax.weight = reinterpret_cast<uint32_t*>(ax.count + d.width);
    ay.first = reinterpret_cast<int32_t*>(Carve(p, Axis::Bytes(s.height, d.height)));
    ay.count = ay.first + d.height;
    ay.weight = reinterpret_cast<uint32_t*>(ay.count + d.height);
    const size_t n = static_cast<size_t>(d.width) * 4;
    uint32_t* hrow = reinterpret_cast<uint32_t*>(Carve(p, n * sizeof(uint32_t)));
    uint64_t* acc = reinterpret_cast<uint64_t*>(Carve(p, n * sizeof(uint64_t)));

    // Shrinking 3 to 2 on both axes gives an area of 3 * 3 = 9.
    const uint64_t area = Axis::Build(ax, s.width, d.width) * Axis::Build(ay, s.height, d.height);
    // Weights sum to area and channels are at most 255, so acc + area / 2 never exceeds this
    // limit.
    const ExactDivider div(area, 255 * area + area / 2);

    size_t wy = 0;
    for (int Y = 0; Y < d.height; ++Y) {
        std::memset(acc, 0, n * sizeof(uint64_t));
        for (int j = 0; j < ay.count[Y]; ++j) {
            const uint8_t* row = pSrc + static_cast<intptr_t>(ay.first[Y] + j) * srcStep;
            // Horizontal weighted sums of this source row.
            size_t wx = 0;
            for (int X = 0; X < d.width; ++X) {
                uint32_t b = 0, g = 0, r = 0, a = 0;
                const uint8_t* px = row + static_cast<size_t>(ax.first[X]) * 4;
                for (int i = 0; i < ax.count[X]; ++i, px += 4) {
                    const uint32_t w = ax.weight[wx++];
                    b += w * px[0], g += w * px[1], r += w * px[2], a += w * px[3];
                }
                hrow[4 * X] = b, hrow[4 * X + 1] = g, hrow[4 * X + 2] = r, hrow[4 * X + 3] = a;
            }
            // Row weights are stored back to back for all destination rows, so wy advances by each
            // row's count.
            const uint64_t w = ay.weight[wy + j];
            for (size_t i = 0; i < n; ++i) acc[i] += w * hrow[i];
        }
        wy += ay.count[Y];
        uint8_t* out = pDst + static_cast<intptr_t>(Y) * dstStep;
        // Adding half of area before the floor division rounds to nearest; for example, acc 13
        // with area 9 gives (13 + 4) / 9 = 1.
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(div(acc[i] + area / 2));
    }
    return ippStsNoErr;
}
