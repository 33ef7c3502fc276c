#pragma once

// Whether a text fits the widget that shows it, in the widget's own font.

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <string>

// Where text does not fit into widget (empty when it does).
inline std::string Misfit(QWidget* widget, const QString& text) {
    const QFontMetrics fm(widget->font());
    const QRect r = widget->rect();
    QSize need;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect wrapped = fm.boundingRect(QRect(0, 0, r.width(), 10000), flags, text);
        need = QSize(fm.horizontalAdvance(text), wrapped.height());
        if (label->wordWrap()) need.setWidth(std::min(need.width(), wrapped.width()));
    } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        // The box, the gap and the text, in a line as high as either.
        const QStyle* style = widget->style();
        need = QSize(widget->sizeHint().width(),
                     std::max(fm.height(), style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget)));
    } else {
        need = QSize(fm.horizontalAdvance(text) + 4, fm.height()); // a push button's text
    }
    if (need.width() <= r.width() && need.height() <= r.height()) return std::string();
    return "\"" + text.toStdString() + "\" needs " + std::to_string(need.width()) + " x " +
           std::to_string(need.height()) + ", has " + std::to_string(r.width()) + " x " + std::to_string(r.height());
}
