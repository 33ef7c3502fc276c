/*
 * Paints one shapes-library category as a wrapping grid of square thumbnail cells and maps mouse
 * points back to items. Draw records each cell it paints, up to kMaxCells, in cells. ItemAt, and
 * through it both mouse handlers, search only that record, so hits follow the picture last shown.
 * Thumbs supplies one thumbw x thumbh mask per item. SetCategory and SetScroll store their value
 * and repaint.
 */
#include "app/tools/ObjLibCtrl.h"

#include "controls/ControlDraw.h"
#include "controls/ControlMessages.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "scene/FtLib.h"

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The category's thumbnails when the library holds all of them, else null.
const uint8_t* Thumbs(int cat, int& count) {
    const ShapeLibDesc& lib = FtLib::prlibd;
    count = 0;
    if (cat < 0 || cat >= lib.ncats || cat >= ShapeLibDesc::kMaxCats) return nullptr;
    // The size is worked in size_t: 12 items of 32 x 32 need 12288 bytes. A shorter buffer gives
    // null, so Draw never reads a mask past its end.
    const size_t need = static_cast<size_t>(lib.nols[cat]) * lib.thumbw * lib.thumbh;
    if (lib.nols[cat] <= 0 || lib.thumbs[cat].size() < need) return nullptr;
    count = lib.nols[cat];
    return lib.thumbs[cat].data();
}

} // namespace

int ObjLibCtrl::SetCategory(int32_t cat) {
    category = cat;
    if (GetSafeHwnd()) VERIFY_CALL_T("RedrawWindow()", RedrawWindow());
    return 0;
}

int ObjLibCtrl::SetScroll(int32_t offset) {
    scroll = offset;
    if (GetSafeHwnd()) VERIFY_CALL_T("RedrawWindow()", RedrawWindow());
    return 0;
}

int32_t ObjLibCtrl::ItemAt(CPoint pt) const {
    for (int n = 0; n < ncells; ++n)
        if (cells[n].rect.PtInRect(pt)) return cells[n].item;
    return -1;
}

void ObjLibCtrl::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    const int tw = FtLib::prlibd.thumbw, th = FtLib::prlibd.thumbh;
    // Cells are square: the thumbnail width plus a 5-pixel margin on each side, with the mask
    // drawn at x + 5, y + 5.
    const int c = tw + 10;
    // Cleared before the early return, so an empty paint leaves nothing for ItemAt to hit.
    ncells = 0;
    hoverItem = -1;
    // Nothing is painted when not even one column fits the width, or when the height is zero or
    // less.
    if (tw <= 0 || th <= 0 || w / c < 1 || (h + c - 1) / c < 1) return;
    SImage si;
    if (!VERIFY_CALL_T("si.Create(dx,dy)", si.Create(w, h))) return;
    FillGradientStops(si, rect, CPoint(0, 0), CPoint(0, h),
              {{0, RGB_MAKE(224, 232, 238), 1}, {0.25f, RGB_MAKE(236, 236, 241), 1}, {1, RGB_MAKE(189, 212, 224), 1}});
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);

    int count = 0;
    const uint8_t* thumbs = Thumbs(category, count);
    // Rows start at scroll, which is 0 or negative, so scrolling moves the grid up past the top
    // edge.
    int x = 0, y = scroll;
    for (int i = 0; i < count; ++i) {
        const CRect cell(x, y, x + c, y + c);
        // Every item advances the position, but only cells touching the client area are painted
        // and recorded. Past kMaxCells they are neither.
        if (!(cell & rect).IsRectEmpty() && ncells < kMaxCells) {
            cells[ncells++] = Cell{cell, i};
            const uint8_t* mask = thumbs + static_cast<size_t>(i) * tw * th;
            if (cell.PtInRect(cursor)) {
                hoverItem = i;
                si.GradientRect(x - 1, y - 1, c + 2, c + 2, 0xFFFFFFFF, 0xFF3F6C7E, -kPi / 2, 0.5f);
                si.DrawMask(x + 5, y + 5, tw, th, mask, 0xFF000000);
                si.GradientRect(x + 1, y + 1, c - 2, c / 2, 0x00FFFFFF, 0xFFFFFFFF, -kPi / 2, 1);
                si.DrawBevel(CRect(x - 1, y - 1, x + c + 1, y + c + 1), 50, 1, 15);
            } else {
                si.DrawMask(x + 5, y + 5, tw, th, mask, 0xFF587684);
            }
        }
        // The row wraps when one more cell would cross the right edge. With w = 200 and c = 42,
        // cells start at 0, 42, 84 and 126, and 126 + 84 > 200 ends the row after four. A finished
        // row gets a darker bottom line and column separators every c pixels.
        if (x + 2 * c > w) {
            si.BrightenHLine(0, w, y + c - 1, -10);
            for (int xl = c; xl < w - 1; xl += c)
                si.BrightenVLine(y, y + c, xl, -10);
            x = 0;
            y += c;
        } else {
            x += c;
        }
    }
    si.DrawBevel(rect, 50, 2, 4 | 2);
    ImageToScreen(si, dc);
}

int ObjLibCtrl::OnMouseMove(WPARAM, int x, int y) {
    const int32_t item = ItemAt(CPoint(x, y));
    if (item == hoverItem) return 0;
    hoverItem = item;
    return 1;
}

int ObjLibCtrl::OnLButtonDown(WPARAM, int x, int y) {
    // The item under the press, as painted last: a hover left from before a
    // scroll is not it.
    const int32_t item = ItemAt(CPoint(x, y));
    if (item >= 0) {
        clickedItem = item;
        clickedCategory = category;
        if (Wnd* prnt = GetParent()) prnt->PostMessage(WM_LIB_CLICK, MAKELONG(category, item), 0);
    }
    return 1;
}
