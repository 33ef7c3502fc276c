// The gradient record reader on arbitrary bytes. A record that reads is
// written back and must read again to an equal gradient.
#include "graphics/GradDef.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"

#include <cmath>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Gradients with fewer than two stops of a kind are reported; go on.
    SetErrorDialog([](const std::string&) { return int(IDOK); });
    GradDef gd;
    try {
        CArchive ar(data, size);
        gd.Read(ar);
    } catch (const CException&) {
        return 0;
    }
    for (const GradStop& s : gd.colors)
        if (!std::isfinite(s.pos)) __builtin_trap();
    for (const GradStop& s : gd.opacs)
        if (!std::isfinite(s.pos)) __builtin_trap();
    std::vector<uint8_t> out;
    {
        CArchive store(out);
        gd.Write(store);
        store.Close();
    }
    GradDef back;
    CArchive in(out.data(), out.size());
    back.Read(in);
    if (GradDef::Differs(gd, back)) __builtin_trap();
    uint32_t table[64];
    BuildGradientLUT(gd, table, 64, 1.0f);
    return 0;
}
