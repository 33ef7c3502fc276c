/*
 * Maps the edit control onto a QLineEdit, or a QPlainTextEdit under ES_MULTILINE, and turns their
 * signals into EN_CHANGE and EN_KILLFOCUS for the parent. The setting_ flag marks text set by
 * code. The code page guard lets such text through untouched, and the change handler then notifies
 * even when the text matches the guard's held copy. One-line text converts through codePage_. Text
 * of several lines converts through the ANSI code page, with CR LF turned to LF and back.
 * SetCodePage needs the widget to exist, so the guard is installed after CreateWidget's own
 * textChanged handler.
 */
#include "platform/ui/CEdit.h"

#include "platform/core/CodePage.h"
#include "platform/ui/FocusLoss.h"
#include "platform/ui/StdControl.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>

#include <algorithm>

// Refuses an edit of the user that brings in characters the edit's code page
// lacks; characters the text held already (shown for bytes the code page
// leaves undefined) may stay.
class CEdit::CodePageGuard : public QValidator {
public:
    // held_ follows every textChanged, so between changes it is the current text; validate
    // compares against it to tell characters already present from new ones.
    CodePageGuard(CEdit& edit, QLineEdit* line) : QValidator(line), edit_(edit), held_(line->text()) {
        connect(line, &QLineEdit::textChanged, this, [this](const QString& text) { held_ = text; });
    }
    // The text before the change under way.
    const QString& held() const { return held_; }

    State validate(QString& input, int& pos) const override {
        // Text set by code is never composed or refused.
        if (edit_.setting_) return Acceptable;
        // A letter typed and a combining mark after it are one character.
        const QString composed = ComposeForCodePage(edit_.codePage_, input);
        if (composed != input) {
            // The cursor goes to where the composed text before it ends, at most the new length:
            // if a letter and its mark, two units left of a cursor at 2, compose to one unit, the
            // cursor goes to 1.
            pos = static_cast<int>(std::min(ComposeForCodePage(edit_.codePage_, input.left(pos)).size(), composed.size()));
            input = composed;
        }
        const std::u16string missing = CharsNotInCodePage(edit_.codePage_, input.toStdU16String());
        const std::u16string held = held_.toStdU16String();
        std::u16string fresh;
        // Steps one character at a time, a surrogate pair as two units, so each missing character
        // is looked up in the held text whole; only those the held text lacks count as fresh.
        for (size_t i = 0; i < missing.size();) {
            const size_t n = QChar::isHighSurrogate(missing[i]) && i + 1 < missing.size() ? 2 : 1;
            const std::u16string_view c = std::u16string_view(missing).substr(i, n);
            if (held.find(c) == std::u16string::npos) fresh.append(c);
            i += n;
        }
        if (fresh.empty()) return Acceptable;
        edit_.refused_ = fresh;
        NotifyParent(&edit_, EN_REFUSED);
        // Invalid makes QLineEdit reject the whole edit, after the parent has had EN_REFUSED with
        // refused_ filled.
        return Invalid;
    }

private:
    CEdit& edit_;
    QString held_;
};

QWidget* CEdit::CreateWidget(QWidget* parent) {
    const DWORD style = GetStyle();
    const bool frame = (style & WS_BORDER) || (GetExStyle() & WS_EX_CLIENTEDGE);
    if (style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        // ES_AUTOHSCROLL keeps each line unwrapped; otherwise lines wrap at the widget's width.
        e->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setReadOnly(style & ES_READONLY);
        e->setTabChangesFocus(true);
        if (!frame) e->setFrameShape(QFrame::NoFrame);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] { NotifyParent(this, EN_CHANGE); });
        NotifyFocusLoss(this, e, EN_KILLFOCUS);
        return e;
    }
    auto* e = new QLineEdit(parent);
    e->setFrame(frame);
    e->setReadOnly(style & ES_READONLY);
    e->setAlignment((style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    if (style & ES_NUMBER)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    QObject::connect(e, &QLineEdit::textChanged, e, [this, e](const QString& text) {
        // A refused edit puts the text back as it was: no change.
        auto* guard = dynamic_cast<const CodePageGuard*>(e->validator());
        // This handler runs before the guard's, so held() is still the text before this change; a
        // match while setting_ is clear is a refused edit put back.
        if (guard && !setting_ && text == guard->held()) return;
        NotifyParent(this, EN_CHANGE);
    });
    NotifyFocusLoss(this, e, EN_KILLFOCUS);
    return e;
}

void CEdit::SetCodePage(int codePage) {
    codePage_ = codePage;
    auto* e = qobject_cast<QLineEdit*>(widget());
    if (e && !dynamic_cast<const CodePageGuard*>(e->validator())) e->setValidator(new CodePageGuard(*this, e));
}

void CEdit::SetWindowText(const std::string& text) {
    // Setting the text always notifies, also when it does not change.
    bool same = GetWindowText() == text;
    if (auto* e = qobject_cast<QLineEdit*>(widget())) {
        setting_ = true;
        e->setText(CodePageToQString(codePage_, text));
        setting_ = false;
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(widget())) {
        QString s = AnsiToQString(text);
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // For a same text setPlainText is skipped and the notice sent directly, so one EN_CHANGE
        // comes either way.
        if (same) return NotifyParent(this, EN_CHANGE);
        m->setPlainText(s);
        return;
    }
    if (same) NotifyParent(this, EN_CHANGE);
}

std::string CEdit::GetWindowText() const {
    if (auto* e = qobject_cast<QLineEdit*>(widget())) return QStringToCodePage(codePage_, e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(widget())) {
        QString s = m->toPlainText();
        s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return QStringToAnsi(s);
    }
    // Before the widget exists the text is empty.
    return std::string();
}

void CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(widget())) e->setReadOnly(readOnly);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(widget())) m->setReadOnly(readOnly);
}

void CEdit::SetSel(int start, int end) {
    if (auto* e = qobject_cast<QLineEdit*>(widget())) {
        // A negative start clears the selection; a negative end means the end of the text, so
        // SetSel(2, -1) on "hello" selects "llo" (from 2, length 3).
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
