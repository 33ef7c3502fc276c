/*
 * Tests a wheel message's screen point against two windows' rectangles and reads its signed delta.
 */
#include "controls/WheelOver.h"

#include "platform/core/CRect.h"
#include "platform/ui/Wnd.h"

#include <cstdint>

bool WheelOver(LPARAM lParam, const Wnd& a, const Wnd& b) {
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CRect ra, rb;
    a.GetWindowRect(&ra);
    b.GetWindowRect(&rb);
    return ra.PtInRect(pt) || rb.PtInRect(pt);
}

// A high word of 0xFF88 becomes -120.
int WheelDelta(WPARAM wParam) { return static_cast<int16_t>(HIWORD(wParam)); }
