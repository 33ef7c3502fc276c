#pragma once

#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The image data of a PNG: rows with the "up" filter, deflated here and
// written as IDAT chunks through libpng, whose own compressor has no way to
// shorten the match search. Level 6 with searches of at most 64 matches
// takes about 30 % less time than level 6 itself, for files about 3 % larger.
class PngIdat {
  public:
    // rowBytes: bytes of one unfiltered row.
    explicit PngIdat(size_t rowBytes);
    ~PngIdat();
    PngIdat(const PngIdat&) = delete;
    PngIdat& operator=(const PngIdat&) = delete;

    // False when zlib cannot start (out of memory).
    bool Ready() const { return ready; }
    // Filters and deflates one row; full chunks go to png. libpng's errors
    // (a failed write) leave by png_error.
    void Row(png_structp png, const uint8_t* row);
    // The rest of the data, then IEND.
    void Finish(png_structp png);

  private:
    void Deflate(png_structp png, int flush);

    z_stream z{};
    bool ready = false;
    std::vector<uint8_t> prev, line, out;
};
