/*
 * Applies a 3x4 affine colour matrix to the first three bytes of each 4-byte pixel in a region and
 * copies the fourth byte unchanged. Each result is computed in float, rounded, and clamped to
 * 0..255.
 */
#include "platform/core/ImagePrims.h"

#include <cstdint>

namespace {

inline uint8_t Saturate(float v) {
    if (!(v > 0)) return 0; // NaN too
    if (v >= 255) return 255;
    // Here v lies in (0, 255), so adding 0.5 and truncating rounds halves up; for example, 254.5
    // becomes 255.
    return static_cast<uint8_t>(static_cast<int>(v + 0.5f));
}

} // namespace

IppStatus ippiColorTwist32f_8u_AC4R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roi,
                                    const Ipp32f t[3][4]) {
    if (!pSrc || !pDst || !t) return ippStsNullPtrErr;
    if (roi.width <= 0 || roi.height <= 0) return ippStsSizeErr;
    // A step is the byte distance between row starts, so each row must hold at least width * 4
    // bytes.
    if (srcStep < roi.width * 4 || dstStep < roi.width * 4) return ippStsStepErr;
    for (int y = 0; y < roi.height; ++y) {
        const uint8_t* s = pSrc + static_cast<intptr_t>(y) * srcStep;
        uint8_t* d = pDst + static_cast<intptr_t>(y) * dstStep;
        for (int x = 0; x < roi.width; ++x, s += 4, d += 4) {
            const float c0 = s[0], c1 = s[1], c2 = s[2];
            const uint8_t a = s[3];
            const uint8_t r0 = Saturate(t[0][0] * c0 + t[0][1] * c1 + t[0][2] * c2 + t[0][3]);
            const uint8_t r1 = Saturate(t[1][0] * c0 + t[1][1] * c1 + t[1][2] * c2 + t[1][3]);
            const uint8_t r2 = Saturate(t[2][0] * c0 + t[2][1] * c1 + t[2][2] * c2 + t[2][3]);
            d[0] = r0, d[1] = r1, d[2] = r2, d[3] = a;
        }
    }
    return ippStsNoErr;
}
