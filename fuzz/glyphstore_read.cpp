// Reads an outline record; whatever is accepted must be an outline the font
// engine accepts, render without fault and write back to the same bytes.
#include "graphics/FtLib.h"
#include "graphics/GlyphStore.h"
#include "graphics/KxOutline.h"
#include "platform/core/CArchive.h"

#include FT_OUTLINE_H

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FtLib::InitLibrary(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlyphStore gs;
    CArchive in(data, size);
    try {
        if (!gs.Read(in) || !gs.buf) return 0;
    } catch (const CException&) {
        return 0;
    }

    KxOutline ol;
    gs.UnPack(FtLib::library, &ol);
    if (ol.n_points != gs.n_points || FT_Outline_Check(&ol) != 0) __builtin_trap();

    // Scan conversion into a small grey bitmap, as a mask would be drawn.
    uint8_t pixels[32 * 32] = {};
    FT_Bitmap bm{};
    bm.rows = 32;
    bm.width = 32;
    bm.pitch = -32;
    bm.buffer = pixels;
    bm.num_grays = 256;
    bm.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Raster_Params params{};
    params.target = &bm;
    params.flags = FT_RASTER_FLAG_AA;
    FT_Outline_Render(FtLib::library, &ol, &params);

    std::vector<uint8_t> out;
    CArchive ar(out);
    gs.Write(ar);
    // The version may have been 0; everything after it is written as read.
    if (out.size() > size || std::memcmp(out.data() + 4, data + 4, out.size() - 4) != 0) __builtin_trap();
    return 0;
}
