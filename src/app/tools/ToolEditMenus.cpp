/*
 * Builds the six menus of the edit tool and handles their commands. Each InitMenu* adds its items
 * and resets the state its menu works from. Scale and Rotate start a fresh transform, and Colors
 * gathers the selection's colours with copies of their values. Text takes an undo snapshot,
 * remembered in textundo and textrev, so DropUnusedTextUndo can take it back when unused. Commands
 * either change the scene directly or post a request to the main window through ToMain.
 */
#include "app/tools/ToolEdit.h"

#include "app/SceneOps.h"
#include "app/fonts/InstallFonts.h"
#include "app/forms/StylePages.h"
#include "controls/ControlMessages.h"
#include "controls/SMenu.h"
#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/KxText.h"
#include "scene/StBase.h"

namespace {

constexpr int kPlain = MenuButton::kPlain, kToggle = MenuButton::kToggle, kDisabled = MenuButton::kDisabled;
constexpr const char* kClose = "door_out.png";
constexpr const char* kTick = "tick_circle.png";

// The Styles menu's items are the page ids it opens, and its Close.
constexpr int kStylesClose = 11;

int Flag(bool enabled) { return enabled ? kPlain : kDisabled; }

bool ShapesOrTexts(KxScene* s) { return s->CountSel(KXT_SHAPE) + s->CountSel(KXT_TEXT) > 0; }

} // namespace

