/*
 * Implements the gloss shape editor, keeping the handles in client pixels and points in control
 * space -1000..1000, mapped onto each other through the margins my and mx. OnLButtonDown picks a
 * handle, and OnDrag moves it and recomputes points. Draw builds the shape from points, renders it
 * as a mask, and paints a white fade through it. swapped records when the two inner points are
 * exchanged to keep the lower edge from crossing itself.
 */
#include "controls/GlossBtn.h"

#include "controls/ControlMessages.h"
#include "graphics/CuShape.h"
#include "graphics/GradDef.h"
#include "graphics/IRound.h"
#include "graphics/KxAlpha.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"
#include "platform/core/SysColors.h"
#include "scene/FiFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// The grid lines: seven vertical, three horizontal, brightened by delta.
void GridLines(SImage& si, int w, int h, int delta) {
    // Lines sit at eighths of the width and quarters of the height inside the 4-pixel border; e.g.
    // w 88 puts the first vertical line at 4 + 80 / 8 = 14.
    for (int i = 1; i < 8; ++i)
        si.BrightenVLine(4, h - 4, 4 + (w - 8) * i / 8, delta);
    for (int i = 1; i < 4; ++i)
        si.BrightenHLine(4, w - 4, 4 + (h - 8) * i / 4, delta);
}

} // namespace

CSize GlossBtn::ClientSize() const {
    CRect r;
    GetClientRect(&r);
    return r.Size();
}

void GlossBtn::SetShape(const float* shape) {
    // The swap record is cleared even when no shape is given.
    swapped = 0;
    if (shape)
        for (Vec3& p : points)
            p = {shape[0], shape[1], shape[2]}, shape += 3;
    const CSize s = ClientSize();
    for (int i = 0; i < 4; ++i)
        handles[i] = CPoint(IROUND(my + (points[i].x / 2000 + 0.5) * (s.cx - mx)),
                            IROUND(my + (points[i].y / 2000 + 0.5) * (s.cy - mx)));
    RedrawNow();
}

int GlossBtn::SegmentsCross(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1) {
    const float rx = a1.x - a0.x, ry = a1.y - a0.y;
    const float sx = b1.x - b0.x, sy = b1.y - b0.y;
    const float qx = a0.x - b0.x, qy = a0.y - b0.y;
    const float den = sy * rx - sx * ry;
    // A denominator below FLT_EPSILON means parallel or collinear segments, reported as -1.
    if (std::fabs(den) < 1.1920929e-07f) return -1;
    // t is the fraction along a, u the fraction along b, of the intersection point.
    const float t = (qy * sx - qx * sy) / den, u = (qy * rx - qx * ry) / den;
    return t >= 0 && t < 1 && u >= 0 && u < 1 ? 1 : 0;
}

int GlossBtn::OnLButtonDown(WPARAM, int x, int y) {
    picked = -1;
    // The first handle within 4 pixels on both axes wins.
    for (int i = 0; i < 4 && picked < 0; ++i)
        if (std::abs(x - handles[i].x) < 5 && std::abs(y - handles[i].y) < 5) picked = i;
    return picked >= 0 ? 1 : 0;
}

void GlossBtn::OnDrag(int, int) {
    const CSize s = ClientSize();
    if (picked >= 0) {
        CPoint c;
        // The position is the current cursor, converted to client coordinates.
        GetCursorPos(&c);
        ScreenToClient(&c);
        // End handles move as a pair at one height, pinned to x 4 and width-5; inner handles may
        // range over x 5..width-6.
        const bool end = picked == 0 || picked == 3;
        // The bounds stay ordered on a control too small to drag in.
        const int x0 = end ? 4 : 5, x1 = std::max(x0, end ? s.cx - 5 : s.cx - 6);
        const int y = std::clamp(c.y, 4, std::max(4, s.cy - 5));
        handles[picked] = CPoint(std::clamp(c.x, x0, x1), y);
        if (end) {
            handles[0] = CPoint(4, y);
            handles[3] = CPoint(s.cx - 5, y);
        }
    }
    // A control no larger than the margins maps every handle to the centre.
    const float w = static_cast<float>(std::max(1, s.cx - mx)),
                h = static_cast<float>(std::max(1, s.cy - mx));
    // Inverts the SetShape mapping: p = 2000 * (handle - my) / (size - mx) - 1000; e.g. handle 54
    // on width 109 gives 0.
    for (int i = 0; i < 4; ++i)
        points[i] = {2000 * static_cast<float>(handles[i].x - my) / w - 1000,
                     2000 * static_cast<float>(handles[i].y - my) / h - 1000, 0};
    // Points are first put back in the swapped order an earlier step chose, then swapped again,
    // toggling the record, whenever edge 0-1 would cross 2-3.
    if (swapped) std::swap(points[1], points[2]);
    if (SegmentsCross(points[0], points[1], points[2], points[3]) == 1) {
        swapped ^= 1;
        std::swap(points[1], points[2]);
    }
    if (Wnd* prnt = GetParent()) prnt->PostMessage(WM_VALUE_CHANGED, GetDlgCtrlID(), 0);
}

