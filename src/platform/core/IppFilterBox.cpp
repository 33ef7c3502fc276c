#include "platform/core/ImagePrims.h"
#include "platform/core/PixelMath.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Running box sums: column sums over the mask's rows are kept for every
// column the row of boxes touches and updated by one row in and one row out;
// each output row is then a running sum along those columns. Both passes walk
// rows in memory order, and the cost per pixel is the same for every mask.
IppStatus Box(const uint8_t* src, intptr_t sstep, uint8_t* dst, intptr_t dstep, IppiSize roi, IppiSize mask,
              IppiPoint anchor, bool inPlace) {
    if (roi.width <= 0 || roi.height <= 0) return ippStsSizeErr;
    if (mask.width <= 0 || mask.height <= 0) return ippStsMaskSizeErr;
    if (anchor.x < 0 || anchor.y < 0 || anchor.x >= mask.width || anchor.y >= mask.height) return ippStsAnchorErr;
    const size_t span = static_cast<size_t>(roi.width) + mask.width - 1; // columns read for one row
    const uint64_t area = static_cast<uint64_t>(mask.width) * static_cast<uint64_t>(mask.height);
    if (area > (uint64_t{1} << 24)) return ippStsMaskSizeErr; // window sums stay within 32 bits
    const ExactDivider div(area, 255 * area + area / 2);
    const uint32_t half = static_cast<uint32_t>(area / 2);

    std::vector<uint32_t> cols;
    std::vector<uint8_t> saved; // in place: original rows already overwritten
    try {
        cols.assign(span, 0);
        if (inPlace) saved.resize(span * static_cast<size_t>(mask.height));
    } catch (const std::bad_alloc&) {
        return ippStsMemAllocErr;
    }
    // Row k of the source (relative to the region), first column read.
    auto srcRow = [&](int k) -> const uint8_t* { return src + k * sstep - anchor.x; };
    int written = -1; // last region row already overwritten (in place)
    auto original = [&](int k) -> const uint8_t* {
        if (inPlace && k >= 0 && k <= written) return saved.data() + static_cast<size_t>(k % mask.height) * span;
        return srcRow(k);
    };
    uint32_t* c = cols.data();
    for (int k = -anchor.y; k < mask.height - 1 - anchor.y; ++k) {
        const uint8_t* r = srcRow(k);
        for (size_t i = 0; i < span; ++i) c[i] += r[i];
    }
    for (int y = 0; y < roi.height; ++y) {
        const uint8_t* in = srcRow(y - anchor.y + mask.height - 1);
        for (size_t i = 0; i < span; ++i) c[i] += in[i];
        if (inPlace) {
            std::memcpy(saved.data() + static_cast<size_t>(y % mask.height) * span, srcRow(y), span);
            written = y;
        }
        uint8_t* out = dst + y * dstep;
        uint32_t s = half;
        for (int i = 0; i < mask.width - 1; ++i) s += c[i];
        for (int x = 0; x < roi.width; ++x) {
            s += c[x + mask.width - 1];
            out[x] = static_cast<uint8_t>(div(s));
            s -= c[x];
        }
        const uint8_t* old = original(y - anchor.y);
        for (size_t i = 0; i < span; ++i) c[i] -= old[i];
    }
    return ippStsNoErr;
}

} // namespace

IppStatus ippiFilterBox_8u_C1R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roi,
                               IppiSize mask, IppiPoint anchor) {
    if (!pSrc || !pDst) return ippStsNullPtrErr;
    if (srcStep < roi.width || dstStep < roi.width) return ippStsStepErr;
    return Box(pSrc, srcStep, pDst, dstStep, roi, mask, anchor, false);
}

IppStatus ippiFilterBox_8u_C1IR(Ipp8u* p, int step, IppiSize roi, IppiSize mask, IppiPoint anchor) {
    if (!p) return ippStsNullPtrErr;
    if (step < roi.width) return ippStsStepErr;
    return Box(p, step, p, step, roi, mask, anchor, true);
}
