/*
 * The modal template library builds its children in OnInitDialog and routes their clicks through
 * OnButtonClick. The grid, the category buttons and the image link all paint over bgi, the dialog
 * background that is rebuilt on erase when the client size changes. Each of them gets a bgpt equal
 * to minus its own top-left in the dialog, so it can copy its part of bgi. The chosen category and
 * column count are stored in the profile under "Tmp" and restored on opening. The dialog ends with
 * 1 after a template is applied, and with 0 from the load and new buttons.
 */
#include "app/templates/VmTmpLib.h"

#include "app/MenuCommands.h"
#include "controls/ControlDraw.h"
#include "controls/ControlMessages.h"
#include "controls/OpenWebPage.h"
#include "controls/WheelOver.h"
#include "graphics/ReportError.h"
#include "platform/core/Profile.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/UiText.h"

#include <algorithm>

const DialogTemplate VmTmpLib::kTemplate = {
    "Vumo Zore Vovazuve: Templates",
    0,
    0,
    600,
    400,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    0,
    "MS Shell Dlg",
    8,
    {},
};

// There is one category, so only bcat[0] is created and the grid reads the "free" file.
VmTmpLib::VmTmpLib(Wnd* parent) : CDialog(&kTemplate, parent) {
    ctitles[0] = "Free templates";
    ckeys[0] = "free";
    ncats = 1;
}

BOOL VmTmpLib::OnInitDialog() {
    // PlaceWindow comes before GetClientRect so that W and H measure the resized window.
    // CreateGrid must come before LoadChosen, because LoadCategory lays the grid out from the
    // view's client rect and the scroll bar pointer.
    CDialog::OnInitDialog();
    PlaceWindow();
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    CreateGrid(W, H);
    const int cat = LoadChosen();
    CreateColumnButtons(W, H);
    CreateProjectButtons(H);
    CreateCategoryButtons(H, cat);
    CreateZoreLink(H);
    return TRUE;
}

