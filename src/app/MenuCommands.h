#pragma once

#include <cstdint>

// The File commands of the main window (MainWnd::MenuFile, WM_MENU_FILE).
enum FileCommand : int32_t {
    kFileSaveImageAs = 1,
    kFileNewProject = 2,
    kFileTemplateLibrary = 3,
    kFileOpenProject = 4,
    kFileSaveProject = 5,
    kFileSaveProjectAs = 6,
    kFileImport = 9,
    kFilePrintSetup = 11,
    kFilePrint = 12,
    kFileExit = 13,
};

// The Edit commands of the main window (MainWnd::MenuEdit, WM_MENU_EDIT).
enum EditCommand : int32_t {
    kEditNewText = 1,
    kEditNewShape = 2,
    kEditImportImage = 3,
    kEditUndo = 4,
    kEditRedo = 5,
    kEditCopyImage = 6,
    kEditImageOptions = 7,
};

// The Help commands of the main window (MainWnd::MenuHelp).
enum HelpCommand : int32_t {
    kHelpTutorials = 1,
    kHelpHomePage = 2,
    kHelpLatestVersion = 4,
    kHelpAbout = 5,
};

// The items of the canvas's context menu (MainView::OnMenuCommand); the
// objects under the cursor follow from kViewFirstObject on.
enum ViewMenuItem : int32_t {
    kViewNewText = 1,
    kViewNewShape = 2,
    kViewImportImage = 3,
    kViewSelectAll = 4,
    kViewBackground = 7,
    kViewDuplicate = 10,
    kViewRemove = 11,
    kViewGroup = 12,
    kViewUngroup = 13,
    kViewBringToFront = 14,
    kViewSendToBack = 15,
    kViewEditStyles = 20,
    kViewEditText = 21,
    kViewSaveStyle = 22,
    kViewFirstObject = 100,
};
