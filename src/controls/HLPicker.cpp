/*
 * An owner-drawn button showing a 17 by 13 grid of preset colours. The constructor fills cells
 * once. DrawItem paints the cells, grid lines and a sunken edge off-screen and then copies them to
 * the screen. WindowProc shows a cross cursor. A press there maps the point to a cell and records
 * pick before the base button handles the message, so the button's click comes after picked and
 * pick are set. HlsToColor turns the 0 to 239 and 0 to 240 scales into RGB.
 */
#include "controls/HLPicker.h"

#include "graphics/ReportError.h"
#include "platform/ui/ImageDC.h"

#include <algorithm>
#include <cmath>

namespace {

// The colour of cell (r, c): greys in row 0, then hues 60, 80, ... 220, 0,
// 20, 40 fully saturated from lightness 20 to 220.
HlsColor CellColor(int r, int c) {
    // For greys the lightness is 15 per column, so column 16 reaches 240.
    if (r == 0) return {0, 0, 15.0f * c};
    // Row 1 gives 60 and row 4 gives 120. Row 10 gives 260, which wraps to 20 and leads to 20 and
    // 40 in the last rows.
    float hue = static_cast<float>(r - 1) / 12 * 240 + 60;
    if (hue >= 240) hue -= 240;
    return {std::min(hue, 239.0f), 240, 20 + 12.5f * c};
}

} // namespace

HLPicker::HLPicker() {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            cells[r][c] = CellColor(r, c);
}

uint8_t HLPicker::HueToByte(float m1, float m2, float hue) {
    // One wrap brings the hue into range. The offsets of plus and minus 120 used below need no
    // more.
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    float v;
    if (hue < 60)
        v = m1 + (m2 - m1) * hue / 60;
    else if (hue < 180)
        v = m2;
    else if (hue < 240)
        v = m1 + (m2 - m1) * (240 - hue) / 60;
    else
        v = m1;
    // Values are rounded to the nearest byte: 0.5 becomes 128.
    return static_cast<uint8_t>(v * 255 + 0.5f);
}

COLORREF HLPicker::HlsToColor(float h, float s, float l) {
    h = std::clamp(h, 0.0f, 239.0f);
    s = std::clamp(s, 0.0f, 240.0f);
    l = std::clamp(l, 0.0f, 240.0f);
    // With zero saturation the colour is grey: lightness 120 gives 120 / 240 * 255 + 0.5 = 128.
    if (s == 0) {
        const int grey = static_cast<int>(l / 240 * 255 + 0.5f);
        return RGB(grey, grey, grey);
    }
    const float ss = s / 240, ll = l / 240;
    // Example at saturation 240 and lightness 120: ss is 1 and ll is 0.5, so m2 is 1 and m1 is 0.
    const float m2 = l <= 120 ? ll * (1 + ss) : ll + ss - ll * ss;
    const float m1 = 2 * ll - m2;
    // The 0 to 239 scale is stretched to degrees. At h 0, red reads 120 degrees and gets 255,
    // green reads 0 and gets 0, and blue reads -120, wraps to 240 and gets 0, giving pure red.
    const float hue = h * 360 / 239;
    return RGB(HueToByte(m1, m2, hue + 120), HueToByte(m1, m2, hue), HueToByte(m1, m2, hue - 120));
}

void HLPicker::MeasureCells(const CRect& r) {
    // Two pixels are left for the one-pixel border on each side: a width of 172 gives cells 10
    // pixels wide.
    cw = static_cast<float>(r.Width() - 2) / kCols;
    ch = static_cast<float>(r.Height() - 2) / kRows;
}

void HLPicker::DrawItem(DRAWITEMSTRUCT* dis) {
    const CRect rect = dis->rcItem;
    const int dx = rect.Width(), dy = rect.Height();
    CMemoryDC mdc;
    if (!VERIFY_CALL_T("bmp.CreateCompatibleBitmap(&cdc,dx,dy)", mdc.CreateCompatibleBitmap(dx, dy))) return;
    MeasureCells(rect);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            // Left and top edges are floored and right and bottom edges are ceiled, so fractional
            // cells leave no gaps. The +1 skips the border.
            const CRect cell(
                static_cast<int>(std::floor(c * cw) + 1), static_cast<int>(std::floor(r * ch) + 1),
                static_cast<int>(std::ceil((c + 1) * cw) + 1), static_cast<int>(std::ceil((r + 1) * ch) + 1));
            const HlsColor& k = cells[r][c];
            // The grey row is painted on a 0 to 255 scale by column rather than from cells: column
            // 1 gives 15 and column 16 gives 255.
            const int grey = 255 * c / 16;
            mdc.FillSolidRect(cell, r == 0 ? RGB(grey, grey, grey) : HlsToColor(k.h, k.s, k.l));
        }
    }
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = mdc.SelectObject(&pen);
    for (int k = 1; k < kRows; ++k) {
        const int y = static_cast<int>(k * ch + 1);
        mdc.MoveTo(0, y);
        mdc.LineTo(dx, y);
    }
    for (int k = 1; k < kCols; ++k) {
        const int x = static_cast<int>(k * cw + 1);
        mdc.MoveTo(x, 0);
        mdc.LineTo(x, dy);
    }
    mdc.SelectObject(old);
    // The sunken edge is drawn last, over the outer pixel of the border cells and the grid lines.
    VERIFY_CALL_T("mdc.DrawEdge(rect,EDGE_SUNKEN,BF_RECT)",
                  mdc.DrawEdge(CRect(0, 0, dx, dy), EDGE_SUNKEN, BF_RECT));
    VERIFY_CALL_T("cdc.BitBlt(rect.left,rect.top,dx,dy,&mdc,0,0,SRCCOPY)",
                  dis->hDC->BitBlt(rect.left, rect.top, dx, dy, &mdc, 0, 0, SRCCOPY));
}

LRESULT HLPicker::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The cross shows only over this button's client area, and the cursor is loaded once.
    // Returning 0 skips the default cursor handling.
    if (msg == WM_SETCURSOR && reinterpret_cast<Wnd*>(wParam) == this && LOWORD(lParam) == HTCLIENT) {
        if (!m_hCursor) m_hCursor = LoadStandardCursor(IDC_CROSS);
        if (VERIFY_CALL_T("m_hCursor!=NULL", m_hCursor != 0)) ::SetCursor(m_hCursor);
        return 0;
    }
    if (msg == WM_LBUTTONDOWN) {
        CRect r;
        GetClientRect(&r);
        MeasureCells(r);
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // Each press clears picked first, so a miss leaves it 0 while pick keeps its last colour.
        picked = 0;
        if (x > 0 && x < r.Width() && y > 0 && y < r.Height() && cw > 0 && ch > 0) {
            // The cell comes from the point minus the border. With cells 10 wide and a client
            // width of 172, x 171 gives column 17, which the next check rejects.
            const int col = static_cast<int>((x - 1) / cw), row = static_cast<int>((y - 1) / ch);
            if (col < kCols && row < kRows) {
                pick = cells[row][col];
                picked = 1;
            }
        }
    }
    // Every message, a press included, still reaches the button, so its own click handling
    // follows.
    return CButton::WindowProc(msg, wParam, lParam);
}
