/*
 * Supplies the mouse tracking shared by the drag buttons. A press captures the mouse and falls
 * through to the move handling. Each move while captured passes the clamped position to the
 * subclass's Track, redraws, and posts a BN_CLICKED command to the owner. Release or loss of
 * capture ends the drag, and DrawMarker draws the cross a subclass puts at its value.
 */
#include "controls/ColorDragButton.h"

#include "graphics/ReportError.h"
#include "platform/core/CDC.h"

#include <algorithm>

void ColorDragButton::Changed() {
    if (GetSafeHwnd()) VERIFY_CALL_T("RedrawWindow()", RedrawWindow());
}

void ColorDragButton::DrawMarker(CDC& dc, int x, int y) {
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush brush(RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(CRect(x - 7, y - 1, x - 2, y + 2));
    dc.Rectangle(CRect(x - 1, y - 7, x + 2, y - 2));
    dc.Rectangle(CRect(x + 3, y - 1, x + 8, y + 2));
    dc.Rectangle(CRect(x - 1, y + 3, x + 2, y + 8));
    dc.InvertRect(CRect(x - 1, y - 1, x + 2, y + 2));
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

LRESULT ColorDragButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        captured = 1;
        SetCapture();
        // The press itself is the first tracking step.
        [[fallthrough]];
    case WM_MOUSEMOVE:
        if (captured) {
            CRect r;
            GetClientRect(&r);
            Track(std::clamp(GET_X_LPARAM(lParam), 0, r.Width()),
                  std::clamp(GET_Y_LPARAM(lParam), 0, r.Height()), r.Width(), r.Height());
            Changed();
            if (Wnd* to = GetOwner())
                to->PostMessage(WM_COMMAND,
                                (static_cast<WPARAM>(BN_CLICKED) << 16) | (GetDlgCtrlID() & 0xFFFF),
                                reinterpret_cast<LPARAM>(this));
        }
        break;
    case WM_LBUTTONUP:
        captured = 0;
        if (GetCapture() == this) ReleaseCapture();
        break;
    case WM_CAPTURECHANGED: // taken by another window: the drag is over
        captured = 0;
        break;
    // Claims the erase as done, leaving all painting to the draw code.
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return CButton::WindowProc(msg, wParam, lParam);
}
