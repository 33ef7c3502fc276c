/*
 * Paints a category button offscreen. It draws the owner's background copied at bgpt, then a
 * one-pixel rule across the top. Then come either the selection gradients or a hover highlight,
 * and last the caption, right-aligned, before one copy to the screen.
 */
#include "controls/TmcButton.h"

#include "controls/ControlDraw.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "scene/UiText.h"

#include <numbers>

void TmcButton::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    constexpr float a = std::numbers::pi_v<float> / 2;
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(255,255,255))",
                  si.Create(w, h, 0xFF000000 | RGB_MAKE(255, 255, 255)));
    // With a null bgi the check reports, and the opaque white fill stays as the background.
    if (VERIFY_CALL_T("bgi!=NULL", bgi != nullptr)) bgi->Copy(si, bgpt);
    // A rule across the top, fading in and out.
    FillGradientStops(si, CRect(0, 0, w, 1), CPoint(0, 0), CPoint(w, 0),
              {{0, RGB_MAKE(134, 180, 202), 0},
               {0.5f, RGB_MAKE(134, 180, 202), 1},
               {0.8f, RGB_MAKE(67, 90, 101), 0.9f},
               {1, RGB_MAKE(236, 236, 241), 0}});
    const int hovered = hoverDrawn;
    // Selection wins over hover: a selected button draws no hover highlight, only a stronger text
    // shadow while hovered.
    if (selected) {
        FillGradientStops(si, CRect(0, 1, w, h), bgpt, endpt,
                  {{0, RGB_MAKE(224, 232, 238), 1},
                   {0.25f, RGB_MAKE(236, 236, 241), 1},
                   {1, RGB_MAKE(189, 212, 224), 1}});
        FillGradientStops(si, CRect(0, 1, w, h), CPoint(0, 0), CPoint(w, 0),
                  {{0, RGB_MAKE(236, 236, 241), 0},
                   {0.25f, RGB_MAKE(255, 255, 255), 1},
                   {1, RGB_MAKE(255, 255, 255), 0}});
    } else if (hovered) {
        si.GradientRect(0, 1, w - 5, h, 0xFF8DBDD4, 0xFFF8F8FD, a, 1);
        si.DrawBevel(CRect(0, 0, w - 5, h), 50, 2, 12);
        si.GradientRect(0, 1, w - 5, h / 2, 0xFFFFFFFF, 0x00FFFFFF, a, 0.5f);
    }
    UiText ut(GetWindowText(), -1);
    ut.SetColor(0x435A65, 1);
    ut.SetShadow(hovered ? 0.2f : 0.1f);
    ut.SetFont("Headache Normal");
    // The caption ends 10 pixels short of the right edge.
    const CRect tr(0, 0, w - 10, h);
    VERIFY_STATUS_T("ut.Render(si,tr,KXT_RIGHT)", ut.Render(si, tr, KXT_RIGHT));
    ImageToScreen(si, dc);
}
