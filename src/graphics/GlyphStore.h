#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

class CArchive;

// An outline packed into one owned buffer, as kept inside shapes and stored in
// archives: n_points x 8 bytes of points (x, y as little-endian signed 32-bit
// 26.6), n_points tag bytes (1 on-curve, 0 conic), n_contours x 2 bytes of
// contour ends (little-endian signed 16-bit). No buffer means no outline.
class GlyphStore {
  public:
    uint8_t* buf = nullptr;
    int16_t n_points = 0;
    int16_t n_contours = 0;

    GlyphStore() = default;
    ~GlyphStore();
    GlyphStore(const GlyphStore&) = delete;
    GlyphStore& operator=(const GlyphStore&) = delete;

    // Packs the outline (point by point into 32-bit values); an outline
    // without points leaves no buffer and both counts 0.
    void Pack(const FT_Outline& outline);

    // Allocates outline through the engine and fills it with the packed
    // contours. Without a buffer (reported) the outline is left alone; when
    // the engine cannot allocate (reported) it stays empty. Returns 0.
    int UnPack(FT_Library library, FT_Outline* outline) const;

    // Reads the outline record: u32 version (above 1: returns 0, reads no
    // more), i16 points, i16 contours, then 9 points + 2 contours bytes of
    // data when there are points. A record whose counts, contour ends or tags
    // the engine would not accept, or whose data is cut short, leaves no
    // buffer and returns 0. Returns 1 otherwise; no points leaves no buffer.
    int Read(CArchive& ar);

    // Writes the outline record; a store without a buffer is written (and
    // left) with both counts 0.
    void Write(CArchive& ar);

    // 1 when both have no buffer, or both have one with equal counts and
    // equal bytes; 0 otherwise.
    int IsEqual(const GlyphStore& other) const;
    // Takes other's counts and a copy of its buffer; nothing happens when
    // other has no buffer.
    void CopyFrom(const GlyphStore& other);

  private:
    size_t DataSize() const { return 9 * size_t(n_points) + 2 * size_t(n_contours); }
    // True when the packed data is an outline the engine accepts: at least one
    // point, 1 <= contours <= points, contour ends strictly increasing from 0
    // up with the last one = points - 1, every tag 0 or 1.
    static bool IsValidData(const uint8_t* data, int32_t np, int32_t nc);
    void Free();
};
