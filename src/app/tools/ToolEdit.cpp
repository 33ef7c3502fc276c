/*
 * Builds the edit tool window's six buttons and its background. It dispatches button clicks, menu
 * commands, slider moves and menu closes to the per-menu handlers chosen by nmenu. Only one menu
 * exists at a time: ToolMenu closes the current one before opening another, or stops when the
 * press was on that menu's own button. ownClose counts closes made here, and pressClosed marks a
 * close caused by pressing the open menu's button, so WM_MENU_CLOSED can tell each from a close by
 * the user. Every close commits the selection's pending transform.
 */
#include "app/tools/ToolEdit.h"

#include "app/tools/ToolIds.h"
#include "controls/ControlMessages.h"
#include "controls/SMenu.h"
#include "graphics/ReportError.h"
#include "graphics/ResManager.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"
#include "scene/UiText.h"

#include <numbers>

namespace {

constexpr const char* inames[TOOLEDIT_BUTTONS] = {"magnifier_zoom_in.png", "arrow_rotate_anticlockwise.png",
                                                  "color_wheel.png",       "chart_organisation.png",
                                                  "block.png",             "document_horizontal_text.png"};
constexpr const char* captions[TOOLEDIT_BUTTONS] = {"Scale", "Rotate", "Colors", "Compose", "Styles", "Text"};

// One line of the hint: size 0 with a little letter spacing.
void Hint(SImage& si, const char* text, uint32_t rgb, float shadow, const CRect& r) {
    UiText ut(text, 0);
    ut.spacing = 0.03f;
    ut.SetColor(rgb, 1);
    ut.SetShadow(shadow);
    VERIFY_STATUS_T("ut.Render(si,r,KXT_LEFT)", ut.Render(si, r, KXT_LEFT));
}

} // namespace

ToolEdit::~ToolEdit() {
    menu.reset();
    if (IsWindowAlive()) DestroyWindow();
}

int ToolEdit::Create(Wnd* parent, const CRect& rect) {
    VERIFY_CALL_T("BaseToolWnd::Create(p,\"Edit Selected Object(s)\",r,BSZ_NONE,\"application_form_edit.png\")",
                  BaseToolWnd::Create(parent, "Edit Selected Object(s)", rect, BSZ_NONE, "application_form_edit.png"));
    // Three columns of 110 pixels. Buttons 0 to 2 fill the top 30 pixels, and 3 to 5 run from 30
    // down to -1, counted from the bottom edge, so the lower row follows the window's height.
    // WM_BUTTON_CLICK maps the ids IDC_EDITBTN0 + n back to n.
    for (int c = 0; c < 3; ++c) {
        const int x = 110 * c;
        const int n1 = c, n2 = c + 3;
        CRect r1, r2;
        AddChild(r1, CRect(x, 0, x + 110, 30), &btn[n1], 0);
        AddChild(r2, CRect(x, 30, x + 110, -1), &btn[n2], 0);
        VERIFY_CALL_T("btn[n1].LoadIcon(iname[n1])", btn[n1].LoadIcon(inames[n1]));
        VERIFY_CALL_T("btn[n2].LoadIcon(iname[n2])", btn[n2].LoadIcon(inames[n2]));
        if (VERIFY_CALL_T("btn[n1].Create(this,r1,IDC_EDITBTN0+n1)", btn[n1].Create(this, r1, IDC_EDITBTN0 + n1)))
            btn[n1].SetWindowText(captions[n1]);
        if (VERIFY_CALL_T("btn[n2].Create(this,r2,IDC_EDITBTN0+n2)", btn[n2].Create(this, r2, IDC_EDITBTN0 + n2)))
            btn[n2].SetWindowText(captions[n2]);
    }
    // The buttons start hidden, so the hint painted on the background shows.
    ShowButtons(0);
    return 1;
}

int ToolEdit::ShowButtons(int flag) {
    if (!flag) HideMenu();
    for (BarButton& b : btn)
        if (b.GetSafeHwnd()) b.ShowWindow(flag ? SW_SHOW : SW_HIDE);
    return 1;
}

int ToolEdit::HideMenu() {
    // Unlike ToolMenu this does not raise ownClose, so a WM_MENU_CLOSED for this close takes the
    // user-close branch.
    if (menu && menu->open) menu->Close();
    return 1;
}

int ToolEdit::ToolMenu(int n) {
    if (!VERIFY_CALL_T("ni<TOOLEDIT_BUTTONS", n >= 0 && n < TOOLEDIT_BUTTONS)) return 1;
    // A press on the button of the open menu may have closed it already by
    // taking the activation: that press closes, it does not reopen.
    const bool closedByThisPress = pressClosed == n;
    // One-shot: the mark counts only for the press that comes right after the close.
    pressClosed = -1;
    if (menu) {
        // Pressing Scale while its menu is open: the menu loses activation and closes,
        // WM_MENU_CLOSED sees btn[0] pressed and sets pressClosed = 0, and this click then finds
        // same true and returns without reopening.
        const bool same = nmenu == n && (menu->open || closedByThisPress);
        if (menu->open) {
            // Counted so that this close's WM_MENU_CLOSED is not taken for a close by the user.
            ++ownClose;
            menu->Close();
        }
        menu.reset();
        nmenu = -1;
        // The old menu's unused Text snapshot goes before another menu takes its own.
        DropUnusedTextUndo();
        if (same) return 1;
    }
    // The closed menu's WM_MENU_CLOSED may still be queued: its transform
    // is committed now, before the new menu takes its snapshot.
    if (StBase::gscene) StBase::gscene->CommitSel();
    menu = std::make_unique<SMenu>();
    nmenu = n;
    switch (n) {
    case 0: VERIFY_CALL_T("InitMenuScale(menu)", InitMenuScale(menu.get())); break;
    case 1: VERIFY_CALL_T("InitMenuRotate(menu)", InitMenuRotate(menu.get())); break;
    case 2: VERIFY_CALL_T("InitMenuColors(menu)", InitMenuColors(menu.get())); break;
    case 3: VERIFY_CALL_T("InitMenuCompose(menu)", InitMenuCompose(menu.get())); break;
    case 4: VERIFY_CALL_T("InitMenuStyles(menu)", InitMenuStyles(menu.get())); break;
    default: VERIFY_CALL_T("InitMenuText(menu)", InitMenuText(menu.get())); break;
    }
    VERIFY_CALL_T("menu->Create(this,&btn[ni])", menu->Create(this, &btn[n]));
    return 1;
}

