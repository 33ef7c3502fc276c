#pragma once

#include "platform/core/WinTypes.h"

class CBitmap;
class Wnd;

inline constexpr UINT CF_BITMAP = 2;

// The clipboard, open between OpenClipboard and CloseClipboard.
BOOL OpenClipboard(Wnd* owner);
BOOL EmptyClipboard();
// Places a 32-bit bitmap (rows top-down, alpha ignored) on the clipboard;
// answers bmp, or null when the clipboard is not open, the format is not
// CF_BITMAP or the bitmap is not 32 bits a pixel.
void* SetClipboardData(UINT format, CBitmap* bmp);
BOOL CloseClipboard();
