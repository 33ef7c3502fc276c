/*
 * Paints a ruler: a gradient, ticks placed from the owner's spacing, first and offset, and a line
 * at the mouse. Mouse moves store the position along the ruler in marker and repaint; leaving sets
 * it to -1. Draw keeps the ticks in si and adds the marker on a copy.
 */
#include "controls/Ruler.h"

#include "controls/ControlDraw.h"
#include "graphics/Mat4.h"
#include "graphics/ReportError.h"
#include "scene/UiText.h"

#include <cmath>
#include <cstdio>
#include <numbers>

int Ruler::OnMouseMove(WPARAM, int x, int y) {
    // A vertical ruler counts from 20 px down; above that, m is negative and no marker is drawn.
    const int m = param1 ? y - 20 : x;
    if (m != marker) {
        marker = m;
        RedrawNow();
    }
    return 0;
}

int Ruler::OnMouseLeave() {
    if (marker >= 0) {
        marker = -1;
        RedrawNow();
    }
    return 0;
}

std::string Ruler::Label(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    // 2.50 gives "2.5" and 3.00 gives "3". Zeros before the point stay, because the point stops
    // the loop: 10.00 gives "10".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s.empty() ? "0" : s;
}

void Ruler::DrawLabel(float p, int k) {
    // k is always a multiple of 5 here, so k / 5 is the major tick's number: value 0.5 with k 10
    // gives the label "1".
    UiText ut(Label(value * static_cast<float>(k / 5)), -6);
    ut.SetColor(0x86B4CA, 1);
    // A 4 px span from p - 1.5 to p + 2.5 centres the label on its tick.
    const int a = static_cast<int>(p - 1.5f), b = static_cast<int>(p + 2.5f);
    CRect tr;
    if (param1) {
        ut.mat = MatRotateZ(std::numbers::pi_v<float> / 2) * ut.mat;
        tr = CRect(0, a, width - 3, b);
    } else {
        tr = CRect(a, 0, b, height - 3);
    }
    VERIFY_STATUS_T("ut.Render(si,tr,KXT_CENTER)", ut.Render(si, tr, KXT_CENTER));
}

bool Ruler::TicksFit(int end, float start) const {
    // Denser ticks than this cannot be read, and would take unbounded time.
    constexpr double kMaxTicks = 65536;
    // The negated test also rejects a NaN spacing. A first beyond 1e9 would not fit the int cast
    // in Draw.
    if (!(spacing > 0) || !std::isfinite(start) || !(std::fabs(first) < 1e9f)) return false;
    // For example, end 500, start 0 and spacing 0.001 give 500000 ticks, over the limit, so no
    // ticks are drawn.
    return (double(end) - start) / spacing <= kMaxTicks;
}

void Ruler::Draw(CDC* dc, const CRect& rect) {
    width = rect.Width();
    height = rect.Height();
    const int w = width, h = height;
    const float a = param1 ? 0 : std::numbers::pi_v<float> / 2;
    VERIFY_CALL_T("si.Create(dx,dy,0,0)", si.Create(w, h, 0, 0));
    si.GradientRect(0, 0, w, h, 0xFFEFEFF1, 0xFF3F6C7E, a, 1);
    si.GradientRect(0, 0, w, h, 0x64FFFFFF, 0xFFFFFFFF, a, 1);
    // The vertical loop starts at offset + w, so that is the start checked.
    if (TicksFit(param1 ? h : w, param1 ? offset + static_cast<float>(w) : offset)) {
        const int major = 14, minor = 17;
        if (!param1) {
            // Along the top k rises from -first; down the side it falls from first. k % 5 is also
            // 0 for negative multiples of 5, so labels continue past zero.
            int k = -static_cast<int>(first);
            for (float p = offset; p < static_cast<float>(w); p += spacing, ++k) {
                const int x = static_cast<int>(p + 0.5f);
                si.BrightenVLine(k % 5 == 0 ? major : minor, h - 1, x, -50);
                if (k % 5 == 0) DrawLabel(p, k);
            }
        } else {
            int k = static_cast<int>(first);
            for (float p = offset + static_cast<float>(w); p < static_cast<float>(h); p += spacing, --k) {
                const int y = static_cast<int>(p + 0.5f);
                si.BrightenHLine(k % 5 == 0 ? major : minor, w - 1, y, -50);
                if (k % 5 == 0) DrawLabel(p, k);
            }
        }
    }
    si.DrawBevel(rect, 50, 2, 15);
    SImage si2;
    // The marker goes on a copy, so si keeps only the ticks.
    VERIFY_CALL_T("si.Copy(&si2)", si.Copy(si2));
    if (marker >= 0) {
        if (param1)
            si2.SetHLine(1, w - 3, marker + w, 0xFF86B4CA);
        else
            si2.SetVLine(1, h - 3, marker, 0xFF86B4CA);
    }
    ImageToScreen(si2, dc, "si2.ToDevice(dc.GetSafeHdc(),0,0)");
}
