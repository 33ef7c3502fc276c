/*
 * ColorBtn keeps a COLORREF and repaints on change; DrawItem fills the item rectangle with it,
 * hatched when disabled, then frames it.
 */
#include "controls/ColorBtn.h"

#include "graphics/ReportError.h"
#include "platform/core/CDC.h"

void ColorBtn::SetColor(COLORREF c) {
    color = c;
    if (GetSafeHwnd()) VERIFY_CALL_T("RedrawWindow()", RedrawWindow());
}

void ColorBtn::DrawItem(DRAWITEMSTRUCT* dis) {
    CDC& cdc = *dis->hDC;
    CRect r = dis->rcItem;
    CBrush fill;
    if (dis->itemState & ODS_DISABLED)
        fill.CreateHatchBrush(HS_DIAGCROSS, color);
    else
        fill.CreateSolidBrush(color);
    cdc.FillRect(r, &fill);
    const CBrush black(RGB(0, 0, 0)), white(RGB(255, 255, 255));
    cdc.FrameRect(r, &black);
    // The white frame sits one pixel inside the black one.
    r.DeflateRect(1, 1);
    cdc.FrameRect(r, &white);
}
