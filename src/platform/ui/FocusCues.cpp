/*
 * Records whether the user's last input was a key or a mouse press, and switches a window's focus
 * cues on once, repainting the focused control.
 */
#include "platform/ui/FocusCues.h"

#include "platform/ui/Wnd.h"

#include <QEvent>
#include <QWidget>

namespace {

// One flag for the whole program, not one per window.
bool g_keyed = false;

} // namespace

void NoteUserInput(const QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: g_keyed = true; break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: g_keyed = false; break;
    default: break;
    }
}

bool KeyboardWasLast() { return g_keyed; }

void ShowFocusCues(QWidget* window) {
    // A window whose cues are already on is left alone.
    if (!window || window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget* focus = window->focusWidget();
    if (!focus) return;
    // An owner-drawn control paints from its own picture: it is drawn anew.
    if (Wnd* w = Wnd::FromWidget(focus)) w->Invalidate();
    // Qt-drawn widgets repaint through update alone.
    focus->update();
}
