#pragma once

#include "platform/core/CPoint.h"

class BaseButton;
class CDC;
class SImage;

// Steps shared by the Draw operations of the owner-drawn controls.

// Copies the finished image to the paint device at (0, 0).
void ImageToScreen(const SImage& si, CDC* dc, const char* scope = "si.ToDevice(dc.GetSafeHdc(),0,0)");

// The control's icon over si at pos, when it holds pixels and is shown.
void DrawButtonIcon(const BaseButton& b, SImage& si, CPoint pos, const char* scope);
