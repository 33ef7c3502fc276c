// The gradient record reader on arbitrary bytes. A record that reads is
// written back and must read again, to its last byte, to an equal gradient;
// its colour table is premultiplied, and constant where a kind has one stop.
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
    try {
        CArchive in(out.data(), out.size());
        back.Read(in);
        if (in.BytesLeft() != 0) __builtin_trap();
    } catch (const CException&) {
        __builtin_trap();
    }
    if (GradDef::Differs(gd, back)) __builtin_trap();

    constexpr int n = 64;
    uint32_t table[n], clear[n];
    BuildGradientLUT(gd, table, n, 1.0f);
    BuildGradientLUT(gd, clear, n, 0.0f);
    const bool both = !gd.colors.empty() && !gd.opacs.empty();
    const bool constant = gd.colors.size() <= 1 && gd.opacs.size() <= 1;
    for (int i = 0; i < n; ++i) {
        const uint32_t a = table[i] >> 24;
        if (((table[i] >> 16) & 0xFF) > a || ((table[i] >> 8) & 0xFF) > a || (table[i] & 0xFF) > a)
            __builtin_trap(); // premultiplied
        if (!both && table[i] != 0) __builtin_trap();
        if (constant && table[i] != table[0]) __builtin_trap();
        if (clear[i] != 0) __builtin_trap(); // no opacity, nothing shows
    }
    return 0;
}
