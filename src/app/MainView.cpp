/*
 * Runs the canvas window. It registers its window class once and starts a 100 ms blink timer.
 * Painting copies the double buffer si, which DrawToBuf recomposes whenever the scene's cache is
 * stale or the client size changed. DrawToBuf sets the scroll ranges from the scene's canvas
 * rectangle and derives zpos from the scroll positions. It then rescales the rulers and layers the
 * background bi, the rendered scene and any rubber band into si. WindowProc tracks mouse capture
 * and leave, and forwards presses, moves and releases to the edit handlers. It also turns size and
 * scroll changes into a cache flush and an immediate repaint.
 */
#include "app/MainView.h"

#include "controls/ControlMessages.h"
#include "controls/Ruler.h"
#include "controls/SMenu.h"
#include "controls/ViewScroll.h"
#include "graphics/ReportError.h"
#include "platform/ui/ImageDC.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <cmath>

std::string MainView::wclass;

MainView::MainView() = default;

MainView::~MainView() {
    CloseMenu();
    // The window is destroyed only if it still exists, so a view never created or already gone
    // skips the call.
    if (IsWindowAlive()) DestroyWindow();
}

BOOL MainView::Create(Wnd* parent, const CRect& rect, UINT id) {
    // The class name is registered on the first Create only and is shared by every view through
    // the static wclass.
    if (wclass.empty()) wclass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
    const BOOL ok = Wnd::Create(wclass, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
    // The timer drives the selection's blink phase in WindowProc.
    if (ok) SetTimer(kTimer, 100);
    return ok;
}

void MainView::Reset(int newDocument) {
    // The context menu lists objects that the change may have taken away.
    CloseMenu();
    if (newDocument) {
        bi.Clear();
        if (StBase::gscene) StBase::gscene->ClearCache();
        if (VERIFY_CALL_T("(hscr!=NULL)&&(vscr!=NULL)", hscr != nullptr && vscr != nullptr)) {
            // Both positions go back to 0, which puts the scene's origin at the centre of the
            // view.
            hscr->SetPos(0);
            vscr->SetPos(0);
        }
    }
    RepaintNow();
}

void MainView::RepaintNow() {
    // RDW_UPDATENOW paints at once instead of waiting for the message queue.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void MainView::PostToParent(UINT msg, WPARAM wParam, LPARAM lParam) {
    Wnd* prnt = GetParent();
    if (VERIFY_CALL_T("prnt!=NULL", prnt != nullptr)) prnt->PostMessage(msg, wParam, lParam);
}

int MainView::DrawToBuf(int dx, int dy) {
    KxScene* scene = StBase::gscene;
    if (!VERIFY_CALL_T("StBase::gscene!=NULL", scene != nullptr)) return 1;
    VERIFY_STATUS_T("StBase::gscene->Update()", scene->Update());
    if (!VERIFY_CALL_T("(hscr!=NULL)&&(vscr!=NULL)", hscr != nullptr && vscr != nullptr)) return 1;
    const CRect c = scene->GetCanvasRect(scene->zoom);
    // Scroll ranges: as far as the picture reaches past the half view.
    const auto range = [](ViewScroll* bar, int half, int lo, int hi) {
        // With half view 200 and the picture spanning -500..300, r1 = 200-300 = -100 and r2 =
        // -(-500+200) = 300. A picture within the half view on both sides gives 0..0.
        const int r1 = hi > half ? half - hi : 0;
        const int r2 = lo < -half ? -(lo + half) : 0;
        VERIFY_CALL_T("r1<=0", r1 <= 0);
        VERIFY_CALL_T("r2>=0", r2 >= 0);
        bar->SetRange(100, r1, r2);
    };
    range(hscr, dx / 2, c.left, c.right);
    range(vscr, dy / 2, c.top, c.bottom);
    // An 800 x 600 view scrolled to (0,0) gives zpos (400,300).
    zpos = CPoint(hscr->pos + dx / 2, vscr->pos + dy / 2);
    if (VERIFY_CALL_T("(hrul!=NULL)&&(vrul!=NULL)", hrul != nullptr && vrul != nullptr)) {
        UpdateRulers(hrul, scene->zoom, zpos.x);
        UpdateRulers(vrul, scene->zoom, zpos.y);
    }
    // This runs after the rulers are updated because MakeBackground reads their spacing and
    // offsets for the grid.
    VERIFY_CALL_T("MakeBackground(dx,dy,zpos)", MakeBackground(dx, dy, zpos));
    // si starts as a copy of bi each time, and the scene renders on top of it, told whether this
    // view has the keyboard focus.
    VERIFY_CALL_T("bi.Copy(&si)", bi.Copy(si));
    VERIFY_STATUS_T("StBase::gscene->Render(si,zpos,GetFocus()==this)",
                    scene->Render(si, zpos, GetFocus() == this));
    // The band is normalized because the drag may go up or left of the press point.
    if (dragmode == 2) {
        CRect band(ppress, pband);
        band.NormalizeRect();
        si.DashRect(0, band.left, band.top, band.Width(), band.Height());
    }
    return 1;
}

void MainView::UpdateRulers(Ruler* ruler, float z, int o) {
    // Nothing is done when neither the zoom nor the origin changed since the last call for this
    // ruler.
    if (!ruler || (ruler->ownerZoom == z && ruler->ownerOrigin == float(o))) return;
    ruler->ownerZoom = z;
    ruler->ownerOrigin = float(o);
    // t is how many scene units 60 pixels cover; it is scaled into 1..10, with s keeping the power
    // of ten taken out. For z = 4, t goes from 15 to 1.5 with s = 10; for z = 120, t goes from 0.5
    // to 5 with s = 0.1.
    float t = 60 / z, s = 1;
    if (t < 1) {
        while (t < 1) {
            t *= 10;
            s /= 10;
        }
    } else {
        while (t > 10) {
            t *= 0.1f;
            s *= 10;
        }
    }
    // The label step nearest to t among 1, 2, 5 and 10; a tie keeps the smaller.
    float m = 1;
    if (std::fabs(t - 2) < std::fabs(t - 1)) {
        m = 2;
        if (std::fabs(t - 5) < std::fabs(t - 2)) {
            m = 5;
            if (std::fabs(t - 10) < std::fabs(t - 5)) m = 10;
        }
    }
    // Continuing z = 4: t = 1.5 ties between 1 and 2, so m = 1 and step = 10. spacing is then 8
    // pixels, a fifth of a labelled step.
    const float step = s * m;
    ruler->spacing = step * z / 5;
    // first is the index of the tick at or below o, and offset is the remainder in 0..spacing. For
    // example, o=20 with spacing 8 gives first 2 and offset 4, and o=-3 gives first -1 and offset
    // 5.
    ruler->first = std::floor(float(o) / ruler->spacing);
    ruler->offset = float(o) - ruler->first * ruler->spacing;
    ruler->value = step;
    ruler->reserved = 0;
    ruler->RedrawNow();
}

void MainView::Paint() {
    VERIFY_CALL_T("::IsWindow(GetSafeHwnd())", ::IsWindow(GetSafeHwnd()));
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    // An empty or disabled view paints nothing once the paint DC has been opened.
    if (rect.IsRectEmpty() || !IsWindowEnabled()) return;
    KxScene* scene = StBase::gscene;
    // si is recomposed when there is no scene, the cache is stale or the size changed; otherwise
    // the last buffer is copied out as it is.
    if (!scene || !scene->IsCached() || si.w != rect.Width() || si.h != rect.Height())
        VERIFY_CALL_T("DrawToBuf(rect.Width(),rect.Height())", DrawToBuf(rect.Width(), rect.Height()));
    VERIFY_CALL_T("si.ToDevice(dc.GetSafeHdc(),0,0)", si.ToDevice(&dc, 0, 0));
}

LRESULT MainView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The coordinates are taken as signed 16-bit halves so that points left of or above the window
    // stay negative.
    const CPoint pt(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
    switch (msg) {
    case WM_PAINT: Paint(); return 0;
    // The background counts as erased because Paint copies all of si over the client area.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
    case WM_SCROLL_CHANGED:
        if (StBase::gscene) StBase::gscene->ClearCache();
        RepaintNow();
        return 0;
    case WM_TIMER:
        if (wParam != kTimer) break;
        // blink cycles through 0..9. The scene is re-rendered only while something is selected, by
        // writing the phase and clearing rendered.
        blink = (blink + 1) % 10;
        if (StBase::gscene && StBase::gscene->IsSel()) {
            StBase::gscene->phase = blink;
            StBase::gscene->rendered = 0;
            RepaintNow();
        }
        return 0;
    // Clicking the canvas does not activate its window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        // Capture is taken once per press so that moves outside the window still reach the drag
        // code; WM_CAPTURECHANGED clears the flag if capture is lost.
        if (!captured) {
            SetCapture();
            captured = 1;
        }
        OnLButtonDown(wParam, pt);
        return 0;
    case WM_MOUSEMOVE:
        // Leave tracking is armed once per entry so that WM_MOUSELEAVE arrives and hides the ruler
        // markers; the flag is reset on leave.
        if (!tracking) {
            TRACKMOUSEEVENT tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = this;
            TrackMouseEvent(&tme);
            tracking = 1;
        }
        if (OnMouseMove(wParam, pt)) RepaintNow();
        return 0;
    case WM_LBUTTONUP:
        if (captured) {
            captured = 0;
            ReleaseCapture();
        }
        if (OnLButtonUp(wParam, pt)) RepaintNow();
        return 0;
    case WM_CAPTURECHANGED: captured = 0; return 0;
    case WM_LBUTTONDBLCLK: PostToParent(WM_STYLE_DIALOG, StylesPage()); return 0;
    case WM_RBUTTONUP: ContextMenu(pt); return 0;
    case WM_MOUSELEAVE:
        tracking = 0;
        for (Ruler* r : {hrul, vrul}) {
            if (r && r->marker != -1) {
                r->marker = -1;
                r->RedrawNow();
            }
        }
        return 0;
    case WM_MENU_COMMAND:
        // A menu command is acted on only when the open menu says it sent it; otherwise 3 is
        // returned and the message is not passed on.
        if (!menu || !menu->Sent(lParam)) return 3;
        OnMenuCommand(static_cast<int>(wParam));
        return 0;
    case WM_KEYDOWN:
        if (OnKey(msg, wParam)) return 0;
        break;
    case WM_CHAR:
        // Control characters below space, and any key OnKey declines, go on to the default
        // handling.
        if (wParam >= 0x20 && OnKey(msg, wParam)) return 0;
        break;
    default: break;
    }
    return Wnd::WindowProc(msg, wParam, lParam);
}
