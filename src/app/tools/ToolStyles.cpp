/*
 * Runs the Styles Library tool window: the chooser lists the names in StBase::stlib, and the
 * StyleLibCtrl shows the entry whose index is in its entry field. Each change of entry sets
 * cachedEntry to -1 before it redraws the grid. Wheel notches and arrow keys step the chooser,
 * whose WM_COMBO_CHANGED then carries the new index to the grid. Delete asks for confirmation,
 * removes the chosen style from the library file, then refills the chooser and goes back to the
 * first entry.
 */
#include "app/tools/ToolStyles.h"

#include "app/tools/ToolIds.h"
#include "controls/ControlMessages.h"
#include "controls/WheelOver.h"
#include "graphics/ReportError.h"
#include "platform/core/MessageBox.h"
#include "scene/StBase.h"

#include <cstdlib>

ToolStyles::~ToolStyles() {
    if (IsWindowAlive()) DestroyWindow();
}

int ToolStyles::Create(Wnd* parent, const CRect& rect) {
    VERIFY_CALL_T("BaseToolWnd::Create(p,\"Styles Library\",r,BSZ_ALL,\"application_view_gallery.png\")",
                  BaseToolWnd::Create(parent, "Styles Library", rect, BSZ_ALL, "application_view_gallery.png"));
    FillNames();
    CRect tr;
    AddChild(tr, CRect(0, 0, -1, 25), &combo, 0);
    VERIFY_CALL_T("combo.Create(this,tr1,IDC_COMBO_LIST1)", combo.Create(this, tr, IDC_COMBO_LIST1));
    AddChild(tr, CRect(0, 25, -1, -1), &stylelib, 0);
    VERIFY_CALL_T("stylelib.Create(this,tr2,IDC_STYLE_LIB_CTRL)", stylelib.Create(this, tr, IDC_STYLE_LIB_CTRL));
    ShowEntry(0);
    return 1;
}

void ToolStyles::FillNames() {
    combo.names.RemoveAll();
    StBase::stlib.GetNames(combo.names);
    // An empty library still shows what it holds.
    if (combo.names.IsEmpty()) combo.names.Add("Empty");
}

void ToolStyles::ShowEntry(int32_t index) {
    combo.SetCurSel(index);
    stylelib.entry = index;
    stylelib.cachedEntry = -1;
    // Only the fields are set while the grid has no window yet.
    if (stylelib.GetSafeHwnd()) stylelib.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void ToolStyles::Refresh() {
    FillNames();
    ShowEntry(0);
}

void ToolStyles::RemoveCurrent() {
    // When the library is empty, the placeholder "Empty" has no style behind it, so nothing is
    // removed.
    if (combo.cur < 0 || combo.cur >= static_cast<int32_t>(StBase::stlib.objs.size())) return;
    // Any answer other than OK leaves the library untouched.
    if (AfxMessageBox("Are you sure you wish to remove this style?", MB_OKCANCEL) != IDOK) return;
    StBase::stlib.RemoveStyleFromFile(combo.cur);
    Refresh();
}

LRESULT ToolStyles::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEWHEEL: {
        if (!WheelOver(lParam, stylelib, combo)) return 0;
        // Small deltas add up until a full notch of 120 is reached. For example, three deltas of
        // 40 make one step, and whatever lies beyond the notch is dropped when wheel is reset.
        wheel += WheelDelta(wParam);
        if (std::abs(wheel) >= 120) {
            // A positive delta (wheel turned away from the user) moves to the next entry.
            if (wheel > 0)
                combo.Next();
            else
                combo.Prev();
            wheel = 0;
        }
        return 1;
    }
    case WM_COMBO_CHANGED:
        stylelib.entry = combo.cur;
        stylelib.cachedEntry = -1;
        stylelib.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        return 0;
    case WM_LIB_CLICK:
        // A click on a variant only tells the owner that the scene changed; the click's parameters
        // are not passed on.
        if (Wnd* mwnd = GetOwner()) mwnd->PostMessage(WM_SCENE_CHANGED, 0, 0);
        return 0;
    default: return BaseToolWnd::WindowProc(msg, wParam, lParam);
    }
}

BOOL ToolStyles::PreTranslateMessage(MSG* msg) {
    // Only keys aimed at this window itself, with neither Alt nor Control held at that moment
    // (high bit of GetAsyncKeyState), are taken here; all others go to the base.
    if (msg->message == WM_KEYDOWN && msg->hwnd == this && !(GetAsyncKeyState(VK_MENU) & 0x8000) &&
        !(GetAsyncKeyState(VK_CONTROL) & 0x8000)) {
        switch (msg->wParam) {
        case VK_LEFT:
        case VK_UP: combo.Prev(); return TRUE;
        case VK_RIGHT:
        case VK_DOWN: combo.Next(); return TRUE;
        case VK_DELETE: RemoveCurrent(); return TRUE;
        default: break;
        }
    }
    return BaseToolWnd::PreTranslateMessage(msg);
}
