/*
 * SetRange picks step from the width, and pos counts steps from minv. Track, the arrow keys and
 * Digit change pos, then Redraw. User moves also Report, which posts to the owner. DrawItem maps
 * pos back to a pixel and builds the picture in a memory bitmap before one copy to the screen.
 */
#include "controls/Slider2.h"

#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"
#include "platform/core/Clock.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/SysColors.h"
#include "platform/ui/ImageDC.h"

#include <algorithm>

void Slider2::SetRange(const CRect* rect, const std::string& caption, int32_t minimum, int32_t maximum,
                       CFont* f) {
    int w = 0;
    if (rect) {
        w = rect->Width();
    } else {
        SetWindowText(caption);
        CRect r;
        GetClientRect(&r);
        w = r.Width();
    }
    minv = minimum;
    maxv = maximum;
    font = f;
    rangeset = 1;
    // u is the width left after 5 pixels at each end. A 110-pixel slider over 0..300 has u = 100
    // and ratio 3, so step is 5. Over 0..80, u covers the range and step is 1. A ratio above 5
    // gives 10.
    const int64_t u = static_cast<int64_t>(w) - 10, range = static_cast<int64_t>(maximum) - minimum;
    if (u >= range) {
        step = 1;
    } else if (u <= 0) {
        step = 10; // too narrow to be used
    } else {
        const float ratio = static_cast<float>(range) / static_cast<float>(u);
        step = ratio > 5.0f ? 10 : ratio > 2.0f ? 5 : 2;
    }
}

void Slider2::SetPos(int32_t value) {
    // The division truncates toward zero: with minv 0 and step 5, value 23 gives pos 4, shown as
    // 20.
    pos = static_cast<int32_t>((static_cast<int64_t>(value) - minv) / step);
    Redraw();
}

void Slider2::Redraw() {
    if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

std::string Slider2::Caption(const std::string& text, int32_t value) {
    // Text without "%d" is returned verbatim, so any "%%" in it stays doubled. "Size %d%%" with 40
    // gives "Size 40%".
    if (text.find("%d") == std::string::npos) return text;
    // Only the value and the percent sign are formatted: the text is never
    // handed to printf.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd') {
            out += std::to_string(value);
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void Slider2::Track(int x) {
    CRect r;
    GetClientRect(&r);
    const int w = r.Width();
    // With w = 110, range 0..300 and step 5, x = 55 gives pos = 50 x 300 / 500 = 30, value 150.
    // Each captured mouse move reports, even when pos stays the same.
    x = std::clamp(x, 5, std::max(w - 5, 5));
    const int64_t span = static_cast<int64_t>(w - 10) * step;
    pos = span > 0 ? static_cast<int32_t>((x - 5) * (static_cast<int64_t>(maxv) - minv) / span) : 0;
    Redraw();
    Report();
}

void Slider2::Report() {
    Wnd* to = GetOwner();
    if (!to) return;
    // Both messages are posted, so the owner handles them later. WM_COMMAND carries the ID with a
    // zero notification code and the slider as lParam.
    to->PostMessage(WM_COMMAND, GetDlgCtrlID() & 0xFFFF, reinterpret_cast<LPARAM>(this));
    to->PostMessage(WM_BUTTON_CLICK, GetDlgCtrlID(), 0);
}

LRESULT Slider2::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        // A press only captures the mouse and takes focus so keys arrive here; the pointer first
        // moves on WM_MOUSEMOVE.
        captured = 1;
        SetCapture();
        if (GetFocus() != this) SetFocus();
        return 0;
    case WM_MOUSEMOVE:
        if (captured) Track(GET_X_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        captured = 0;
        if (GetCapture() == this) ReleaseCapture();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return CButton::WindowProc(msg, wParam, lParam);
    }
}

void Slider2::Digit(int d) {
    const uint32_t now = timeGetTime();
    // Unsigned subtraction keeps this test right across a timer wrap. Within 2 seconds digits
    // append, and a number above maxv restarts from the new digit: with maxv 100, typing 1, 5, 0
    // gives 1, 15, then 0.
    if (now - keytime < 2000) {
        const int64_t more = static_cast<int64_t>(typed) * 10 + d;
        typed = more > maxv ? d : static_cast<int32_t>(more);
    } else {
        typed = d;
    }
    keytime = now;
    if (typed >= minv) SetPos(typed);
}

BOOL Slider2::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN) return CButton::PreTranslateMessage(msg);
    const WPARAM key = msg->wParam;
    const int32_t was = pos;
    if (key == VK_LEFT) {
        if (pos > 0) --pos;
        Redraw();
    } else if (key == VK_RIGHT) {
        // The right arrow stops at the last whole step; the TRUE below consumes the key.
        if (pos < (static_cast<int64_t>(maxv) - minv) / step) ++pos;
        Redraw();
    } else if (key >= '0' && key <= '9') {
        Digit(static_cast<int>(key - '0'));
    } else {
        return CButton::PreTranslateMessage(msg);
    }
    // A move by the keys is reported as a move by the mouse.
    if (pos != was) Report();
    return TRUE;
}

