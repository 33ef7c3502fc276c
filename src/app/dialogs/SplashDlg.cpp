/*
 * Builds the about box's picture once, at construction: the about image from the application's
 * resources, with a right-aligned title-and-version line rendered into it. OnInitDialog then sizes
 * the window so that its client area is exactly kWidth x kHeight and centres it. WindowProc paints
 * that picture in place of the background whenever the background is erased.
 */
#include "app/dialogs/SplashDlg.h"

#include "graphics/ResManager.h"
#include "graphics/ReportError.h"
#include "scene/UiText.h"

const DialogTemplate SplashDlg::kTemplate{
    "Vumo Zore Vovazuve", 0, 0, 319, 186, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
    "MS Shell Dlg",       8, {},
};

SplashDlg::SplashDlg(Wnd* parent) : CDialog(&kTemplate, parent) {
    VERIFY_CALL_T("((ZoreApp*)AfxGetApp())->resman.GetImage(\"vumo-about.png\",ibg)",
                  AppResources().GetImage("vumo-about.png", ibg));
    UiText ut("Vumo Zore Vovazuve 1.20", -1);
    ut.SetColor(0, 1);
    ut.SetFont("Blue Highway Regular");
    VERIFY_STATUS_T("ut.Render(ibg,CRect(300,310,650,330),KXT_RIGHT)", ut.Render(ibg, CRect(300, 310, 650, 330), KXT_RIGHT));
}

BOOL SplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The client area is kWidth x kHeight inside the desktop's frame.
    CRect frame, client;
    GetWindowRect(&frame);
    GetClientRect(&client);
    // The frame-minus-client difference is the width and height of the border and caption. For
    // example, a 326x200 frame around a 310x161 client adds 16 and 39, which gives an 816x639
    // window.
    CRect r(0, 0, kWidth + frame.Width() - client.Width(), kHeight + frame.Height() - client.Height());
    if (Wnd* parent = GetParent() ? GetParent() : GetOwner()) {
        CRect pr;
        parent->GetWindowRect(&pr);
        // Centres the window over its parent or, failing that, its owner. With neither, it stays
        // at the screen's top-left corner.
        r.OffsetRect(pr.left + (pr.Width() - r.Width()) / 2, pr.top + (pr.Height() - r.Height()) / 2);
    }
    MoveWindow(r, FALSE);
    return TRUE;
}

LRESULT SplashDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) {
        VERIFY_CALL_T("ibg.ToDevice((HDC)wParam,0,0)", ibg.ToDevice(reinterpret_cast<CDC*>(wParam), 0, 0));
        // Returning nonzero marks the background as erased, so the default erase does not paint
        // over the picture just drawn.
        return 1;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}
