/*
 * Draws the dialog push button off-screen. A selected button gets one gradient and a plain bevel.
 * The others get a gradient that brightens on hover, another bevel, and a white fade over the
 * upper half. The caption and the icon at (7, 7) follow, then the image goes to the screen.
 */
#include "controls/DlgButton.h"

#include "controls/BarButton.h"
#include "controls/ControlDraw.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"

#include <numbers>

void DlgButton::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    constexpr float a = std::numbers::pi_v<float> / 2;
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(255,255,255))",
                  si.Create(w, h, 0xFF000000 | RGB_MAKE(255, 255, 255)));
    if (selected) {
        si.GradientRect(0, 0, w, h, 0xFF86B4CA, 0xFFFFFFFF, a, -0.1f);
        si.DrawBevel(rect, 100, 2, 15);
    } else {
        si.GradientRect(0, 0, w, h, hoverDrawn ? 0xFF8DBDD4 : 0xFF86B4CA,
                        hoverDrawn ? 0xFFF8F8FD : 0xFFECECF1, a, 1);
        si.DrawBevel2(rect, 100, 2, 3, 15);
        si.GradientRect(1, 1, w - 2, h / 2, 0xFFFFFFFF, 0x00FFFFFF, a, 0.5f);
    }
    BarButton::DrawCaption(*this, si, hoverDrawn);
    DrawButtonIcon(*this, si, CPoint(7, 7), "si.Overlay(icon,CPoint(7,7),0)");
    ImageToScreen(si, dc);
}
