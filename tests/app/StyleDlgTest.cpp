/*
 * Drives the layer-style dialog the way a user would, with list choices, typing, keys, the wheel
 * and clicks, and checks what reaches the selected objects, the undo and redo state, the page
 * list, the window position and which rows are enabled. Each test opens the dialog through the
 * fixture's Open, acts on its controls, checks through Value, ScenePosts and Dlg, and usually
 * closes it before opening it again. EnabledRows turns a page's enabled rows into one string so
 * that a whole page's state can be compared at once.
 */
#include "app/StyleDlgFixture.h"
#include "controls/ColorBar.h"
#include "graphics/KeyHelpers.h"
#include "platform/ui/VeriDlg.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

// What the user does to a row.
enum class Act { Type, Toggle, Next };

// The last parts of the keys of the rows that take input, in row order.
std::string EnabledRows(const VuForm& f) {
    std::string out;
    for (int n = 0; n < f.nctrl; ++n) {
        const FcCtrl* c = f.ctrl[n];
        // Button rows keep their own enabled flag, so it is read instead of the window's state;
        // only the row's first window is looked at.
        const auto* b = dynamic_cast<const BaseButton*>(c->wnds[0]);
        // The separator goes only between items, giving for example "enable,style,opacity".
        if (b ? b->enabled : c->wnds[0]->IsWindowEnabled()) out += (out.empty() ? "" : ",") + KeyTail(c->key);
    }
    return out;
}

// The window's rectangle on the screen.
CRect WindowRect(const Wnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

} // namespace

TEST_F(StyleDlgTest, AMouseChoiceInEveryListOfEveryPageKeepsTheDialogOpenAndReachesTheObjects) {
    // A square and the text, so that every page is offered, the Text page included.
    Select({0, 2});
    const int pages[] = {fGeneral, fText, fGrad,    fOutShad, fOutGlow, fInShad,
                         fInGlow,  fEmboss, fStroke, fGlitter, fReflect};
    int lists = 0;
    for (int page : pages) {
        StyleDlg& d = Open(static_cast<WPARAM>(page));
        ASSERT_NE(d.cur, nullptr);
        SCOPED_TRACE(page);
        VuForm& form = *d.cur;
        for (int n = 0; n < form.nctrl; ++n) {
            auto* row = dynamic_cast<FcComboBox*>(form.ctrl[n]);
            if (!row || !row->combo.IsWindowEnabled()) continue;
            SCOPED_TRACE(row->key);
            const int count = row->combo.GetCount();
            ASSERT_GT(count, 0);
            // The next item, wrapping round, always differs from the current one: with 3 items and
            // item 2 shown, the choice is 0.
            const int choice = (row->combo.GetCurSel() + 1) % count;
            ASSERT_TRUE(ChooseInList(row->combo, choice)) << "the list dropped and closed on the choice";
            ASSERT_EQ(Dlg(), &d) << "the dialog stays open";
            ++lists;
            // A preset writes a whole set of values, so its own index is not what the object
            // holds.
            if (KeyTail(row->key) == "presets") continue; // a set of values, checked elsewhere
            EXPECT_EQ(row->combo.GetCurSel(), choice);
            // Rows whose keys start with "text." belong to the text object at index 2; all others
            // are read from the first square.
            const int owner = row->key.starts_with("text.") ? 2 : 0;
            // String rows store the item's text rather than its index.
            if (row->strmode)
                EXPECT_EQ(*PropToPtr<const std::string>(Value(owner, row->key)), row->text);
            else
                EXPECT_EQ(Value(owner, row->key), choice);
        }
        // The page list itself.
        ASSERT_TRUE(ChooseInList(d.m_combo, d.m_combo.GetCurSel() == 0 ? 1 : 0));
        ASSERT_EQ(Dlg(), &d);
        EXPECT_NE(d.cur, &form);
        EXPECT_TRUE(CloseStyleDlg());
    }
    // The count covers every enabled list on every page, presets included, so a page that loses or
    // gains a list changes it.
    EXPECT_EQ(lists, 9) << "the pages' lists were tried";
}

