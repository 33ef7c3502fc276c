#pragma once

#include "platform/core/CRect.h"
#include "platform/core/GdiObjects.h"

#include <cstdint>
#include <string>

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// DrawText formats.
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// DrawEdge.
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// GetDeviceCaps indexes.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_DIBTODEV = 0x0200;

// A device context: the drawing surface the window code paints through,
// with the drawing objects and colours it holds. Coordinates are device
// pixels; rectangles exclude their right and bottom edges. The window layer
// implements the surface; code below it sees only this interface.
class CDC {
public:
    CDC();
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Width and height of the surface.
    virtual CSize GetSurfaceSize() const = 0;
    // The surface's capabilities: by default a 96-dpi screen surface that
    // takes bit-block copies and device-independent bitmaps; 0 for an index
    // not listed above.
    virtual int GetDeviceCaps(int index) const;

    // Copies a block of 32-bit pixels (0xAARRGGBB, rows top-down, w per row)
    // to (x, y) as RGB: the alpha byte is ignored. Clipped to the surface.
    virtual BOOL SetDIBitsToDevice(int x, int y, int w, int h, const uint32_t* pixels) = 0;
    // Copies w x h pixels from (sx, sy) of src to (x, y); only SRCCOPY.
    virtual BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) = 0;
    // The colour of one pixel (0x00BBGGRR); CLR_INVALID outside the surface.
    virtual COLORREF GetPixel(int x, int y) const = 0;

    void FillSolidRect(const CRect& r, COLORREF color);
    void FillRect(const CRect& r, const CBrush* brush);
    void FrameRect(const CRect& r, const CBrush* brush);
    void InvertRect(const CRect& r);
    // Outline with the pen, inside filled with the brush.
    BOOL Rectangle(const CRect& r);
    BOOL DrawEdge(CRect r, UINT edge, UINT flags);

    // Lines with the pen; the end pixel is not drawn. A dotted pen keeps its
    // pattern from one line to the next and, with an opaque background,
    // fills the gaps with the background colour.
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);

    // Text (8-bit, ANSI code page) in the selected font.
    virtual int DrawText(const std::string& text, const CRect& r, UINT format) = 0;
    virtual CSize GetTextExtent(const std::string& text) = 0;

    // Selecting answers the object selected before (the stock object at first).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);

    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return bkColor_; }
    int SetBkMode(int mode);
    int GetBkMode() const { return bkMode_; }

    static constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

protected:
    // Fills the pixels of r (already clipped) with a colour.
    virtual void FillPixels(const CRect& r, COLORREF color) = 0;
    // XORs the colour bits of the pixels of r (already clipped).
    virtual void InvertPixels(const CRect& r) = 0;
    virtual void SetPixelColor(int x, int y, COLORREF color) = 0;

    const CFont* font() const { return font_; }

private:
    void Fill(const CRect& r, const CBrush& brush);
    void Plot(int x, int y, bool on);
    CRect Clip(const CRect& r) const;

    CPen stockPen_;
    CBrush stockBrush_;
    CFont stockFont_;
    CPen* pen_;
    CBrush* brush_;
    CFont* font_;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
    CPoint pos_;
    int dotPhase_ = 0;
};
