/*
 * Shared drawing steps of the owner-drawn controls: copying an image to the device, overlaying a
 * button's icon, and filling a gradient from RGB stops.
 */
#include "controls/ControlDraw.h"

#include "controls/BaseButton.h"
#include "graphics/GradDef.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "graphics/SImage.h"

void ImageToScreen(const SImage& si, CDC* dc, const char* scope) {
    VERIFY_CALL_T(scope, si.ToDevice(dc, 0, 0));
}

void DrawButtonIcon(const BaseButton& b, SImage& si, CPoint pos, const char* scope) {
    if (b.icon.buf && b.showicon) VERIFY_CALL_T(scope, si.Overlay(b.icon, pos, 0));
}

void FillGradientStops(SImage& si, const CRect& r, CPoint p1, CPoint p2, std::initializer_list<GradientStop> stops) {
    GradDef gd;
    gd.rct = r;
    gd.p1 = p1;
    gd.p2 = p2;
    for (const GradientStop& s : stops) {
        // Each 0x00RRGGBB stop splits into 0..255 channels converted to HLS; e.g. 0x86B4CA gives
        // 134, 180, 202.
        RgbColor c{float(s.rgb >> 16 & 0xFF), float(s.rgb >> 8 & 0xFF), float(s.rgb & 0xFF)};
        AddGradientStop(gd, s.pos, s.opacity, RgbToHls(c));
    }
    si.FillGradient(gd);
}
