/*
 * Lays out the three tool windows against the main window's client area and keeps their minimised
 * places along its bottom edge. CreateToolWindows must come first, since the other functions act
 * only on windows that have handles. It ends with PlaceMinimised, so that each tool's minrect is
 * set from the start. EnableAll and RedrawTools apply one action to the tools, the canvas or the
 * main window together.
 */
#include "app/MainWnd.h"

#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

void MainWnd::CreateToolWindows() {
    CRect c;
    GetClientRect(&c);
    ClientToScreen(&c);
    // The objects tool is a 290 pixel wide column, inset 25 from the left, 65 from the top and 55
    // from the bottom.
    const CRect r1(c.left + 25, c.top + 65, c.left + 315, c.bottom - 55);
    VERIFY_CALL_T("tobjs.Create(this,r1)", tobjs.Create(this, r1));
    tobjs.minw = 240;
    tobjs.minh = 260;
    tobjs.maxw = 540;
    tobjs.maxh = 2000;
    // The styles tool is the matching column on the right, 200 pixels wide.
    const CRect r3(c.right - 225, c.top + 65, c.right - 25, c.bottom - 55);
    VERIFY_CALL_T("tstyles.Create(this,r3)", tstyles.Create(this, r3));
    tstyles.minw = 200;
    tstyles.minh = 260;
    tstyles.maxw = 540;
    tstyles.maxh = 2000;
    const int half = c.Width() / 2;
    // The edit tool is centred, 350 wide by 95 high. Example: a client width of 1000 gives half
    // 500 and a span of 325 to 675.
    const CRect r2(c.left + half - 175, c.top + 20, c.left + half + 175, c.top + 115);
    VERIFY_CALL_T("tedit.Create(this,r2)", tedit.Create(this, r2));
    CRect r;
    GetClientRect(&r);
    PlaceMinimised(r.Width(), r.Height());
}

void MainWnd::ShowEditButtons() {
    const int sel = StBase::gscene && StBase::gscene->IsSel();
    VERIFY_CALL_T("tedit.ShowButtons(StBase::gscene->IsSel())", tedit.ShowButtons(sel));
}

// The three slots are 200 pixels wide on a strip from h-50 to h-25, starting at 25, 230 and 435,
// so 5 pixel gaps separate them. The width argument is not used.
void MainWnd::PlaceMinimised(int, int h) {
    struct Place {
        BaseToolWnd& tool;
        int left;
    } places[] = {{tobjs, 25}, {tedit, 230}, {tstyles, 435}};
    for (const Place& p : places) {
        CRect r(p.left, h - 50, p.left + 200, h - 25);
        ClientToScreen(&r);
        p.tool.minrect = r;
        // minrect is always updated, but only a tool that exists and is not restored is moved
        // there.
        if (p.tool.GetSafeHwnd() && !p.tool.restored) p.tool.MoveWindow(r, TRUE);
    }
}

void MainWnd::EnableAll(BOOL flag) {
    EnableWindow(flag);
    for (Wnd* tool : {static_cast<Wnd*>(&tobjs), static_cast<Wnd*>(&tedit), static_cast<Wnd*>(&tstyles)})
        if (tool->GetSafeHwnd()) tool->EnableWindow(flag);
    if (view.GetSafeHwnd()) view.EnableWindow(flag);
}

void MainWnd::RedrawTools() {
    // RDW_UPDATENOW paints pending updates at once, with the main window last.
    for (Wnd* w : {static_cast<Wnd*>(&tobjs), static_cast<Wnd*>(&tedit), static_cast<Wnd*>(&tstyles),
                   static_cast<Wnd*>(this)})
        if (w->GetSafeHwnd()) w->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);
}
