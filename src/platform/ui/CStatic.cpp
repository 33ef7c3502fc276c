/*
 * Backs the static control with a QLabel whose alignment, wrapping and frame come from the SS_
 * style bits, and keeps the label's text in step with the window text.
 */
#include "platform/ui/CStatic.h"

#include "platform/core/CodePage.h"

#include <QLabel>

QWidget* CStatic::CreateWidget(QWidget* parent) {
    auto* l = new QLabel(parent);
    const DWORD style = GetStyle();
    // SS_CENTER wins when both SS_CENTER and SS_RIGHT are set.
    Qt::Alignment a = (style & SS_CENTER) ? Qt::AlignHCenter : (style & SS_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    a |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    l->setAlignment(a);
    // Vertically centred text stays on one line; other text wraps.
    l->setWordWrap(!(style & SS_CENTERIMAGE));
    if (style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

void CStatic::SetWindowText(const std::string& text) {
    if (auto* l = qobject_cast<QLabel*>(widget())) l->setText(AnsiToQString(text));
    Wnd::SetWindowText(text);
}
