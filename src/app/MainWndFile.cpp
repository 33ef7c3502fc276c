/*
 * Handles the File menu (new, open, save, save as, image export, printing and exit) and the
 * question of whether to save a modified project first. SavePrompt returns IDCANCEL when the
 * pending command must stop, including after a save that did not happen. New and Open ask it
 * unless saveAsked says it was already asked; the template library and Exit always ask. fpath and
 * ftitle change only after a file was actually read or written, and MarkSaved follows each
 * successful read, write or new project.
 */
#include "app/MainWnd.h"

#include "app/ExportJob.h"
#include "app/MenuCommands.h"
#include "app/dialogs/ImgOptDlg.h"
#include "app/print/PrintDlg2.h"
#include "controls/ControlMessages.h"
#include "graphics/ReportError.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <filesystem>
#include <strings.h>

namespace {

constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;

constexpr const char* kImageFilter =
    "For Web or Print, PNG files (*.png)|*.png|For Web or Print, Jpeg Files (*.jpg)|*.jpg|"
    "For Web (256 colors), Gif Files (*.gif)|*.gif|Uncompressed Bitmap (*.bmp)|*.bmp||";
// The open dialog accepts both project extensions, so older projects can be opened.
constexpr const char* kOpenFilter = "Vumo Project File (*.vumo)|*.vumo; *.tv8||";
constexpr const char* kSaveFilter = "Vumo Project (*.vumo)|*.vumo||";

// A project file of the older program: it is read, but never written over in
// a format that program cannot read.
bool IsLegacyProject(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    // The comparison ignores case, so "PLAN.TV8" counts too.
    return strcasecmp(ext.c_str(), ".tv8") == 0;
}

} // namespace

int MainWnd::SavePrompt() {
    StBase::gscene->CommitSel(); // the work as shown is what is asked about
    if (!StBase::gscene->IsModified()) return IDNO;
    const int answer = MessageBox(this, "Vumo Project file was not saved. Would you like to save changes?",
                                  AfxGetAppName(), MB_YESNOCANCEL);
    if (answer == IDCANCEL) return IDCANCEL;
    // A save that was cancelled or failed must not let the command discard the work.
    if (answer == IDYES && !SaveProject()) return IDCANCEL;
    return IDNO;
}

bool MainWnd::SaveProject() {
    // A project without a file, or one from the older program, goes through Save As so that a new
    // file is chosen.
    if (fpath.empty() || IsLegacyProject(fpath)) return SaveProjectAs();
    KxScene* scene = StBase::gscene;
    if (!scene->Write(fpath)) return false;
    scene->MarkSaved();
    return true;
}

bool MainWnd::SaveProjectAs() {
    // A project of the older program is offered under its name with the
    // current extension.
    std::string proposed;
    // Example: plan.tv8 is proposed as plan.vumo in the same folder.
    if (IsLegacyProject(fpath)) proposed = std::filesystem::path(fpath).replace_extension(".vumo").string();
    CFileDialog dlg(FALSE, "vumo", proposed.empty() ? nullptr : proposed.c_str(), kSaveFlags, kSaveFilter, this);
    dlg.m_ofn.lpstrTitle = "Save Project As";
    dlg.SetFolderKind("projects");
    dlg.m_ofn.nFilterIndex = 1;
    if (dlg.DoModal() != IDOK) return false;
    const std::string path = dlg.GetPathName();
    KxScene* scene = StBase::gscene;
    // The project keeps its old name when the new file could not be written.
    if (!scene->Write(path)) return false;
    // The new path and title are set before ShowCaption, so the caption shows the new name.
    fpath = path;
    ftitle = dlg.GetFileTitle();
    ShowCaption();
    scene->MarkSaved();
    return true;
}

void MainWnd::SaveImageAs() {
    KxScene* scene = StBase::gscene;
    const CRect picture = scene->GetExportRect(1);
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        MessageBox(this, "There is nothing to export: the canvas is empty.", AfxGetAppName(), MB_OK);
        return;
    }
    CFileDialog dlg(FALSE, "png", nullptr, kSaveFlags, kImageFilter, this);
    dlg.m_ofn.lpstrTitle = "Save Image As...";
    dlg.SetFolderKind("images");
    // The chosen image type is stored in the profile under files/ext and offered first next time;
    // the default is 1 when none is stored.
    dlg.m_ofn.nFilterIndex = static_cast<DWORD>(GetProfileInt("files", "ext", 1));
    if (dlg.DoModal() != IDOK) return;
    WriteProfileInt("files", "ext", static_cast<int>(dlg.m_ofn.nFilterIndex));
    ExportJob job(dlg.GetPathName());
    ExportImage(job, this);
}

void MainWnd::NewProject(bool saveAsked) {
    if (!saveAsked && SavePrompt() == IDCANCEL) return;
    ImgOptDlg dlg(this);
    // Cancelling the image options leaves the current project untouched.
    if (dlg.DoModal() != IDOK) return;
    KxScene* scene = StBase::gscene;
    scene->Clear();
    fpath.clear();
    ftitle.clear();
    // The 1 marks a different document, so the window resets the zoom to 100% and refreshes the
    // caption when it handles the message. MarkSaved runs right away, so the fresh project counts
    // as unmodified.
    PostMessage(WM_SCENE_CHANGED, 1, 0);
    scene->MarkSaved();
}

void MainWnd::OpenProject(bool saveAsked) {
    if (!saveAsked && SavePrompt() == IDCANCEL) return;
    CFileDialog dlg(TRUE, "vumo", nullptr, kOpenFlags, kOpenFilter, this);
    dlg.m_ofn.lpstrTitle = "Open Vumo Project File";
    dlg.SetFolderKind("projects");
    dlg.m_ofn.nFilterIndex = 1;
    if (dlg.DoModal() != IDOK) return;
    const std::string path = dlg.GetPathName();
    KxScene* scene = StBase::gscene;
    // A file that cannot be read leaves the document and its name as they were.
    if (!scene->Open(path)) return;
    fpath = path;
    ftitle = dlg.GetFileTitle();
    PostMessage(WM_SCENE_CHANGED, 1, 0);
    scene->MarkSaved();
}

int MainWnd::MenuFile(int command, bool saveAsked) {
    // Files are written and printed with the objects as shown.
    if (StBase::gscene) StBase::gscene->CommitSel();
    switch (command) {
    case kFileSaveImageAs:
        SaveImageAs();
        break;
    case kFileNewProject:
        NewProject(saveAsked);
        break;
    case kFileTemplateLibrary:
        // The template library always asks the save question, whatever saveAsked says.
        if (SavePrompt() != IDCANCEL) TemplateLibrary();
        break;
    case kFileOpenProject:
        OpenProject(saveAsked);
        break;
    case kFileSaveProject:
        SaveProject();
        break;
    case kFileSaveProjectAs:
        SaveProjectAs();
        break;
    case kFileImport:
        // Import on the File menu runs the same import as the Edit menu.
        MenuEdit(kEditImportImage);
        break;
    case kFilePrintSetup: {
        PrintDlg2 pd(this);
        VERIFY_CALL_T("pd.Setup(this)", pd.Setup(this));
        break;
    }
    case kFilePrint: {
        PrintDlg2 pd(this);
        VERIFY_CALL_T("pd.Print(this,StBase::gscene)", pd.Print(this, StBase::gscene));
        break;
    }
    case kFileExit:
        // DestroyWindow goes straight to WM_DESTROY without passing through WM_CLOSE, so the save
        // question is asked here.
        if (SavePrompt() != IDCANCEL) DestroyWindow();
        break;
    default:
        break;
    }
    return 1;
}