TEST_F(StyleDlgTest, AReportWhileSwitchingPagesLeavesTheDialogOpenAndGoingOn) {
    // A composition outside the list: the General page reports it.
    Obj(0).blend = 5;
    Obj(1).blend = 5;
    // The real error dialog is put in place so that the report becomes a modal window the hook can
    // see and answer.
    const ErrorDialogFn was = SetErrorDialog(ShowErrorDialog);
    std::vector<Wnd*> owners;
    SetModalHook([&](CDialog& report) {
        EXPECT_EQ(report.GetWindowText(), "Fatal Error");
        owners.push_back(report.GetOwner());
        Click(*report.GetDlgItem(IDOK)); // "Retry"
    });
    StyleDlg& d = Open(fGrad);
    Key(d.m_combo, Qt::Key_Home); // on to "General"
    SetErrorDialog(was);
    // One while the page is built, one when it is shown, over the dialog.
    ASSERT_EQ(owners.size(), 2u);
    // The last report must be owned by the style dialog, not the main window, so it stays over it.
    EXPECT_EQ(owners.back(), &d);
    ASSERT_EQ(Dlg(), &d) << "the dialog goes on";
    EXPECT_EQ(d.cur, &d.general);
    // From General, one step down reaches the shape-fill page: the list keeps its page order after
    // the report.
    Key(d.m_combo, Qt::Key_Down);
    EXPECT_EQ(d.cur, &d.grad);
}

