/*
 * Carries out the Edit menu's commands, the objects-library click and saving a style template. New
 * texts, shapes and imported bitmaps are created through KxGroup::CreateObj after an undo
 * snapshot, directly or through AppendSelected. The menu commands report changes by posting
 * WM_SCENE_CHANGED, followed by WM_STYLE_DIALOG when the style dialog should open on the new
 * object; the image import resets the canvas directly instead. Copying the picture renders the
 * scene into an SImage before the clipboard is touched.
 */
#include "app/MainWnd.h"

#include "app/MenuCommands.h"
#include "app/forms/StylePages.h"
#include "controls/ControlMessages.h"
#include "app/dialogs/ImgOptDlg.h"
#include "controls/GradName.h"
#include "graphics/HlsColor.h"
#include "graphics/ImageImport.h"
#include "graphics/ReportError.h"
#include "platform/core/CBitmap.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileMessage.h"
#include "platform/core/PathText.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "scene/KxBitmap.h"
#include "scene/KxScene.h"
#include "scene/KxStyleLib.h"
#include "scene/KxText.h"
#include "scene/StBase.h"

namespace {

constexpr const char* kImportFilter = "All Formats|*.*|PNG (*.png)|*.png|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|"
                                      "Bitmap (*.bmp)|*.bmp|TIFF (*.tif)|*.tif|ICO (*.ico)|*.ico|TGA (*.tga)|*.tga||";

// A new object on top of the document, the only one selected, with a snapshot
// of the document before it.
// A new object of type appended to the document and selected alone; a text
// gets its words first, so that its caret goes to their end.
KxObj* AppendSelected(int32_t type, const char* text = nullptr) {
    KxScene* scene = StBase::gscene;
    // The snapshot is taken before the object exists, so one undo removes the new object again.
    scene->PushUndo();
    scene->rendered = 0;
    KxObj* obj = KxGroup::CreateObj(scene, type, 1);
    if (!obj) return nullptr;
    if (text) static_cast<KxText*>(obj)->text = text;
    scene->SelectIf(obj);
    return obj;
}

} // namespace

int MainWnd::MenuEdit(int command) {
    KxScene* scene = StBase::gscene;
    switch (command) {
    case kEditNewText:
        if (AppendSelected(KXT_TEXT, "New Text Line")) {
            // Both messages are posted in this order, so the window handles the scene change
            // before the style dialog opens on the text page.
            PostMessage(WM_SCENE_CHANGED, 0, 0);
            PostMessage(WM_STYLE_DIALOG, fText, 0);
        }
        break;
    case kEditNewShape:
        if (KxObj* obj = AppendSelected(KXT_SHAPE)) {
            obj->SetLibShape(0, 3);
            obj->mat = MatScale(100);
            PostMessage(WM_SCENE_CHANGED, 0, 0);
            PostMessage(WM_STYLE_DIALOG, fGrad, 0);
        }
        break;
    case kEditImportImage:
        ImportImageFile();
        break;
    case kEditUndo:
        VERIFY_CALL_T("StBase::gscene->Undo()", scene->Undo());
        // Undo and redo post 0, so the zoom and the caption stay as they are.
        PostMessage(WM_SCENE_CHANGED, 0, 0);
        break;
    case kEditRedo:
        VERIFY_CALL_T("StBase::gscene->Redo()", scene->Redo());
        PostMessage(WM_SCENE_CHANGED, 0, 0);
        break;
    case kEditCopyImage:
        CopyImage();
        break;
    case kEditImageOptions: {
        ImgOptDlg dlg(this);
        dlg.DoModal();
        break;
    }
    default:
        break;
    }
    return 1;
}

