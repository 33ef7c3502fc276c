#include "platform/ui/DialogTemplate.h"

#include "platform/core/MulDiv.h"

CSize DialogBaseUnits(const std::string&, int pointSize) {
    if (pointSize <= 0) pointSize = 8;
    return CSize(MulDiv(6, pointSize, 8), MulDiv(13, pointSize, 8));
}

CRect DialogUnitsToPixels(const CRect& r, CSize b) {
    return CRect(MulDiv(r.left, b.cx, 4), MulDiv(r.top, b.cy, 8), MulDiv(r.right, b.cx, 4),
                 MulDiv(r.bottom, b.cy, 8));
}
