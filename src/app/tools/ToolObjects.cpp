/*
 * Builds the Objects Library tool window: it fills the category chooser from FtLib's names, lays
 * out the chooser, the thumbnail grid and the scroll bar, and restores the saved category. The
 * scroll bar and the grid are kept in step by hand. UpdateScroll puts both back at the top and
 * sets the range whenever the size or the category changes, and WindowProc passes wheel turns and
 * scroll-bar moves on to the grid as its scroll offset.
 */
#include "app/tools/ToolObjects.h"

#include "app/tools/ToolIds.h"
#include "controls/ControlMessages.h"
#include "controls/WheelOver.h"
#include "graphics/ReportError.h"
#include "platform/core/Profile.h"
#include "scene/FtLib.h"

ToolObjects::~ToolObjects() {
    if (IsWindowAlive()) DestroyWindow();
}

int ToolObjects::Create(Wnd* parent, const CRect& rect) {
    VERIFY_CALL_T("BaseToolWnd::Create(p,\"Objects Library\",r,BSZ_ALL,\"application_view_gallery.png\")",
                  BaseToolWnd::Create(parent, "Objects Library", rect, BSZ_ALL, "application_view_gallery.png"));
    const int ncats = FtLib::prlibd.ncats;
    // The names are capped by both the library's count and ShapeLibDesc::kMaxCats.
    for (int n = 0; n < ncats && n < ShapeLibDesc::kMaxCats; ++n)
        combo.names.Add(FtLib::catnames[n]);
    CRect tr;
    AddChild(tr, CRect(0, 0, -1, 25), &combo, 0);
    VERIFY_CALL_T("combo.Create(this,tr1,IDC_COMBO_LIST1,1)", combo.Create(this, tr, IDC_COMBO_LIST1, 1));
    AddChild(tr, CRect(0, 25, -21, -1), &libctrl, 0);
    VERIFY_CALL_T("libctrl.Create(this,tr2,IDC_OBJ_LIB_CTRL)", libctrl.Create(this, tr, IDC_OBJ_LIB_CTRL));
    AddChild(tr, CRect(-21, 25, -1, -1), &scroll, 0);
    VERIFY_CALL_T("scroll.Create(this,tr3,IDC_SCROLL_BAR1,1)", scroll.Create(this, tr, IDC_SCROLL_BAR1, 1));

    int cat = GetProfileInt("Objs", "cat", 0);
    // A stored category outside the library's range falls back to the first one.
    if (cat < 0 || cat >= ncats) cat = 0;
    combo.SetCurSel(cat);
    libctrl.SetCategory(cat);
    UpdateScroll();
    return 1;
}

void ToolObjects::UpdateScroll() {
    if (!libctrl.GetSafeHwnd()) return;
    CRect r;
    libctrl.GetClientRect(&r);
    // c is one grid cell (thumbnail plus 10). With thumbw 70, c is 80; a 250-wide grid fits 3
    // columns, so 10 items take 4 rows, 320 high. In a 200-high client that leaves over at 120 and
    // a range of -120..0.
    const int c = FtLib::prlibd.thumbw + 10;
    const int cat = libctrl.category;
    const int items = cat >= 0 && cat < FtLib::prlibd.ncats ? FtLib::prlibd.nols[cat] : 0;
    const int columns = r.Width() / c;
    // This is rounding-up division; when the grid is narrower than one cell there are no columns
    // and therefore no rows.
    const int rows = columns > 0 ? (items + columns - 1) / columns : 0;
    const int over = rows * c - r.Height();
    scroll.SetPos(0);
    libctrl.SetScroll(0);
    scroll.SetRange(c, over > 0 ? -over : 0, 0);
}

LRESULT ToolObjects::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEWHEEL: {
        if (!WheelOver(lParam, libctrl, scroll)) return 0;
        const int delta = WheelDelta(wParam);
        // Each notch of 120 moves the position by 30 pixels: at pos -60, a delta of -120 gives
        // (-3600 - 7200) / 120 = -90.
        scroll.SetPos((30 * delta + 120 * scroll.pos) / 120);
        libctrl.SetScroll(scroll.pos);
        return 1;
    }
    case WM_SIZE:
        // The base handles the resize first, so UpdateScroll measures the grid after it has been
        // laid out again.
        BaseToolWnd::WindowProc(msg, wParam, lParam);
        UpdateScroll();
        return 0;
    case WM_SCROLL_CHANGED:
        libctrl.SetScroll(scroll.pos);
        return 0;
    case WM_COMBO_CHANGED:
        libctrl.SetCategory(combo.cur);
        WriteProfileInt("Objs", "cat", combo.cur);
        UpdateScroll();
        return 0;
    case WM_LIB_CLICK:
        // Clicks are posted on to the owner with the same parameters.
        if (Wnd* mwnd = GetOwner()) mwnd->PostMessage(WM_LIB_CLICK, wParam, lParam);
        return 0;
    default: return BaseToolWnd::WindowProc(msg, wParam, lParam);
    }
}