void MainWnd::ImportImageFile() {
    CFileDialog dlg(TRUE, "*.*", nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, kImportFilter,
                    this);
    // Filter index 1 is the first pair, "All Formats".
    dlg.m_ofn.nFilterIndex = 1;
    dlg.SetFolderKind("imports");
    if (dlg.DoModal() != IDOK) return;
    const std::string path = dlg.GetPathName();
    KxScene* scene = StBase::gscene;
    // The snapshot comes first: it drops the cached bitmaps nothing uses,
    // which the new one would be until its object exists.
    const int pushed = scene->PushUndo();
    std::string key;
    BitmapMan::LoadFailure why;
    // A load that returns no key is treated as failed, just like a false return.
    if (!StBase::bitman.LoadBitmap(path, key, &why) || key.empty()) {
        // The snapshot is taken back, so a failed import leaves no undo step behind.
        if (pushed) scene->PopUndo();
        std::string text = FileFailureText("File couldn't be loaded: ", path, why.err);
        // The message adds the size limit only when a too-large size was reported (a non-zero
        // width), and the damage text only when there is some.
        if (why.tooLarge.width != 0) text += "\n" + TooLargeText(why.tooLarge);
        if (!why.damage.empty()) text += "\n" + DamagedText(why.damage);
        AfxMessageBox(text);
        return;
    }
    scene->rendered = 0;
    auto* bmp = static_cast<KxBitmap*>(KxGroup::CreateObj(scene, KXT_BITMAP, 1));
    if (!bmp) return;
    bmp->bmid = key;
    bmp->name = QStringToAnsi(PathToQString(dlg.GetFileTitle()));
    bmp->cached = 0;
    view.Reset(0);
}

void MainWnd::CopyImage() {
    // The picture is checked and made first: the clipboard changes only to
    // take a complete picture.
    KxScene* scene = StBase::gscene;
    const CRect bb = scene->GetExportRect(1);
    const int32_t iw = bb.Width(), ih = bb.Height();
    const char* refusal = nullptr;
    if (iw <= 0 || ih <= 0)
        refusal = "There is nothing to copy: the picture is empty.";
    else if (static_cast<uint64_t>(iw) * static_cast<uint64_t>(ih) > kMaxImportPixels)
        refusal = "The picture is too large for the clipboard. Please save it as an image file instead.";
    if (refusal) {
        AfxMessageBox(refusal);
        return;
    }
    SImage img;
    VERIFY_CALL_T("img.Create(iw,ih)", img.Create(iw, ih));
    if (!img.buf) return;
    if (VERIFY_STATUS_T("StBase::gscene->ExportRender(img,-bb.TopLeft())", scene->ExportRender(img, -bb.TopLeft(), 1)))
        return;
    // Flatten is given the scene's background colour, converted from HLS to packed RGB, before the
    // bitmap is made.
    img.Flatten(PackRgb(HlsToRgb(scene->bkcolor)));
    CBitmap bmp;
    if (!VERIFY_CALL_T("img.ToCBitmap(bmp)", img.ToCBitmap(bmp))) return;
    // If the clipboard cannot be opened, the copy ends silently. Once it is open, it is emptied
    // before the bitmap is placed and closed afterwards whatever those calls return.
    if (!OpenClipboard(this)) return;
    VERIFY_CALL_T("EmptyClipboard()", EmptyClipboard());
    VERIFY_CALL_T("SetClipboardData(CF_BITMAP,bmp.Detach())!=NULL", SetClipboardData(CF_BITMAP, &bmp) != nullptr);
    VERIFY_CALL_T("CloseClipboard()", CloseClipboard());
}

int MainWnd::LibControl(int category, int item) {
    KxScene* scene = StBase::gscene;
    if (scene->CountSel(KXT_SHAPE) > 0) {
        scene->SetLibShape(category, item);
    } else if (KxObj* obj = AppendSelected(KXT_SHAPE)) {
        obj->SetLibShape(category, item);
        // As with New Shape, a new shape gets MatScale(100) after its outline.
        obj->mat = MatScale(100);
    }
    PostMessage(WM_SCENE_CHANGED, 0, 0);
    return 1;
}

int MainWnd::SaveStyleTemplate() {
    if (!KxStyleLib::CanAddStyle()) {
        AfxMessageBox("There is no style to save: select one shape or one text alone.");
        return 1;
    }
    GradName dlg(this, "Save As Style Template", "Style Name:");
    if (dlg.DoModal() != IDOK) return 1;
    // No-break spaces are spaces too.
    if (AnsiToQString(dlg.text).trimmed().isEmpty()) {
        AfxMessageBox("The style was not saved: its name is blank.");
        return 1;
    }
    StBase::stlib.AddStyleToFile(dlg.text);
    // The styles tool is refreshed so the new template shows there.
    tstyles.Refresh();
    return 1;
}
