// Reads a style block record (the first byte picks the block: shape fill,
// reflection or gloss). Whatever is accepted must hold finite, sanitized
// values, write back to a record that reads as an equal block, and prepare
// and render into a small cache image without fault.
#include "BlockRecord.h"
#include "graphics/FtLib.h"
#include "graphics/KxAlpha.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiGlitter.h"
#include "scene/FiGradient.h"
#include "scene/FiReflect.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const Mat4 kView = MatScale(40) * MatTranslateXY(30, 30);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetErrorDialog(Retry);
    return FtLib::InitLibrary();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 3;
    ++data, --size;
    SImage gimg;
    gimg.Create(64, 64, 0xFF204080);

    if (kind == 0) {
        FiGradient f;
        if (!Read(f, data, size)) return 0;
        if (!(f.opacity >= 0 && f.opacity <= 1) || !ReadsBack(f)) __builtin_trap();
        KxAlpha ai;
        ai.Init(40, 40);
        for (int i = 0; i < 40 * 40; ++i) ai.data[i] = uint8_t(i);
        CRect rclip;
        f.Prepare(kView, 0.5f, 0.5f);
        f.Clip(rclip, CRect(10, 10, 50, 50), CRect(0, 0, 64, 64));
        f.Render(gimg, ai, rclip, CPoint(0, 0), 1.0f);
    } else if (kind == 1) {
        FiReflect r;
        if (!Read(r, data, size)) return 0;
        if (!(r.opacity >= 0 && r.opacity <= 1) || !(r.size <= 1) || !std::isfinite(r.pos) || !ReadsBack(r))
            __builtin_trap();
        r.enable = 1;
        r.Prepare(CRect(0, 0, 64, 32));
        CRect v(0, 0, 64, 64);
        r.MapView(v);
        r.Render(gimg, CPoint(0, 0), 1.0f);
        SImage target;
        target.Create(64, 64);
        r.Overlay(target, CPoint(0, 0), 0);
    } else {
        FiGlitter g;
        if (!Read(g, data, size)) return 0;
        if (!(g.color.l >= 0 && g.color.l <= 240) || !ReadsBack(g)) __builtin_trap();
        g.enable = 1;
        g.Prepare(kView, 0.5f, 0.5f);
        g.Render(gimg, CPoint(0, 0), 1.0f);
    }
    return 0;
}
