/*
 * Composes one image into another, resamples into a destination's size and builds a faded mirror
 * of rows. Overlay clips the source's placement to this image and passes the overlap to the
 * library's alpha composition for alpha-scaled pixels. ResizeTo super-samples into dst's existing
 * buffer using a temporary work area. ReflectRows copies rows running upward from ys into dst and
 * scales every byte by a 16.16 factor.
 */
#include "graphics/SImage.h"

#include "graphics/ReportError.h"
#include "platform/core/ImagePrims.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int SImage::Overlay(const SImage& img, CPoint pos, int code) {
    CRect r;
    if (!r.IntersectRect(CRect(0, 0, w, h), CRect(pos, CSize(img.w, img.h)))) return 1;
    // The overlap's corner inside img; it is nonzero only when pos lies above or left of this
    // image's origin.
    const CPoint p2 = r.TopLeft() - pos;
    if (!VERIFY_CALL_T("(p2.x>=0)&&(p2.y>=0)&&(p2.x<img.w)&&(p2.y<img.h)",
                       p2.x >= 0 && p2.y >= 0 && p2.x < img.w && p2.y < img.h))
        return 1;
    const Ipp8u* src = reinterpret_cast<const Ipp8u*>(img.PixelPtr(p2.x, p2.y));
    Ipp8u* dst = reinterpret_cast<Ipp8u*>(PixelPtr(r.left, r.top));
    const IppiSize roi = {r.Width(), r.Height()};
    IppiAlphaType iat;
    switch (code) {
    case 0: iat = ippAlphaOverPremul; break;
    case 1: iat = ippAlphaOutPremul; break;
    // An In result is empty wherever img does not reach, so everything outside the overlap is
    // cleared first.
    case 2:
        iat = ippAlphaInPremul;
        FillRect(CRect(0, 0, w, r.top), 0);
        FillRect(CRect(0, r.top, r.left, r.bottom), 0);
        FillRect(CRect(r.right, r.top, w, r.bottom), 0);
        FillRect(CRect(0, r.bottom, w, h), 0);
        break;
    case 3: iat = ippAlphaATopPremul; break;
    case 4: iat = ippAlphaPlusPremul; break;
    default: iat = ippAlphaOverPremul; break;
    }
    // For codes 0 and 3, img is the first operand, composed over or atop this image. Otherwise
    // this image is first, so code 1 keeps it only where img is absent.
    if (code == 0 || code == 3)
        VERIFY_STATUS_T("ippiAlphaComp_8u_AC4R((Ipp8u*)src,img.w*4,(Ipp8u*)dst,w*4,(Ipp8u*)dst,w*4,roi,iat)",
                        ippiAlphaComp_8u_AC4R(src, img.w * 4, dst, w * 4, dst, w * 4, roi, iat));
    else
        VERIFY_STATUS_T("ippiAlphaComp_8u_AC4R((Ipp8u*)dst,w*4,(Ipp8u*)src,img.w*4,(Ipp8u*)dst,w*4,roi,iat)",
                        ippiAlphaComp_8u_AC4R(dst, w * 4, src, img.w * 4, dst, w * 4, roi, iat));
    return 1;
}

int SImage::ResizeTo(SImage& dst) const {
    if (!buf || !dst.buf) return 1;
    const IppiSize r1 = {w, h}, r2 = {dst.w, dst.h};
    int bsz = 0;
    if (VERIFY_STATUS_T("ippiSuperSamplingGetBufSize(r1,r2,4,&bsz)", ippiSuperSamplingGetBufSize(r1, r2, 4, &bsz)))
        return 1;
    Ipp8u* tmp = static_cast<Ipp8u*>(std::malloc(static_cast<size_t>(bsz)));
    if (!tmp) {
        ReportOutOfMemory();
        return 1;
    }
    VERIFY_STATUS_T("ippiSuperSampling_8u_C4R((Ipp8u*)buf,w*4,r1,(Ipp8u*)(di.buf),di.w*4,r2,tmp)",
                    ippiSuperSampling_8u_C4R(reinterpret_cast<const Ipp8u*>(buf), w * 4, r1,
                                             reinterpret_cast<Ipp8u*>(dst.buf), dst.w * 4, r2, tmp));
    std::free(tmp);
    return 1;
}

int SImage::ReflectRows(SImage& dst, int32_t ys, float a, float b, float opacity) const {
    // Row i of dst takes row ys - i of this image, so the rows appear reversed. Rows whose source
    // falls outside, or whose widths differ, are skipped.
    for (int32_t i = 0; i < dst.h; ++i, --ys) {
        if (!VERIFY_CALL_T("(ys>=0)&&(ys<h)&&(dest.w==w)", ys >= 0 && ys < h && dst.w == w)) continue;
        // 16.16 factor, the fade clamped to 0..1 (and no ramp at all when a == b).
        float fade = a == b ? 0.0f : 1.0f - (static_cast<float>(i) - a) / (b - a);
        fade = std::clamp(fade, 0.0f, 1.0f);
        const float f = fade * opacity * 65536.0f;
        // For example, a = 0, b = 10 and opacity 1 give row 5 a fade of 0.5 and m = 32768, which
        // halves every byte. Rows with m = 0 keep whatever dst held.
        const int64_t m = f > 0 ? std::min<int64_t>(static_cast<int64_t>(std::min(f, 65536.0f)), 65536) : 0;
        if (m == 0) continue;
        const uint32_t* s = PixelPtr(0, ys);
        uint32_t* d = dst.PixelPtr(0, i);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = s[x];
            // Fully clear source pixels leave dst's pixel as it was.
            if (!p) continue;
            uint32_t q = 0;
            for (int sh = 0; sh < 32; sh += 8)
                q |= static_cast<uint32_t>((((p >> sh) & 0xFF) * static_cast<uint64_t>(m)) >> 16) << sh;
            d[x] = q;
        }
    }
    return 1;
}