void GlossBtn::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const uint32_t cb = RGB_MAKE(GetRValue(face), GetGValue(face), GetBValue(face));
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy,cb)", si.Create(w, h, cb));
    // Nothing is drawn when the image holds no pixels.
    if (!si.buf) return;
    const CRect r0(4, 4, w - 4, h - 4);

    GradDef bg;
    bg.rct = r0;
    bg.p1 = CPoint(0, 0);
    bg.p2 = CPoint(0, h);
    AddGradientStop(bg, 0, 1, {0, 0, 50});
    AddGradientStop(bg, 1, 1, {0, 0, 150});
    si.FillGradient(bg);
    GridLines(si, w, h, 40);

    if (r0.Width() > 0 && r0.Height() > 0) {
        // Control space onto r0, whose corner the mask's placement adds.
        const Mat4 m = MatTranslateXY(1000, 1000) *
                       MatScaleXY(static_cast<float>(w - 8) / 2000, static_cast<float>(h - 8) / 2000);
        CuShape shp1;
        shp1.BuildGlossShape(points);
        shp1.Transform(m);
        KxAlpha ai;
        if (VERIFY_CALL_T("ai.Init(r0.Width(),r0.Height())!=NULL",
                          ai.Init(r0.Width(), r0.Height()) != nullptr)) {
            VERIFY_STATUS_T("shp1.Render(ai,CPoint(0,0))", shp1.Render(ai, CPoint(0, 0)));
            // grada 0 gives an angle of pi/2, so cos is 0 and both end points share x 0: the fade
            // runs straight up and down.
            const float a = static_cast<float>(grada) * kBlockPi / 180 + 1.5707964f;
            float ymax = points[0].y;
            for (const Vec3& p : points)
                ymax = std::max(ymax, p.y);
            // c is halfway from the top (-1000) to the lowest point; e.g. ymax 500 gives c 750,
            // and with grada 0 the ends are y 500 and -1000.
            const float c = (ymax + 1000) / 2;
            const auto place = [&](const Vec3& p) {
                const Vec3 q = MatTransformPoint(m, p);
                // Maps a control-space point through m and shifts it by the 4-pixel corner of r0.
                return CPoint(IROUND(q.x) + 4, IROUND(q.y) + 4);
            };
            GradDef gd;
            gd.rct = r0;
            gd.p1 = place({1000 * std::cos(a), (c - 1000) + c * std::sin(a), 0});
            gd.p2 = place({-1000 * std::cos(a), (c - 1000) - c * std::sin(a), 0});
            const HlsColor white{0, 0, 240};
            const float o = static_cast<float>(opacity) / 100;
            AddGradientStop(gd, 0, o, white);
            // The far stop keeps (100 - grad) percent of the opacity; e.g. opacity 50 and grad 50
            // give 0.5 then 0.25.
            AddGradientStop(gd, 1, o * static_cast<float>(100 - grad) / 100, white);
            gd.smooth = 1;
            // The masked fill runs only when the gradient rectangle matches the mask's size.
            if (VERIFY_CALL_T("(gd.rct.Width()==ai.w)&&(gd.rct.Height()==ai.h)",
                              gd.rct.Width() == ai.w && gd.rct.Height() == ai.h))
                si.FillGradientMasked(ai, gd);
        }
    }
    si.DrawBevel2(r0, 50, 2, 3, 15);

    // While an end handle is pressed, a darker line marks the pair's shared height.
    if ((picked == 0 || picked == 3) && pressedDrawn) si.BrightenHLine(4, w - 4, handles[0].y, -30);
    for (const CPoint& p : handles) {
        const CRect hr(p.x - 4, p.y - 4, p.x + 4, p.y + 4);
        si.FillRect(hr, 0xFF646464);
        si.DrawBevel(hr, 100, 3, 15);
    }
    GridLines(si, w, h, -20);
    // When disabled, the whole image is blended toward the face colour with alpha 0xB4.
    if (!enabled) si.BlendRect(CRect(0, 0, w, h), 0xB4000000 | cb, 1);
    VERIFY_CALL_T("si.ToDevice(dc.GetSafeHdc(),0,0)", si.ToDevice(dc, 0, 0));
}
