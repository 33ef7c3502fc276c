#pragma once

#include "platform/core/CDC.h"
#include "platform/core/InstalledFonts.h"

#include <QFont>
#include <QImage>

class Wnd;

// The Qt font for a font request: the face, the height in pixels (negative
// or positive alike; 0 gives 11), bold from weight 600, italic.
QFont ToQFont(const LOGFONT& lf);

// A device context over an RGB32 image.
class ImageDC : public CDC {
public:
    explicit ImageDC(QImage* image) : image_(image) {}

    CSize GetSurfaceSize() const override;
    BOOL SetDIBitsToDevice(int x, int y, int w, int h, const uint32_t* pixels) override;
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) override;
    COLORREF GetPixel(int x, int y) const override;
    int DrawText(const std::string& text, const CRect& r, UINT format) override;
    CSize GetTextExtent(const std::string& text) override;

    QImage* image() const { return image_; }

protected:
    void FillPixels(const CRect& r, COLORREF color) override;
    void InvertPixels(const CRect& r) override;
    void SetPixelColor(int x, int y, COLORREF color) override;
    void SetImage(QImage* image) { image_ = image; }

private:
    QImage* image_;
};

// A device context over a window's backing image; what it draws shows when
// the window is next put on the screen.
class ClientDC : public ImageDC {
public:
    explicit ClientDC(Wnd* wnd);
    ~ClientDC() override;
    Wnd* window() const { return wnd_; }

private:
    Wnd* wnd_;
};
using CClientDC = ClientDC;

// The device context of WM_PAINT: marks the window painted.
class CPaintDC : public ClientDC {
public:
    explicit CPaintDC(Wnd* wnd);
};

// A memory device context with its own image, for drawing off the screen and
// copying with BitBlt.
class CMemoryDC : public ImageDC {
public:
    CMemoryDC() : ImageDC(&own_) {}
    // The compatible-bitmap step: the memory surface gets w x h pixels, black.
    BOOL CreateCompatibleBitmap(int w, int h);

private:
    QImage own_;
};
