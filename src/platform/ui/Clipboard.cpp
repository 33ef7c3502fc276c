/*
 * Puts bitmaps on Qt's clipboard behind open, empty, set and close calls. One process-wide flag
 * records whether the clipboard is open, and every call except OpenClipboard requires it. The
 * owner window is ignored.
 */
#include "platform/ui/Clipboard.h"

#include "platform/core/CBitmap.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {
bool g_open = false;
} // namespace

BOOL OpenClipboard(Wnd*) {
    // A second open fails while the clipboard is already open.
    if (g_open || !QGuiApplication::clipboard()) return FALSE;
    g_open = true;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_open) return FALSE;
    QGuiApplication::clipboard()->clear();
    return TRUE;
}

void* SetClipboardData(UINT format, CBitmap* bmp) {
    if (!g_open || format != CF_BITMAP || !bmp || bmp->IsEmpty()) return nullptr;
    const BITMAP& bm = bmp->GetBitmap();
    if (bm.bmBitsPixel != 32) return nullptr;
    // The QImage wraps the bitmap's bits without copying them, so copy() gives the clipboard
    // pixels of its own.
    QImage img(static_cast<const uchar*>(bm.bmBits), bm.bmWidth, bm.bmHeight, bm.bmWidthBytes,
               QImage::Format_RGB32);
    QGuiApplication::clipboard()->setImage(img.copy());
    return bmp;
}

BOOL CloseClipboard() {
    if (!g_open) return FALSE;
    g_open = false;
    return TRUE;
}
