// Reads an outline record; whatever is accepted must be an outline the font
// engine accepts, render without fault and write back to the same bytes.
#include "graphics/FtLib.h"
#include "graphics/GlyphStore.h"
#include "graphics/KxAlpha.h"
#include "graphics/KxOutline.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include FT_OUTLINE_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Reports (an outline beyond the engine's coordinate range cannot be drawn)
// are answered with "Retry", as a user would, and the run goes on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetErrorDialog([](const std::string&) { return int(IDOK); });
    return FtLib::InitLibrary();
}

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

    // Drawn into a small mask as the styles draw it, and measured.
    KxAlpha mask;
    if (mask.Init(32, 32)) ol.Render(mask, CPoint(-4, -4));
    CRect bounds;
    ol.GetPixelBounds(0, bounds);

    std::vector<uint8_t> out;
    CArchive ar(out);
    gs.Write(ar);
    // The version may have been 0; everything after it is written as read.
    if (out.size() > size || std::memcmp(out.data() + 4, data + 4, out.size() - 4) != 0) __builtin_trap();
    return 0;
}
