// Reads the styles library archive (or a whole "style.dat" when the input
// unpacks as one). A refused library keeps the entry it had; an accepted one
// holds only shapes, writes back to an archive that reads as equal entries,
// and gives variants with colours that are numbers, drawn without fault.
#include "GeneratedSeeds.h"
#include "graphics/CuShape.h"
#include "graphics/DataEnvelope.h"
#include "graphics/FtLib.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "scene/KxShape.h"
#include "scene/KxStyleLib.h"
#include "scene/StBase.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

int Retry(const std::string&) {
    return IDOK;
}

KxShape* AddEntry(KxStyleLib& lib, const char* name) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&lib, KXT_SHAPE, 1));
    CuShape square;
    square.BuildRoundRect(40, 10);
    s->SetOutline(square);
    s->name = name;
    return s;
}

std::vector<uint8_t> Seed() {
    KxStyleLib lib;
    AddEntry(lib, "plain");
    KxShape* s = AddEntry(lib, "styled");
    s->stroke.enable = 1;
    s->outshad.enable = 1;
    s->gradient.color = {200, 240, 120};
    std::vector<uint8_t> out;
    CArchive ar(out);
    lib.WriteLib(ar);
    ar.Close();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SetErrorDialog(Retry);
    if (FtLib::InitLibrary() != 0) return 1;
    const std::vector<uint8_t> plain = Seed();
    WriteArchiveSeeds(argc, argv, DataFileKind::StyleLib, {plain});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> contents = ArchiveOf(DataFileKind::StyleLib, data, size);
    KxStyleLib lib;
    KxShape* before = AddEntry(lib, "before");
    int ok = 0;
    try {
        CArchive ar(contents.data(), contents.size());
        ok = lib.ReadLib(ar);
    } catch (const CException&) {
        ok = 0;
    }
    if (!ok) {
        if (lib.objs.size() != 1 || lib.objs[0] != before) __builtin_trap();
        StBase::bitman.FreeBitmaps({}, {});
        return 0;
    }
    for (const KxObj* o : lib.objs)
        if (o->type != KXT_SHAPE) __builtin_trap();

    std::vector<uint8_t> out;
    {
        CArchive ar(out);
        if (lib.WriteLib(ar) != 1) __builtin_trap();
        ar.Close();
    }
    KxStyleLib again;
    CArchive in(out.data(), out.size());
    if (again.ReadLib(in) != 1 || again.objs.size() != lib.objs.size()) __builtin_trap();
    for (size_t i = 0; i < lib.objs.size(); ++i)
        if (!again.objs[i]->IsEqual(lib.objs[i])) __builtin_trap();

    // Variants of the first entries over small grids, one row and one column
    // included; each is drawn once.
    const int grids[][2] = {{5, 4}, {1, 1}, {4, 1}, {1, 3}};
    for (size_t ns = 0; ns < lib.objs.size() && ns < 2; ++ns) {
        for (const auto& g : grids) {
            std::unique_ptr<KxShape> v(lib.MakeVariant(static_cast<int>(ns), g[0] - 1, g[1] - 1, g[0], g[1]));
            if (!v) __builtin_trap();
            ColorList colours;
            v->CollectColors(colours, 0);
            for (const HlsColor* c : colours)
                if (!std::isfinite(c->h) || !std::isfinite(c->s) || !(c->l >= 0 && c->l <= 240))
                    __builtin_trap();
            v->reflect.enable = 0;
            SImage img;
            img.Create(48, 40, 0xFF204080);
            KxStyleLib::DrawItem(img, CPoint(24, 20), v.get());
        }
    }
    StBase::bitman.FreeBitmaps({}, {});
    return 0;
}
