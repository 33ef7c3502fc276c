/*
 * Copies the whole image to a device context at (ox, oy) in one call; an image with no pixels
 * counts as success.
 */
#include "graphics/SImage.h"

#include "graphics/ReportError.h"
#include "platform/core/CDC.h"

int SImage::ToDevice(CDC* dc, int32_t ox, int32_t oy) const {
    // Nothing to copy is not a failure.
    if (w <= 0 || h <= 0 || !buf) return 1;
    VERIFY_CALL_T("::SetDIBitsToDevice(hdc,ox,oy,w,h,0,0,0,h,buf,&bmi,DIB_RGB_COLORS)",
                  dc && dc->SetDIBitsToDevice(ox, oy, w, h, buf));
    return 1;
}