void Slider2::DrawItem(DRAWITEMSTRUCT* dis) {
    const CRect rect = dis->rcItem;
    const int w = rect.Width(), h = rect.Height();
    CMemoryDC mdc;
    if (!VERIFY_CALL_T("bmp.CreateCompatibleBitmap(&cdc,w,h)", mdc.CreateCompatibleBitmap(w, h))) return;
    mdc.FillSolidRect(CRect(0, 0, w, h), GetSysColor(COLOR_BTNFACE));
    if ((dis->itemState & ODS_FOCUS) && !(dis->itemState & ODS_NOFOCUSRECT)) {
        CPen dots(PS_DOT, 1, GetSysColor(COLOR_GRAYTEXT));
        CPen* old = mdc.SelectObject(&dots);
        mdc.MoveTo(0, h - 1);
        mdc.LineTo(0, 0);
        mdc.LineTo(w - 1, 0);
        mdc.LineTo(w - 1, h - 1);
        mdc.LineTo(0, h - 1);
        mdc.SelectObject(old);
    }
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    CPen pen(disabled ? PS_DOT : PS_SOLID, 1, ink);
    CPen* old = mdc.SelectObject(&pen);
    mdc.MoveTo(5, h - 10);
    mdc.LineTo(5, h - 7);
    mdc.LineTo(w - 6, h - 7);
    mdc.LineTo(w - 6, h - 11);
    const int64_t range = static_cast<int64_t>(maxv) - minv;
    // With w = 110, step 5, pos 30 and range 300, the tip is at 99 x 150 / 300 + 5 = 54.
    const int x = range ? static_cast<int>(static_cast<int64_t>(w - 11) * step * pos / range + 5) : 5;
    mdc.MoveTo(x, h - 6);
    mdc.LineTo(x - 5, h - 1);
    mdc.LineTo(x + 5, h - 1);
    mdc.LineTo(x - 1, h - 7);
    mdc.SelectObject(old);
    const std::string text = GetWindowText();
    if (font && !text.empty()) {
        CFont* oldFont = mdc.SelectObject(font);
        mdc.SetBkMode(TRANSPARENT);
        mdc.SetTextColor(ink);
        // The caption's descent ends above the track; the font's leading
        // above the letters may go.
        const std::string caption = Caption(text, GetValue());
        // A caption taller than h - 8 gets a negative top, so its bottom stays at h - 8 and only
        // its upper part is clipped.
        const int top = std::min(0, h - 8 - mdc.GetTextExtent(caption).cy);
        mdc.DrawText(caption, CRect(7, top, w - 8, h - 8), DT_SINGLELINE);
        mdc.SelectObject(oldFont);
    }
    VERIFY_CALL_T("cdc.BitBlt(0,0,w,h,&mdc,0,0,SRCCOPY)",
                  dis->hDC->BitBlt(rect.left, rect.top, w, h, &mdc, 0, 0, SRCCOPY));
}
