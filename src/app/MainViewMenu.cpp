#include "app/MainView.h"

#include "app/SceneOps.h"
#include "controls/ControlMessages.h"
#include "controls/SMenu.h"
#include "graphics/ReportError.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <algorithm>

void MainView::CloseMenu() {
    menu.reset();
    under.clear();
}

void MainView::ContextMenu(CPoint pt) {
    KxScene* scene = StBase::gscene;
    if (!scene) return;
    CloseMenu();
    menu = std::make_unique<SMenu>();
    const int t = scene->CountSel(KXT_TEXT), s = scene->CountSel(KXT_SHAPE);
    const int n = KxGroup::CountSelected();
    if (n > 0) {
        menu->AddText(20, "Edit Styles...");
        if (t > 0) menu->AddText(21, "Edit Text...");
        menu->Separator();
        menu->AddText(10, "Duplicate#Ctrl+D", "books.png");
        menu->AddText(11, "Remove#Ctrl+Del", "cross_circle.png");
        if (KxGroup::CanGroup()) menu->AddText(12, "Group", "shape_handles.png");
        if (KxGroup::CanUngroup()) menu->AddText(13, "Ungroup", "shape_group.png");
        if (KxGroup::CanBringToFront()) menu->AddText(14, "Bring to Front");
        if (KxGroup::CanSendToBack()) menu->AddText(15, "Send to Back");
        if (t == 1 || s == 1) {
            menu->Separator();
            menu->AddText(22, "Save Style...#Alt+S");
        }
    } else {
        menu->AddText(1, "New Text...", "table_edit.png");
        menu->AddText(2, "New Shape...", "shape_square_add.png");
        menu->AddText(3, "Import Image...", "image_add.png");
    }
    menu->Separator();
    menu->AddText(7, "Background...");
    scene->ObjectsAt(pt, under);
    if (!under.empty()) {
        menu->Separator();
        // The list takes the rows the screen has left after the other items;
        // a longer one ends with "..." where they run out.
        constexpr int kRow = 20, kBorder = 5, kSelectAll = 10 + kRow;
        const int rows = (GetSystemMetrics(SM_CYSCREEN) - kBorder - menu->ny - (n == 0 ? kSelectAll : 0)) / kRow;
        const size_t shown =
            static_cast<int64_t>(under.size()) <= rows ? under.size() : static_cast<size_t>(std::max(rows - 1, 0));
        for (size_t k = 0; k < shown; ++k)
            menu->AddText(100 + static_cast<int32_t>(k), under[k]->GetMenuLabel());
        if (shown < under.size()) menu->AddText(-1, "...", nullptr, MenuButton::kCaption);
    }
    if (n == 0) {
        menu->Separator();
        menu->AddText(4, "Select All...");
    }
    CPoint pos = pt;
    ClientToScreen(&pos);
    VERIFY_CALL_T("menu->Create(this,pos)", menu->Create(this, pos));
}

void MainView::OnMenuCommand(int id) {
    KxScene* scene = StBase::gscene;
    if (!scene) return;
    switch (id) {
    case 1:
    case 2:
    case 3:
    case 7: PostToParent(WM_MENU_EDIT, static_cast<WPARAM>(id)); return;
    case 20: PostToParent(WM_STYLE_DIALOG, StylesPage()); return;
    case 21: PostToParent(WM_STYLE_DIALOG, 11); return;
    case 22: PostToParent(WM_SAVE_STYLE_TEMPLATE, 0); return;
    case 4: scene->SelectAll(1); break;
    case 10: DoDuplicate(); break;
    case 11: DoRemove(); break;
    case 12: DoGroup(); break;
    case 13: DoUngroup(); break;
    case 14: DoBringToFront(); break;
    case 15: DoSendToBack(); break;
    default: {
        const size_t k = static_cast<size_t>(id - 100);
        if (id < 100 || k >= under.size()) return;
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
