// Reads the shapes library archive (or a whole "outf.dat" when the input
// unpacks as one): whatever is accepted must be outlines the font engine
// accepts and renders.
#include "GeneratedSeeds.h"
#include "graphics/DataEnvelope.h"
#include "platform/core/CArchive.h"
#include "scene/FtLib.h"

#include FT_OUTLINE_H

namespace {

std::vector<uint8_t> Seed(bool wholeRecords, bool secondSet) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    ar << uint32_t{0} << uint32_t{secondSet ? 1u : 0u};
    const uint16_t on = 0x8000;
    // Category 0: one record of a triangle with a conic point and a square.
    ar << uint32_t{1} << uint32_t{wholeRecords ? 3u : 2u};
    ar << uint16_t{7} << uint16_t{2};
    for (uint16_t v : {uint16_t(100 | on), uint16_t(200), uint16_t(300), uint16_t(200), uint16_t(200 | on),
                       uint16_t(400), uint16_t(10 | on), uint16_t(10), uint16_t(60 | on), uint16_t(10),
                       uint16_t(60 | on), uint16_t(60), uint16_t(10 | on), uint16_t(60)})
        ar << v;
    ar << uint16_t(wholeRecords ? 0x4000 : 0) << uint16_t(0x4000 | 2) << uint16_t(0x4000 | 6);
    // Category 1: one square, possibly in the second set only.
    ar << uint32_t{1} << uint32_t{secondSet ? 0u : 1u};
    ar << uint16_t{4} << uint16_t{1};
    for (uint16_t v : {uint16_t(0 | on), uint16_t(0), uint16_t(64 | on), uint16_t(0), uint16_t(64 | on),
                       uint16_t(64), uint16_t(0 | on), uint16_t(64)})
        ar << v;
    ar << uint16_t{0} << uint16_t(secondSet ? 0x8000 | 3 : 0x4000 | 3);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::vector<uint8_t> plain = Seed(true, false);
    WriteArchiveSeeds(argc, argv, DataFileKind::ShapePoints, {plain, Seed(false, true)});
    return FtLib::InitLibrary();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> contents = ArchiveOf(DataFileKind::ShapePoints, data, size);
    try {
        CArchive ar(contents.data(), contents.size());
        FtLib::ReadShapeLib(ar);
    } catch (const CException&) {
        return 0;
    }
    for (int n = 0; n < 2; ++n) {
        if (FtLib::prlibd.nols[n] != static_cast<int>(FtLib::prlibd.ollib[n].size())) __builtin_trap();
        for (auto& ol : FtLib::prlibd.ollib[n]) {
            if (FT_Outline_Check(ol.get()) != 0) __builtin_trap();
            uint8_t pixels[40 * 40] = {};
            FT_Bitmap bm{};
            bm.rows = bm.width = 40;
            bm.pitch = 40;
            bm.buffer = pixels;
            bm.num_grays = 256;
            bm.pixel_mode = FT_PIXEL_MODE_GRAY;
            FT_Outline_Get_Bitmap(FtLib::library, ol.get(), &bm);
        }
        FtLib::prlibd.ollib[n].clear();
        FtLib::prlibd.nols[n] = 0;
    }
    return 0;
}
