/*
 * Gives the drop shadow its defaults and runs it on the shared shadow code. Prepare grows the
 * owner's extent R, Clip fixes the region read from V2, and Render paints the colour through the
 * table.
 */
#include "scene/FiOutShad.h"

#include "graphics/ReportError.h"
#include "scene/FiRegion.h"

void FiOutShad::Init() {
    SetDefaults(0.3f, 2.0f, 0, 3.0f, 0.5235988f);
}

void FiOutShad::Prepare(const Mat4& A, CRect& R, const CRect& rshape) {
    PrepareView(A);
    CRect ra = rshape;
    // When on, the shape box moves by the shift and grows by 2 n on each side. When off, R still
    // takes in rshape unmoved.
    if (enable) {
        const int32_t n = RegionSteps(Radius());
        ra += Shift();
        ra.InflateRect(2 * n, 2 * n);
    }
    VERIFY_CALL_T("rr.UnionRect(rr,ra)", R.UnionRect(R, ra));
}

void FiOutShad::Clip(CRect& rclip, const CRect& rshape, const CRect& V2) {
    region.SetRectEmpty();
    if (!enable) return;
    ClipRegion(rclip, rshape, V2);
}

void FiOutShad::Render(SImage& gimg, const KxAlpha& ai, const CRect& rclip, CPoint off, float objOpacity) const {
    if (!enable || region.IsRectEmpty()) return;
    uint8_t table[256];
    Table(table, 0, objOpacity);
    Paint(gimg, ai, rclip, off, PackRgb(HlsToRgb(color)), table, 2);
}
