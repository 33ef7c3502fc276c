/*
 * Shows an image button that, while hovered, shows a colour-shifted copy of its image and
 * refreshes it about every 10 ms. SetImage loads img1 and derives img2 from it. Draw lays the
 * owner's background under img1 or img2 and starts the timer on the first paint. On each timer
 * tick while hovered, WindowProc rebuilds img2 from img1 with a shift that follows a sine of the
 * elapsed time.
 */
#include "controls/ImgLinkButton.h"

#include "controls/ControlDraw.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "graphics/ResManager.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

int ImgLinkButton::SetImage(const char* name) {
    VERIFY_CALL_T("((ZoreApp*)AfxGetApp())->resman.GetImage(s,img1)", AppResources().GetImage(name, img1));
    img1.Copy(img2);
    img2.ColorShift(HlsColor{119.5f, 60, 120}, 0.8f);
    return 1;
}

void ImgLinkButton::Draw(CDC* dc, const CRect& rect) {
    // Started only once: atimer then holds the returned id, so later paints skip this.
    if (atimer == -1) atimer = static_cast<intptr_t>(SetTimer(kAnimTimer, 10));
    SImage si;
    // Cleared, so that what the background does not cover shows no stale memory.
    VERIFY_CALL_T("si.Create(dx,dy)", si.Create(rect.Width(), rect.Height()));
    if (VERIFY_CALL_T("bgi!=NULL", bgi != nullptr)) bgi->Copy(si, bgpt);
    if (!hover) {
        // Clearing the flag makes the next hovered tick restart the pulse from phase zero.
        astarted = 0;
        if (VERIFY_CALL_T("img1.IsValid()", img1.buf != nullptr))
            VERIFY_CALL_T("si.Overlay(img1,CPoint(0,0),0)", si.Overlay(img1, CPoint(0, 0), 0));
    } else if (VERIFY_CALL_T("img2.IsValid()", img2.buf != nullptr)) {
        VERIFY_CALL_T("si.Overlay(img2,CPoint(0,0),0)", si.Overlay(img2, CPoint(0, 0), 0));
    }
    ImageToScreen(si, dc);
}

LRESULT ImgLinkButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_TIMER || wParam != kAnimTimer || !hover) return BaseButton::WindowProc(msg, wParam, lParam);
    const uint32_t t = timeGetTime();
    if (!astarted) {
        astart = t;
        astarted = 1;
    }
    // img2 is rebuilt from img1 on every tick, so the shifts do not pile up from frame to frame.
    if (VERIFY_CALL_T("img1.IsValid()", img1.buf != nullptr)) img1.Copy(img2);
    // The period is about 628 ms: 157 ms after astart, s is near 1. Unsigned subtraction keeps the
    // elapsed time right across a wrap of the clock.
    const float s = std::sin(static_cast<float>(t - astart) / 100);
    if (img2.w == 145)
        img2.ColorShift(HlsColor{119.5f, 120, 100 - 20 * s}, 1);
    else
        img2.ColorShift(HlsColor{119.5f, 120 + 60 * s, 120}, std::min(1 + 0.2f * s, 1.0f));
    RedrawNow();
    return 0;
}
