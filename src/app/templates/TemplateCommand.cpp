#include "app/MainWnd.h"
#include "app/templates/VmTmpLib.h"
#include "controls/ControlMessages.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

int MainWnd::TemplateLibrary() {
    VmTmpLib dlg(this);
    EnableAll(FALSE);
    const intptr_t applied = dlg.DoModal();
    EnableAll(TRUE);
    // A template starts a new project: no file, saved, no history.
    if (applied == 1) {
        fpath.clear();
        ftitle.clear();
        if (StBase::gscene) {
            StBase::gscene->ClearUndo();
            StBase::gscene->MarkSaved();
        }
    }
    PostMessage(WM_SCENE_CHANGED, 1, 0);
    return 1;
}
