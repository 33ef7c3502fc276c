#include "monkey/ActionPlayer.h"

#include "app/MainWnd.h"
#include "app/MenuCommands.h"
#include "controls/SMenu.h"
#include "monkey/ScreenWindows.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"
#include "support/KeyAtFocus.h"
#include "support/UserInput.h"

#include <QApplication>

#include <algorithm>

namespace {

CPoint PointIn(const Wnd& w, int fx, int fy) {
    CRect r;
    w.GetClientRect(&r);
    return CPoint(std::max(0, r.Width() - 1) * fx / 999, std::max(0, r.Height() - 1) * fy / 999);
}

bool EndsTheProgram(const Wnd& w, MainWnd& main) {
    if (&w == &main) return false;
    auto* item = dynamic_cast<const MenuButton*>(&w);
    return item && main.mmenu && w.GetParent() == main.mmenu.get() && main.nmenu == 0 && item->id == kFileExit;
}

// A press at from, the moves and the release, while w lasts (a press may
// close the menu w is in, which deletes w).
void DragBy(Wnd& w, CPoint from, const MonkeyAction& a) {
    const Wnd* q = &w;
    CPoint s = ScreenPoint(w, from);
    const auto mods = Qt::KeyboardModifiers(a.mods);
    QtMouseAt(w, QEvent::MouseMove, s, Qt::NoButton, mods);
    if (IsWindow(q)) QtMouseAt(w, QEvent::MouseButtonPress, s, Qt::LeftButton, mods);
    const int steps = std::max(1, a.steps);
    for (int i = 1; i <= steps && IsWindow(q); ++i)
        QtMouseAt(w, QEvent::MouseMove, s + CPoint(a.dx * i / steps, a.dy * i / steps), Qt::LeftButton, mods);
    if (IsWindow(q)) QtMouseAt(w, QEvent::MouseButtonRelease, s + CPoint(a.dx, a.dy), Qt::NoButton, mods);
}

// The canvas point over the middle of object number n, kept inside the canvas.
bool ObjectPoint(MainWnd& main, int n, CPoint& at) {
    KxScene* scene = StBase::gscene;
    if (!scene || n < 0 || n >= static_cast<int>(scene->objs.size())) return false;
    at = Centre(scene->objs[static_cast<size_t>(n)]->GetRect(1)) + main.view.zpos;
    CRect r;
    main.view.GetClientRect(&r);
    at.x = std::clamp(at.x, 0, std::max(0, r.Width() - 1));
    at.y = std::clamp(at.y, 0, std::max(0, r.Height() - 1));
    return true;
}

// A key pressed and released where the keyboard goes, or on the active
// window when no window has the focus; false when neither is there.
bool KeyWhereTheKeyboardIs(int key, Qt::KeyboardModifiers mods, const QString& text) {
    if (KeyAtFocus(key, mods, text)) return true;
    Wnd* active = Wnd::GetActiveWindow();
    if (!active || !active->widget()) return false;
    QtKeyPress(active->widget(), key, mods, text);
    return true;
}

// The key Qt names for a key that types c: its capital letter's code, or no
// known key for a character outside the basic plane.
int KeyOf(char32_t c) {
    if (c > 0xFFFF) return Qt::Key_unknown;
    return static_cast<int>(QChar(static_cast<char16_t>(c)).toUpper().unicode());
}

} // namespace

void SettleInput() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        PumpMessages();
    }
    for (int tries = 0; QApplication::activePopupWidget() && tries < 3; ++tries) {
        QtKeyPress(QApplication::activePopupWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        PumpMessages();
    }
}

bool PlayAction(const MonkeyAction& a, MainWnd& main, const Wnd* modal) {
    const auto mods = Qt::KeyboardModifiers(a.mods);
    if (a.kind == MonkeyAction::Key) {
        if (!KeyWhereTheKeyboardIs(a.key, mods, QString::fromStdString(a.text))) return false;
        PumpMessages();
        return true;
    }
    if (a.kind == MonkeyAction::Type) {
        // A key for each character, as a keyboard or an input method gives
        // them: a combining accent or an emoji comes as a key of its own.
        for (char32_t c : QString::fromStdString(a.text).toUcs4()) {
            if (!KeyWhereTheKeyboardIs(KeyOf(c), Qt::NoModifier, QString::fromUcs4(&c, 1))) return false;
            PumpMessages();
        }
        return true;
    }
    if (a.kind == MonkeyAction::ClickObject || a.kind == MonkeyAction::DragObject) {
        CPoint at;
        if (modal || !main.view.IsWindowVisible() || !main.view.IsWindowEnabled() || !ObjectPoint(main, a.object, at))
            return false;
        if (a.kind == MonkeyAction::ClickObject) QtClick(main.view, at);
        else DragBy(main.view, at, a);
        return true;
    }
    Wnd* w = FindByPath(a.target, modal);
    if (!w || EndsTheProgram(*w, main)) return false;
    const CPoint at = PointIn(*w, a.fx, a.fy);
    switch (a.kind) {
    case MonkeyAction::Click: QtClick(*w, at, mods); break;
    case MonkeyAction::QuickClick: {
        const QPointer<QWidget> q = w->widget();
        for (QEvent::Type t : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QtMouseEvent(q, t, QPoint(at.x, at.y), t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, mods);
        PumpMessages();
        break;
    }
    case MonkeyAction::RightClick: {
        UserMouse(*w, QEvent::MouseMove, at, Qt::NoButton);
        if (IsWindow(w)) UserMouse(*w, QEvent::MouseButtonPress, at, Qt::RightButton);
        if (IsWindow(w)) UserMouse(*w, QEvent::MouseButtonRelease, at, Qt::RightButton);
        break;
    }
    case MonkeyAction::DoubleClick: {
        UserMouse(*w, QEvent::MouseMove, at, Qt::NoButton);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease})
            if (IsWindow(w)) UserMouse(*w, t, at);
        break;
    }
    case MonkeyAction::Drag: DragBy(*w, at, a); break;
    case MonkeyAction::Wheel:
        QtWheelEvent(w->widget(), QPoint(at.x, at.y), a.dy, mods);
        PumpMessages();
        break;
    case MonkeyAction::ChooseItem: {
        auto* list = dynamic_cast<CComboBox*>(w);
        if (!list || list->GetCount() <= 0) return false;
        ChooseInList(*list, a.object % list->GetCount());
        break;
    }
    case MonkeyAction::CloseBox:
        if (w == &main || w->GetStyle() & WS_CHILD) return false;
        CloseBox(*w);
        break;
    default: return false;
    }
    return true;
}
