#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <cstddef>
#include <cstdint>

class CArchive;
class CBitmap;
class CDC;
class CxImage;
struct GradDef;
struct HlsColor;
struct KxAlpha;

// The raster image: w x h pixels 0xAARRGGBB (bytes B, G, R, A in memory),
// premultiplied (no colour channel above alpha), rows top-down without
// padding. An empty image has no buffer and zero size. The image owns its
// buffer; copies are made only by Copy.
//
// Colours called straight are 0xAARRGGBB not multiplied by alpha.
class SImage {
public:
    uint32_t* buf = nullptr;
    int32_t w = 0;
    int32_t h = 0;

    SImage() = default;
    ~SImage();
    SImage(const SImage&) = delete;
    SImage& operator=(const SImage&) = delete;
    SImage(SImage&& o) noexcept;
    SImage& operator=(SImage&& o) noexcept;

    // --- Creation and copying (SImage.cpp)

    // Frees the old buffer and makes a w x h image, filled with colour when
    // fill is non-zero. When the memory cannot be had the failure is reported
    // and the image is left empty. Returns 1.
    int Create(int32_t w, int32_t h, uint32_t colour = 0, int fill = 1);
    // Makes a w x h image of transparent black, keeping the buffer when it
    // holds that many pixels. Returns 1.
    int Blank(int32_t w, int32_t h);
    void Clear();
    void Fill(uint32_t colour);
    // Recreates dst at this size and copies every pixel. Returns 1.
    int Copy(SImage& dst) const;
    // Copies this image onto dst with pixel (x, y) landing at (x, y) + offset,
    // clipped to dst. Returns 1.
    int Copy(SImage& dst, CPoint offset) const;
    // Like Copy(dst, offset), each covered dst pixel becoming MixPixel(this, d).
    int CopyA(SImage& dst, CPoint offset, int mix) const;
    // Address of pixel (x, y); null outside the image.
    uint32_t* PixelPtr(int32_t x, int32_t y) const;

    // --- Archive record (SImageArchive.cpp)

    // Writes version 1, width, height and the pixels. Returns 1.
    int Write(CArchive& ar) const;
    // Reads a record; 0 for a newer version, a size larger than the data left
    // or a short read.
    int Read(CArchive& ar);

    // --- Conversions (SImageConvert.cpp)

    // Builds the image from a decoded picture; 0 when out of memory.
    int CreateFromCxi(const CxImage& ci);
    // Makes bmp a 32-bit bitmap of the pixels as they are. Returns 1.
    int ToCBitmap(CBitmap& bmp) const;
    // Converts row y in place for file writers and returns its first byte:
    // flag set, R, G, B composed over background (0x00RRGGBB); flag clear,
    // un-premultiplied R, G, B, A. Null for a row outside the image.
    uint8_t* ExportRow(int32_t y, int flag, uint32_t background);
    // Composes the image over the opaque background 0x00RRGGBB.
    void Flatten(uint32_t background);

    // --- Composition and resampling (SImageCompose.cpp)

    // Composes img placed at pos onto this image by a composition code:
    // 0 over, 1 knockout, 2 clipping mask, 3 intersection, 4 addition,
    // others img behind this. Returns 1.
    int Overlay(const SImage& img, CPoint pos, int code);
    // Area-average resampling into dst, which already has the wanted size.
    int ResizeTo(SImage& dst) const;
    // Fills dst rows 0.. with this image's rows ys, ys - 1, ... faded from
    // opacity at row a to 0 at row b. Returns 1.
    int ReflectRows(SImage& dst, int32_t ys, float a, float b, float opacity) const;

    // --- Pixel fills and blends (SImageBlend.cpp)

    void FillRect(const CRect& rect, uint32_t colour);
    // Blends a straight colour into rect: mode 1 source-over, mode 3 atop.
    void BlendRect(const CRect& rect, uint32_t colour, int mode);
    // BlendRect mode 3 on the four bands outside rect.
    void FillOutside(const CRect& rect, uint32_t colour);
    // Paints a straight colour through an 8-bit mw x mh coverage mask at (x, y).
    void DrawMask(int32_t x, int32_t y, int32_t mw, int32_t mh, const uint8_t* mask, uint32_t colour);
    static uint32_t BlendPixel(uint32_t d, uint32_t colour);
    static uint32_t MixPixel(uint32_t s, uint32_t d);

