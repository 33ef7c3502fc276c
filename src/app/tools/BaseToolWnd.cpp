/*
 * The base floating tool window creates a popup and then adds five children: the title, the
 * min/max button and the left, right and bottom borders. Each child is recorded with an anchor
 * rect that GetPlacementRect resolves against the client size, and Layout repositions them all on
 * WM_SIZE. A title drag moves the window. Border drags resize it, allowed by the bits of bsz.
 * ToggleMinimize swaps the window between the saved rrect and minrect, and WM_WINDOWPOSCHANGING
 * clamps the size only while the window is restored.
 */
#include "app/tools/BaseToolWnd.h"

#include "app/MainWnd.h"
#include "app/tools/ToolIds.h"
#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"

#include <algorithm>

BaseToolWnd::~BaseToolWnd() {
    if (IsWindowAlive()) DestroyWindow();
}

int BaseToolWnd::Create(Wnd* parent, const std::string& caption, const CRect& rect, int32_t borderMode,
                        const char* iconName) {
    // The class is registered only while wndcls is empty.
    if (wndcls.empty()) wndcls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
    VERIFY_CALL_T("CWnd::CreateEx(0,wndcls,t,WS_POPUP|WS_VISIBLE|WS_CLIPCHILDREN,r,p,0)",
                  CreateEx(0, wndcls, caption, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, 0));
    // bsz bit 1 allows resizing at the right border and bit 2 at the bottom border; the borders'
    // cursors and WindowProc both test these bits.
    bsz = borderMode;
    CRect tr;
    // Negative anchor coordinates count from the right or bottom edge. With frame 1 and a client
    // width of 300, a right of -26 becomes 275.
    AddChild(tr, CRect(0, 0, -26, 25), &ttl, 1);
    VERIFY_CALL_T("ttl.LoadIcon(iname)", ttl.LoadIcon(iconName));
    ttl.RegisterClass(0, IDC_HAND);
    VERIFY_CALL_T("ttl.Create(this,tr,IDC_TITLE_CTRL)", ttl.Create(this, tr, IDC_TITLE_CTRL));

    AddChild(tr, CRect(-26, 0, -1, 25), &tmn, 1);
    VERIFY_CALL_T("tmn.Create(this,tr,IDC_MINMAX_CTRL)", tmn.Create(this, tr, IDC_MINMAX_CTRL));

    AddChild(tr, CRect(0, 25, 10, -11), &tb1, 1);
    tb1.RegisterClass(0, IDC_ARROW);
    VERIFY_CALL_T("tb1.Create(this,tr,IDC_BORDER_CTRL1,bsz,1)", tb1.Create(this, tr, IDC_BORDER_CTRL1, bsz, 1));

    AddChild(tr, CRect(-11, 25, -1, -11), &tb2, 1);
    tb2.RegisterClass(0, (bsz & 1) ? IDC_SIZEWE : IDC_ARROW);
    VERIFY_CALL_T("tb2.Create(this,tr,IDC_BORDER_CTRL2,bsz,2)", tb2.Create(this, tr, IDC_BORDER_CTRL2, bsz, 2));

    AddChild(tr, CRect(0, -11, -1, -1), &tb3, 1);
    tb3.RegisterClass(0, (bsz & 2) ? IDC_SIZENS : IDC_ARROW);
    VERIFY_CALL_T("tb3.Create(this,tr,IDC_BORDER_CTRL3,bsz,3)", tb3.Create(this, tr, IDC_BORDER_CTRL3, bsz, 3));
    return 1;
}

int BaseToolWnd::AddChild(CRect& out, const CRect& anchor, Wnd* child, int32_t frame) {
    const Child entry{anchor, child, frame};
    CRect client;
    // Before the window exists, the client rect is empty, so anchors resolve against 0 x 0.
    if (GetSafeHwnd()) GetClientRect(&client);
    out = GetPlacementRect(entry, client.Width(), client.Height());
    // out is filled even when the table is full, but then the child is not recorded, so Layout
    // never moves it.
    if (!VERIFY_CALL_T("nchild<MAX_CHILDREN", nchild < kMaxChildren)) return 0;
    children[nchild++] = entry;
    return 1;
}

