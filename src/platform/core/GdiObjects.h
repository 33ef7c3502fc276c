/*
 * Pens, brushes and fonts held as plain values that only record what they are made with, for a
 * device context to read back through their accessors. Each Create call overwrites the object's
 * fields and answers TRUE. The exceptions are a hatch brush with an unknown hatch and a font made
 * from a null request: these answer FALSE and leave the object as it was.
 */
#pragma once

#include "platform/core/InstalledFonts.h"
#include "platform/core/WinTypes.h"

#include <string>

// Drawing objects a device context draws with, held by value.

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) {
        style_ = style;
        // A width of zero or less is stored as 1, so width() never answers less than 1.
        width_ = width < 1 ? 1 : width;
        color_ = color;
        return TRUE;
    }
    int style() const { return style_; }
    int width() const { return width_; }
    COLORREF color() const { return color_; }

private:
    int style_ = PS_SOLID;
    int width_ = 1;
    // A pen made with the default constructor is solid, one pixel wide and black.
    COLORREF color_ = RGB(0, 0, 0);
};

class CBrush {
public:
    enum Kind { Solid, Hatch, Null };
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) {
        kind_ = Solid;
        color_ = color;
        return TRUE;
    }
    BOOL CreateHatchBrush(int hatch, COLORREF color) {
        // Only the six hatches 0..5 (HS_HORIZONTAL to HS_DIAGCROSS) are taken; any other fails
        // before a field changes.
        if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return FALSE;
        kind_ = Hatch;
        hatch_ = hatch;
        color_ = color;
        return TRUE;
    }
    // The null brush keeps the default white colour and hatch 0, so callers must tell it apart by
    // kind() and not by colour.
    static CBrush NullBrush() {
        CBrush b;
        b.kind_ = Null;
        return b;
    }
    Kind kind() const { return kind_; }
    int hatch() const { return hatch_; }
    COLORREF color() const { return color_; }

private:
    Kind kind_ = Solid;
    int hatch_ = 0;
    COLORREF color_ = RGB(255, 255, 255);
};

class CDC;

class CFont {
public:
    CFont() = default;
    // A font of pointSize tenths of a point in face, its height in pixels
    // from the vertical resolution of dc (the screen's 96 dpi when null).
    BOOL CreatePointFont(int pointSize, const std::string& face, CDC* dc = nullptr);
    BOOL CreateFontIndirect(const LOGFONT* lf) {
        // A null request fails and keeps the font that was there.
        if (!lf) return FALSE;
        lf_ = *lf;
        return TRUE;
    }
    const LOGFONT& logfont() const { return lf_; }

private:
    LOGFONT lf_;
};
