#include "app/MainWnd.h"

#include "graphics/ReportError.h"

void MainWnd::CreateToolWindows() {
    CRect c;
    GetClientRect(&c);
    ClientToScreen(&c);
    const CRect r1(c.left + 25, c.top + 65, c.left + 315, c.bottom - 55);
    VERIFY_CALL_T("tobjs.Create(this,r1)", tobjs.Create(this, r1));
    tobjs.minw = 240;
    tobjs.minh = 260;
    tobjs.maxw = 540;
    tobjs.maxh = 2000;
    const CRect r3(c.right - 225, c.top + 65, c.right - 25, c.bottom - 55);
    VERIFY_CALL_T("tstyles.Create(this,r3)", tstyles.Create(this, r3));
    tstyles.minw = 200;
    tstyles.minh = 260;
    tstyles.maxw = 540;
    tstyles.maxh = 2000;
    CRect r;
    GetClientRect(&r);
    PlaceMinimised(r.Width(), r.Height());
}

void MainWnd::PlaceMinimised(int, int h) {
    struct Place {
        BaseToolWnd& tool;
        int left;
    } places[] = {{tobjs, 25}, {tstyles, 435}};
    for (const Place& p : places) {
        CRect r(p.left, h - 50, p.left + 200, h - 25);
        ClientToScreen(&r);
        p.tool.minrect = r;
        if (p.tool.GetSafeHwnd() && !p.tool.restored) p.tool.MoveWindow(r, TRUE);
    }
}

void MainWnd::EnableAll(BOOL flag) {
    EnableWindow(flag);
    for (Wnd* tool : {static_cast<Wnd*>(&tobjs), static_cast<Wnd*>(&tstyles)})
        if (tool->GetSafeHwnd()) tool->EnableWindow(flag);
}

void MainWnd::RedrawTools() {
    for (Wnd* w : {static_cast<Wnd*>(&tobjs), static_cast<Wnd*>(&tstyles), static_cast<Wnd*>(this)})
        if (w->GetSafeHwnd()) w->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);
}
