/*
 * Shifts the hue, saturation and lightness of the whole image and scales its alpha by an opacity.
 * A colour matrix built from the shift is applied to the colour channels by the imaging library,
 * writing into a second image. A per-pixel pass then adds the matrix offset scaled by alpha,
 * applies the opacity and clamps each channel to the new alpha. The second image then replaces
 * this one.
 */
#include "graphics/SImage.h"

#include "graphics/ColorMatrix.h"
#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"
#include "graphics/ReportError.h"
#include "platform/core/ImagePrims.h"

#include <cstddef>
#include <utility>

namespace {

// Truncates toward zero, keeping NaN and huge values away from the integer range.
int32_t TruncBounded(float v) {
    // NaN gives 0; anything not above -65536 gives -65536.
    if (!(v > -65536.0f)) return v != v ? 0 : -65536;
    if (v > 65536.0f) return 65536;
    return static_cast<int32_t>(v);
}

} // namespace

int SImage::ColorShift(const HlsColor& shift, float opacity) {
    // The neutral shift at full opacity leaves the image untouched.
    if (shift.h == 119.5f && shift.s == 120 && shift.l == 120 && opacity == 1) return 1;
    if (!buf) return 1;
    // Alpha may only shrink: the opacity scales it by at most 1.
    opacity = opacity > 1 ? 1 : (opacity >= 0 ? opacity : 0);

    SImage twisted;
    twisted.Create(w, h, 0, 0);
    // If the second image cannot be allocated, this image stays as it was.
    if (!twisted.buf) return 1;

    // Lightness 120 gives no offset and 240 gives +255 on every channel.
    const float t = (shift.l / 120 - 1) * 255;
    Mat4 sl, m;
    MatMultiply(sl, SaturationMatrix((shift.s - 120) / 120), MatTranslate({t, t, t}));
    MatMultiply(m, HueMatrix((shift.h / 119.5f - 1) * 3.1415927f), sl);

    // Memory order B, G, R; the offset is added below, scaled by alpha.
    const float* e = m.m;
    const Ipp32f imc[3][4] = {{e[10], e[9], e[8], 0}, {e[6], e[5], e[4], 0}, {e[2], e[1], e[0], 0}};
    const IppiSize isz = {w, h};
    VERIFY_STATUS_T("ippiColorTwist32f_8u_AC4R((Ipp8u*)buf,w*4,(Ipp8u*)buf2,w*4,isz,imc)",
                    ippiColorTwist32f_8u_AC4R(reinterpret_cast<const Ipp8u*>(buf), w * 4,
                                              reinterpret_cast<Ipp8u*>(twisted.buf), w * 4, isz, imc));

    const int32_t o = TruncBounded(256 * opacity);
    const int32_t tr = TruncBounded(e[12] * opacity), tg = TruncBounded(e[13] * opacity),
                  tb = TruncBounded(e[14] * opacity);
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    const uint32_t* src = buf;
    uint32_t* dst = twisted.buf;
    for (size_t i = 0; i < n; ++i) {
        const int32_t a = static_cast<int32_t>(src[i] >> 24);
        // For example, a = 200 at opacity 0.5 gives o = 128 and na = 100.
        const int32_t na = (a * o) >> 8; // 0..255
        const uint32_t c = dst[i];
        auto channel = [&](int shiftBits, int32_t offset) {
            int32_t v = ((static_cast<int32_t>((c >> shiftBits) & 0xFF) * o) >> 8) + ((a * offset) >> 8);
            // Keeping each channel at or below the new alpha preserves the alpha-scaled form.
            v = v < 0 ? 0 : (v > na ? na : v);
            return static_cast<uint32_t>(v) << shiftBits;
        };
        dst[i] = (static_cast<uint32_t>(na) << 24) | channel(16, tr) | channel(8, tg) | channel(0, tb);
    }
    *this = std::move(twisted);
    return 1;
}
