#pragma once

#include <QIcon>

#include <cstddef>
#include <cstdint>

// An icon: a picture a top-level window shows as its icon. HICON is its
// handle; null is no icon.
struct IconImage {
    QIcon icon;
};
using HICON = IconImage*;

// An icon of cx by cy pixels from the bytes of an image file (PNG), scaled
// when its own size differs; transparent pixels stay transparent. Null when
// the bytes are no readable image or a size is not positive. The caller
// releases it with DestroyIcon.
HICON CreateIconFromImageFile(const uint8_t* data, size_t size, int cx, int cy);

// Releases an icon; windows that show it keep their picture.
void DestroyIcon(HICON icon);
