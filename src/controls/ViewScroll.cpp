/*
 * Runs an integer scroll bar of either orientation. Create makes the window, the track and arrows
 * of the matching kind. SetRange and SetPos map pos into the slider's fraction, inverted so the
 * maximum sits at the top or left. WindowProc turns arrow clicks and drags into positions it posts
 * to the owner.
 */
#include "controls/ViewScroll.h"

#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"

#include <algorithm>
#include <cmath>

ViewScroll::~ViewScroll() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL ViewScroll::Create(Wnd* parent, const CRect& rect, UINT id, int32_t orientation) {
    orient = orientation;
    const BOOL ok = VERIFY_CALL_T("CWnd::Create(NULL,NULL,WS_CHILD|WS_VISIBLE,r,prnt,id)",
                                  Wnd::Create("", "", WS_CHILD | WS_VISIBLE, rect, parent, id));
    CRect r1, r0, r2;
    ScrollPartRects(rect.Width(), rect.Height(), orient, r1, r0, r2);
    slider.orient = orient;
    VERIFY_CALL_T("slider.Create(this,r0,IDC_SCROLL_SLIDER)", slider.Create(this, r0, IDC_SCROLL_SLIDER));
    if (orient) {
        VERIFY_CALL_T("btn1.Create(this,r1,IDC_SCROLL_BTN1,1)",
                      btn1.Create(this, r1, IDC_SCROLL_BTN1, ArrBtn::kUp));
        VERIFY_CALL_T("btn2.Create(this,r2,IDC_SCROLL_BTN2,2)",
                      btn2.Create(this, r2, IDC_SCROLL_BTN2, ArrBtn::kDown));
    } else {
        VERIFY_CALL_T("btn1.Create(this,r1,IDC_SCROLL_BTN1,3)",
                      btn1.Create(this, r1, IDC_SCROLL_BTN1, ArrBtn::kLeft));
        VERIFY_CALL_T("btn2.Create(this,r2,IDC_SCROLL_BTN2,4)",
                      btn2.Create(this, r2, IDC_SCROLL_BTN2, ArrBtn::kRight));
    }
    created = 1;
    return ok;
}

void ViewScroll::SetRange(int32_t _step, int32_t _r1, int32_t _r2) {
    // step is stored first, so it changes even when the range is refused or unchanged.
    step = _step;
    // A reversed range is reported and refused: it would leave no valid position.
    if (!VERIFY_CALL_T("_r2>=_r1", _r2 >= _r1)) return;
    if (_r1 == rmin && _r2 == rmax) return;
    // The range widens to hold pos: pos 150 with 0..100 gives 0..150, and the same call later no
    // longer matches and is recomputed.
    rmin = std::min(_r1, pos);
    rmax = std::max(_r2, pos);
    const int32_t enable = rmax != rmin;
    if (enable) {
        // page is in position units while the knob is in pixels: a 300-pixel track over 0..100
        // gets a 200-pixel knob.
        slider.page = int64_t(rmax) - rmin;
        SetPos(pos);
    }
    if (enable != enabled) {
        enabled = enable;
        slider.Enable(enable);
        btn1.Enable(enable);
        btn2.Enable(enable);
    }
}

void ViewScroll::SetPos(int32_t position) {
    pos = std::clamp(position, rmin, rmax);
    // An empty range puts the knob at the maximum's end.
    const double f = rmax > rmin ? 1 - (double(pos) - rmin) / (double(rmax) - rmin) : 0;
    slider.fx = slider.fy = static_cast<float>(f);
    slider.RedrawNow();
}

void ViewScroll::Changed() {
    Wnd* prnt = GetOwner();
    if (VERIFY_CALL_T("prnt!=NULL", prnt != nullptr)) prnt->PostMessage(WM_SCROLL_CHANGED, 0, 0);
}

LRESULT ViewScroll::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_BUTTON_CLICK: {
        if (wParam != IDC_SCROLL_BTN1 && wParam != IDC_SCROLL_BTN2) return 0;
        // The 64-bit sum cannot overflow before the clamp; btn1 adds step, toward the maximum.
        const int64_t moved = int64_t(pos) + (wParam == IDC_SCROLL_BTN1 ? step : -int64_t(step));
        SetPos(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(moved, rmin), rmax)));
        Changed();
        return 0;
    }
    case WM_BUTTON_DRAG: {
        if (wParam != IDC_SCROLL_SLIDER) return 0;
        const double f = orient ? slider.fy : slider.fx;
        // SetPos's mapping reversed: f = 0.75 over 0..100 gives 25 again. pos is stored directly,
        // so nothing is redrawn here.
        pos = static_cast<int32_t>(std::trunc(f * rmin + (1 - f) * rmax));
        Changed();
        return 0;
    }
    case WM_SIZE: {
        const int w = LOWORD(lParam), h = HIWORD(lParam);
        if (created && w > 0 && h > 0) PlaceScrollParts(btn1, slider, btn2, w, h, orient);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return Wnd::WindowProc(msg, wParam, lParam);
    }
}