void VmTmpLib::PlaceWindow() {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // The window takes 90% of the screen, capped at 1100 x 750. On a 1280 x 800 screen that gives
    // 1100 x 720 (1152 is capped), placed at (90, 40). The first call only sizes and the second
    // only moves.
    const int ww = std::min(sw - sw / 10, 1100), wh = std::min(sh - sh / 10, 750);
    SetWindowPos(nullptr, 0, 0, ww, wh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOOWNERZORDER);
    SetWindowPos(nullptr, (sw - ww) / 2, (sh - wh) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

void VmTmpLib::CreateGrid(int W, int H) {
    // The scroll bar takes the rightmost 20 px between the top strip and the bottom bar, and the
    // grid fills the space from the left panel up to it.
    const CRect r2(W - 20, topm, W, H - bottomh);
    VERIFY_CALL_T("scr.Create(this,r2,IDC_TMP_SCROLL,1)", scr.Create(this, r2, IDC_TMP_SCROLL, 1));
    // Layout needs scr, and Draw needs both pointers, so they are set before the view is created.
    view.scr = &scr;
    view.bgi = &bgi;
    view.bgpt = CPoint(-panelw, -topm);
    const CRect r1(panelw, topm, W - 20, H - bottomh);
    VERIFY_CALL_T("view.Create(this,r1,IDC_TMP_VIEW)", view.Create(this, r1, IDC_TMP_VIEW));
}

int VmTmpLib::LoadChosen() {
    int cat = GetProfileInt("Tmp", "cat", 0);
    // A stored category outside 0 to ncats-1 falls back to the first one.
    if (cat < 0 || cat >= ncats) cat = 0;
    // A stored column count outside 2 to 4 would give no grid.
    const int cols = std::clamp(GetProfileInt("Tmp", "cols", 3), 2, 4);
    view.LoadCategory(ckeys[cat], cols);
    // Because cols is 2 to 4, exactly one column button starts out selected.
    scale1.selected = cols == 4;
    scale2.selected = cols == 3;
    scale3.selected = cols == 2;
    return cat;
}

void VmTmpLib::CreateColumnButtons(int W, int H) {
    // Three 30 px squares sit 40 px above the bottom, placed right to left with 5 px gaps: scale1
    // at W-50..W-20, scale2 at W-85..W-55, scale3 at W-120..W-90.
    const int bsz = 30, y = H - 40;
    int x = W - 20;
    VERIFY_CALL_T("scale1.Create(this,CRect(x-bsz,y,x,y+bsz),IDC_TMP_SCALE1,1)",
                  scale1.Create(this, CRect(x - bsz, y, x, y + bsz), IDC_TMP_SCALE1, 1));
    x = W - 55;
    VERIFY_CALL_T("scale2.Create(this,CRect(x-bsz,y,x,y+bsz),IDC_TMP_SCALE2,1)",
                  scale2.Create(this, CRect(x - bsz, y, x, y + bsz), IDC_TMP_SCALE2, 1));
    x = W - 90;
    VERIFY_CALL_T("scale3.Create(this,CRect(x-bsz,y,x,y+bsz),IDC_TMP_SCALE3,1)",
                  scale3.Create(this, CRect(x - bsz, y, x, y + bsz), IDC_TMP_SCALE3, 1));
    scale1.LoadIcon("application_view_icons.png");
    scale2.LoadIcon("application_view_tile.png");
    scale3.LoadIcon("application_view_gallery.png");
}

void VmTmpLib::CreateProjectButtons(int H) {
    // Two 170 x 30 buttons are placed at x 210..380 and 390..560 on the same row. Their text and
    // icon are set only when creation succeeded.
    const int bw = 170, bh = 30, y = H - 40;
    int x = 210;
    if (VERIFY_CALL_T("loadprj.Create(this,CRect(x,y,x+bw,y+bh),IDC_TMP_LOAD)",
                      loadprj.Create(this, CRect(x, y, x + bw, y + bh), IDC_TMP_LOAD))) {
        loadprj.SetWindowText("Load Saved Project...");
        loadprj.LoadIcon("page.png");
    }
    x = 390;
    if (VERIFY_CALL_T("newprj.Create(this,CRect(x,y,x+bw,y+bh),IDC_TMP_NEW)",
                      newprj.Create(this, CRect(x, y, x + bw, y + bh), IDC_TMP_NEW))) {
        newprj.SetWindowText("New Blank Project...");
        newprj.LoadIcon("page_refresh.png");
    }
}

void VmTmpLib::CreateCategoryButtons(int H, int cat) {
    for (int n = 0; n < ncats; ++n) {
        // Buttons 25 px tall are stacked from y 60 inside the left panel; for example, n 2 spans
        // 110..135. Only the loaded category is marked.
        const int top = 60 + 25 * n;
        bcat[n].bgi = &bgi;
        bcat[n].bgpt = CPoint(-10, -top);
        bcat[n].endpt = CPoint(-10, H - top);
        bcat[n].selected = n == cat;
        const CRect br(10, top, panelw, top + 25);
        if (VERIFY_CALL_T("bcat[n].Create(this,br,IDC_TMP_CAT1+n)",
                          bcat[n].Create(this, br, IDC_TMP_CAT1 + static_cast<UINT>(n))))
            bcat[n].SetWindowText(ctitles[n]);
    }
}

void VmTmpLib::CreateZoreLink(int H) {
    zore.bgi = &bgi;
    // The image link fills 65..195 across and H-125..H-10 down. Its image is set before the window
    // exists.
    zore.bgpt = CPoint(-65, -(H - 125));
    VERIFY_CALL_T("zore.SetImage(\"zore.png\")", zore.SetImage("zore.png"));
    const CRect zr(65, H - 125, 195, H - 10);
    VERIFY_CALL_T("zore.Create(this,r1,IDC_TMP_ZORE)", zore.Create(this, zr, IDC_TMP_ZORE));
}

// Wnd's version is called directly, not CDialog's.
BOOL VmTmpLib::PreTranslateMessage(MSG* msg) {
    return Wnd::PreTranslateMessage(msg);
}

void VmTmpLib::SetColumns(int count) {
    scale1.selected = count == 4;
    scale2.selected = count == 3;
    scale3.selected = count == 2;
    scale1.RedrawNow();
    scale2.RedrawNow();
    scale3.RedrawNow();
    // The count is stored before the layout, and the layout sends the grid back to the top.
    WriteProfileInt("Tmp", "cols", count);
    view.Layout(count);
}

void VmTmpLib::BuildBackground(int W, int H) {
    // bgi is made at the client size and then painted in layers. First comes a vertical gradient
    // over everything. Over it go overlays for the left panel and its 1 px right edge, the top
    // strip (topm tall) and its bottom line, and the bottom bar (bottomh tall) and its top line.
    // The strips' gradients run from the right edge toward the panel.
    VERIFY_CALL_T("bgi.Create(dx,dy)", bgi.Create(W, H, 0, 0));
    constexpr uint32_t pale = RGB_MAKE(224, 232, 238), light = RGB_MAKE(236, 236, 241),
                       blue = RGB_MAKE(189, 212, 224), steel = RGB_MAKE(134, 180, 202),
                       dark = RGB_MAKE(67, 90, 101), white = RGB_MAKE(255, 255, 255);
    const int P = panelw;
    FillGradientStops(bgi, CRect(0, 0, W, H), CPoint(0, 0), CPoint(0, H),
                      {{0, pale, 1}, {0.25f, light, 1}, {1, blue, 1}});
    FillGradientStops(bgi, CRect(0, 0, P, H), CPoint(0, 0), CPoint(0, H),
                      {{0, steel, 0.1f}, {0.33f, steel, 0.5f}, {0.67f, steel, 0.8f}, {1, steel, 0}});
    FillGradientStops(bgi, CRect(P - 1, 0, P, H), CPoint(0, 0), CPoint(0, H),
                      {{0, dark, 0.1f}, {0.33f, dark, 0.5f}, {0.67f, dark, 0.3f}, {1, dark, 0}});
    FillGradientStops(bgi, CRect(P, 0, W, topm), CPoint(W, 0), CPoint(P, 0),
                      {{0, light, 0.5f}, {0.5f, white, 0.9f}, {1, pale, 0}});
    FillGradientStops(bgi, CRect(P, topm - 1, W, topm), CPoint(W, H), CPoint(P, 0),
                      {{0, steel, 1}, {0.5f, steel, 0.8f}, {1, 0, 0}});
    FillGradientStops(bgi, CRect(P, H - bottomh, W, H), CPoint(W, 0), CPoint(P, 0),
                      {{0, light, 0.8f}, {0.5f, white, 0.9f}, {1, pale, 0}});
    FillGradientStops(bgi, CRect(P, H - bottomh, W, H - bottomh + 1), CPoint(W, 0), CPoint(P, 0),
                      {{0, steel, 1}, {0.5f, steel, 0.8f}, {1, 0, 0}});
    UiText ut("Zore Templates", 5);
    ut.SetColor(steel, 1);
    ut.SetShadow(0.1f);
    ut.SetFont("Headache Normal");
    // With the defaults, the title is right-aligned in x 0..190 and y 25..55.
    const CRect tr(0, 25, P - 10, 25 + titleh - 5);
    VERIFY_STATUS_T("ut.Render(bgi,tr,KXT_RIGHT)", ut.Render(bgi, tr, KXT_RIGHT));
}

LRESULT VmTmpLib::OnEraseBkgnd(CDC* dc) {
    CRect rc;
    GetClientRect(&rc);
    // bgi is rebuilt only when its size differs from the client's, so repeated erases just copy
    // the cached image. Returning 1 reports the background as erased.
    if (bgi.w != rc.Width() || bgi.h != rc.Height()) BuildBackground(rc.Width(), rc.Height());
    if (dc) VERIFY_CALL_T("bgi.ToDevice(dc->GetSafeHdc(),0,0)", bgi.ToDevice(dc, 0, 0));
    return 1;
}

LRESULT VmTmpLib::OnButtonClick(UINT id, WPARAM wParam, LPARAM lParam) {
    // A click on an unselected column button switches the count; for example, scale2 gives
    // SetColumns(3). A click on the already selected one falls through the switch and reaches the
    // base dialog.
    if ((id == IDC_TMP_SCALE1 && !scale1.selected) || (id == IDC_TMP_SCALE2 && !scale2.selected) ||
        (id == IDC_TMP_SCALE3 && !scale3.selected)) {
        SetColumns(id == IDC_TMP_SCALE1 ? 4 : id == IDC_TMP_SCALE2 ? 3 : 2);
        return 0;
    }
    // Without an owner, the main window receives the file command.
    Wnd* owner = GetOwner() ? GetOwner() : AfxGetMainWnd();
    switch (id) {
    case IDC_TMP_ZORE: OpenWebPage("home"); break;
    case IDC_TMP_LOAD:
    case IDC_TMP_NEW:
        // The library is opened only after the save question.
        if (owner) owner->PostMessage(WM_MENU_FILE, id == IDC_TMP_LOAD ? kFileOpenProject : kFileNewProject, 1);
        // Ending with 0 keeps TemplateLibrary from clearing the file path and history.
        EndDialog(0);
        break;
    case IDC_TMP_VIEW:
        // A press on empty space leaves picked at -1, so ApplyTemplate returns 0 and the dialog
        // stays open.
        if (view.ApplyTemplate()) EndDialog(1);
        return 0;
    default:
        // Category ids run from IDC_TMP_CAT1 to IDC_TMP_CAT1+ncats-1, so id 1376 gives k 0. Only
        // buttons whose selection changes are redrawn. The -1 keeps the column count.
        if (id >= IDC_TMP_CAT1 && id < IDC_TMP_CAT1 + static_cast<UINT>(ncats)) {
            const int k = static_cast<int>(id - IDC_TMP_CAT1);
            for (int n = 0; n < ncats; ++n) {
                if (n == k || !bcat[n].selected) continue;
                bcat[n].selected = 0;
                bcat[n].RedrawNow();
            }
            bcat[k].selected = 1;
            bcat[k].RedrawNow();
            view.LoadCategory(ckeys[k], -1);
            WriteProfileInt("Tmp", "cat", k);
            return 0;
        }
        break;
    }
    // Unhandled clicks go to the base dialog as the original message.
    return CDialog::WindowProc(WM_BUTTON_CLICK, wParam, lParam);
}

LRESULT VmTmpLib::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // wParam carries the device context pointer.
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    // wParam carries the clicking button's id.
    case WM_BUTTON_CLICK: return OnButtonClick(static_cast<UINT>(wParam), wParam, lParam);
    case WM_MOUSEWHEEL: {
        // The wheel is used only when it is over the scroll bar or the grid. One notch (120) moves
        // 25 px, so a delta of -240 lowers pos by 50, toward the negative end of the range that
        // Layout sets.
        if (!WheelOver(lParam, scr, view)) return 0;
        const int delta = WheelDelta(wParam);
        scr.SetPos(scr.pos + delta * 25 / 120);
        view.RedrawNow();
        return 1;
    }
    case WM_SCROLL_CHANGED: view.RedrawNow(); return 1;
    // Right presses are swallowed.
    case WM_BUTTON_RDOWN: return 0;
    default: return CDialog::WindowProc(msg, wParam, lParam);
    }
}
