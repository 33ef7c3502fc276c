/*
 * Implements the category chooser, keeping cur, the selected index, equal to the name button's
 * cat. Arrow clicks reach WindowProc as WM_BUTTON_CLICK and step with wrap-around. A menu pick
 * posts WM_COMBO_CHANGED with IDC_COMBO_EDIT to the list, which copies cat into cur. Each user
 * change is forwarded to the parent as WM_COMBO_CHANGED (0, 0). The name button draws off-screen
 * and builds its popup menu afresh at each press.
 */
#include "controls/ComboList.h"

#include "controls/ControlDraw.h"
#include "controls/ControlMessages.h"
#include "controls/OpenWebPage.h"
#include "controls/ViewScroll.h"
#include "graphics/ReportError.h"
#include "scene/UiText.h"

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

} // namespace

ComboEdit::~ComboEdit() {
    // The menu closes while the button is still whole: closing redraws it.
    menu.reset();
}

void ComboEdit::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    SImage si;
    if (!VERIFY_CALL_T("si.Create(dx,dy)", si.Create(w, h))) return;
    // Hover lifts each channel of the top colour by 10 and of the bottom by 20; e.g. top red 236
    // becomes 246.
    const uint32_t k = hoverDrawn ? 10 : 0;
    si.GradientRect(0, 0, w, h, 0xFF000000 | (236 + k) << 16 | (236 + k) << 8 | (241 + k),
                    0xFF000000 | (134 + 2 * k) << 16 | (180 + 2 * k) << 8 | (202 + 2 * k), -kPi / 2, 0.5f);
    // The name is drawn only when cat indexes the names array; otherwise the button shows no text.
    if (VERIFY_CALL_T("sa!=NULL", sa != nullptr) && cat >= 0 && cat < sa->GetSize()) {
        UiText ut(sa->GetAt(cat), 1);
        ut.SetColor(hoverDrawn ? 0x000000 : 0x587684, 1);
        VERIFY_STATUS_T("ut.Render(si,tr,KXT_CENTER)", ut.Render(si, CRect(0, 0, w, h), KXT_CENTER));
    }
    si.GradientRect(1, 1, w - 2, h / 2, 0x00FFFFFF, 0xFFFFFFFF, -kPi / 2, 1);
    si.DrawBevel2(CRect(0, 0, w, h), 50, 3, pressedDrawn ? 1 : 0, 3);
    ImageToScreen(si, dc);
}

int ComboEdit::OnLButtonDown(WPARAM, int, int) {
    // A new menu replaces any earlier one; items take their index as id, so names run 0..n-1.
    menu = std::make_unique<SMenu>();
    const int n = sa ? sa->GetSize() : 0;
    for (int i = 0; i < n; ++i)
        VERIFY_CALL_T("menu->AddText(n,sa->GetAt(n),(n==cat)?isel:NULL)",
                      menu->AddText(i, sa->GetAt(i), i == cat ? "160.png" : nullptr));
    // With the more flag the extra item takes id n, one past the last name, which WindowProc
    // treats as the web page request.
    if (param1 == 1) {
        menu->Separator();
        menu->AddText(n, "Get More Shapes & Icons...");
    }
    VERIFY_CALL_T("menu->Create(this,this,0)", menu->Create(this, this, 0));
    return 1;
}

LRESULT ComboEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only commands from the menu this button opened are handled; all messages still reach the
    // base handler.
    if (msg == WM_MENU_COMMAND && menu && menu->Sent(lParam)) {
        const int n = sa ? sa->GetSize() : 0;
        // Read as signed, so a value with the top bit set fails the range test instead of wrapping
        // into it.
        const auto item = static_cast<int64_t>(static_cast<intptr_t>(wParam));
        if (item == n) {
            OpenWebPage("shpmore");
        } else if (item >= 0 && item < n) {
            cat = static_cast<int32_t>(item);
            RedrawNow();
            if (Wnd* prnt = GetParent()) prnt->PostMessage(WM_COMBO_CHANGED, GetDlgCtrlID(), 0);
        }
    }
    return BaseButton::WindowProc(msg, wParam, lParam);
}

ComboList::~ComboList() {
    // Destroys the window while edit and the arrow buttons are still whole members.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL ComboList::Create(Wnd* parent, const CRect& rect, UINT id, int32_t more) {
    if (!VERIFY_CALL_T("CWnd::Create(NULL,NULL,WS_CHILD|WS_VISIBLE,r,prnt,id)",
                       Wnd::Create("", "", WS_CHILD | WS_VISIBLE, rect, parent, id)))
        return FALSE;
    const int w = rect.Width(), h = rect.Height();
    edit.sa = &names;
    VERIFY_CALL_T("edit.Create(this,r0,IDC_COMBO_EDIT,_param1)",
                  edit.Create(this, CRect(25, 0, w - 25, h), IDC_COMBO_EDIT, more));
    VERIFY_CALL_T("btn1.Create(this,r1,IDC_SCROLL_BTN1,3,1)",
                  btn1.Create(this, CRect(0, 0, 25, h), IDC_SCROLL_BTN1, ArrBtn::kLeft, 1));
    VERIFY_CALL_T("btn2.Create(this,r2,IDC_SCROLL_BTN2,4,1)",
                  btn2.Create(this, CRect(w - 25, 0, w, h), IDC_SCROLL_BTN2, ArrBtn::kRight, 1));
    // created gates the WM_SIZE layout until the children exist.
    created = 1;
    return 1;
}

void ComboList::Layout(int w, int h) {
    btn1.MoveWindow(0, 0, 25, h);
    edit.MoveWindow(25, 0, w - 50, h);
    btn2.MoveWindow(w - 25, 0, 25, h);
}

// Updates both indices and redraws, but posts nothing to the parent.
void ComboList::SetCurSel(int32_t index) {
    cur = edit.cat = index;
    if (GetSafeHwnd()) VERIFY_CALL_T("RedrawWindow()", RedrawWindow());
    edit.RedrawNow();
}

void ComboList::Changed() {
    Wnd* prnt = GetParent();
    if (VERIFY_CALL_T("prnt!=NULL", prnt != nullptr)) prnt->PostMessage(WM_COMBO_CHANGED, 0, 0);
}

void ComboList::Step(int32_t index) {
    cur = edit.cat = index;
    edit.RedrawNow();
    Changed();
}

void ComboList::Next() {
    // An empty list has nothing to step to.
    if (names.IsEmpty()) return;
    // Wraps at the ends: with 5 names, cur 4 steps to 0, and Prev from 0 goes to 4.
    Step(cur + 1 >= names.GetSize() ? 0 : cur + 1);
}

void ComboList::Prev() {
    if (names.IsEmpty()) return;
    Step(cur - 1 < 0 ? names.GetSize() - 1 : cur - 1);
}

LRESULT ComboList::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE: {
        // The base handler runs first; the new client width and height are the low and high words
        // of lParam.
        const LRESULT r = Wnd::WindowProc(msg, wParam, lParam);
        const int w = LOWORD(lParam), h = HIWORD(lParam);
        if (created) Layout(w, h);
        return r;
    }
    case WM_BUTTON_CLICK:
        if (wParam == IDC_SCROLL_BTN1)
            Prev();
        else if (wParam == IDC_SCROLL_BTN2)
            Next();
        return 0;
    case WM_COMBO_CHANGED:
        if (wParam == IDC_COMBO_EDIT) {
            cur = edit.cat;
            Changed();
        }
        return 0;
    default:
        return Wnd::WindowProc(msg, wParam, lParam);
    }
}
