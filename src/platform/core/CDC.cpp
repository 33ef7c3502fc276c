/*
 * Implements CDC's drawing on top of the surface primitives that the window layer supplies
 * (FillPixels, InvertPixels and SetPixelColor). Fills, frames, edges and rectangles clip once
 * through Clip, while lines clip pixel by pixel through Plot. Every call reads shared state: the
 * selected pen, brush and font, the text and background colours, the background mode, the current
 * position and the dot phase. SelectObject and the Set calls swap that state and answer the old
 * value.
 */
#include "platform/core/CDC.h"

#include "platform/core/MulDiv.h"
#include "platform/core/SysColors.h"

#include <algorithm>
#include <cstdlib>

// pointSize is in tenths of a point, so lfHeight is -(dpi * pointSize / 720). For example, 120 at
// 96 dpi gives 96 * 120 / 720 = 16, so lfHeight is -16.
BOOL CFont::CreatePointFont(int pointSize, const std::string& face, CDC* dc) {
    // Without a device context this falls back to 96, the same density GetDeviceCaps answers by
    // default.
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    LOGFONT lf;
    SetFaceName(lf, face);
    lf.lfHeight = -std::abs(MulDiv(dpi, pointSize, 720));
    return CreateFontIndirect(&lf);
}

// The pointers start at the stock objects and SelectObject maps null back to them, so pen_, brush_
// and font_ are never null.
CDC::CDC() : pen_(&stockPen_), brush_(&stockBrush_), font_(&stockFont_) {}

// Both resolution indexes and both physical-size indexes answer the surface size in pixels; both
// density indexes answer 96 whatever the surface is.
int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case HORZRES:
    case PHYSICALWIDTH: return GetSurfaceSize().cx;
    case VERTRES:
    case PHYSICALHEIGHT: return GetSurfaceSize().cy;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case RASTERCAPS: return RC_BITBLT | RC_DIBTODEV;
    default: return 0;
    }
}

// The result is clipped to the surface, and an empty result comes back all zero. For example,
// (-5,-5,10,10) on a 100 x 50 surface gives (0,0,10,10).
CRect CDC::Clip(const CRect& r) const {
    CSize s = GetSurfaceSize();
    CRect out;
    out.IntersectRect(r, CRect(0, 0, s.cx, s.cy));
    return out;
}

void CDC::FillSolidRect(const CRect& r, COLORREF color) {
    // Nothing is painted when the rectangle lies wholly outside the surface, but the colour is
    // still stored below.
    CRect c = Clip(r);
    if (!c.IsRectEmpty()) FillPixels(c, color);
    bkColor_ = color; // as the platform does: the colour stays the background colour
}

namespace {

// 8 x 8 hatch patterns, aligned to the surface's origin.
bool HatchBit(int hatch, int x, int y) {
    // Masking with 7 ties the pattern to surface coordinates, so adjacent fills line up.
    // HS_FDIAGONAL sets (0,0), (1,1) and so on, and HS_BDIAGONAL sets (7,0), (6,1) and so on.
    int u = x & 7, v = y & 7;
    switch (hatch) {
    case HS_HORIZONTAL: return v == 0;
    case HS_VERTICAL: return u == 0;
    case HS_FDIAGONAL: return u == v;
    case HS_BDIAGONAL: return u + v == 7;
    case HS_CROSS: return u == 0 || v == 0;
    case HS_DIAGCROSS: return u == v || u + v == 7;
    default: return false;
    }
}

} // namespace

void CDC::Fill(const CRect& r, const CBrush& brush) {
    CRect c = Clip(r);
    if (c.IsRectEmpty()) return;
    switch (brush.kind()) {
    case CBrush::Null: return;
    case CBrush::Solid: FillPixels(c, brush.color()); return;
    case CBrush::Hatch:
        // An opaque mode paints the gaps of the hatch in the background colour first; a
        // transparent mode leaves the pixels under the gaps untouched.
        if (bkMode_ == OPAQUE) FillPixels(c, bkColor_);
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                if (HatchBit(brush.hatch(), x, y)) SetPixelColor(x, y, brush.color());
        return;
    }
}

void CDC::FillRect(const CRect& r, const CBrush* brush) {
    // A null brush draws nothing here, unlike the selected brush, which is never null.
    if (brush) Fill(r, *brush);
}

// Draws a one-pixel frame inside r. The side strips skip the top and bottom rows, so no pixel is
// filled twice. For example, (0,0,4,3) fills row 0, row 2, and the pixels (0,1) and (3,1). Each
// strip goes through Fill, so clipping and the brush kind apply.
void CDC::FrameRect(const CRect& r, const CBrush* brush) {
    if (!brush || r.IsRectEmpty()) return;
    Fill(CRect(r.left, r.top, r.right, r.top + 1), *brush);
    Fill(CRect(r.left, r.bottom - 1, r.right, r.bottom), *brush);
    Fill(CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), *brush);
    Fill(CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), *brush);
}

void CDC::InvertRect(const CRect& r) {
    CRect c = Clip(r);
    if (!c.IsRectEmpty()) InvertPixels(c);
}

