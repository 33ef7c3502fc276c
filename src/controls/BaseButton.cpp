/*
 * Gives the owner-drawn controls their shared behaviour. Mouse, timer and paint messages become
 * notifications posted to the parent, with the control id in wParam, and calls of the virtual
 * hooks. A left press captures the mouse and starts drag tracking, which reports movement in
 * screen pixels and the cursor's place in the client area as 0..1; release ends both. Autorepeat
 * controls post further clicks from a 100 ms timer while held, and disabling drops the capture,
 * the timer and the pressed and hover states.
 */
#include "controls/BaseButton.h"

#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"
#include "graphics/ResManager.h"
#include "platform/ui/ImageDC.h"

#include <algorithm>

BaseButton::BaseButton() = default;

BaseButton::~BaseButton() {
    if (GetSafeHwnd()) DestroyWindow();
}

void BaseButton::RegisterClass(UINT classStyle, HCURSOR cursor) {
    // The two redraw styles are always added, so a resize repaints the whole control.
    wclass = AfxRegisterWndClass(classStyle | CS_HREDRAW | CS_VREDRAW, cursor ? cursor : IDC_ARROW);
}

BOOL BaseButton::Create(Wnd* parent, const CRect& rect, UINT id, int32_t p1, int32_t p2) {
    created = 1;
    param1 = p1;
    param2 = p2;
    // Create registers a default class only when the derived control has not registered one.
    if (wclass.empty()) RegisterClass(0, 0);
    return Wnd::Create(wclass, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int BaseButton::LoadIcon(const char* name) {
    if (!name) return 1;
    VERIFY_CALL_T("((ZoreApp*)AfxGetApp())->resman.GetImage(iname,icon)", AppResources().GetImage(name, icon));
    icon.Darken();
    showicon = 1;
    return 1;
}

int BaseButton::ShowIcon(int32_t flag) {
    showicon = flag;
    if (GetSafeHwnd()) VERIFY_CALL_T("RedrawWindow()", RedrawWindow());
    return 1;
}

int BaseButton::Enable(int32_t flag) {
    // The values are compared as booleans, so going from 1 to 2 changes nothing and causes no
    // redraw.
    if ((flag != 0) == (enabled != 0)) return 1;
    if (!flag) {
        // Repeat and capture end here because a disabled control swallows the WM_LBUTTONUP and
        // WM_TIMER that would otherwise end them.
        if (autorepeat) StopRepeat();
        if (captured) {
            ReleaseCapture();
            captured = 0;
        }
        pressed = hover = 0;
    }
    enabled = flag;
    RedrawNow();
    return 1;
}

int BaseButton::DrawBackground(SImage& dst) {
    // A background image with no buffer leaves dst as it is.
    if (!VERIFY_CALL_T("bsi!=NULL", bsi != nullptr) || !bsi->buf) return 1;
    CRect br;
    GetClientRect(&br);
    // br becomes the control's rectangle in parent coordinates. Copying bsi offset by minus its
    // corner brings the part under the control to (0, 0); a control at (40, 10) copies bsi at
    // (-40, -10).
    ClientToScreen(&br);
    if (Wnd* prnt = GetParent()) prnt->ScreenToClient(&br);
    VERIFY_CALL_T("bsi->Copy(si,-br.TopLeft())", bsi->Copy(dst, -br.TopLeft()));
    return 1;
}

void BaseButton::RedrawNow() {
    if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void BaseButton::Notify(UINT msg, LPARAM lParam) {
    // Posted, not sent: the parent handles it after this message returns.
    if (Wnd* prnt = GetParent()) prnt->PostMessage(msg, GetDlgCtrlID(), lParam);
}

void BaseButton::StopRepeat() {
    if (!rtimer) return;
    KillTimer(rtimer);
    rtimer = 0;
}

void BaseButton::TrackDrag(int start, int x, int y) {
    VERIFY_CALL_T("prnt!=NULL", GetParent() != nullptr);
    CPoint pt;
    GetCursorPos(&pt);
    if (start) {
        Notify(WM_BUTTON_DRAG, 0);
    } else {
        // Movement is taken from screen cursor positions, so it keeps counting while the cursor is
        // outside the control.
        const int dx = pt.x - lastpt.x, dy = pt.y - lastpt.y;
        if (dx || dy) OnDrag(dx, dy);
        // dx goes in the low word and dy in the high word of lParam.
        Notify(WM_BUTTON_DRAG, MAKELONG(dx, dy));
    }
    lastpt = pt;
    CRect r;
    GetClientRect(&r);
    // A client area one pixel wide or high puts the cursor at 0.
    const int w = r.Width() - 1, h = r.Height() - 1;
    // In a 101-wide client, x = 50 gives fx 0.5, and x = -20 is clamped to 0.
    fx = w > 0 ? static_cast<float>(std::clamp(x, 0, w)) / static_cast<float>(w) : 0;
    fy = h > 0 ? static_cast<float>(std::clamp(y, 0, h)) / static_cast<float>(h) : 0;
}

LRESULT BaseButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages reaching a control with no parent are swallowed.
    if (!GetParent()) return 1;
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    // Disabled, only mouse input and timer messages are swallowed; painting and the rest still go
    // through.
    if (!enabled) {
        switch (msg) {
        case WM_TIMER:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: return 0;
        default: break;
        }
    }
    switch (msg) {
    case WM_PAINT: {
        VERIFY_CALL_T("::IsWindow(GetSafeHwnd())", GetSafeHwnd() != nullptr);
        CPaintDC dc(this);
        // Draw implementations read these copies, so forced can show both states without touching
        // hover or pressed.
        hoverDrawn = forced != -1 ? forced : hover;
        pressedDrawn = forced != -1 ? forced : pressed;
        CRect r;
        GetClientRect(&r);
        if (!r.IsRectEmpty()) Draw(&dc, r);
        return 0;
    }
    // Nothing is erased, since Draw covers the whole client area with its image.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
        Notify(WM_BUTTON_HOVER);
        if (captured) TrackDrag(0, x, y);
        // Leave tracking is asked for once per entry; clearing hover on WM_MOUSELEAVE arms it
        // again.
        if (!hover) {
            TRACKMOUSEEVENT tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = this;
            TrackMouseEvent(&tme);
            hover = 1;
        }
        if (OnMouseMove(wParam, x, y)) RedrawNow();
        return 0;
    case WM_LBUTTONDOWN:
        pressed = 1;
        if (!captured) {
            SetCapture();
            TrackDrag(1, x, y);
            captured = 1;
        }
        if (autorepeat && !rtimer) {
            // Each press with autorepeat starts the count again at 0.
            rtimer = SetTimer(kRepeatTimer, 100);
            rticks = 0;
        }
        Notify(WM_BUTTON_CLICK);
        if (OnLButtonDown(wParam, x, y)) RedrawNow();
        return 0;
    case WM_LBUTTONUP:
        pressed = 0;
        if (autorepeat) StopRepeat();
        if (captured) {
            ReleaseCapture();
            captured = 0;
            Notify(WM_BUTTON_UP);
        }
        if (OnLButtonUp(wParam, x, y)) RedrawNow();
        return 0;
    case WM_LBUTTONDBLCLK:
        Notify(WM_BUTTON_DBLCLK);
        if (OnLButtonDblClk(wParam, x, y)) RedrawNow();
        return 0;
    case WM_RBUTTONDOWN:
        Notify(WM_BUTTON_RDOWN);
        if (OnRButtonDown(wParam, x, y)) RedrawNow();
        return 0;
    case WM_TIMER:
        if (rtimer && wParam == kRepeatTimer) {
            ++rticks;
            // At 100 ms ticks, holding gives nothing more during ticks 1 to 10 (about a second),
            // then one click per tick for ticks 11 to 99 (89 clicks); the timer stops at tick 101.
            if (rticks >= 11 && rticks <= 99) Notify(WM_BUTTON_CLICK);
            if (rticks >= 101) StopRepeat();
        } else {
            // Other timers, and the repeat id once rtimer is 0, go to OnTimer.
            OnTimer(wParam);
        }
        return 0;
    case WM_MOUSELEAVE:
        pressed = hover = 0;
        StopRepeat();
        if (OnMouseLeave()) RedrawNow();
        return 0;
    case WM_VALUE_CHANGED:
        // The change is passed on to the parent and the control redrawn; it answers 1.
        Notify(WM_VALUE_CHANGED);
        RedrawNow();
        return 1;
    default: return Wnd::WindowProc(msg, wParam, lParam);
    }
}

void BaseButton::Draw(CDC*, const CRect&) {}
int BaseButton::OnMouseLeave() { return 1; }
int BaseButton::OnMouseMove(WPARAM, int, int) { return 1; }
int BaseButton::OnLButtonDown(WPARAM, int, int) { return 1; }
// Double clicks and right presses return 0 by default, so they cause no redraw; the other hooks
// redraw.
int BaseButton::OnLButtonDblClk(WPARAM, int, int) { return 0; }
int BaseButton::OnLButtonUp(WPARAM, int, int) { return 1; }
int BaseButton::OnRButtonDown(WPARAM, int, int) { return 0; }
void BaseButton::OnDrag(int, int) {}
void BaseButton::OnTimer(uintptr_t) {}
