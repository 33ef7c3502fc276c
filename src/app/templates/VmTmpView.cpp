/*
 * The template grid loads a category's TemplateFile, and Layout then derives the cell size, the
 * cell background ibg and the scroll range from the client width and the column count. Draw
 * composes the grid into an offscreen image. It copies the dialog background at bgpt, then draws
 * each visible cell's tinted background with the template scaled into it, and adds a bevel on the
 * hovered cell. Mouse handlers keep hover and picked as entry indices, and ApplyTemplate copies
 * the picked entry into the global document.
 */
#include "app/templates/VmTmpView.h"

#include "controls/ControlDraw.h"
#include "controls/ViewScroll.h"
#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"
#include "graphics/ReportError.h"
#include "graphics/ResManager.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

int32_t Round(float v) {
    return static_cast<int32_t>(std::lround(v));
}

} // namespace

int VmTmpView::LoadCategory(const std::string& key, int columns) {
    // A file that cannot be read is the program folder's fault, told by the
    // loader with its reason: the grid shows what was read.
    tmp.Load(StBase::exe_path + "/tmpf/" + key + ".dat");
    // Old indices refer to the previous file's entries, so both are reset.
    hover = picked = -1;
    return Layout(columns);
}

int VmTmpView::Layout(int columns) {
    // Any other value than -1 is clamped to 2 to 4.
    if (columns != -1) cols = std::clamp(columns, 2, 4);
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    // For example, with a client width of 880 and 4 columns, cellw is (880-20-15)/4 = 211.25,
    // cellh is 158 and imargin is 4.
    cellw = static_cast<float>(w - 2 * margin - (cols - 1) * gap) / static_cast<float>(cols);
    cellh = static_cast<int32_t>(0.75f * cellw);
    imargin = static_cast<int32_t>(cellw) / 50;

    // The image is kept at least 1 x 1 and is remade only when the cell size changes.
    const int32_t iw = std::max(Round(cellw), 1), ih = std::max<int32_t>(cellh, 1);
    if (ibg.w != iw || ibg.h != ih) {
        SImage _ibg;
        // Without its image a cell stays plain white.
        SImage cell;
        // The cell starts white, and the loaded image, when there is one, is resized over it.
        cell.Create(iw, ih, kWhite);
        if (VERIFY_CALL_T("((ZoreApp*)AfxGetApp())->resman.GetImage(\"bg2b31.png\",_ibg)",
                          AppResources().GetImage("bg2b31.png", _ibg)))
            VERIFY_CALL_T("_ibg.ResizeTo(ibg,0)", _ibg.ResizeTo(cell));
        ibg = std::move(cell);
    }

    if (!VERIFY_CALL_T("scr!=NULL", scr != nullptr)) return 1;
    const int64_t count = static_cast<int64_t>(tmp.entries.size());
    // Rows are rounded up. For example, 10 entries in 4 columns make 3 rows; with cellh 158, gap 5
    // and h 400, total is 489-400+10 = 99. The scroll position then runs from -99 to 0, or stays
    // at 0 when every row fits.
    const int64_t rows = (count + cols - 1) / cols;
    const int64_t total = rows * (cellh + gap) - h + margin;
    scr->SetPos(0);
    scr->SetRange(cellh + gap, total > 0 ? static_cast<int32_t>(-total) : 0, 0);
    scr->SetPos(0);
    hover = -1;
    // Laid out before the dialog is shown, the grid is painted once, when it is.
    if (IsWindowVisible()) RedrawNow();
    else Invalidate();
    return 1;
}

CRect VmTmpView::CellRect(size_t i) const {
    // Cells run left to right, then top to bottom. x adds the float widths before rounding, so
    // rounding errors do not pile up across a row. The scroll position (0 or negative) shifts y.
    const size_t col = i % static_cast<size_t>(cols), row = i / static_cast<size_t>(cols);
    float x = static_cast<float>(margin);
    for (size_t k = 0; k < col; ++k)
        x += cellw + static_cast<float>(gap);
    const int32_t y = margin + (scr ? scr->pos : 0) + static_cast<int32_t>(row) * (cellh + gap);
    return {Round(x), y, Round(x + cellw), y + cellh};
}

int32_t VmTmpView::HitTest(CPoint pt) const {
    for (size_t i = 0; i < tmp.entries.size(); ++i) {
        CRect r = CellRect(i);
        // Points in the gaps or in a cell's inset border hit nothing.
        r.DeflateRect(imargin, imargin);
        if (r.PtInRect(pt)) return static_cast<int32_t>(i);
    }
    return -1;
}

