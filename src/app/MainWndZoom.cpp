#include "app/MainWnd.h"

#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cstdio>

int MainWnd::ScaleAdd(int direction) {
    // Split the percent into a leading digit d and a power of ten m.
    int d = nscale, m = 1;
    while (d >= 10) {
        d /= 10;
        m *= 10;
    }
    d += direction == 0 ? 1 : -1;
    if (d == 0) {
        m /= 10;
        d = 9;
    }
    const int nc = std::clamp(m * d, 1, 10000);
    VERIFY_CALL_T("ScaleClick(nc)", ScaleClick(nc));
    return 1;
}

int MainWnd::ScaleClick(int percent) {
    if (percent == nscale) return 1;
    ShowScale(percent);
    SetSceneZoom(static_cast<float>(percent) / 100);
    hscr.SetPos(0);
    vscr.SetPos(0);
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    nscale = percent;
    return 1;
}

int MainWnd::SetSceneZoom(float factor) {
    KxScene* scene = StBase::gscene;
    if (!VERIFY_CALL_T("StBase::gscene!=NULL", scene != nullptr) || scene->zoom == factor) return 1;
    scene->CommitSel(); // a pending transform is stated at the zoom it was made at
    scene->zoom = factor;
    scene->ClearCache();
    return 1;
}

void MainWnd::ShowScale(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    vscale.SetWindowText(text);
    vscale.RedrawNow();
}