// An empty rectangle draws nothing and still answers TRUE. The brush fills the inside inset by one
// pixel, so the pen's outline owns the border; with a null pen, the border pixels stay as they
// were.
BOOL CDC::Rectangle(const CRect& r) {
    if (r.IsRectEmpty()) return TRUE;
    Fill(CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), *brush_);
    if (pen_->style() == PS_NULL) return TRUE;
    // Each LineTo leaves out its end pixel, and the next line starts on it, so all four corners
    // are drawn once. The saved position is restored afterwards, so Rectangle does not move the
    // current position.
    CPoint keep = pos_;
    MoveTo(r.left, r.top);
    LineTo(r.right - 1, r.top);
    LineTo(r.right - 1, r.bottom - 1);
    LineTo(r.left, r.bottom - 1);
    LineTo(r.left, r.top);
    pos_ = keep;
    return TRUE;
}

// For each border bit set in edge, outer ring first, this draws one-pixel lines on the flagged
// sides. Bottom and right come first in the bottom-right colour. Top stops before the right column
// and left stops before the bottom row, so the top-right and bottom-left corners keep the
// bottom-right colour.
BOOL CDC::DrawEdge(CRect r, UINT edge, UINT flags) {
    // Each border is a pair of colours: top and left, then bottom and right.
    struct Border {
        UINT bit;
        int topLeft, bottomRight;
    } borders[] = {
        {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
        {BDR_SUNKENINNER, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (const auto& b : borders) {
        if (!(edge & b.bit)) continue;
        if (r.IsRectEmpty()) break;
        COLORREF tl = GetSysColor(b.topLeft), br = GetSysColor(b.bottomRight);
        if (flags & BF_BOTTOM) {
            CRect c = Clip(CRect(r.left, r.bottom - 1, r.right, r.bottom));
            if (!c.IsRectEmpty()) FillPixels(c, br);
        }
        if (flags & BF_RIGHT) {
            CRect c = Clip(CRect(r.right - 1, r.top, r.right, r.bottom));
            if (!c.IsRectEmpty()) FillPixels(c, br);
        }
        if (flags & BF_TOP) {
            CRect c = Clip(CRect(r.left, r.top, r.right - 1, r.top + 1));
            if (!c.IsRectEmpty()) FillPixels(c, tl);
        }
        if (flags & BF_LEFT) {
            CRect c = Clip(CRect(r.left, r.top, r.left + 1, r.bottom - 1));
            if (!c.IsRectEmpty()) FillPixels(c, tl);
        }
        // Shrinking r on each flagged side puts the next ring inside this one. An empty r stops
        // further rings.
        r.left += (flags & BF_LEFT) ? 1 : 0;
        r.top += (flags & BF_TOP) ? 1 : 0;
        r.right -= (flags & BF_RIGHT) ? 1 : 0;
        r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
    }
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = pos_;
    pos_ = CPoint(x, y);
    return old;
}

// Clipping happens per pixel here. An off pixel of a dotted pen is painted only with an opaque
// background.
void CDC::Plot(int x, int y, bool on) {
    CSize s = GetSurfaceSize();
    if (x < 0 || y < 0 || x >= s.cx || y >= s.cy) return;
    if (on) SetPixelColor(x, y, pen_->color());
    else if (bkMode_ == OPAQUE) SetPixelColor(x, y, bkColor_);
}

BOOL CDC::LineTo(int x, int y) {
    int x0 = pos_.x, y0 = pos_.y;
    // The position moves even with a null pen, so a null-pen LineTo still acts as a MoveTo.
    pos_ = CPoint(x, y);
    if (pen_->style() == PS_NULL) return TRUE;
    const bool dotted = pen_->style() == PS_DOT;
    // Bresenham from (x0, y0) towards (x, y), stopping before the end pixel.
    int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    // The loop stops on reaching the end point without plotting it. Example from (0,0) to (3,1):
    // dx=3, dy=-1, err=2; the loop plots (0,0), (1,0) and (2,1), then stops at (3,1).
    while (x0 != x || y0 != y) {
        // The phase flips on every step, including steps clipped off the surface, and carries over
        // to the next LineTo.
        bool on = !dotted || (dotPhase_ & 1) == 0;
        Plot(x0, y0, on);
        if (dotted) dotPhase_ ^= 1;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return TRUE;
}

CPen* CDC::SelectObject(CPen* pen) {
    CPen* old = pen_;
    pen_ = pen ? pen : &stockPen_;
    // Selecting a pen restarts the dot pattern on an "on" pixel.
    dotPhase_ = 0;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* old = brush_;
    brush_ = brush ? brush : &stockBrush_;
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    CFont* old = font_;
    font_ = font ? font : &stockFont_;
    return old;
}

COLORREF CDC::SetTextColor(COLORREF c) {
    COLORREF old = textColor_;
    textColor_ = c;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF c) {
    COLORREF old = bkColor_;
    bkColor_ = c;
    return old;
}

int CDC::SetBkMode(int mode) {
    int old = bkMode_;
    // Modes other than the two known ones are ignored, though the old mode is still answered.
    if (mode == TRANSPARENT || mode == OPAQUE) bkMode_ = mode;
    return old;
}
