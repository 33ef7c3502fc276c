/*
 * Paints a small button of one of three kinds over a gradient with a gloss across its top half: a
 * value button showing its window text and icon, a minus for zooming out or a plus for zooming in.
 */
#include "controls/ScaleButton.h"

#include "controls/ControlDraw.h"
#include "graphics/ReportError.h"
#include "scene/UiText.h"

#include <numbers>

void ScaleButton::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    constexpr float a = std::numbers::pi_v<float> / 2;
    // Hover lightens every channel of both gradient ends by 10, for example 214 to 224.
    const uint32_t k = hover ? 10 : 0;
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy,0,0)", si.Create(w, h, 0, 0));
    si.GradientRect(0, 0, w, h, 0xFF000000 | (214 + k) << 16 | (230 + k) << 8 | (237 + k),
                    0xFF000000 | (239 + k) << 16 | (241 + k) << 8 | (241 + k), a, 1);
    const int bevel = pressed ? 50 : 20;
    if (param1 == kValue) {
        UiText ut(GetWindowText(), 0);
        ut.SetColor(hover ? 0 : 0x3F6C7E, 1);
        // The text starts 20 px in, clear of the icon at x 5.
        const CRect tr(20, 0, w, h);
        VERIFY_STATUS_T("ut.Render(si,tr,KXT_CENTER)", ut.Render(si, tr, KXT_CENTER));
        DrawButtonIcon(*this, si, CPoint(5, 7), "si.Overlay(icon,CPoint(5,7),0)");
        si.DrawBevel(rect, bevel, 2, 7);
    } else {
        // Opaque, so that the gloss composes over it as over the gradient.
        constexpr uint32_t line = 0xFF86B4CA;
        // Pressed moves the horizontal line, and the plus's vertical line below, 1 px down.
        si.SetHLine(5, w - 5, h / 2 + pressed, line);
        if (param1 == kZoomIn) si.SetVLine(5 + pressed, h - 5 + pressed, w / 2, line);
        si.DrawBevel(rect, bevel, 2, 15);
    }
    // The gloss is drawn last, over the text, lines and bevel.
    si.GradientRect(1, 1, w - 2, h / 2, 0x96FFFFFF, 0x00FFFFFF, a, 2);
    ImageToScreen(si, dc);
}
