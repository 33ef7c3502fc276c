/*
 * Builds the drop-down menus of the three menu bar buttons and the zoom menu, and sends each
 * picked item to its handler. MainMenu fills a new SMenu from one of the constant item tables and
 * records in nmenu which button opened it. MenuCommand later uses the sending menu and nmenu to
 * choose between MenuFile, MenuEdit and MenuHelp. ScaleMenu makes a new mscale whose item ids are
 * indexes into scales, so a click maps back to a percent.
 */
#include "app/MainWnd.h"

#include "app/MainWndIds.h"
#include "app/MenuCommands.h"
#include "controls/SMenu.h"
#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <cstdio>

namespace {

// One row of a drop-down table. A null text makes a separator, because Fill tests the text and not
// the id.
struct BarItem {
    int32_t id; // 0: a separator
    const char* text;
    const char* icon;
    int32_t needs = 0; // 1: something to undo, 2: something to redo; disabled without it
};

constexpr BarItem kFileItems[] = {
    {kFileSaveImageAs, "Save Image As...", "disk_2.png"},
    {0, nullptr, nullptr},
    {kFileTemplateLibrary, "Template Library...", nullptr},
    {0, nullptr, nullptr},
    {kFileNewProject, "New Project", "page.png"},
    {kFileOpenProject, "Open Project...", "page_refresh.png"},
    {kFileSaveProject, "Save Project", "page_save.png"},
    {kFileSaveProjectAs, "Save Project As...", nullptr},
    {0, nullptr, nullptr},
    {kFileImport, "Import...", "image_add.png"},
    {0, nullptr, nullptr},
    {kFilePrint, "Print...", "printer_2.png"},
    {kFilePrintSetup, "Print Setup...", nullptr},
    {0, nullptr, nullptr},
    {kFileExit, "Exit", nullptr},
};
constexpr BarItem kEditItems[] = {
    {kEditNewText, "New Text...", "table_edit.png"},
    {kEditNewShape, "New Shape...", "shape_square_add.png"},
    {kEditImportImage, "Import Image...", "image_add.png"},
    {0, nullptr, nullptr},
    {kEditUndo, "Undo#Ctrl+Z", "arrow_circle_225.png", 1},
    {kEditRedo, "Redo#Ctrl+Y", "arrow_circle_double_135.png", 2},
    {0, nullptr, nullptr},
    {kEditCopyImage, "Copy Image", "tables.png"},
    {0, nullptr, nullptr},
    {kEditImageOptions, "Image Options...", nullptr},
};
constexpr BarItem kHelpItems[] = {
    {kHelpTutorials, "Help & Tutorials...", "help.png"},
    {0, nullptr, nullptr},
    {kHelpHomePage, "Vumo Home Page...", "house.png"},
    {kHelpLatestVersion, "Download the Latest Version...", "application_go.png"},
    {0, nullptr, nullptr},
    {kHelpAbout, "About Vumo...", nullptr},
};

// Undo and redo are read once for each fill, so the items show the scene's state when the menu
// opens. With no document, both items are disabled.
template <size_t N> void Fill(SMenu& menu, const BarItem (&items)[N]) {
    const KxScene* scene = StBase::gscene;
    const bool canUndo = scene && scene->CanUndo(), canRedo = scene && scene->CanRedo();
    for (const BarItem& it : items) {
        if (!it.text) {
            menu.Separator();
            continue;
        }
        // An item with needs 0 is never disabled.
        const bool disabled = (it.needs == 1 && !canUndo) || (it.needs == 2 && !canRedo);
        menu.AddText(it.id, it.text, it.icon, disabled ? MenuButton::kDisabled : MenuButton::kPlain);
    }
}

} // namespace

// id is a bar button's control id, and hover is nonzero when the pointer only moves over a button.
// Clicking the button of the open menu does nothing. Example: id 1204 gives n 1, the Edit menu. An
// id below IDC_BARBTN0 wraps in the unsigned subtraction and, for ids near the base, casts to a
// negative n, so it returns.
int MainWnd::MainMenu(UINT id, int hover) {
    const int n = static_cast<int>(id - IDC_BARBTN0);
    if (n < 0 || n > 2) return 1;
    const bool shown = mmenu && mmenu->open;
    // Hovering switches menus only while one is already open; it never opens the first.
    if (hover && !shown) return 1;
    if (n == nmenu && shown) return 1;
    nmenu = n;
    auto menu = std::make_unique<SMenu>();
    if (n == 0)
        Fill(*menu, kFileItems);
    else if (n == 1)
        Fill(*menu, kEditItems);
    else
        Fill(*menu, kHelpItems);
    std::unique_ptr<SMenu> old = std::move(mmenu);
    // The old drop-down must not close itself when the new one takes the
    // activation; it is closed right after.
    if (old) old->stayopen = 1;
    mmenu = std::move(menu);
    // The new menu is anchored to the bar button nmenu names.
    VERIFY_CALL_T("mmenu->Create(this,&bbar[nmenu])", mmenu->Create(this, &bbar[nmenu]));
    if (old) VERIFY_CALL_T("old_menu->Close()", old->Close());
    return 1;
}

// Each call replaces any earlier mscale. Only the entry equal to the current nscale gets an icon.
int MainWnd::ScaleMenu() {
    mscale = std::make_unique<SMenu>();
    for (int n = 0; n < kScales; ++n) {
        char str[16];
        // For example, 150 shows as "150%".
        std::snprintf(str, sizeof str, "%d%%", scales[n]);
        VERIFY_CALL_T("mscale->AddText(n,str,(scales[n]==nscale)?isel:NULL)",
                      mscale->AddText(n, str, scales[n] == nscale ? "160.png" : nullptr));
    }
    VERIFY_CALL_T("mscale->Create(this,&vscale,0)", mscale->Create(this, &vscale, 0));
    return 1;
}

// from identifies the menu that sent the command, and the zoom menu is checked first. A zoom id
// outside the table is ignored. For the bar menus, nmenu from the last MainMenu chooses the
// handler.
int MainWnd::MenuCommand(WPARAM id, LPARAM from) {
    if (mscale && mscale->Sent(from)) {
        if (id < static_cast<WPARAM>(kScales)) ScaleClick(scales[id]);
    } else if (mmenu && mmenu->Sent(from)) {
        const int command = static_cast<int>(id);
        if (nmenu == 0)
            VERIFY_CALL_T("MenuFile(wParam)", MenuFile(command));
        else if (nmenu == 1)
            VERIFY_CALL_T("MenuEdit(wParam)", MenuEdit(command));
        else if (nmenu == 2)
            VERIFY_CALL_T("MenuHelp(wParam)", MenuHelp(command));
    }
    return 1;
}
