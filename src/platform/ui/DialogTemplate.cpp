/*
 * Turns dialog-template units into pixels with base units measured from the dialog font.
 */
#include "platform/ui/DialogTemplate.h"

#include "platform/core/MulDiv.h"

#include <QApplication>
#include <QFontMetrics>

QFont DialogFont(int pointSize) {
    QFont font = QApplication::font();
    // Points become pixels at 96 per inch: 8 pt is MulDiv(8, 96, 72), which rounds to 11 px.
    font.setPixelSize(MulDiv(pointSize > 0 ? pointSize : 8, 96, 72));
    return font;
}

CSize DialogBaseUnits(int pointSize) {
    const QFontMetrics fm(DialogFont(pointSize));
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average rounded up: a text of average letters fits its units.
    return CSize((letters + 51) / 52, fm.height());
}

CRect DialogUnitsToPixels(const CRect& r, CSize b) {
    // With base units 7 by 13, x 4 becomes 7 px and y 8 becomes 13 px.
    return CRect(MulDiv(r.left, b.cx, 4), MulDiv(r.top, b.cy, 8), MulDiv(r.right, b.cx, 4),
                 MulDiv(r.bottom, b.cy, 8));
}
