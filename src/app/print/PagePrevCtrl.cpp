/*
 * Paints the print dialog's page preview. Redraw stores the page and picture in printer pixels and
 * repaints. DrawItem scales them to fit the control, draws page, shadow and hatched picture into a
 * memory bitmap and copies it on in one blit.
 */
#include "app/print/PagePrevCtrl.h"

#include "graphics/ReportError.h"
#include "graphics/Truncate.h"
#include "platform/core/SysColors.h"
#include "platform/ui/ImageDC.h"

#include <algorithm>
#include <cmath>

namespace {

// Preview pixels from printer pixels; far-off values are held to a range
// the preview can never show, so the integer sums stay in range.
int PreviewPixels(float v) {
    return TruncateTo<int>(std::clamp(v, -1e6f, 1e6f));
}

} // namespace

int PagePrevCtrl::Redraw(float hre_, float vre_, float lw_, float lh_, float lx_, float ly_) {
    hre = hre_, vre = vre_, lw = lw_, lh = lh_, lx = lx_, ly = ly_;
    VERIFY_CALL_T("RedrawWindow()", RedrawWindow());
    return 1;
}

void PagePrevCtrl::DrawItem(DRAWITEMSTRUCT* dis) {
    const CRect r0 = dis->rcItem;
    const int dx = r0.Width(), dy = r0.Height();
    CMemoryDC mdc;
    if (!VERIFY_CALL_T("bmp.CreateCompatibleBitmap(&cdc,dx,dy)", mdc.CreateCompatibleBitmap(dx, dy))) return;
    mdc.FillSolidRect(CRect(0, 0, dx, dy), GetSysColor(COLOR_BTNFACE));
    // Printer pixels a preview pixel, leaving 10 pixels around the page.
    const float s = dx > 20 && dy > 20
                        ? std::max(hre / static_cast<float>(dx - 20), vre / static_cast<float>(dy - 20))
                        : 0;
    // Controls of 20 pixels or less, and an infinite or undefined scale, get the background only.
    if (s > 0 && std::isfinite(s)) {
        const int pw = PreviewPixels(hre / s), ph = PreviewPixels(vre / s);
        CRect page(dx / 2 - pw / 2, dy / 2 - ph / 2, 0, 0);
        page.right = page.left + pw;
        page.bottom = page.top + ph;
        CRect shadow = page;
        shadow.OffsetRect(1, 2);
        mdc.FillSolidRect(shadow, RGB(50, 50, 50));
        mdc.FillSolidRect(page, RGB(255, 255, 255));

        // The picture is inset 2 pixels on each side but kept at least 2 by 2, so a tiny one still
        // shows.
        const int x = PreviewPixels(lx / s + 2), y = PreviewPixels(ly / s + 2);
        const int w = std::max(2, PreviewPixels(lw / s - 4)), h = std::max(2, PreviewPixels(lh / s - 4));
        CRect pic(x, y, x + w, y + h);
        pic.OffsetRect(page.left, page.top);
        CBrush hatch;
        hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(200, 200, 200));
        mdc.SetBkColor(RGB(230, 230, 230));
        mdc.FillRect(pic, &hatch);
    }
    VERIFY_CALL_T("cdc.BitBlt(r0.left,r0.top,dx,dy,&mdc,0,0,SRCCOPY)",
                  dis->hDC->BitBlt(r0.left, r0.top, dx, dy, &mdc, 0, 0, SRCCOPY));
}
