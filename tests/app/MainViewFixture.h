#pragma once

// The main window's canvas with squares and texts placed in scene pixels,
// and the mouse and keys a user would use on it, as Qt events.

#include "app/MainWndFixture.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"
#include "scene/SceneFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <string>

class MainViewFixture : public MainWndFixture {
  protected:
    MainView& view() { return mw.view; }
    KxScene& scene() { return *StBase::gscene; }

    // A square of side size with its top-left at (x, y) in scene pixels, on top.
    KxShape* AddSquare(float x, float y, float size, const char* name) {
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&scene(), KXT_SHAPE, 1));
        MakeSquareShape(*s, x, y, size);
        s->name = name;
        scene().ClearCache();
        return s;
    }
    KxText* AddText(float x, float y, const char* text) {
        auto* t = static_cast<KxText*>(KxGroup::CreateObj(&scene(), KXT_TEXT, 1));
        t->text = text;
        t->font = "DejaVu Sans";
        t->mat = MatScale(80) * MatTranslateXY(x + 40, y + 40);
        scene().ClearCache();
        return t;
    }
    // The canvas point of a scene point, as last painted.
    CPoint ViewPt(int x, int y) { return CPoint(x, y) + view().zpos; }
    void Repaint() { view().Reset(0); }

    // The mouse on a client point of w; press and release change the
    // buttons held.
    void Mouse(Wnd& w, QEvent::Type type, CPoint pt, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPointF local(pt.x, pt.y), global(w.widget()->mapToGlobal(QPoint(pt.x, pt.y)));
        if (type == QEvent::MouseButtonPress) held |= button;
        if (type == QEvent::MouseButtonRelease) held &= ~button;
        QMouseEvent e(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        QApplication::sendEvent(w.widget(), &e);
        PumpMessages();
    }
    void Click(CPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(view(), QEvent::MouseButtonPress, pt, Qt::LeftButton, mods);
        Mouse(view(), QEvent::MouseButtonRelease, pt, Qt::LeftButton, mods);
    }
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(view(), QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
        Mouse(view(), QEvent::MouseMove, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), Qt::LeftButton, mods);
        Mouse(view(), QEvent::MouseMove, to, Qt::LeftButton, mods);
        Mouse(view(), QEvent::MouseButtonRelease, to, Qt::LeftButton, mods);
    }
    // A key pressed on w, with the text it types.
    void Key(Wnd& w, int key, const char* text = "", Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods, QString::fromLatin1(text));
        QApplication::sendEvent(w.widget(), &e);
        PumpMessages();
    }
    // The names of the selected top-level objects, bottom first.
    std::string Selected() {
        std::string s;
        for (KxObj* o : scene().objs)
            if (o->selected) s += o->name;
        return s;
    }

    Qt::MouseButtons held = Qt::NoButton;
};
