/*
 * Shows colour variants of one style-library entry in a grid and applies the one pressed. Draw
 * compares the client size and entry with cachew, cacheh and cachedEntry; when any differs,
 * BuildSamples recomputes the grid and renders the samples into img. A press makes the cell's
 * variant into held. With shapes or texts selected the scene copies its styles at once; otherwise
 * a menu offers a new shape or text, and WindowProc passes that menu's command to MenuCommand.
 * Both paths post WM_LIB_CLICK to the parent.
 */
#include "app/tools/StyleLibCtrl.h"

#include "controls/ControlDraw.h"
#include "controls/ControlMessages.h"
#include "controls/SMenu.h"
#include "graphics/HlsColor.h"
#include "graphics/IRound.h"
#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"
#include "scene/StBase.h"

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Ids of the menu offered when nothing takes the style.
constexpr int kNewShape = 1, kNewText = 2, kCancel = 3;

// Item 3 of shapes-library category 0: the outline of a new shape.
constexpr int kNewShapeCategory = 0, kNewShapeItem = 3;

} // namespace

StyleLibCtrl::StyleLibCtrl() = default;

StyleLibCtrl::~StyleLibCtrl() {
    menu.reset();
    held.reset();
    if (GetSafeHwnd()) DestroyWindow();
}

// Edges are rounded from float multiples, so neighbouring cells share an edge and cover the area
// without gaps: with cellw = 43.33 the columns span 0-43, 43-87 and 87-130.
CRect StyleLibCtrl::CellRect(int column, int row) const {
    return CRect(IROUND(column * cellw), IROUND(row * cellh), IROUND((column + 1) * cellw),
                 IROUND((row + 1) * cellh));
}

bool StyleLibCtrl::CellAt(CPoint pt, int& column, int& row) const {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (CellRect(c, r).PtInRect(pt)) {
                column = c;
                row = r;
                return true;
            }
    return false;
}

void StyleLibCtrl::BuildSamples(int w, int h) {
    // The cache keys are stored first, so a failed image or an empty grid is not rebuilt until the
    // size or entry changes.
    cachew = w;
    cacheh = h;
    cachedEntry = entry;
    VERIFY_CALL_T("img.Create(dx,dy)", img.Create(w, h));
    // A grid below one cell has no cells at all.
    columns = w / kMinCell;
    rows = h / kMinCell;
    if (columns < 1 || rows < 1) {
        columns = rows = 0;
        cellw = cellh = 0;
        return;
    }
    // Cells stretch to share the leftover: w = 130 gives 3 columns of 43.33, and h = 90 gives 2
    // rows of 45.
    cellw = static_cast<float>(w) / static_cast<float>(columns);
    cellh = static_cast<float>(h) / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // A cell whose variant cannot be made stays empty.
            std::unique_ptr<KxShape> itm(StBase::stlib.MakeVariant(entry, c, r, columns, rows));
            if (!itm) continue;
            // The sample sits at the cell's centre: column 1 with cellw 43.33 gives x = 65.
            const float x = (static_cast<float>(c) + 0.5f) * cellw, y = (static_cast<float>(r) + 0.5f) * cellh;
            VERIFY_CALL_T("StBase::stlib.DrawItem(img,CPoint(IROUND(x),IROUND(y)),itm,SIMG_DXY)",
                          KxStyleLib::DrawItem(img, CPoint(IROUND(x), IROUND(y)), itm.get()));
        }
}

void StyleLibCtrl::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    SImage si;
    if (!VERIFY_CALL_T("si.Create(dx,dy)", si.Create(w, h))) return;
    FillGradientStops(si, rect, CPoint(0, 0), CPoint(0, h),
              {{0, RGB_MAKE(236, 236, 241), 1}, {0.7f, RGB_MAKE(134, 180, 202), 1}, {1, RGB_MAKE(170, 197, 211), 1}});
    // cachedEntry starts at -1, so the first paint always builds.
    if (w != cachew || h != cacheh || entry != cachedEntry) BuildSamples(w, h);
    for (int c = 1; c < columns; ++c)
        si.BrightenVLine(1, h - 1, IROUND(c * cellw), -15);
    for (int r = 1; r < rows; ++r)
        si.BrightenHLine(1, w - 1, IROUND(r * cellh), -15);

    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The highlight follows the cursor's position now, not hoverCol and hoverRow. It is laid under
    // img so the sample stays on top, and only the later gloss on its top quarter goes over it.
    int hc = -1, hr = -1;
    const bool hovered = CellAt(cursor, hc, hr);
    CRect hl;
    if (hovered) {
        hl = CellRect(hc, hr);
        hl.InflateRect(1, 1);
        si.GradientRect(hl.left, hl.top, hl.Width(), hl.Height(), 0xC8FFFFFF, 0xC83F6C7E, -kPi / 2, 0.5f);
        si.DrawBevel(hl, 50, 1, 15);
    }
    VERIFY_CALL_T("si.Overlay(img,CPoint(0,0),0)", si.Overlay(img, CPoint(0, 0), 0));
    if (hovered)
        si.GradientRect(hl.left + 1, hl.top + 1, hl.Width() - 2, hl.Height() / 4, 0x00FFFFFF, 0xFFFFFFFF, -kPi / 2, 1);
    si.DrawBevel(rect, 50, 2, 4 | 8 | 2);
    ImageToScreen(si, dc);
}

