// Reads an effect block record (the first byte picks the block: emboss, drop
// shadow, inner shadow, stroke, outer glow or inner glow). Whatever is
// accepted must hold sanitized values, write back to a record that reads as
// an equal block, and prepare, clip and render over a small square without
// fault.
#include "BlockRecord.h"
#include "graphics/FtLib.h"
#include "graphics/KxAlpha.h"
#include "graphics/KxOutline.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/CArchive.h"
#include "scene/FiEmboss.h"
#include "scene/FiInGlow.h"
#include "scene/FiInShad.h"
#include "scene/FiOutGlow.h"
#include "scene/FiOutShad.h"
#include "scene/FiStroke.h"

#include <cstdint>
#include <vector>

namespace {

// True only for values from 0 to 1 inclusive; a NaN fails both comparisons, so a non-finite
// opacity is also caught.
bool InUnit(float v) {
    return v >= 0 && v <= 1;
}

// Same test on the 0 to 100 range, used for spread and choke.
bool InPercent(float v) {
    return v >= 0 && v <= 100;
}

// A 30-pixel square at (17, 17) in a 64 x 64 view, its mask and fill.
struct Square {
    KxOutline ol;
    CRect rshape, rclip;
    KxAlpha ai;
    SImage gimg;
    const CRect view{0, 0, 64, 64};
    Square() {
        FT_Outline_New(FtLib::library, 4, 1, &ol);
        // FreeType outline coordinates are in 1/64 pixel, so 17 * 64 = 1088 is pixel 17 and the
        // corners span pixels 17 to 47.
        const FT_Vector pts[4] = {{17 * 64, 17 * 64}, {47 * 64, 17 * 64}, {47 * 64, 47 * 64}, {17 * 64, 47 * 64}};
        for (int i = 0; i < 4; ++i) {
            ol.points[i] = pts[i];
            ol.tags[i] = FT_CURVE_TAG_ON;
        }
        // FreeType stores the index of each contour's last point, so 3 closes the single
        // four-point contour.
        ol.contours[0] = 3;
        ol.Transform(MatIdentity());
        ol.GetPixelBounds(0, rshape);
        // The clip is the shape's pixel bounds cut to the 64 x 64 view.
        rclip.IntersectRect(view, rshape);
        gimg.Create(64, 64);
    }
    void Fill() {
        // The mask is sized to the clip and drawn with the clip's top-left as origin, then painted
        // into the image in one fixed colour.
        ai.Init(rclip.Width(), rclip.Height());
        ol.Render(ai, rclip.TopLeft());
        ai.PaintColor(rclip.TopLeft(), gimg, 0xFF204080, nullptr, 0);
    }
};

const Mat4 kView = MatScale(2);
const Mat4 kObject = MatScale(30) * MatTranslateXY(32, 32);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetErrorDialog(Retry);
    return FtLib::InitLibrary();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is consumed as the selector, so an empty input tests nothing.
    if (size < 1) return 0;
    // For example, a first byte of 200 gives 200 % 6 = 2, an inner shadow.
    const uint8_t kind = data[0] % 6;
    ++data, --size;
    Square sq;
    CRect R = sq.rshape;

    if (kind == 0) {
        FiEmboss e;
        if (!Read(e, data, size)) return 0;
        if (!ReadsBack(e)) __builtin_trap();
        // Switched on only after the read-back check, so a block stored as disabled is still
        // prepared and rendered.
        e.enable = 1;
        e.Prepare(kView);
        e.Clip(sq.rclip, sq.rshape, sq.view);
        sq.Fill();
        e.Render(sq.gimg, sq.ai, sq.rclip, CPoint(0, 0), 1.0f);
    } else if (kind == 1 || kind == 2) {
        FiOutShad o;
        FiInShad i;
        // Both shadows exist; only the one picked by kind is read, and the other keeps its default
        // state.
        FiShadow& s = kind == 1 ? static_cast<FiShadow&>(o) : i;
        if (!Read(s, data, size)) return 0;
        if (!InUnit(s.opacity) || !InPercent(s.spread)) __builtin_trap();
        if (kind == 1 ? !ReadsBack(o) : !ReadsBack(i)) __builtin_trap();
        s.enable = 1;
        // Both shadows are prepared, clipped and rendered, the inner one first.
        o.Prepare(kView, R, sq.rshape);
        i.Prepare(kView);
        o.Clip(sq.rclip, sq.rshape, sq.view);
        i.Clip(sq.rclip, sq.rshape, sq.view);
        sq.Fill();
        i.Render(sq.gimg, sq.ai, sq.rclip, CPoint(0, 0), 1.0f);
        o.Render(sq.gimg, sq.ai, sq.rclip, CPoint(0, 0), 1.0f);
    } else if (kind == 3) {
        FiStroke s;
        if (!Read(s, data, size)) return 0;
        if (!InUnit(s.opacity) || !ReadsBack(s)) __builtin_trap();
        s.enable = 1;
        // The stroke is prepared from the outline itself under the object matrix and has no clip
        // step.
        s.Prepare(kObject, sq.ol, R, 0.5f, 0.5f);
        sq.Fill();
        s.Render(sq.gimg, CPoint(0, 0), 1.0f);
    } else if (kind == 4) {
        FiOutGlow g;
        if (!Read(g, data, size)) return 0;
        if (!InUnit(g.opacity) || !InPercent(g.spread) || !ReadsBack(g)) __builtin_trap();
        g.enable = 1;
        g.Prepare(kView, kObject, sq.ol, R);
        // The outer glow is clipped against the view alone.
        g.Clip(sq.view);
        sq.Fill();
        g.Render(sq.gimg, 1.0f, CPoint(0, 0));
    } else {
        FiInGlow g;
        if (!Read(g, data, size)) return 0;
        if (!InUnit(g.opacity) || !InPercent(g.choke) || !ReadsBack(g)) __builtin_trap();
        g.enable = 1;
        g.Prepare(kView);
        g.Clip(sq.rclip, sq.rshape, sq.view);
        sq.Fill();
        g.Render(sq.gimg, sq.ai, sq.rclip, CPoint(0, 0), 1.0f);
    }
    return 0;
}
