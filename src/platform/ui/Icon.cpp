/*
 * Builds icons from the bytes of an image file through QImage, and frees them.
 */
#include "platform/ui/Icon.h"

#include <QImage>
#include <QPixmap>

HICON CreateIconFromImageFile(const uint8_t* data, size_t size, int cx, int cy) {
    // The size limit is there because loadFromData takes an int length.
    if (!data || size == 0 || size > size_t(INT32_MAX) || cx <= 0 || cy <= 0) return nullptr;
    QImage image;
    if (!image.loadFromData(data, int(size))) return nullptr;
    // Converting to ARGB32 before scaling keeps the alpha channel.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.width() != cx || image.height() != cy)
        image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return new IconImage{QIcon(QPixmap::fromImage(image))};
}

void DestroyIcon(HICON icon) { delete icon; }
