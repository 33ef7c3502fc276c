/*
 * Deflates filtered image rows into one zlib stream and hands the output to libpng as IDAT chunks
 * of up to 64 KiB each. The order of calls is: construct with the row length, call Row once per
 * row from top to bottom, then call Finish once. prev keeps the last unfiltered row for the up
 * filter. The output buffer out is emptied into a chunk whenever deflate fills it.
 */
#include "app/PngIdat.h"

#include <cstring>

namespace {

constexpr size_t kChunkBytes = 65536;

} // namespace

PngIdat::PngIdat(size_t rowBytes) : prev(rowBytes, 0), line(rowBytes + 1), out(kChunkBytes) {
    // If deflateInit2 fails, ready stays false and the destructor skips deflateEnd.
    ready = deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (ready) deflateTune(&z, 8, 16, 64, 64);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
}

PngIdat::~PngIdat() {
    if (ready) deflateEnd(&z);
}

void PngIdat::Row(png_structp png, const uint8_t* row) {
    // Each filtered line is one filter-type byte followed by the differences. For the first row,
    // prev is all zeros, so the differences equal the raw bytes.
    line[0] = PNG_FILTER_VALUE_UP;
    // Two plain passes, each vectorised.
    const size_t n = prev.size();
    uint8_t* __restrict out = line.data() + 1;
    const uint8_t* __restrict up = prev.data();
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(row[i] - up[i]);
    std::memcpy(prev.data(), row, n);
    z.next_in = line.data();
    z.avail_in = static_cast<uInt>(line.size());
    Deflate(png, Z_NO_FLUSH);
}

void PngIdat::Finish(png_structp png) {
    z.next_in = nullptr;
    z.avail_in = 0;
    Deflate(png, Z_FINISH);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
}

void PngIdat::Deflate(png_structp png, int flush) {
    for (;;) {
        const int status = deflate(&z, flush);
        const size_t full = out.size() - z.avail_out;
        const bool done = status == Z_STREAM_END;
        // A full buffer is always written. At stream end, only the remaining non-empty part is
        // written.
        if (z.avail_out == 0 || (done && full > 0)) {
            png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), out.data(), full);
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
        }
        if (done || (flush == Z_NO_FLUSH && z.avail_in == 0)) return;
        // Z_BUF_ERROR only means no progress was possible, so the loop tries again after the
        // buffer was emptied.
        if (status != Z_OK && status != Z_BUF_ERROR) png_error(png, "the picture could not be compressed");
    }
}