    // --- Colour shift (SImageColorShift.cpp)

    // Shifts hue, saturation and lightness of the whole image by shift
    // (neutral 119.5, 120, 120) and scales it by opacity (clamped to 0..1);
    // colour channels never exceed the new alpha. Returns 1.
    int ColorShift(const HlsColor& shift, float opacity);

    // --- Gradients (SImageGradient.cpp)

    // The linear gradient from gd.p1 to gd.p2 over gd.rct, source-over.
    // Needs two stops of each kind and distinct end points.
    void FillGradient(const GradDef& gd);
    // Turns the pixels under mask (gd.rct's size) toward white at their own
    // alpha by the gradient's opacity.
    void FillGradientMasked(const KxAlpha& mask, const GradDef& gd);
    // A two-colour ramp (ColorRamp with curve) over the rectangle along angle
    // (radians), source-over.
    void GradientRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c1, uint32_t c2, float angle, float curve);

    // --- Interface drawing (SImageDraw.cpp)

    // n x n squares, light 0xFFE6E6E6 and dark 0xFF808080, from r's top-left.
    void Checkerboard(const CRect& r, int32_t n);
    // Every channel times 150 / 256: the disabled look.
    void Darken();
    // Red, green and blue times the colour's (0x00RRGGBB) / 256; alpha kept.
    void Tint(uint32_t colour);
    // Marching-ants frame clipped to the image, clockwise from the top-left:
    // 4 black and 6 white pixels. Returns the phase after the last pixel.
    int32_t DashRect(int32_t phase, int32_t x, int32_t y, int32_t width, int32_t height);
    // One-pixel frame inside r, blended with BlendPixel.
    void BlendFrame(uint32_t colour, const CRect& r);
    // Five nested frames from opaque 0xFF86B4CA outside to transparent inside.
    void ShadowFrame(float curve, const CRect& r);
    // Row y from column 0: n / 2 pixels ramping c1 to c2, then back.
    void FadeHLine(int32_t n, int32_t y, uint32_t c1, uint32_t c2, float curve);
    // Column x from row 0: 20 pixels ramping c1 to c2, then 20 back.
    void FadeVLine(int32_t x, uint32_t c1, uint32_t c2, float curve);
    // Spans [start, end) of a row or column, clipped to the image: stored,
    // blended with a straight colour, or brightened by a signed delta (and made
    // opaque).
    void SetHLine(int32_t x0, int32_t x1, int32_t y, uint32_t colour);
    void SetVLine(int32_t y0, int32_t y1, int32_t x, uint32_t colour);
    void BlendHLine(int32_t x0, int32_t x1, int32_t y, uint32_t colour);
    void BlendVLine(int32_t y0, int32_t y1, int32_t x, uint32_t colour);
    void BrightenHLine(int32_t x0, int32_t x1, int32_t y, int32_t delta);
    void BrightenVLine(int32_t y0, int32_t y1, int32_t x, int32_t delta);
    // Brightens or darkens r's edges by a: style 0 raised, 1 sunken, 2 both
    // darker, 3 both lighter. flags 15 touches each edge pixel once; otherwise
    // 1 top, 2 bottom, 4 left, 8 right, each a full edge.
    void DrawBevel(const CRect& r, int32_t a, int style, int flags);
    // DrawBevel with the outer style, then inside by one pixel with the inner.
    void DrawBevel2(const CRect& r, int32_t a, int outer, int inner, int flags);

    // --- Device output (SImageToDevice.cpp)

    // Copies the whole image to dc with its top-left at (ox, oy), as RGB:
    // the alpha byte is ignored. Returns 1.
    int ToDevice(CDC* dc, int32_t ox, int32_t oy) const;

private:
    size_t capacity = 0; // pixels the buffer holds
};

// Premultiplies n straight colours in place. Returns 1.
int PremultiplyColors(uint32_t* colours, int32_t n);
