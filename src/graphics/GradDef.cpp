/*
 * Reads, writes and compares gradients, and turns one gradient into a colour table. Read checks
 * the stop counts against the bytes left, throws CFileException for non-numbers, and clamps
 * positions. BuildGradientLUT sorts copies of both stop lists by position, feeds each channel to
 * its own CubInt interpolator, samples them evenly along the table and premultiplies colour by
 * alpha.
 */
#include "graphics/GradDef.h"

#include "graphics/CubInt.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"

#include <algorithm>
#include <cmath>

namespace {

void Refuse() {
    throw CFileException(CFileException::genericException, -1);
}

float ReadFinite(CArchive& ar) {
    float v;
    ar >> v;
    // NaN and infinities are refused here, so every float that Read stores is finite.
    if (!std::isfinite(v)) Refuse();
    return v;
}

std::vector<GradStop> SortedByPos(const std::vector<GradStop>& stops) {
    std::vector<GradStop> out = stops;
    // The sort is stable, so stops that share a position keep their list order.
    std::stable_sort(out.begin(), out.end(),
                     [](const GradStop& a, const GradStop& b) { return a.pos < b.pos; });
    return out;
}

// 0..255; anything that is not a number gives 0.
float Channel(float v) {
    // NaN fails v > 0 and becomes 0.
    return v > 0 ? std::min(v, 255.0f) : 0.0f;
}

} // namespace

void GradDef::Write(CArchive& ar) const {
    // Each colour stop takes 16 bytes and each opacity stop 8, the sizes that Read checks against.
    ar << int32_t(1) << smooth << int32_t(colors.size()) << int32_t(opacs.size());
    for (const GradStop& s : colors)
        ar << s.pos << s.colour.h << s.colour.s << s.colour.l;
    for (const GradStop& s : opacs)
        ar << s.pos << s.opacity;
}

void GradDef::Read(CArchive& ar) {
    int32_t version, nc, no;
    ar >> version >> smooth >> nc >> no;
    if (version > 1) Refuse();
    // The 64-bit products cannot overflow for any int32 count, and negative counts are refused
    // before the casts.
    if (nc < 0 || no < 0 || uint64_t(nc) * 16 + uint64_t(no) * 8 > ar.BytesLeft()) Refuse();
    // The old stops are cleared only after the counts pass.
    colors.clear();
    opacs.clear();
    colors.reserve(size_t(nc));
    opacs.reserve(size_t(no));
    // Positions lie on the gradient line, 0 to 1.
    for (int32_t i = 0; i < nc; ++i) {
        GradStop s;
        s.pos = std::clamp(ReadFinite(ar), 0.0f, 1.0f);
        s.colour.h = ReadFinite(ar);
        s.colour.s = ReadFinite(ar);
        s.colour.l = ReadFinite(ar);
        colors.push_back(s);
    }
    for (int32_t i = 0; i < no; ++i) {
        GradStop s;
        s.pos = std::clamp(ReadFinite(ar), 0.0f, 1.0f);
        s.opacity = ReadFinite(ar);
        opacs.push_back(s);
    }
}

int GradDef::Differs(const GradDef& a, const GradDef& b) {
    if (a.smooth != b.smooth || a.colors.size() != b.colors.size() || a.opacs.size() != b.opacs.size())
        return 1;
    for (size_t i = 0; i < a.colors.size(); ++i) {
        const GradStop &x = a.colors[i], &y = b.colors[i];
        // Floats are compared exactly and in stored order, so the same stops in another order
        // count as different.
        if (x.pos != y.pos || x.colour.h != y.colour.h || x.colour.s != y.colour.s ||
            x.colour.l != y.colour.l)
            return 1;
    }
    for (size_t i = 0; i < a.opacs.size(); ++i)
        if (a.opacs[i].pos != b.opacs[i].pos || a.opacs[i].opacity != b.opacs[i].opacity) return 1;
    return 0;
}

void AddGradientStop(GradDef& gd, float pos, float opacity, const HlsColor& colour) {
    // The colour stop's opacity and the opacity stop's colour stay zero.
    gd.colors.push_back({pos, 0.0f, colour, 0});
    gd.opacs.push_back({pos, opacity, HlsColor{}, 0});
}

void BuildGradientLUT(const GradDef& gd, uint32_t* table, int n, float opacity) {
    if (!table || n <= 0) return;
    const std::vector<GradStop> cs = SortedByPos(gd.colors), os = SortedByPos(gd.opacs);
    const int nc = int(cs.size()), no = int(os.size());
    // Their results are not used: with a single stop, building goes on, and only empty lists fill
    // zeros below.
    VERIFY_CALL_T("nc>1", nc > 1);
    VERIFY_CALL_T("no>1", no > 1);
    if (nc == 0 || no == 0) {
        std::fill(table, table + n, 0u);
        return;
    }
    // There is one interpolator per channel; the colour channels take nc points and alpha takes
    // no.
    CubInt ir(nc, gd.smooth), ig(nc, gd.smooth), ib(nc, gd.smooth), ia(no, gd.smooth);
    for (const GradStop& s : cs) {
        const RgbColor c = HlsToRgb(s.colour);
        ir.Add(s.pos, ChannelTo255(c.r));
        ig.Add(s.pos, ChannelTo255(c.g));
        ib.Add(s.pos, ChannelTo255(c.b));
    }
    // Alpha is built on a 0..255 scale with the caller's opacity folded in; a stop of 0.5 at
    // opacity 1 gives 127.5.
    for (const GradStop& s : os)
        ia.Add(s.pos, s.opacity * opacity * 255);
    for (int i = 0; i < n; ++i) {
        // The samples are even from 0 to 1: n = 5 gives 0, 0.25, 0.5, 0.75 and 1.
        const float x = n > 1 ? float(i) / float(n - 1) : 0.0f;
        const float A = Channel(ia.Get(x)), R = Channel(ir.Get(x)), G = Channel(ig.Get(x)),
                    B = Channel(ib.Get(x));
        // Colours are premultiplied: A = 128 with R = 255 stores red 128, and the float results
        // are truncated.
        table[i] = (uint32_t(A) << 24) | (uint32_t(A * R / 255) << 16) | (uint32_t(A * G / 255) << 8) |
                   uint32_t(A * B / 255);
    }
}
