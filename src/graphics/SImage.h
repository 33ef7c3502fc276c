#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <cstdint>

class CArchive;
class CBitmap;
class CDC;
class CxImage;
struct HlsColor;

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

    // --- Interface drawing (SImageDraw.cpp)

    // --- Device output (SImageToDevice.cpp)

    // Copies the whole image to dc with its top-left at (ox, oy), as RGB:
    // the alpha byte is ignored. Returns 1.
    int ToDevice(CDC* dc, int32_t ox, int32_t oy) const;
};

// Premultiplies n straight colours in place. Returns 1.
int PremultiplyColors(uint32_t* colours, int32_t n);
