#pragma once

#include <cstdint>

// Image primitives: the heavy pixel loops of the raster image, masks and the
// bitmap cache. Channels are 8 bits, rows top-down, steps in bytes, sizes
// (width, height). Four-channel pixels are B, G, R, A in memory.
//
// Rounding rules:
// - x * y / 255 products (composition, premultiplication) are rounded to the
//   nearest integer: (t + 128 + ((t + 128) >> 8)) >> 8 with t = x * y, exact
//   for every product of two bytes. Atop rounds its sum of two products
//   once, so it keeps the second operand's alpha exactly.
// - Box means and area averages are rounded to the nearest integer, halves
//   up: (sum + n / 2) / n, computed exactly.
// - The colour twist rounds to the nearest integer, halves away from zero,
//   after saturating to 0..255; it computes in single precision.
// - The cubic warp uses 8-bit sub-pixel phases and 11-bit weights per axis;
//   results are rounded to the nearest integer and clamped to 0..255, and
//   each colour channel to the pixel's alpha.

using Ipp8u = uint8_t;
using Ipp32f = float;
using IppStatus = int;

struct IppiSize {
    int width;
    int height;
};

struct IppiPoint {
    int x;
    int y;
};

struct IppiRect {
    int x;
    int y;
    int width;
    int height;
};

enum : IppStatus {
    ippStsNoErr = 0,
    ippStsBadArgErr = -5,
    ippStsSizeErr = -6,
    ippStsNullPtrErr = -8,
    ippStsMemAllocErr = -9,
    ippStsStepErr = -14,
    ippStsCoeffErr = -30,
    ippStsMaskSizeErr = -33,
    ippStsAnchorErr = -34,
    ippStsInterpolationErr = -22,
    ippStsResizeFactorErr = -23,
};

// Premultiplied composition types: result = first OP second.
enum IppiAlphaType {
    ippAlphaOverPremul = 6, // a + b * (1 - alpha a)
    ippAlphaInPremul = 7,   // a * alpha b
    ippAlphaOutPremul = 8,  // a * (1 - alpha b)
    ippAlphaATopPremul = 9, // a * alpha b + b * (1 - alpha a)
    ippAlphaPlusPremul = 11 // a + b, saturated
};

enum { IPPI_INTER_CUBIC = 4 };

// Nothing to choose: the primitives are built for the baseline processor.
IppStatus ippStaticInit();

// Work buffer size for ippiSuperSampling_8u_C4R with these sizes.
IppStatus ippiSuperSamplingGetBufSize(IppiSize srcSize, IppiSize dstSize, int nChannel, int* pBufSize);

// Area-average reduction: each destination pixel is the mean of the source
// area it covers (fractional pixels weighted by their covered part), all four
// channels alike. The destination may not be larger than the source in
// either direction (ippStsResizeFactorErr).
IppStatus ippiSuperSampling_8u_C4R(const Ipp8u* pSrc, int srcStep, IppiSize srcSize, Ipp8u* pDst, int dstStep,
                                   IppiSize dstSize, Ipp8u* pBuffer);

// Box mean: each pixel of the region becomes the rounded mean of the mask
// box around it (box top-left at the pixel minus the anchor). pSrc and pDst
// point at the region's first pixel; the box reads outside the region, so the
// caller keeps that border inside the image. Cost per pixel does not depend
// on the mask size.
IppStatus ippiFilterBox_8u_C1R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize dstRoiSize,
                               IppiSize maskSize, IppiPoint anchor);
// The same in place.
IppStatus ippiFilterBox_8u_C1IR(Ipp8u* pSrcDst, int srcDstStep, IppiSize roiSize, IppiSize maskSize,
                                IppiPoint anchor);

// Forward affine warp of premultiplied four-channel pixels: source pixel
// (x, y) lands at (c00 x + c01 y + c02, c10 x + c11 y + c12). Destination
// pixels whose backward-mapped point falls inside the source region are
// replaced by the cubic interpolation of the source; others stay as they
// were. A singular or non-finite matrix draws nothing (ippStsCoeffErr).
IppStatus ippiWarpAffine_8u_C4R(const Ipp8u* pSrc, IppiSize srcSize, int srcStep, IppiRect srcRoi, Ipp8u* pDst,
                                int dstStep, IppiRect dstRoi, const double coeffs[2][3], int interpolation);

// Premultiplied composition of two four-channel images into pDst (which may
// be either operand). All four channels follow the same formula.
IppStatus ippiAlphaComp_8u_AC4R(const Ipp8u* pSrc1, int src1Step, const Ipp8u* pSrc2, int src2Step, Ipp8u* pDst,
                                int dstStep, IppiSize roiSize, IppiAlphaType alphaType);

// Multiplies the colour channels by alpha / 255 in place; alpha stays.
IppStatus ippiAlphaPremul_8u_AC4IR(Ipp8u* pSrcDst, int srcDstStep, IppiSize roiSize);

// Channel i (0..2, memory order) becomes twist[i][0] c0 + twist[i][1] c1 +
// twist[i][2] c2 + twist[i][3], saturated; channel 3 is copied.
IppStatus ippiColorTwist32f_8u_AC4R(const Ipp8u* pSrc, int srcStep, Ipp8u* pDst, int dstStep, IppiSize roiSize,
                                    const Ipp32f twist[3][4]);
