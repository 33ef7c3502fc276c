/*
 * Builds a scene of four objects (two squares at indexes 0 and 1, the text at 2, the bitmap at 3)
 * with every effect switched on for the squares, and records each message posted so tests can
 * count scene-change notices. Tests open the dialog through Open, act with simulated input, then
 * read objects back through Value, which routes each key to the field, sub-object or property that
 * holds it. TearDown drops the hooks first and then closes whatever dialog is still up, so a
 * failed test does not leave a window for the next one.
 */
#pragma once

// The main window over a document of two styled squares, a text and a
// bitmap, and the layer-style dialog it opens, driven by Qt input.

#include "app/MainWndFixture.h"
#include "app/StyleDlgCancel.h"
#include "support/UserInput.h"
#include "app/dialogs/StyleDlg.h"
#include "app/forms/FcControls.h"
#include "controls/ControlMessages.h"
#include "graphics/KeyHelpers.h"
#include "graphics/OutlineTestUtil.h"
#include "scene/CachedBitmap.h"
#include "scene/KxBitmap.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

class StyleDlgTest : public MainWndFixture {
  protected:
    void SetUp() override {
        MainWndFixture::SetUp();
        AfxSetMainWnd(&mw);
        // The dialog keeps its requested page and window position in statics across openings, so
        // both are reset here to give each test the same start.
        StyleDlg::requested = fGeneral;
        StyleDlg::wpos = CPoint(-1, -1);
        KxScene& doc = *StBase::gscene;
        for (int n = 0; n < 2; ++n) {
            auto* s = new KxShape;
            KxOutline ol;
            MakeOutline(ol, {Square(0, 0, 640)});
            s->SetOutline(ol);
            // Each 640-unit square is scaled by 60 and shifted 80 further right than the previous
            // one: n = 0 sits at x 60, n = 1 at x 140.
            s->mat = MatScale(60) * MatTranslateXY(60 + 80 * n, 60);
            doc.objs.push_back(s);
        }
        text = new KxText;
        text->text = "Ab";
        text->mat = MatScale(40) * MatTranslateXY(100, 150);
        doc.objs.push_back(text);
        bitmap = new KxBitmap;
        SImage pixels;
        // The assert returns from SetUp on failure, so no test runs with a bitmap whose image is
        // missing.
        ASSERT_EQ(pixels.Create(8, 8, 0xFF3080C0), 1);
        CacheImage("dot", pixels);
        bitmap->bmid = "dot";
        doc.objs.push_back(bitmap);
        // Every style on, with values the pages show.
        Select({0, 1});
        // The squares are selected first because the tests read these settings back from objects 0
        // and 1.
        for (const char* key : {"styles.outshad.enable", "styles.outglow.enable", "styles.inshad.enable",
                                "styles.inglow.enable", "styles.emboss.enable", "styles.stroke.enable",
                                "styles.glitter.enable", "styles.reflect.enable"})
            doc.SetProp(key, 1);
        // The Stroke test treats this fill value as the linear gradient it starts from.
        doc.SetProp("styles.stroke.fill", 1);
        // Every posted message is kept, so tests clear posts right before the action they want to
        // count.
        SetPostRecorder([this](const MSG& m) { posts.push_back(m); });
    }
    void TearDown() override {
        // The hooks go first so that closing the dialog cannot run a test's lambda after the
        // locals it captured are gone.
        SetModalHook(nullptr);
        SetPostRecorder(nullptr);
        // The loop stops once no dialog is active or a Close click fails to change the active
        // window, so it cannot spin forever.
        while (Dlg() && CloseStyleDlg()) {
        }
        AfxSetMainWnd(nullptr);
        MainWndFixture::TearDown();
    }

    // Selects the document's objects of these indexes only.
    void Select(std::initializer_list<int> which) {
        KxScene& doc = *StBase::gscene;
        for (KxObj* o : doc.objs) o->SetSelected(0);
        // The indexes are not checked: each must be below the count of objects.
        for (int n : which) doc.objs[static_cast<size_t>(n)]->SetSelected(1);
    }
    KxObj& Obj(int n) { return *StBase::gscene->objs[static_cast<size_t>(n)]; }
    // The value of one object; the root answers the blend and the name.
    PropValue Value(int n, std::string_view key) {
        KxObj& o = Obj(n);
        // The blend and the name are plain fields of the object rather than properties; the name
        // comes back as a pointer, which callers unwrap with PropToPtr<const std::string>.
        if (key == "styles.general.blend") return o.blend;
        if (key == "styles.general.objname") return PropFromPtr(&o.name);
        PropValue v = 0;
        // Gloss and reflection settings live on sub-objects that take only the last part of the
        // key; every other key goes whole to the object, and a key it does not fill leaves the
        // value at 0.
        if (key.starts_with("styles.glitter."))
            o.glitter.GetProp(KeyTail(key), v);
        else if (key.starts_with("styles.reflect."))
            o.reflect.GetProp(KeyTail(key), v);
        else
            o.GetProp(key, v);
        return v;
    }

    // The dialog open over the main window, if any.
    static StyleDlg* Dlg() { return dynamic_cast<StyleDlg*>(Wnd::GetActiveWindow()); }
    StyleDlg& Open(WPARAM page) {
        // A page of 0 opens at StyleDlg::requested; pumping lets the main window handle the post
        // and make the dialog active before it is looked up.
        mw.PostMessage(WM_STYLE_DIALOG, page, 0);
        PumpMessages();
        StyleDlg* d = Dlg();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    static std::vector<std::string> ListTexts(StyleDlg& d) {
        std::vector<std::string> out;
        for (int i = 0; i < d.m_combo.GetCount(); ++i) {
            std::string s;
            d.m_combo.GetLBText(i, s);
            out.push_back(s);
        }
        return out;
    }
    int ScenePosts() const {
        int n = 0;
        // The bool adds 0 or 1, so only scene-change posts addressed to the main window are
        // counted.
        for (const MSG& m : posts) n += m.message == WM_SCENE_CHANGED && m.hwnd == &mw;
        return n;
    }

    KxText* text = nullptr;
    KxBitmap* bitmap = nullptr;
    std::vector<MSG> posts;
};