int VmTmpView::ApplyTemplate() {
    // A picked index outside the current entries applies nothing.
    if (picked < 0 || picked >= static_cast<int32_t>(tmp.entries.size())) return 0;
    KxScene* doc = StBase::gscene;
    if (!doc) return 0;
    doc->current = nullptr; // the text it named goes with the old objects
    doc->CopyFrom(*tmp.entries[static_cast<size_t>(picked)]);
    doc->type = -2;
    doc->ClearCache();
    return 1;
}

void VmTmpView::DrawTemplate(SImage& si, TmpScene& t, const CRect& r) {
    // A template with a pure white background uses ibg as it is; any other colour tints a copy.
    const RgbColor c = HlsToRgb(t.bkcolor);
    const SImage* bg = &ibg;
    SImage tinted;
    if (!(c.r == 1 && c.g == 1 && c.b == 1)) {
        ibg.Copy(tinted);
        tinted.Tint(RGB_MAKE(static_cast<uint32_t>(std::lround(c.r * 255)),
                             static_cast<uint32_t>(std::lround(c.g * 255)),
                             static_cast<uint32_t>(std::lround(c.b * 255))));
        bg = &tinted;
    }
    VERIFY_CALL_T("si.Overlay(*bg,ir.TopLeft(),0)", si.Overlay(*bg, r.TopLeft(), 0));

    // The canvas at scale 1 was measured when the template was loaded.
    const CRect cr = t.canvas;
    t.ClearCache();
    if (cr.Width() <= 0 || cr.Height() <= 0) return;
    // The canvas is fitted to 70% of the cell in its limiting dimension. For example, a 211 x 158
    // cell and an 800 x 600 canvas give min(0.264, 0.263) x 0.7, about 0.184.
    const float s = std::min(static_cast<float>(static_cast<int32_t>(cellw)) / static_cast<float>(cr.Width()),
                             static_cast<float>(cellh) / static_cast<float>(cr.Height())) *
                    0.7f;
    const Mat4 ms = MatScale(s);
    VERIFY_STATUS_T("(*it)->Update(m1,m1,m1)", t.Update(ms, ms, ms));
    const CRect sr = t.GetCanvasRect(s);
    // The scaled canvas rect is centred in the cell.
    const CPoint zpos((r.left + r.right) / 2 - (sr.left + sr.right) / 2,
                      (r.top + r.bottom) / 2 - (sr.top + sr.bottom) / 2);
    VERIFY_STATUS_T("(*it)->Render(si,zpos)", t.Render(si, zpos));
}

void VmTmpView::Draw(CDC* dc, const CRect& rect) {
    // Nothing is drawn until Layout has made ibg and scr is set.
    if (!scr || !ibg.buf) return;
    const int w = rect.Width(), h = rect.Height();
    SImage si;
    VERIFY_CALL_T("si.Create(dx,dy,0,0)", si.Create(w, h, 0, 0));
    if (VERIFY_CALL_T("bgi!=NULL", bgi != nullptr)) bgi->Copy(si, bgpt);
    for (size_t i = 0; i < tmp.entries.size(); ++i) {
        TmpScene& t = *tmp.entries[i];
        const CRect r = CellRect(i);
        // Every entry records its cell, including cells scrolled out of view.
        t.cell = r;
        // Cells wholly outside the view are skipped.
        if (r.bottom <= 0 || r.top >= h || r.right <= 0 || r.left >= w) continue;
        DrawTemplate(si, t, r);
        if (static_cast<int32_t>(i) == hover) si.DrawBevel(r, 25, 2, 15);
    }
    ImageToScreen(si, dc);
}

int VmTmpView::OnMouseMove(WPARAM, int x, int y) {
    const int32_t n = HitTest(CPoint(x, y));
    // The return is 1 only when the hovered index changed.
    if (n == hover) return 0;
    hover = n;
    return 1;
}

int VmTmpView::OnMouseLeave() {
    hover = -1;
    return 1;
}

int VmTmpView::OnLButtonDown(WPARAM, int x, int y) {
    // A press on empty space sets picked to -1.
    picked = HitTest(CPoint(x, y));
    if (picked == hover) return 0;
    hover = picked;
    return 1;
}

LRESULT VmTmpView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The wheel over the grid scrolls it: the dialog handles it.
    if (msg == WM_MOUSEWHEEL) return GetParent() ? GetParent()->SendMessage(msg, wParam, lParam) : 0;
    return BaseButton::WindowProc(msg, wParam, lParam);
}
