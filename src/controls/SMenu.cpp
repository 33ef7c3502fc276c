/*
 * Builds and runs the popup menu. The Add calls stack items downward from ny and widen mszx. A
 * Create then places the window on screen and creates every item as a child over the shared
 * background si, which Paint redraws. Item clicks arrive as WM_BUTTON_CLICK carrying the control
 * id, which Item maps back, and the owner gets the item's id with the opening number. Close, on a
 * plain command or on loss of activation, tells the owner, restores the anchor and resets the fill
 * state for the next filling.
 */
#include "controls/SMenu.h"

#include "controls/ControlDraw.h"
#include "controls/ControlMessages.h"
#include "graphics/HlsColor.h"
#include "graphics/ReportError.h"
#include "platform/core/SysColors.h"
#include "platform/ui/ImageDC.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/UiText.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

} // namespace

SMenu::~SMenu() {
    // A menu still open on screen is closed, so the owner still hears WM_MENU_CLOSED.
    if (open && GetSafeHwnd()) Close();
}

MenuButton* SMenu::Add(int32_t kind, int32_t id, int32_t top, int32_t bottom) {
    auto item = std::make_unique<MenuButton>();
    item->kind = kind;
    item->id = id;
    item->top = top;
    item->bottom = bottom;
    items.push_back(std::move(item));
    // nitm follows items.size(), and the item loops and Item() are bounded by it.
    nitm = static_cast<int32_t>(items.size());
    return items.back().get();
}

int SMenu::AddText(int32_t id, const std::string& text, const char* iconName, int32_t flags) {
    if (nitm >= kMaxItems) return 1;
    VERIFY_CALL_T("GetItem(id)==NULL", GetItem(id) == nullptr);
    MenuButton* item = Add(MenuButton::kText, id, ny, ny + 20);
    item->flags = flags;
    item->text = text;
    item->LoadIcon(iconName);
    UiText ut(text, 0);
    CSize ext;
    ut.GetExtent(ext);
    // The width is the text extent plus 55 px for icon and margins; the widest item sets the menu
    // width.
    mszx = std::max(mszx, static_cast<int32_t>(ext.cx) + 45 + 10);
    ny += 20;
    return 1;
}

int SMenu::AddSlider(int32_t id, const std::string& caption) {
    if (nitm >= kMaxItems) return 1;
    VERIFY_CALL_T("GetItem(id)==NULL", GetItem(id) == nullptr);
    // The caption goes just before the slider, where SetText reaches it through GetItem(id, 1).
    AddText(-1, caption, nullptr, MenuButton::kCaption);
    // Checked again, because the caption may have taken the last place.
    if (nitm >= kMaxItems) return 1;
    // The slider starts at 100, the middle, in a 15 px band.
    Add(MenuButton::kSlider, id, ny + 3, ny + 18)->spos = 100;
    mszx = std::max(mszx, 270);
    ny += 20;
    return 1;
}

int SMenu::AddFontList() {
    if (nitm >= kMaxItems) return 1;
    VERIFY_CALL_T("GetItem(id)==NULL", GetItem(2) == nullptr);
    // The font list always has id 2 and a 200 px band.
    Add(MenuButton::kFontList, 2, ny + 5, ny + 205);
    mszx = std::max(mszx, 300);
    ny += 210;
    return 1;
}

int SMenu::Separator() {
    if (nitm >= kMaxItems) return 1;
    Add(MenuButton::kSeparator, -1, ny + 5, ny + 6);
    ny += 10;
    return 1;
}

int SMenu::Create(Wnd* owner, BaseButton* btn, int32_t hangStrip) {
    mszx = std::max(mszx, 100);
    ny = std::max(ny, 50);
    anchor = btn;
    hang = hangStrip;
    CRect br;
    if (VERIFY_CALL_T("btn!=NULL", btn != nullptr)) {
        btn->forced = 1;
        btn->RedrawNow();
        btn->GetWindowRect(&br);
    }
    CRect r(br.left, br.bottom, br.left + mszx, br.bottom + ny + 5);
    // Off the right edge, the menu aligns its right side with the button's: a button at 1850..1900
    // on a 1920 px screen with width 200 gives 1700..1900.
    if (r.right > GetSystemMetrics(SM_CXSCREEN)) r = CRect(br.right - mszx, r.top, br.right, r.bottom);
    if (r.bottom > GetSystemMetrics(SM_CYSCREEN)) {
        // Off the bottom, it opens above the button. The strip is painted along the menu's top and
        // would not meet the button, so hang is cleared.
        r = CRect(r.left, br.top - (ny + 5), r.right, br.top);
        hang = 0;
    }
    return Create(owner, r);
}

int SMenu::Create(Wnd* owner, CPoint pt) {
    mszx = std::max(mszx, 100);
    ny = std::max(ny, 100);
    anchor = nullptr;
    hang = 0;
    CRect r(pt.x, pt.y, pt.x + mszx, pt.y + ny + 5);
    const int over = r.right - GetSystemMetrics(SM_CXSCREEN),
              under = r.bottom - GetSystemMetrics(SM_CYSCREEN);
    // Overflow shifts the menu back onto the screen: with ny 295 at y 900 on a 1080 px screen, the
    // bottom is 1200, so the menu moves up 120 to 780.
    r.OffsetRect(over > 0 ? -over : 0, under > 0 ? -under : 0);
    // A menu taller than the screen starts at its top.
    if (r.top < 0) r.OffsetRect(0, -r.top);
    return Create(owner, r);
}

