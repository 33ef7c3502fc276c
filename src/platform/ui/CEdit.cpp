#include "platform/ui/CEdit.h"

#include "platform/core/CodePage.h"
#include "platform/ui/StdControl.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>

QWidget* CEdit::CreateWidget(QWidget* parent) {
    const DWORD style = GetStyle();
    const bool frame = (style & WS_BORDER) || (GetExStyle() & WS_EX_CLIENTEDGE);
    if (style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setReadOnly(style & ES_READONLY);
        e->setTabChangesFocus(true);
        if (!frame) e->setFrameShape(QFrame::NoFrame);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] { NotifyParent(this, EN_CHANGE); });
        return e;
    }
    auto* e = new QLineEdit(parent);
    e->setFrame(frame);
    e->setReadOnly(style & ES_READONLY);
    e->setAlignment((style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    if (style & ES_NUMBER)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    QObject::connect(e, &QLineEdit::textChanged, e, [this] { NotifyParent(this, EN_CHANGE); });
    return e;
}

void CEdit::SetWindowText(const std::string& text) {
    // Setting the text always notifies, also when it does not change.
    bool same = GetWindowText() == text;
    if (auto* e = qobject_cast<QLineEdit*>(widget())) {
        e->setText(AnsiToQString(text));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget())) {
        QString s = AnsiToQString(text);
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (same) return NotifyParent(this, EN_CHANGE);
        m->setPlainText(s);
        return;
    }
    if (same) NotifyParent(this, EN_CHANGE);
}

std::string CEdit::GetWindowText() const {
    if (auto* e = qobject_cast<QLineEdit*>(widget())) return QStringToAnsi(e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(widget())) {
        QString s = m->toPlainText();
        s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return QStringToAnsi(s);
    }
    return std::string();
}

void CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(widget())) e->setReadOnly(readOnly);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(widget())) m->setReadOnly(readOnly);
}

void CEdit::SetSel(int start, int end) {
    if (auto* e = qobject_cast<QLineEdit*>(widget())) {
        if (start < 0) e->deselect();
        else e->setSelection(start, (end < 0 ? static_cast<int>(e->text().size()) : end) - start);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget())) {
        QTextCursor c = m->textCursor();
        if (start < 0) {
            c.clearSelection();
        } else {
            c.setPosition(start);
            c.setPosition(end < 0 ? static_cast<int>(m->toPlainText().size()) : end, QTextCursor::KeepAnchor);
        }
        m->setTextCursor(c);
    }
}
