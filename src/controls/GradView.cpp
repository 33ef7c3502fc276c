/*
 * Paints the gradient preview off-screen. It fills the button-face colour, lays a checkerboard one
 * pixel in, draws the gradient across it and adds a double bevel, then copies the image to the
 * screen.
 */
#include "controls/GradView.h"

#include "controls/ControlDraw.h"
#include "graphics/GradDef.h"
#include "graphics/HlsColor.h"
#include "graphics/SImage.h"
#include "platform/core/SysColors.h"

void GradView::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    SImage si;
    si.Create(w, h, RGB_MAKE(GetRValue(face), GetGValue(face), GetBValue(face)));
    if (!si.buf) return;
    CRect inner(0, 0, w, h);
    inner.DeflateRect(1, 1);
    si.Checkerboard(inner, 5);
    if (gd) {
        // Each paint writes these fields into the shared gradient, so the gradient runs left to
        // right along the vertical middle.
        gd->rct = inner;
        gd->p1 = CPoint(0, h / 2);
        gd->p2 = CPoint(w, h / 2);
        si.FillGradient(*gd);
    }
    si.DrawBevel2(CRect(0, 0, w, h), 100, 2, 3, 15);
    ImageToScreen(si, dc);
}