int SMenu::Create(Wnd* parent, const CRect& rect) {
    // The counter only grows, so each opening gets a number no earlier menu used; Sent tests
    // against it.
    static uint64_t openings = 0;
    opening = ++openings;
    open = 1;
    // Registered once per menu object and reused by later openings.
    if (wclass.empty()) wclass = AfxRegisterWndClass(CS_OWNDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
    VERIFY_CALL_T("CreateEx(0,wclass,NULL,WS_POPUP|WS_VISIBLE,r,prnt,0)",
                  CreateEx(0, wclass, "", WS_POPUP | WS_VISIBLE, rect, parent, 0));
    SetOwner(parent);
    // Item n gets control id IDC_MENUITM0 + n, the mapping that Item() undoes.
    for (int n = 0; n < nitm; ++n)
        VERIFY_CALL_T("items[n]->Create(this,&si,mszx,IDC_MENUITM0+n)",
                      items[n]->Create(this, &si, mszx, IDC_MENUITM0 + n));
    // A popup shown takes the activation, so that a click on any other
    // window of the program deactivates and closes it.
    if (GetSafeHwnd()) SetActiveWindow();
    return 1;
}

int SMenu::Close() {
    if (!open || !GetSafeHwnd()) return 1;
    Wnd* prnt = GetOwner();
    if (VERIFY_CALL_T("prnt!=NULL", prnt != nullptr)) prnt->PostMessage(WM_MENU_CLOSED, 0, 0);
    // Cleared before DestroyWindow, so a Close reached again during destruction, as through
    // WM_ACTIVATE, returns at the first test.
    open = 0;
    if (anchor) {
        anchor->forced = -1;
        anchor->RedrawNow();
    }
    VERIFY_CALL_T("DestroyWindow()", DestroyWindow());
    // The item windows go with the menu window; the list is then emptied and ny set back to 5 for
    // the next filling.
    items.clear();
    mszx = 0;
    ny = 5;
    nitm = 0;
    return 1;
}

bool SMenu::OwnerOf(const Wnd* w) const {
    for (; w; w = w->GetOwner())
        if (w == this) return true;
    return false;
}

MenuButton* SMenu::GetItem(int32_t id, int before) {
    if (id == -1) return nullptr;
    for (int n = 0; n < nitm; ++n)
        if (items[n]->id == id) return before ? (n > 0 ? items[n - 1].get() : nullptr) : items[n].get();
    return nullptr;
}

int SMenu::SetSPos(int32_t id, int32_t pos) {
    if (MenuButton* itm = GetItem(id)) VERIFY_CALL_T("itm->SetSPos(pos)", itm->SetSPos(pos));
    return 1;
}

int SMenu::SetText(int32_t id, const std::string& text) {
    if (MenuButton* itm = GetItem(id, 1)) VERIFY_CALL_T("itm->SetText(text)", itm->SetText(text));
    return 1;
}

int SMenu::ShowIcon(int32_t id, int32_t show) {
    if (MenuButton* itm = GetItem(id)) VERIFY_CALL_T("itm->ShowIcon(show)", itm->ShowIcon(show));
    return 1;
}

MenuButton* SMenu::Item(WPARAM ctrlId) {
    // Signed, so an id below IDC_MENUITM0 comes out negative and is rejected instead of wrapping.
    const int64_t ni = static_cast<int64_t>(ctrlId) - IDC_MENUITM0;
    if (!VERIFY_CALL_T("(ni>=0)&&(ni<nitm)", ni >= 0 && ni < nitm)) return nullptr;
    return items[static_cast<size_t>(ni)].get();
}

void SMenu::Paint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    const int w = r.Width(), h = r.Height();
    if (!VERIFY_CALL_T("si.Create(dx,dy,RGB_MAKE(255,255,255))",
                       si.Create(w, h, 0xFF000000 | RGB_MAKE(255, 255, 255))))
        return;
    si.GradientRect(0, 0, w, h, 0x6486B4CA, 0x0A86B4CA, -kPi / 2, 1);
    si.ShadowFrame(0, r);
    // The strip spans from the menu's left up to the anchor's right edge, in menu coordinates.
    if (hang && anchor && anchor->GetSafeHwnd()) {
        CRect ar;
        anchor->GetWindowRect(&ar);
        ScreenToClient(&ar);
        si.GradientRect(1, 0, ar.right - 2, 7, 0xFFFFFFE1, 0x00FFFFFF, kPi / 2, 1);
    }
    ImageToScreen(si, &dc);
}

LRESULT SMenu::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_BUTTON_CLICK: {
        MenuButton* item = Item(wParam);
        if (!item) return 0;
        // Items with id -1 report nothing. lParam carries the opening number.
        if (item->id != -1)
            if (Wnd* to = GetOwner())
                to->PostMessage(WM_MENU_COMMAND, item->id, static_cast<LPARAM>(opening));
        // Only a plain command closes the menu; toggles, captions and info lines leave it open.
        if (item->kind == MenuButton::kText && item->flags == MenuButton::kPlain) Close();
        return 0;
    }
    case WM_MENU_SLIDER: {
        // Told at once, while this menu is the open one: a message queued
        // now would reach the owner after a menu opened in its place.
        MenuButton* item = Item(wParam);
        if (item && item->id != -1)
            if (Wnd* to = GetOwner()) to->SendMessage(WM_MENU_SLIDER, item->id, lParam);
        return 0;
    }
    case WM_ACTIVATE: {
        const LRESULT r = Wnd::WindowProc(msg, wParam, lParam);
        // A window of its own taking the activation (a failure report while
        // a slider is held) comes back to the menu: it stays open.
        if (LOWORD(wParam) == WA_INACTIVE && !stayopen && !OwnerOf(reinterpret_cast<const Wnd*>(lParam)))
            VERIFY_CALL_T("Close()", Close());
        return r;
    }
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero: Paint covers the whole client area, so no erase is needed.
        return 1;
    default:
        return Wnd::WindowProc(msg, wParam, lParam);
    }
}