CRect BaseToolWnd::GetPlacementRect(const Child& c, int w, int h) {
    int v[4] = {c.anchor.left, c.anchor.top, c.anchor.right, c.anchor.bottom};
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = i % 2 == 0;
        // Anchors of frame-0 children shift inward: non-negative values by 10 across or 25 down,
        // negative values by -10. For example, a left of 5 becomes 15 and a right of -5 becomes
        // w-14.
        if (!c.frame) v[i] += v[i] >= 0 ? (horizontal ? 10 : 25) : -10;
        // -1 maps to w, the right or bottom edge itself.
        if (v[i] < 0) v[i] += (horizontal ? w : h) + 1;
    }
    const CRect r(v[0], v[1], v[2], v[3]);
    VERIFY_CALL_T("r0.IsRectEmpty()==FALSE", !r.IsRectEmpty());
    return r;
}

void BaseToolWnd::Layout(int w, int h) {
    for (int n = 0; n < nchild; ++n)
        if (IsWindow(children[n].wnd)) children[n].wnd->MoveWindow(GetPlacementRect(children[n], w, h), TRUE);
}

int BaseToolWnd::ToggleMinimize() {
    if (restored) {
        // Minimizing saves the current rect so that restoring can return to it, and the title is
        // stretched to fill minrect.
        GetWindowRect(&rrect);
        restored = ttl.restored = 0;
        MoveWindow(minrect, TRUE);
        ttl.MoveWindow(0, 0, minrect.Width(), minrect.Height(), TRUE);
    } else {
        restored = ttl.restored = 1;
        MoveWindow(rrect, TRUE);
    }
    ttl.RedrawNow();
    return 1;
}

void BaseToolWnd::Drag(UINT id, LPARAM delta) {
    const int dx = GET_X_LPARAM(delta), dy = GET_Y_LPARAM(delta);
    CRect r;
    GetWindowRect(&r);
    // A title drag moves the window, border 2 widens it and border 3 makes it taller; lParam packs
    // the signed x and y delta.
    if (id == IDC_TITLE_CTRL)
        r.OffsetRect(dx, dy);
    else if (id == IDC_BORDER_CTRL2)
        r.right += dx;
    else
        r.bottom += dy;
    MoveWindow(r, TRUE);
    // The owner must be the main window for its tools to be redrawn.
    auto* mwnd = dynamic_cast<MainWnd*>(GetOwner());
    if (VERIFY_CALL_T("mwnd!=NULL", mwnd != nullptr)) mwnd->RedrawTools();
}

LRESULT BaseToolWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // Background erasing is skipped.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        // Children are laid out only while the window is restored, so a minimized title keeps the
        // size it was given.
        if (restored) Layout(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (restored) {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            // Only a restored window is held within minw..maxw and minh..maxh.
            wp->cx = std::min(std::max(wp->cx, minw), maxw);
            wp->cy = std::min(std::max(wp->cy, minh), maxh);
        }
        return 0;
    case WM_BUTTON_CLICK:
        // A title click toggles only when the window is minimized.
        if (wParam == IDC_MINMAX_CTRL || (wParam == IDC_TITLE_CTRL && !restored)) return ToggleMinimize();
        break;
    case WM_BUTTON_DRAG:
        // A drag acts only while the window is restored, and a border drag only when its bsz bit
        // is set.
        if (restored && (wParam == IDC_TITLE_CTRL || (wParam == IDC_BORDER_CTRL2 && (bsz & 1)) ||
                         (wParam == IDC_BORDER_CTRL3 && (bsz & 2)))) {
            Drag(static_cast<UINT>(wParam), lParam);
            return 0;
        }
        break;
    default: break;
    }
    return Wnd::WindowProc(msg, wParam, lParam);
}
