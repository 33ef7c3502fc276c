/*
 * Paints the menu-bar buttons. At rest the face is a blue-to-light gradient with a bevel and a
 * white gloss on the upper half; under the mouse it is lighter, with a plain bevel. In both states
 * the caption and the icon are drawn on top.
 */
#include "controls/BarButton.h"

#include "controls/ControlDraw.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "scene/UiText.h"

#include <numbers>

void BarButton::DrawCaption(const BaseButton& b, SImage& si, int hovered) {
    UiText ut(b.GetWindowText(), -1);
    ut.SetShadow(hovered ? 0.5f : 0.1f);
    const CRect tr(35, 0, si.w, si.h);
    VERIFY_STATUS_T("ut.Render(si,tr,KXT_LEFT)", ut.Render(si, tr, KXT_LEFT));
}

void BarButton::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    constexpr float a = std::numbers::pi_v<float> / 2;
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(255,255,255))",
                  si.Create(w, h, 0xFF000000 | RGB_MAKE(255, 255, 255)));
    if (!hoverDrawn) {
        si.GradientRect(0, 0, w, h, 0xFF86B4CA, 0xFFECECF1, a, 1);
        si.DrawBevel2(rect, 50, 2, 3, 15);
        si.GradientRect(1, 1, w - 2, h / 2, 0xFFFFFFFF, 0x00FFFFFF, a, 0.5f);
    } else {
        si.GradientRect(0, 0, w, h, 0xFF86B4CA, 0xFFFFFFFF, a, -0.1f);
        // 13 is 15 without side bit 2, so a zero param1 leaves that one line of the hover frame
        // out.
        si.DrawBevel(rect, 100, 2, param1 ? 15 : 13);
    }
    DrawCaption(*this, si, hoverDrawn);
    DrawButtonIcon(*this, si, CPoint(10, 7), "si.Overlay(icon,CPoint(10,7),0)");
    ImageToScreen(si, dc);
}

LRESULT BarButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The click still reaches the base, which turns it into WM_BUTTON_CLICK.
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return BaseButton::WindowProc(msg, wParam, lParam);
}
