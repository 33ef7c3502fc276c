#pragma once

// A user answering the modal windows Qt shows itself (the file dialog, its
// questions) by typing into them, while the code under test waits in their
// event loops.

#include "support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

// Types s into an edit as a user enters it: a letter, digit or sign of a
// keyboard layout as its key with the text it types, a character of the
// scripts written through an input method (CJK, emoji) as that method's
// commit.
inline void TypeKeys(QWidget* edit, const QString& s) {
    for (char32_t c : s.toUcs4()) {
        const QString text = QString::fromUcs4(&c, 1);
        if (c >= 0x2E80) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit, &commit);
            continue;
        }
        // A key's code is its character's upper case.
        QtKeyPress(edit, static_cast<int>(QChar::toUpper(c)), Qt::NoModifier, text);
    }
}

// Replaces the text of an edit by s, typed.
inline void TypeText(QWidget* edit, const QString& s) {
    QtKeyPress(edit, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    TypeKeys(edit, s);
}

// Types s after the text the edit holds.
inline void TypeOn(QWidget* edit, const QString& s) {
    QtKeyPress(edit, Qt::Key_End);
    TypeKeys(edit, s);
}

// Steps a user takes, each on the modal window that is up when it comes: a
// step answers false when the window up is not the one it wants yet.
// Whatever is still up when the steps end or time runs out is closed.
class DialogUser {
  public:
    using Step = std::function<bool(QWidget*)>;
    explicit DialogUser(std::deque<Step> steps) : steps_(std::move(steps)) { Poll(); }
    ~DialogUser() { *alive_ = false; }
    bool done() const { return steps_.empty(); }

  private:
    void Poll() {
        std::shared_ptr<bool> alive = alive_;
        QTimer::singleShot(10, [this, alive] {
            if (*alive) Poll();
        });
        QWidget* up = QApplication::activeModalWidget();
        if (!up) return;
        if (steps_.empty() || deadline_.hasExpired()) {
            if (auto* d = qobject_cast<QDialog*>(up)) d->reject();
            return;
        }
        // The keyboard goes to the window up, as the window system gives it
        // (without a window manager, the test asks for it), or to a list
        // the window opened over itself.
        if (!QApplication::activePopupWidget() && QApplication::activeWindow() != up) {
            up->activateWindow();
            return;
        }
        // Taken off first: a step's key may bring up the next window at once.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (!step(up)) steps_.push_front(std::move(step));
    }
    std::deque<Step> steps_;
    QDeadlineTimer deadline_{30000}; // generous: two loaded cores under the sanitizers
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The name typed into a file name field (none: the name it shows kept), or
// after what it shows when after is set, and Enter.
inline void EnterFileName(QLineEdit* edit, const QString& name, bool after = false) {
    if (after)
        TypeOn(edit, name);
    else if (!name.isEmpty())
        TypeText(edit, name);
    // Enter goes to the list of completions when one came up.
    QWidget* list = QApplication::activePopupWidget();
    QtKeyPress(list ? list : edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

// EnterFileName on the file dialog's name field.
inline DialogUser::Step TypeFileName(const QString& name, bool after = false) {
    return [name, after](QWidget* up) {
        auto* dlg = qobject_cast<QFileDialog*>(up);
        auto* edit = dlg ? dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit) return false;
        EnterFileName(edit, name, after);
        return true;
    };
}

// A key on the message box up (Escape: No), its text kept in asked.
inline DialogUser::Step AnswerBox(int key, QString* asked = nullptr) {
    return [key, asked](QWidget* up) {
        auto* box = qobject_cast<QMessageBox*>(up);
        if (!box) return false;
        if (asked) *asked = box->text();
        QtKeyPress(box->focusWidget() ? box->focusWidget() : box, key);
        return true;
    };
}

// A click on button which of the message box up, its text kept in asked.
inline DialogUser::Step ClickInBox(QMessageBox::StandardButton which, QString* asked = nullptr) {
    return [which, asked](QWidget* up) {
        auto* box = qobject_cast<QMessageBox*>(up);
        QAbstractButton* button = box ? box->button(which) : nullptr;
        if (!button) return false;
        if (asked) *asked = box->text();
        const QPoint at = button->rect().center();
        QtMouseEvent(button, QEvent::MouseButtonPress, at);
        QtMouseEvent(button, QEvent::MouseButtonRelease, at);
        return true;
    };
}

// Escape on the file dialog up: cancelled.
inline DialogUser::Step CancelFileDialog() {
    return [](QWidget* up) {
        if (!qobject_cast<QFileDialog*>(up)) return false;
        // A list of completions that came up takes the first Escape.
        if (QWidget* list = QApplication::activePopupWidget()) {
            QtKeyPress(list, Qt::Key_Escape);
            return false;
        }
        QtKeyPress(up->focusWidget() ? up->focusWidget() : up, Qt::Key_Escape);
        return true;
    };
}
