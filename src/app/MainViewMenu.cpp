/*
 * Builds the canvas's right-click menu from the current selection and turns the chosen item ids
 * back into actions. ContextMenu fills menu and stores in under the objects found at the click;
 * each listed object's item id is kViewFirstObject plus its index in under. OnMenuCommand reads
 * the same list when a choice arrives, so under must stay as it is until the menu is closed or
 * rebuilt. CloseMenu clears both together.
 */
#include "app/MainView.h"

#include "app/MenuCommands.h"
#include "app/SceneOps.h"
#include "app/forms/StylePages.h"
#include "controls/ControlMessages.h"
#include "controls/SMenu.h"
#include "graphics/ReportError.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <algorithm>

void MainView::CloseMenu() {
    // With under cleared, an id from an older menu no longer reaches an object, because
    // OnMenuCommand rejects any index past under's end.
    menu.reset();
    under.clear();
}

void MainView::ContextMenu(CPoint pt) {
    KxScene* scene = StBase::gscene;
    if (!scene) return;
    CloseMenu();
    menu = std::make_unique<SMenu>();
    // t and s count the selected texts and shapes, and n counts the whole selection. n decides
    // between the editing items and the items that add new objects.
    const int t = scene->CountSel(KXT_TEXT), s = scene->CountSel(KXT_SHAPE);
    const int n = KxGroup::CountSelected();
    if (n > 0) {
        menu->AddText(kViewEditStyles, "Edit Styles...");
        if (t > 0) menu->AddText(kViewEditText, "Edit Text...");
        menu->Separator();
        menu->AddText(kViewDuplicate, "Duplicate#Ctrl+D", "books.png");
        menu->AddText(kViewRemove, "Remove#Ctrl+Del", "cross_circle.png");
        if (KxGroup::CanGroup()) menu->AddText(kViewGroup, "Group", "shape_handles.png");
        if (KxGroup::CanUngroup()) menu->AddText(kViewUngroup, "Ungroup", "shape_group.png");
        if (KxGroup::CanBringToFront()) menu->AddText(kViewBringToFront, "Bring to Front");
        if (KxGroup::CanSendToBack()) menu->AddText(kViewSendToBack, "Send to Back");
        // Save Style is offered only when exactly one text or exactly one shape is selected.
        if (t == 1 || s == 1) {
            menu->Separator();
            menu->AddText(kViewSaveStyle, "Save Style...#Alt+S");
        }
    } else {
        menu->AddText(kViewNewText, "New Text...", "table_edit.png");
        menu->AddText(kViewNewShape, "New Shape...", "shape_square_add.png");
        menu->AddText(kViewImportImage, "Import Image...", "image_add.png");
    }
    menu->Separator();
    menu->AddText(kViewBackground, "Background...");
    scene->ObjectsAt(pt, under);
    if (!under.empty()) {
        menu->Separator();
        // The list takes the rows the screen has left after the other items;
        // a longer one ends with "..." where they run out.
        constexpr int kRow = 20, kBorder = 5, kSelectAll = 10 + kRow;
        // Example: on a 1080-pixel screen, with menu->ny at 200 and nothing selected, (1080 - 5 -
        // 200 - 30) / 20 gives 42 rows. The 30 keeps room for the separator and the Select All
        // item, which are added below the list only when n is 0.
        const int rows = (GetSystemMetrics(SM_CYSCREEN) - kBorder - menu->ny - (n == 0 ? kSelectAll : 0)) / kRow;
        // The size is compared as int64_t so that a negative rows value stays negative. With 50
        // objects and 42 rows, 41 are listed and the last row holds "..."; with rows at 0 or less,
        // only "..." is added.
        const size_t shown =
            static_cast<int64_t>(under.size()) <= rows ? under.size() : static_cast<size_t>(std::max(rows - 1, 0));
        for (size_t k = 0; k < shown; ++k)
            menu->AddText(kViewFirstObject + static_cast<int32_t>(k), under[k]->GetMenuLabel());
        if (shown < under.size()) menu->AddText(-1, "...", nullptr, MenuButton::kCaption);
    }
    if (n == 0) {
        menu->Separator();
        menu->AddText(kViewSelectAll, "Select All...");
    }
    CPoint pos = pt;
    ClientToScreen(&pos);
    VERIFY_CALL_T("menu->Create(this,pos)", menu->Create(this, pos));
}

void MainView::OnMenuCommand(int id) {
    KxScene* scene = StBase::gscene;
    if (!scene) return;
    switch (id) {
    // The dialog commands return here, so only the commands that change the selection or the
    // objects reach the notification and repaint below.
    case kViewNewText: PostToParent(WM_MENU_EDIT, kEditNewText); return;
    case kViewNewShape: PostToParent(WM_MENU_EDIT, kEditNewShape); return;
    case kViewImportImage: PostToParent(WM_MENU_EDIT, kEditImportImage); return;
    case kViewBackground: PostToParent(WM_MENU_EDIT, kEditImageOptions); return;
    case kViewEditStyles: PostToParent(WM_STYLE_DIALOG, StylesPage()); return;
    case kViewEditText: PostToParent(WM_STYLE_DIALOG, fText); return;
    case kViewSaveStyle: PostToParent(WM_SAVE_STYLE_TEMPLATE, 0); return;
    case kViewSelectAll: scene->SelectAll(1); break;
    case kViewDuplicate: DoDuplicate(); break;
    case kViewRemove: DoRemove(); break;
    case kViewGroup: DoGroup(); break;
    case kViewUngroup: DoUngroup(); break;
    case kViewBringToFront: DoBringToFront(); break;
    case kViewSendToBack: DoSendToBack(); break;
    default: {
        const size_t k = static_cast<size_t>(id - kViewFirstObject);
        // An id below kViewFirstObject would wrap to a huge k, but the id test rejects it first;
        // an index past under's end is rejected too.
        if (id < kViewFirstObject || k >= under.size()) return;
        // The listed object may have gone since the menu opened.
        KxObj* obj = under[k];
        if (std::find(scene->objs.begin(), scene->objs.end(), obj) == scene->objs.end()) return;
        scene->SelectAll(0);
        scene->SelectIf(obj);
        break;
    }
    }
    PostToParent(WM_SEL_CHANGED, 0);
    RepaintNow();
}