// Bounds (10, 20, 110, 60) give centre (60, 40). baserev records the revision the sliders start
// from.
void ToolEdit::StartTransform() {
    scalex = scaley = 1;
    flipx = flipy = rotation = 0;
    CRect b;
    if (KxScene* scene = StBase::gscene) {
        scene->GetBounds(b);
        baserev = scene->revision;
    }
    centre = CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

int ToolEdit::InitMenuScale(SMenu* m) {
    m->AddText(1, "Keep Proportions", "lock.png", kToggle);
    m->Separator();
    m->AddSlider(2, "Width 100%");
    m->AddSlider(3, "Height 100%");
    m->Separator();
    m->AddText(4, "Close", kClose, kPlain);
    // Each opening locks proportions again and shows the lock icon to match.
    keepprop = 1;
    m->ShowIcon(1, 1);
    StartTransform();
    return 1;
}

int ToolEdit::InitMenuRotate(SMenu* m) {
    m->AddSlider(1, "Rotate 0");
    m->Separator();
    m->AddSlider(2, "Flip (Horizontal) 0");
    m->AddSlider(3, "Flip (Vertical) 0");
    m->Separator();
    m->AddText(6, "Close", kClose, kPlain);
    StartTransform();
    return 1;
}

int ToolEdit::InitMenuColors(SMenu* m) {
    m->AddSlider(1, "Hue: 0");
    m->AddSlider(2, "Saturation: 0");
    m->AddSlider(3, "Lightness: 0");
    m->Separator();
    m->AddText(4, "Advanced...", "lightning.png", kPlain);
    m->AddText(5, "Close", kClose, kPlain);
    hshift = sshift = lshift = 0;
    clrs.clear();
    clrs0.clear();
    clrsundo = 0; // the snapshot comes with the first shift that changes a colour
    if (KxScene* scene = StBase::gscene) {
        // clrs holds pointers to the selected objects' colours. clrs0 copies their values index
        // for index, and clrsrev records the revision they belong to.
        scene->CollectColors(clrs, 1);
        for (const HlsColor* c : clrs) clrs0.push_back(*c);
        clrsrev = scene->revision;
    }
    return 1;
}

int ToolEdit::InitMenuCompose(SMenu* m) {
    // The ordering and grouping items are enabled by KxGroup's checks at opening; Remove and
    // Duplicate are always enabled.
    m->AddText(1, "Bring Closer#Ctrl+C", "shape_move_front.png", Flag(KxGroup::CanMoveForward()));
    m->AddText(2, "Send Farther#Ctrl+F", "shape_move_back.png", Flag(KxGroup::CanMoveBackward()));
    m->AddText(3, "Bring to Front", nullptr, Flag(KxGroup::CanBringToFront()));
    m->AddText(4, "Send to Back", nullptr, Flag(KxGroup::CanSendToBack()));
    m->Separator();
    m->AddText(5, "Group", "shape_handles.png", Flag(KxGroup::CanGroup()));
    m->AddText(6, "Ungroup", "shape_group.png", Flag(KxGroup::CanUngroup()));
    m->Separator();
    m->AddText(7, "Remove#Ctrl+Del", "cross_circle.png", kPlain);
    m->AddText(8, "Duplicate#Ctrl+D", "books.png", kPlain);
    m->Separator();
    m->AddText(9, "Close", kClose, kPlain);
    return 1;
}

int ToolEdit::InitMenuStyles(SMenu* m) {
    KxScene* scene = StBase::gscene;
    if (!scene) return 0;
    const bool any = ShapesOrTexts(scene);
    // Item ids are the style page ids, so ClickMenuStyles posts them unchanged.
    m->AddText(fGeneral, "General...#Ctrl S", "application_view_detail.png", kPlain);
    m->Separator();
    m->AddText(fGrad, "Fill Shape...", any ? kTick : nullptr, Flag(any));
    static const char* const effects[] = {"Drop Shadow...", "Outer Glow...", "Inner Shadow...",
                                          "Inner Glow...",  "Emboss...",     "Stroke..."};
    // effects is read at page - fOutShad, so the pages fOutShad to fStroke must be consecutive and
    // in the table's order. A page is ticked when GetEnabledStyles returns 1.
    for (int page = fOutShad; page <= fStroke; ++page)
        m->AddText(page, effects[page - fOutShad], scene->GetEnabledStyles(page) == 1 ? kTick : nullptr, Flag(any));
    m->AddText(fGlitter, "Gloss...", scene->GetEnabledStyles(fGlitter) == 1 ? kTick : nullptr, kPlain);
    m->AddText(fReflect, "Reflection...", scene->GetEnabledStyles(fReflect) == 1 ? kTick : nullptr, kPlain);
    m->Separator();
    m->AddText(kStylesClose, "Close", kClose, kPlain);
    return 1;
}

int ToolEdit::InitMenuText(SMenu* m) {
    KxScene* scene = StBase::gscene;
    if (!scene) return 0;
    m->AddText(1, scene->CountSel(KXT_TEXT) > 0 ? "Styles..." : "New Line", nullptr, kPlain);
    m->Separator();
    m->AddFontList();
    m->Separator();
    m->AddText(3, "Install Fonts...", nullptr, kPlain);
    m->Separator();
    m->AddText(4, "Close", kClose, kPlain);
    // A font picked from the list can be undone: the list applies it itself.
    textundo = scene->PushUndo();
    textrev = scene->revision;
    return 1;
}

void ToolEdit::DropUnusedTextUndo() {
    KxScene* scene = StBase::gscene;
    const bool pushed = textundo != 0;
    // Cleared before popping, so ToolMenu and WM_MENU_CLOSED can both call this and each snapshot
    // is considered once.
    textundo = 0;
    if (pushed && scene) scene->PopUnusedUndo(textrev);
}

int ToolEdit::ClickMenuScale(int id) {
    if (id != 1) return 1;
    keepprop = !keepprop;
    menu->ShowIcon(1, keepprop);
    // Locking resets both sliders to 100 and reapplies the scale through slider 2; unlocking keeps
    // the current values. Other ids, Close among them, do nothing here.
    if (keepprop) {
        VERIFY_CALL_T("menu->SetSPos(2,100)", menu->SetSPos(2, 100));
        VERIFY_CALL_T("menu->SetSPos(3,100)", menu->SetSPos(3, 100));
        VERIFY_CALL_T("Scale(2,100)", Scale(2, 100));
    }
    return 1;
}

int ToolEdit::ClickMenuRotate(int) { return 1; }

int ToolEdit::ClickMenuColors(int id) {
    // Advanced... opens the style dialog at the fill page.
    if (id == 4) ToMain(WM_STYLE_DIALOG, fGrad);
    return 1;
}

int ToolEdit::ClickMenuCompose(int id) {
    switch (id) {
    case 1: DoMoveForward(); break;
    case 2: DoMoveBackward(); break;
    case 3: DoBringToFront(); break;
    case 4: DoSendToBack(); break;
    case 5: DoGroup(); break;
    case 6: DoUngroup(); break;
    case 7: DoRemove(); break;
    case 8: DoDuplicate(); break;
    default: break;
    }
    // Posted after every id, Close included.
    ToMain(WM_SEL_CHANGED);
    ToMain(WM_SCENE_CHANGED, 0);
    return 1;
}

int ToolEdit::ClickMenuStyles(int id) {
    // Close posts nothing; any other id is a page.
    if (id != kStylesClose) ToMain(WM_STYLE_DIALOG, static_cast<WPARAM>(id));
    return 1;
}

int ToolEdit::ClickMenuText(int id) {
    if (id == 3) {
        RunInstallFonts(this);
        return 1;
    }
    KxScene* scene = StBase::gscene;
    if (id != 1 || !scene) return 1;
    // With no text selected, a new "New Text" is made and selected after its own snapshot. Either
    // way the text style page is requested.
    if (scene->CountSel(KXT_TEXT) == 0) {
        scene->PushUndo();
        scene->rendered = 0;
        auto* text = static_cast<KxText*>(KxGroup::CreateObj(scene, KXT_TEXT, 1));
        if (text) {
            text->text = "New Text";
            scene->SelectIf(text);
        }
        ToMain(WM_SCENE_CHANGED, 0);
    }
    ToMain(WM_STYLE_DIALOG, fText);
    return 1;
}