TEST_F(StyleDlgTest, TheDialogOpensWhereItWasClosed) {
    CRect first;
    for (int n = 0; n < 5; ++n) {
        StyleDlg& d = Open(fGeneral);
        // The first opening fixes the rectangle that every later one must match.
        if (n == 0) first = WindowRect(d);
        EXPECT_EQ(WindowRect(d), first) << n;
        Click(*d.GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
        // Close records the window's top-left corner, which the next opening then uses.
        EXPECT_EQ(StyleDlg::wpos, first.TopLeft()) << n;
    }
}

TEST_F(StyleDlgTest, TheWheelChangesAListOnlyWhileItHasTheFocus) {
    StyleDlg& d = Open(fGeneral);
    auto& blend = dynamic_cast<FcComboBox*>(d.general.FindCtrl("blend"))->combo;
    // The point is computed in screen coordinates and then turned into the dialog's client
    // coordinates, which is what QtWheel takes.
    const CPoint over = ScreenPoint(blend, CPoint(5, 5));
    CPoint inDialog = over;
    d.ScreenToClient(&inDialog);
    // -120 is one notch downward; without the focus neither the list nor the object may change.
    QtWheel(d, inDialog, -120);
    EXPECT_EQ(blend.GetCurSel(), 0) << "the list without the focus";
    EXPECT_EQ(Value(0, "styles.general.blend"), 0);
    // With the focus, it turns.
    blend.SetFocus();
    QtWheel(d, inDialog, -120);
    EXPECT_EQ(blend.GetCurSel(), 1);
    EXPECT_EQ(Value(0, "styles.general.blend"), 1);
}

TEST_F(StyleDlgTest, TickingAnEffectOnShowsItsRowsEnabledAtOnce) {
    // Drop shadow starts off, so the page opens with its rows disabled and off holds that look.
    StBase::gscene->SetProp("styles.outshad.enable", 0);
    StyleDlg& d = Open(fOutShad);
    auto& slider = dynamic_cast<FcSlider*>(d.outshad.FindCtrl("opacity"))->slider;
    // What the window shows when the window system next paints it.
    const auto shown = [&] { return slider.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage off = shown();
    // The first click turns the effect on and the second turns it off again.
    for (int on : {1, 0}) {
        Click(dynamic_cast<FcCheckBox*>(d.outshad.FindCtrl("enable"))->btn);
        ASSERT_EQ(slider.IsWindowEnabled(), on == 1);
        const QImage now = shown();
        slider.RedrawWindow();
        // What the widget grabs before any forced redraw must match a full redraw, so the change
        // was painted at once.
        EXPECT_TRUE(now == slider.backing()) << "shows its state without being touched: " << on;
        // Only the off state may look like the first image, so the enabled look must differ.
        EXPECT_EQ(now == off, on == 0) << on;
    }
}

TEST_F(StyleDlgTest, EachPageShowsTheSelectionAndWritesTheUsersChangeIntoEverySelectedObject) {
    struct Case {
        int page;
        const char* key;
        Act act;
        const char* typed;
        // Rows set to Next take their target at run time, so the 0 in the table goes unused; the
        // toggled enable goes from the fixture's 1 to 0.
        PropValue want; // for Act::Next: the item after the one shown
    } cases[] = {
        {fGeneral, "styles.general.blend", Act::Next, "", 0},
        {fGeneral, "styles.general.opacity", Act::Type, "40", 40},
        {fGeneral, "styles.general.embolden", Act::Type, "-30", -30},
        {fGrad, "styles.gradient.fill", Act::Next, "", 0},
        {fGrad, "styles.gradient.angle", Act::Type, "270", 270},
        {fOutShad, "styles.outshad.size", Act::Type, "33", 33},
        {fOutShad, "styles.outshad.enable", Act::Toggle, "", 0},
        {fOutGlow, "styles.outglow.spread", Act::Type, "12", 12},
        {fInShad, "styles.inshad.choke", Act::Type, "21", 21},
        {fInGlow, "styles.inglow.style", Act::Next, "", 0},
        {fEmboss, "styles.emboss.soften", Act::Type, "4", 4},
        {fEmboss, "styles.emboss.contour", Act::Next, "", 0},
        {fStroke, "styles.stroke.size", Act::Type, "7", 7},
        {fStroke, "styles.stroke.gscale", Act::Type, "120", 120},
        {fGlitter, "styles.glitter.rotate", Act::Type, "-45", -45},
        {fReflect, "styles.reflect.pos", Act::Type, "-20", -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        StyleDlg& d = Open(static_cast<WPARAM>(c.page));
        ASSERT_NE(d.cur, nullptr);
        FcCtrl* row = d.cur->FindCtrl(KeyTail(c.key));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetValue(), Value(0, c.key)) << "shows the selection";
        // One item down from the current value, for example blend 0 becomes 1.
        const PropValue want = c.act == Act::Next ? Value(0, c.key) + 1 : c.want;
        EXPECT_NE(Value(0, c.key), want) << "the case changes something";
        // Cleared so that ScenePosts counts only what this one action posted.
        posts.clear();
        switch (c.act) {
        case Act::Type: Type(dynamic_cast<FcSlider*>(row)->edit, c.typed); break;
        case Act::Toggle: Click(dynamic_cast<FcCheckBox*>(row)->btn); break;
        case Act::Next: Key(dynamic_cast<FcComboBox*>(row)->combo, Qt::Key_Down); break;
        }
        EXPECT_EQ(row->GetValue(), want);
        EXPECT_EQ(Value(0, c.key), want);
        // Object 1 is selected too, so the same edit must reach it.
        EXPECT_EQ(Value(1, c.key), want);
        EXPECT_GT(ScenePosts(), 0) << "the canvas hears of it";
        EXPECT_TRUE(CloseStyleDlg());
    }
}

TEST_F(StyleDlgTest, TheListOffersOnlyThePagesThatApplyToTheSelection) {
    const std::vector<std::string> all = {"General",      "Text",       "Shape Fill", "Drop Shadow",
                                          "Outer Glow",   "Inner Shadow", "Inner Glow", "Emboss",
                                          "Stroke",       "Gloss",      "Reflection"};
    std::vector<std::string> shapes = all;
    // The shape pages are the full list without "Text", its second entry.
    shapes.erase(shapes.begin() + 1);
    struct Case {
        std::initializer_list<int> selected;
        std::vector<std::string> pages;
    } cases[] = {
        {{3}, {"General", "Gloss", "Reflection"}},
        {{0}, shapes},
        {{2}, all},
        {{0, 3}, shapes},
    };
    for (const Case& c : cases) {
        Select(c.selected);
        // Text is requested each time, so opening with 0 shows whether that page can be honoured.
        StyleDlg::requested = fText;
        StyleDlg& d = Open(0);
        EXPECT_EQ(ListTexts(d), c.pages);
        // Only the full list includes Text, so its length tells whether the Text page is offered.
        const bool hasText = c.pages.size() == all.size();
        EXPECT_EQ(d.cur, hasText ? static_cast<VuForm*>(&d.text) : &d.general);
        // Text not being offered also resets the request to General, not just the page shown.
        EXPECT_EQ(StyleDlg::requested, hasText ? fText : fGeneral);
        EXPECT_EQ(d.text.IsWindowAlive(), hasText) << "a page not offered is not made";
        EXPECT_TRUE(CloseStyleDlg());
    }
}

TEST_F(StyleDlgTest, PagesChosenInTheListShowTheirRowsButTheDialogOpensAtTheRequestedOne) {
    // With -1 as the page, the dialog shows General and records it as requested.
    StyleDlg& d = Open(static_cast<WPARAM>(-1));
    EXPECT_EQ(d.cur, &d.general);
    EXPECT_EQ(StyleDlg::requested, fGeneral);
    EXPECT_TRUE(d.general.IsWindowVisible());
    for (VuForm* other : std::initializer_list<VuForm*>{&d.grad, &d.stroke, &d.glitter, &d.reflect})
        EXPECT_FALSE(other->IsWindowVisible()) << "only the page shown";
    Key(d.m_combo, Qt::Key_Down);
    EXPECT_EQ(d.cur, &d.grad);
    EXPECT_TRUE(d.grad.IsWindowVisible());
    EXPECT_FALSE(d.general.IsWindowVisible());
    // End reaches the last page in the list, Reflection.
    Key(d.m_combo, Qt::Key_End);
    EXPECT_EQ(d.cur, &d.reflect);
    EXPECT_TRUE(CloseStyleDlg());
    struct Case {
        int page;
        int shown;
    } cases[] = {{0, fGeneral}, {fStroke, fStroke}, {0, fStroke}};
    for (const Case& c : cases) {
        StyleDlg& again = Open(static_cast<WPARAM>(c.page));
        EXPECT_EQ(again.cur, c.shown == fGeneral ? static_cast<VuForm*>(&again.general) : &again.stroke)
            << c.page;
        EXPECT_TRUE(CloseStyleDlg());
    }
}

TEST_F(StyleDlgTest, CancelRestoresTheDocumentWithoutAnUndoStepAndCloseKeepsOneStep) {
    // A copy of the document taken before any edit, to compare against after Cancel and after
    // Undo.
    KxSceneHolder before;
    before.CopyFrom(*StBase::gscene);
    ASSERT_FALSE(StBase::gscene->CanUndo());
    // Each run edits two pages, so both Cancel and the single undo step must cover more than one
    // page.
    const auto edit = [&] {
        StyleDlg& d = Open(fOutShad);
        Type(dynamic_cast<FcSlider*>(d.cur->FindCtrl("opacity"))->edit, "5");
        Key(d.m_combo, Qt::Key_Down); // on to "Outer Glow"
        EXPECT_EQ(d.cur, &d.outglow);
        Click(dynamic_cast<FcCheckBox*>(d.cur->FindCtrl("enable"))->btn);
        EXPECT_FALSE(StBase::gscene->IsEqual(&before));
        return &d;
    };
    StyleDlg* d = edit();
    posts.clear();
    Click(*d->GetDlgItem(StyleDlg::IDC_STYLE_CANCEL));
    EXPECT_EQ(Dlg(), nullptr);
    EXPECT_TRUE(StBase::gscene->IsEqual(&before));
    EXPECT_FALSE(StBase::gscene->CanUndo());
    // Exactly one scene-change post, for the document put back.
    EXPECT_EQ(ScenePosts(), 1) << "the canvas shows the restored document";

    d = edit();
    Click(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
    EXPECT_EQ(Dlg(), nullptr);
    // Object 1 holds the typed opacity, so the edit reached the second selected square and Close
    // kept it.
    EXPECT_EQ(Value(1, "styles.outshad.opacity"), 5);
    ASSERT_TRUE(StBase::gscene->CanUndo());
    StBase::gscene->Undo();
    EXPECT_TRUE(StBase::gscene->IsEqual(&before));
    EXPECT_FALSE(StBase::gscene->CanUndo()) << "exactly one step";
}

TEST_F(StyleDlgTest, EnterAndEscapeCloseKeepingTheEditsUnlessEnterPressesCancel) {
    struct Case {
        int key;
        bool onCancel; // the key goes to the focused "Cancel" instead of the field
        PropValue typed;
    } cases[] = {{Qt::Key_Return, false, 61}, {Qt::Key_Escape, false, 62}, {Qt::Key_Return, true, 63}};
    for (const Case& c : cases) {
        const PropValue was = Value(0, "styles.glitter.opacity");
        StyleDlg& d = Open(fGlitter);
        auto& edit = dynamic_cast<FcSlider*>(d.cur->FindCtrl("opacity"))->edit;
        Type(edit, std::to_string(c.typed));
        // Escape in the field keeps the edits just as Return does; only Return on the focused
        // Cancel button puts the value back.
        Key(c.onCancel ? *d.GetDlgItem(StyleDlg::IDC_STYLE_CANCEL) : static_cast<Wnd&>(edit), c.key);
        EXPECT_EQ(Dlg(), nullptr) << c.key;
        EXPECT_EQ(Value(0, "styles.glitter.opacity"), c.onCancel ? was : c.typed);
    }
}

TEST_F(StyleDlgTest, EnterAndEscapeInTheOpenPageListCloseOnlyTheList) {
    StyleDlg& d = Open(fGeneral);
    auto* box = qobject_cast<QComboBox*>(d.m_combo.widget());
    ASSERT_NE(box, nullptr);
    struct Case {
        int key;
        VuForm* shown;
    } cases[] = {{Qt::Key_Escape, &d.general}, {Qt::Key_Return, &d.grad}};
    for (const Case& c : cases) {
        Click(d.m_combo);
        QWidget* list = box->view();
        ASSERT_TRUE(list->isVisible()) << "the list dropped";
        // Keys go straight to the list's pop-up view, which is where the user types while it is
        // dropped.
        if (c.key == Qt::Key_Return) QtKeyPress(list, Qt::Key_Down);
        QtKeyPress(list, c.key);
        PumpMessages();
        EXPECT_EQ(Dlg(), &d) << c.key;
        EXPECT_FALSE(list->isVisible()) << c.key;
        EXPECT_EQ(d.cur, c.shown) << c.key;
    }
}

TEST_F(StyleDlgTest, TypingInAPageDoesNotReachTheMainWindowsShortcuts) {
    StyleDlg& d = Open(fGeneral);
    auto& name = dynamic_cast<FcEditLine*>(d.cur->FindCtrl("objname"))->edit;
    posts.clear();
    Type(name, "logo");
    Key(name, Qt::Key_S, QStringLiteral("\x13"), Qt::ControlModifier);
    EXPECT_EQ(Dlg(), &d);
    // None of the recorded posts may be WM_STYLE_DIALOG while the name field has the focus.
    for (const MSG& m : posts) EXPECT_NE(m.message, WM_STYLE_DIALOG);
    EXPECT_EQ(*PropToPtr<const std::string>(Value(0, "styles.general.objname")), "logo");
    EXPECT_EQ(Obj(1).name, "logo");
}

TEST_F(StyleDlgTest, AnotherWindowOfTheProgramClosesTheDialogButItsOwnPickerDoesNot) {
    StyleDlg& d = Open(fOutShad);
    auto* color = dynamic_cast<FcColorSel*>(d.cur->FindCtrl("color"));
    ASSERT_NE(color, nullptr);
    bool openWhilePicking = false;
    SetModalHook([&](CDialog& picker) {
        // While the picker is modal it is the active window, yet the style dialog must still exist
        // underneath it.
        openWhilePicking = Dlg() == nullptr && IsWindow(&d);
        auto& bar = dynamic_cast<ColorBar&>(picker);
        bar.col->h = 80;
        bar.col->s = 240;
        bar.col->l = 120;
        // The colour is set through the picker's own fields and pushed to its controls before OK,
        // as a user's pick would be.
        bar.Update(ColorBar::kAll);
        PumpMessages();
        bar.EndDialog(IDOK);
    });
    Click(color->cbtn);
    PumpMessages();
    EXPECT_TRUE(openWhilePicking);
    ASSERT_EQ(Dlg(), &d) << "back to the dialog after the picker";
    const HlsColor want{80, 240, 120};
    EXPECT_EQ(*PropToPtr<const HlsColor>(Value(0, "styles.outshad.color")), want);
    EXPECT_EQ(*PropToPtr<const HlsColor>(Value(1, "styles.outshad.color")), want);

    // A click on the main window closes the dialog the way Close does: the edits stay and leave an
    // undo step.
    Click(mw, QPoint(200, 200));
    EXPECT_EQ(Dlg(), nullptr);
    EXPECT_EQ(*PropToPtr<const HlsColor>(Value(0, "styles.outshad.color")), want) << "edits kept";
    EXPECT_TRUE(StBase::gscene->CanUndo());
}

TEST_F(StyleDlgTest, DependentRowsFollowTheirSwitches) {
    // Stroke: on with a linear gradient (set up by the fixture).
    StyleDlg& d = Open(fStroke);
    // Linear gradient: the gradient rows and the angle are on, and the plain colour row is off.
    EXPECT_EQ(EnabledRows(d.stroke), "enable,style,opacity,size,fill,gd,gangle,gscale");
    auto& fill = dynamic_cast<FcComboBox*>(d.stroke.FindCtrl("fill"))->combo;
    Key(fill, Qt::Key_Down);
    // The next fill type keeps the gradient rows but has no angle.
    EXPECT_EQ(EnabledRows(d.stroke), "enable,style,opacity,size,fill,gd,gscale");
    Key(fill, Qt::Key_Home);
    // The first fill type, a plain colour, shows only the colour row.
    EXPECT_EQ(EnabledRows(d.stroke), "enable,style,opacity,size,fill,color");
    Click(dynamic_cast<FcCheckBox*>(d.stroke.FindCtrl("enable"))->btn);
    // With the effect off only its switch takes input, and the change reaches the second square
    // too.
    EXPECT_EQ(EnabledRows(d.stroke), "enable");
    EXPECT_EQ(Value(1, "styles.stroke.enable"), 0);

    // Shape fill by its fill type.
    Key(d.m_combo, Qt::Key_Home);
    Key(d.m_combo, Qt::Key_Down);
    ASSERT_EQ(d.cur, &d.grad);
    // Each fill type of this page has its own set of enabled rows, as for the stroke.
    EXPECT_EQ(EnabledRows(d.grad), "fill,color,opacity");
    auto& kind = dynamic_cast<FcComboBox*>(d.grad.FindCtrl("fill"))->combo;
    Key(kind, Qt::Key_Down);
    EXPECT_EQ(EnabledRows(d.grad), "fill,opacity,angle,gd,scale,horg,vorg");
    Key(kind, Qt::Key_Down);
    EXPECT_EQ(EnabledRows(d.grad), "fill,opacity,gd,scale,horg,vorg");
}

TEST_F(StyleDlgTest, TheTextPageResetsTheWarpOnlyWhenTheUserChoosesOne) {
    Select({2});
    // The warp amount is stored as a fraction and shown as a percentage: 0.4 shows as 40.
    text->warp0 = 6;
    text->warp1 = 0.4f;
    StyleDlg& d = Open(fText);
    ASSERT_EQ(d.cur, &d.text);
    EXPECT_EQ(d.text.GetCtrlValue("warp1"), 40) << "no reset while loading";
    auto* font = dynamic_cast<FcComboBox*>(d.text.FindCtrl("font"));
    // The fixture's text names no known font, so the list holds one entry, the first font.
    EXPECT_EQ(font->combo.GetCount(), 1);
    EXPECT_EQ(*PropToPtr<const std::string>(font->GetValue()), FtLib::GetFontName(0))
        << "an unknown font shows the first";
    auto& warp = dynamic_cast<FcComboBox*>(d.text.FindCtrl("warp0"))->combo;
    Key(warp, Qt::Key_Home);
    // Choosing the first warp resets warp0 to 0 and the amount to 0.75, with its row disabled.
    EXPECT_EQ(text->warp0, 0u);
    EXPECT_FALSE(d.text.FindCtrl("warp1")->wnds[0]->IsWindowEnabled());
    EXPECT_FLOAT_EQ(text->warp1, 0.75f);
    // Typing in the text field writes straight into the text object.
    Type(dynamic_cast<FcEditLine*>(d.text.FindCtrl("text"))->edit, "logo");
    EXPECT_EQ(text->text, "logo");
    Key(warp, Qt::Key_Down);
    EXPECT_TRUE(d.text.FindCtrl("warp2")->wnds[0]->IsWindowEnabled());
    // The next warp style enables the second amount row; the first now shows 0.75 as 75.
    EXPECT_EQ(d.text.GetCtrlValue("warp1"), 75);
    EXPECT_EQ(d.text.GetCtrlValue("warp2"), 0);
}

TEST_F(StyleDlgTest, AGlossPresetWritesItsSetAndALaterGradientChangeShowsCustom) {
    StyleDlg& d = Open(fGlitter);
    auto& presets = dynamic_cast<FcComboBox*>(d.glitter.FindCtrl("presets"))->combo;
    EXPECT_EQ(presets.GetCurSel(), 0);
    posts.clear();
    // Four steps down from the first entry give the fifth preset.
    for (int i = 0; i < 4; ++i) Key(presets, Qt::Key_Down); // "Arc 2"
    EXPECT_EQ(presets.GetCurSel(), 4);
    for (int n : {0, 1}) {
        EXPECT_EQ(Value(n, "styles.glitter.opacity"), 50);
        EXPECT_EQ(Value(n, "styles.glitter.rotate"), -180);
        EXPECT_EQ(Value(n, "styles.glitter.grad"), 75);
        EXPECT_EQ(Value(n, "styles.glitter.grada"), 0);
        const float* shape = PropToPtr<const float>(Value(n, "styles.glitter.shape"));
        // The preset writes the same six shape values into both selected squares.
        EXPECT_EQ(std::vector<float>(shape, shape + 6), (std::vector<float>{-1000, 0, 0, -500, 500, 0}));
    }
    auto* editor = dynamic_cast<FcGloss*>(d.glitter.FindCtrl("shape"));
    // The shape editor shows the preset's points and gradient, not just the objects.
    EXPECT_FLOAT_EQ(editor->gbtn.points[1].y, 500);
    EXPECT_EQ(editor->gbtn.grad, 75);
    EXPECT_GT(ScenePosts(), 0) << "the canvas shows the preset";

    Type(dynamic_cast<FcSlider*>(d.glitter.FindCtrl("rotate"))->edit, "10");
    // The angle is not part of what a preset fixes, so the preset stays chosen.
    EXPECT_EQ(presets.GetCurSel(), 4) << "the angle keeps the preset";
    Type(dynamic_cast<FcSlider*>(d.glitter.FindCtrl("grad"))->edit, "60");
    // A gradient change leaves the preset's set, so the list goes back to its first entry, the
    // custom one.
    EXPECT_EQ(presets.GetCurSel(), 0);
    EXPECT_EQ(editor->gbtn.grad, 60);
}

// A step undone, the dialog opened, an edit and Cancel: the document is as
// the Undo left it, and Redo gives back the undone step, not the edit.
TEST_F(StyleDlgTest, CancelAfterAnUndoKeepsTheRedoState) {
    KxScene& doc = *StBase::gscene;
    KxSceneHolder undone, redone;
    // undone is the document as it is before the step; redone, taken below, is the document after
    // it.
    undone.CopyFrom(doc);
    doc.PushUndo();
    Obj(0).mat = Obj(0).mat * MatTranslateXY(30, 0);
    redone.CopyFrom(doc);
    doc.Undo();
    ASSERT_TRUE(doc.CanRedo());
    Select({0, 1});
    StyleDlg& d = Open(fOutShad);
    Type(dynamic_cast<FcSlider*>(d.cur->FindCtrl("opacity"))->edit, "5");
    // The first edit starts a new undo step, which drops the pending redo.
    EXPECT_FALSE(doc.CanRedo()) << "the edit stands in the redo state's way";
    ASSERT_TRUE(CancelStyleDlg());
    EXPECT_TRUE(doc.IsEqual(&undone));
    // Cancel must put back the redo state the edit dropped, not just the document.
    ASSERT_TRUE(doc.CanRedo());
    doc.Redo();
    EXPECT_TRUE(doc.IsEqual(&redone)) << "Redo gives back the undone step";
    EXPECT_FALSE(doc.CanRedo());
}
