#pragma once

class QEvent;
class QWidget;

// The keyboard cues of a top-level window: whether the focus is marked in
// it (Qt's WA_KeyboardFocusChange, which the styles and the owner-drawn
// buttons read). They are hidden until the keyboard is used in the window,
// unless the window was activated while a key was the user's last input.

// Notes a user's input event: a key press or a mouse press.
void NoteUserInput(const QEvent* e);
// Whether the user's last input was a key.
bool KeyboardWasLast();
// Marks the focus in window from now on, the control that has it at once.
void ShowFocusCues(QWidget* window);
