/*
 * Builds a vertical scroll bar over a float position from 0 to 1. Create makes the window, then
 * its track and arrows. WindowProc turns arrow clicks and knob drags into a new pos and a
 * WM_SCROLL_CHANGED to the owner. It also keeps the parts laid out on resize.
 */
#include "controls/VScrollCtrl.h"

#include "controls/ControlMessages.h"
#include "controls/ViewScroll.h"
#include "graphics/ReportError.h"

#include <algorithm>

VScrollCtrl::~VScrollCtrl() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL VScrollCtrl::Create(Wnd* parent, const CRect& rect, UINT id) {
    const BOOL ok = VERIFY_CALL_T("CWnd::Create(NULL,NULL,WS_CHILD|WS_VISIBLE,r,prnt,id)",
                                  Wnd::Create("", "", WS_CHILD | WS_VISIBLE, rect, parent, id));
    CRect r1, r0, r2;
    ScrollPartRects(rect.Width(), rect.Height(), 1, r1, r0, r2);
    slider.orient = 1;
    VERIFY_CALL_T("slider.Create(this,r0,IDC_SCROLL_SLIDER)", slider.Create(this, r0, IDC_SCROLL_SLIDER));
    VERIFY_CALL_T("btn1.Create(this,r1,IDC_SCROLL_BTN1,1)",
                  btn1.Create(this, r1, IDC_SCROLL_BTN1, ArrBtn::kUp));
    VERIFY_CALL_T("btn2.Create(this,r2,IDC_SCROLL_BTN2,2)",
                  btn2.Create(this, r2, IDC_SCROLL_BTN2, ArrBtn::kDown));
    // created is set only after the children exist, so WM_SIZE never moves unmade windows. The
    // result reflects only the bar's own window.
    created = 1;
    return ok;
}

void VScrollCtrl::Changed() {
    Wnd* prnt = GetOwner();
    if (VERIFY_CALL_T("prnt!=NULL", prnt != nullptr)) prnt->PostMessage(WM_SCROLL_CHANGED, 0, 0);
}

LRESULT VScrollCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_BUTTON_CLICK: {
        if (wParam != IDC_SCROLL_BTN1 && wParam != IDC_SCROLL_BTN2) return 0;
        const float s = pstep ? *pstep : step;
        // Up subtracts the step and down adds it, clamped: from 0.95 with a step of 0.1, down
        // gives 1.
        pos = std::clamp(wParam == IDC_SCROLL_BTN1 ? pos - s : pos + s, 0.0f, 1.0f);
        slider.fx = slider.fy = pos;
        slider.RedrawNow();
        Changed();
        return 0;
    }
    case WM_BUTTON_DRAG:
        if (wParam != IDC_SCROLL_SLIDER) return 0;
        // The knob's vertical fraction becomes pos as it stands.
        pos = slider.fy;
        Changed();
        return 0;
    case WM_SIZE: {
        const int w = LOWORD(lParam), h = HIWORD(lParam);
        if (created && w > 0 && h > 0) PlaceScrollParts(btn1, slider, btn2, w, h, 1);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return Wnd::WindowProc(msg, wParam, lParam);
    }
}
