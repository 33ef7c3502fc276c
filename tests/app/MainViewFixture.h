#pragma once

// The main window's canvas with squares and texts placed in scene pixels,
// and the mouse and keys a user would use on it, as Qt events.

#include "app/MainWndFixture.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"
#include "scene/SceneFixture.h"
#include "support/UserInput.h"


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

    // A click and a drag (in two moves) on client points of the canvas.
    void Click(CPoint pt, Qt::KeyboardModifiers mods = Qt::NoModifier) { QtClick(view(), pt, mods); }
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const CSize half((to.x - from.x) / 2, (to.y - from.y) / 2);
        QtDrag(view(), from, {half, CSize(to.x - from.x - half.cx, to.y - from.y - half.cy)}, mods);
    }
    // The names of the selected top-level objects, bottom first.
    std::string Selected() {
        std::string s;
        for (KxObj* o : scene().objs)
            if (o->selected) s += o->name;
        return s;
    }
};