int ToolEdit::DrawBackground(int w, int h) {
    constexpr float kPi = std::numbers::pi_v<float>;
    VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(255,255,255))", si.Create(w, h, 0xFFFFFFFF));
    si.GradientRect(0, 0, w, h, 0x6486B4CA, 0xFFFFFFFF, -kPi / 2, 1);
    SImage icon;
    VERIFY_CALL_T("((ZoreApp*)AfxGetApp())->resman.GetImage(\"cursor24.png\",icon)",
                  AppResources().GetImage("cursor24.png", icon));
    // The cursor icon is overlaid only when the resource loaded; the hint lines sit in fixed
    // rectangles near the top.
    if (icon.buf) VERIFY_CALL_T("si.Overlay(icon,CPoint(x0,y0-12),0)", si.Overlay(icon, CPoint(20, 28), 0));
    Hint(si, "No Items Selected", 0xC80000, 0.5f, CRect(40, 32, w, 40));
    Hint(si, "Click on the canvas to select element(s)", 0x646464, 0.1f, CRect(20, 50, w - 20, 58));
    Hint(si, "Hold CTRL-key to select multiple items", 0x646464, 0.1f, CRect(20, 68, w - 20, 76));
    si.BrightenHLine(20, w - 20, 42, -30);
    return 1;
}

void ToolEdit::ToMain(UINT msg, WPARAM wParam) {
    Wnd* prnt = GetOwner();
    if (VERIFY_CALL_T("prnt!=NULL", prnt != nullptr)) prnt->PostMessage(msg, wParam, 0);
}

LRESULT ToolEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND: {
        CRect r;
        GetClientRect(&r);
        // An empty client area paints nothing. Otherwise si is rebuilt only when its size differs,
        // and returning 1 reports the background as erased.
        if (r.Width() <= 0 || r.Height() <= 0) return 0;
        if (r.Width() != si.w || r.Height() != si.h)
            VERIFY_CALL_T("DrawBackground(dx,dy)", DrawBackground(r.Width(), r.Height()));
        VERIFY_CALL_T("si.ToDevice((HDC)wParam,0,0)", si.ToDevice(reinterpret_cast<CDC*>(wParam), 0, 0));
        return 1;
    }
    case WM_BUTTON_CLICK:
        // Only the six buttons' ids are handled here; other clicks go on to BaseToolWnd.
        if (wParam >= IDC_EDITBTN0 && wParam < IDC_EDITBTN0 + TOOLEDIT_BUTTONS) {
            VERIFY_CALL_T("ToolMenu(int(wParam)-IDC_EDITBTN0)", ToolMenu(static_cast<int>(wParam - IDC_EDITBTN0)));
            return 0;
        }
        break;
    case WM_MENU_COMMAND: {
        // Only the menu open now speaks for nmenu.
        if (!menu || !menu->Sent(lParam)) return 0;
        const int id = static_cast<int>(wParam);
        switch (nmenu) {
        case 0: VERIFY_CALL_T("ClickMenuScale((int)wParam)", ClickMenuScale(id)); break;
        case 1: VERIFY_CALL_T("ClickMenuRotate((int)wParam)", ClickMenuRotate(id)); break;
        case 2: VERIFY_CALL_T("ClickMenuColors((int)wParam)", ClickMenuColors(id)); break;
        case 3: VERIFY_CALL_T("ClickMenuCompose((int)wParam)", ClickMenuCompose(id)); break;
        case 4: VERIFY_CALL_T("ClickMenuStyles((int)wParam)", ClickMenuStyles(id)); break;
        case 5: VERIFY_CALL_T("ClickMenuText((int)wParam)", ClickMenuText(id)); break;
        default: break;
        }
        return 0;
    }
    case WM_MENU_SLIDER: {
        const int id = static_cast<int>(wParam), pos = static_cast<int>(lParam);
        // Only the Scale, Rotate and Colors menus have sliders; for the others the message is
        // ignored.
        switch (nmenu) {
        case 0: VERIFY_CALL_T("Scale((int)wParam,(int)lParam)", Scale(id, pos)); break;
        case 1: VERIFY_CALL_T("Rotate((int)wParam,(int)lParam)", Rotate(id, pos)); break;
        case 2: VERIFY_CALL_T("Colors((int)wParam,(int)lParam)", Colors(id, pos)); break;
        default: break;
        }
        return 0;
    }
    case WM_MENU_CLOSED:
        // A close made here uses up one count. Any other close may have come from pressing the
        // open menu's own button, and pressClosed lets the click that follows close rather than
        // reopen.
        if (ownClose > 0)
            --ownClose;
        else {
            if (nmenu >= 0 && btn[nmenu].pressed) pressClosed = nmenu;
            DropUnusedTextUndo(); // the open menu closed
        }
        // Every close, own or not, commits the pending transform, so the preview becomes one undo
        // step.
        if (StBase::gscene) StBase::gscene->CommitSel();
        return 0;
    default: break;
    }
    return BaseToolWnd::WindowProc(msg, wParam, lParam);
}