int StyleLibCtrl::OnMouseMove(WPARAM, int x, int y) {
    if (!CellAt(CPoint(x, y), hoverCol, hoverRow)) hoverCol = hoverRow = -1;
    return 1;
}

int StyleLibCtrl::OnLButtonDown(WPARAM, int x, int y) {
    // The sample under the press, not one hovered before a scroll or resize.
    int column = -1, row = -1;
    if (!CellAt(CPoint(x, y), column, row)) return 1;
    hoverCol = column;
    hoverRow = row;
    // Replaces, and so frees, the variant of any earlier press.
    held.reset(StBase::stlib.MakeVariant(entry, column, row, columns, rows));
    KxScene* scene = StBase::gscene;
    if (!held || !scene) return 1;
    // With shapes or texts selected, the style goes on them at once and held is released, so a
    // later menu command finds none.
    if (scene->CountSel(KXT_SHAPE) + scene->CountSel(KXT_TEXT) > 0) {
        scene->CopyStyles(held.get());
        held.reset();
        if (Wnd* prnt = GetParent()) prnt->PostMessage(WM_LIB_CLICK, 0, 0);
        return 1;
    }
    // Otherwise a fresh menu replaces any earlier one. Its first line, id -1, only tells why the
    // menu appears.
    menu = std::make_unique<SMenu>();
    VERIFY_CALL_T("menu->AddText(-1,\"No Shapes Selected\",\"exclamation_2.png\",4)",
                  menu->AddText(-1, "No Shapes Selected", "exclamation_2.png", MenuButton::kInfo));
    menu->Separator();
    menu->AddText(kNewShape, "Apply to New Shape", "shape_square_key.png");
    menu->AddText(kNewText, "Apply to New Text", "shape_square_edit.png");
    menu->Separator();
    menu->AddText(kCancel, "Cancel");
    CPoint pt(x, y);
    ClientToScreen(&pt);
    VERIFY_CALL_T("menu->Create(this,point)", menu->Create(this, pt));
    return 1;
}

void StyleLibCtrl::MenuCommand(int id) {
    KxScene* scene = StBase::gscene;
    if (scene && (id == kNewShape || id == kNewText)) {
        // One snapshot is taken before the object is made, so a single undo takes back both the
        // new object and its style.
        scene->PushUndo();
        scene->rendered = 0;
        KxObj* o = KxGroup::CreateObj(scene, id == kNewShape ? KXT_SHAPE : KXT_TEXT, 1);
        if (o) {
            // A text is selected once it holds its words: its caret goes to their end.
            if (id == kNewText) static_cast<KxText*>(o)->text = "New Text";
            scene->SelectIf(o);
            if (id == kNewShape) {
                o->SetLibShape(kNewShapeCategory, kNewShapeItem);
                o->mat = MatScale(100);
            }
            // Within the one snapshot taken above.
            scene->KxGroup::CopyStyles(held.get());
        }
        held.reset();
    }
    // Posted for every command, Cancel included.
    if (Wnd* prnt = GetParent()) prnt->PostMessage(WM_LIB_CLICK, 0, 0);
}

LRESULT StyleLibCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only commands from the menu open now, and only while a variant is held; anything else goes
    // on to BaseButton.
    if (msg == WM_MENU_COMMAND && menu && menu->Sent(lParam) && held) {
        MenuCommand(static_cast<int>(wParam));
        return 0;
    }
    return BaseButton::WindowProc(msg, wParam, lParam);
}
