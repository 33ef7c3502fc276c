#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <cstdint>
#include <initializer_list>

class BaseButton;
class CDC;
class SImage;

// Steps shared by the Draw operations of the owner-drawn controls.

// Copies the finished image to the paint device at (0, 0).
void ImageToScreen(const SImage& si, CDC* dc, const char* scope = "si.ToDevice(dc.GetSafeHdc(),0,0)");

// The control's icon over si at pos, when it holds pixels and is shown.
void DrawButtonIcon(const BaseButton& b, SImage& si, CPoint pos, const char* scope);

// One stop of a gradient given in RGB: position, 0x00RRGGBB, opacity.
struct GradientStop {
    float pos;
    uint32_t rgb;
    float opacity;
};

// Fills r of si with the linear gradient from p1 to p2 through the stops.
void FillGradientStops(SImage& si, const CRect& r, CPoint p1, CPoint p2, std::initializer_list<GradientStop> stops);
