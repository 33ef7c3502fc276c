/*
 * Implements device contexts that draw into a QImage. Pixel calls write 32-bit RGB words straight
 * into scan lines; text goes through QPainter with a font converted from LOGFONT. ClientDC draws
 * into a window's backing image and asks for a repaint when it is destroyed outside a repaint;
 * CPaintDC is a ClientDC. CMemoryDC owns the image made by CreateCompatibleBitmap and points
 * itself at it.
 */
#include "platform/ui/ImageDC.h"

#include "platform/core/CodePage.h"
#include "platform/ui/Wnd.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

// qRgb sets alpha to full.
QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

// The face is read without needing a terminator within LF_FACESIZE. The sign of the height is
// ignored, so -13 gives 13 px, and 0 gives 11 px. Weights of 600 and above are bold.
QFont ToQFont(const LOGFONT& lf) {
    QFont f;
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (!face.empty()) f.setFamily(AnsiToQString(face));
    int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    f.setPixelSize(h ? h : 11);
    f.setBold(lf.lfWeight >= 600);
    f.setItalic(lf.lfItalic != 0);
    return f;
}

CSize ImageDC::GetSurfaceSize() const { return image_ ? CSize(image_->width(), image_->height()) : CSize(); }

// pixels is a top-down buffer w pixels wide, and only the part over the surface is copied: with x
// = -2 the copy starts at column 0 and source offset 2. A block entirely off the surface still
// returns TRUE.
BOOL ImageDC::SetDIBitsToDevice(int x, int y, int w, int h, const uint32_t* pixels) {
    if (!image_ || !pixels || w < 0 || h < 0) return FALSE;
    CRect dst;
    if (!dst.IntersectRect(CRect(x, y, x + w, y + h), CRect(0, 0, image_->width(), image_->height())))
        return TRUE;
    for (int row = dst.top; row < dst.bottom; ++row) {
        const uint32_t* s = pixels + static_cast<size_t>(row - y) * static_cast<size_t>(w) + (dst.left - x);
        auto* d = reinterpret_cast<uint32_t*>(image_->scanLine(row)) + dst.left;
        for (int i = 0, n = dst.Width(); i < n; ++i) d[i] = s[i] | 0xFF000000u; // alpha ignored
    }
    return TRUE;
}

BOOL ImageDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    auto* from = dynamic_cast<ImageDC*>(src);
    if (!image_ || !from || !from->image_ || rop != SRCCOPY) return FALSE;
    // Clip against both surfaces.
    CRect s(sx, sy, sx + w, sy + h);
    s.IntersectRect(s, CRect(0, 0, from->image_->width(), from->image_->height()));
    // The clipped source is moved into destination coordinates and clipped again against this
    // surface.
    CRect d = s + CPoint(x - sx, y - sy);
    d.IntersectRect(d, CRect(0, 0, image_->width(), image_->height()));
    if (d.IsRectEmpty()) return TRUE;
    const int ox = sx - x, oy = sy - y;
    // A copy within one image goes through a temporary so overlapping areas do not read pixels
    // already overwritten.
    if (from->image_ == image_) {
        QImage copy = image_->copy(d.left + ox, d.top + oy, d.Width(), d.Height());
        QPainter p(image_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(d.left, d.top, copy);
        return TRUE;
    }
    // Rows are copied as 4 bytes a pixel.
    for (int row = d.top; row < d.bottom; ++row) {
        const auto* sp = reinterpret_cast<const uint32_t*>(from->image_->constScanLine(row + oy)) + d.left + ox;
        auto* dp = reinterpret_cast<uint32_t*>(image_->scanLine(row)) + d.left;
        std::memcpy(dp, sp, static_cast<size_t>(d.Width()) * 4);
    }
    return TRUE;
}

// A point outside the surface gives CLR_INVALID.
COLORREF ImageDC::GetPixel(int x, int y) const {
    if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return CLR_INVALID;
    QRgb c = image_->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// There is no clipping here: r must lie within the surface.
void ImageDC::FillPixels(const CRect& r, COLORREF color) {
    const uint32_t v = ToRgb(color);
    for (int row = r.top; row < r.bottom; ++row) {
        auto* d = reinterpret_cast<uint32_t*>(image_->scanLine(row)) + r.left;
        std::fill(d, d + r.Width(), v);
    }
}

void ImageDC::InvertPixels(const CRect& r) {
    for (int row = r.top; row < r.bottom; ++row) {
        auto* d = reinterpret_cast<uint32_t*>(image_->scanLine(row)) + r.left;
        // The XOR flips the colour bits and keeps the alpha byte.
        for (int i = 0, n = r.Width(); i < n; ++i) d[i] ^= 0x00FFFFFFu;
    }
}

// No bounds check here: x and y must lie on the surface.
void ImageDC::SetPixelColor(int x, int y, COLORREF color) {
    reinterpret_cast<uint32_t*>(image_->scanLine(y))[x] = ToRgb(color);
}

// Returns the height the laid-out text takes, or 0 without an image or with an empty rectangle.
// Vertical alignment applies only with DT_SINGLELINE; without it the text wraps from the top.
int ImageDC::DrawText(const std::string& text, const CRect& r, UINT format) {
    if (!image_ || r.IsRectEmpty()) return 0;
    QFont f = ToQFont(font()->logfont());
    QPainter p(image_);
    p.setFont(f);
    QString s = AnsiToQString(text);
    QRect rect(r.left, r.top, r.Width(), r.Height());
    int flags = Qt::TextSingleLine;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE)
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        flags = (flags & ~Qt::TextSingleLine) | Qt::AlignTop | Qt::TextWordWrap;
    QRect used = p.boundingRect(rect, flags, s);
    // The background is filled only where the text lies, within r.
    if (GetBkMode() == OPAQUE) p.fillRect(used & rect, QColor(ToRgb(GetBkColor())));
    p.setClipRect(rect);
    p.setPen(QColor(ToRgb(GetTextColor())));
    p.drawText(rect, flags, s);
    return used.height();
}

// Gives the advance width of the whole string and the font's line height.
CSize ImageDC::GetTextExtent(const std::string& text) {
    QFontMetrics m(ToQFont(font()->logfont()));
    QString s = AnsiToQString(text);
    return CSize(m.horizontalAdvance(s), m.height());
}

// A window without a widget gives a DC with no image, so its drawing calls do nothing.
ClientDC::ClientDC(Wnd* wnd) : ImageDC(wnd && wnd->widget() ? &wnd->backing() : nullptr), wnd_(wnd) {}

ClientDC::~ClientDC() {
    // Outside a repaint, show what was drawn; a repaint shows it itself.
    if (wnd_ && wnd_->widget() && !wnd_->painting()) wnd_->widget()->update();
}

CPaintDC::CPaintDC(Wnd* wnd) : ClientDC(wnd) {}

// A width or height of zero gives an empty image. A null image at a positive size is treated as
// failure.
BOOL CMemoryDC::CreateCompatibleBitmap(int w, int h) {
    if (w < 0 || h < 0) return FALSE;
    QImage img(w, h, QImage::Format_RGB32);
    if (w > 0 && h > 0 && img.isNull()) return FALSE;
    img.fill(Qt::black);
    // The new image replaces any earlier one, and SetImage points this DC at it.
    own_ = std::move(img);
    SetImage(&own_);
    return TRUE;
}
