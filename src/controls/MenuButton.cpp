/*
 * Draws and drives one popup-menu item of the kind set before Create: a text line, a separator, a
 * 0..200 slider or a scrollable font list. Create sizes the item from its kind and the top and
 * bottom fields. Draw paints the menu's background first, then the kind's part, into an image put
 * on screen. While held, the slider posts its position to the parent. The font list records the
 * row under the cursor during each paint and, on a click, writes that font to the scene's
 * "text.font" property.
 */
#include "controls/MenuButton.h"

#include "controls/ControlDraw.h"
#include "controls/ControlMessages.h"
#include "controls/VScrollCtrl.h"
#include "graphics/ReportError.h"
#include "scene/FtLib.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"
#include "scene/UiText.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

} // namespace

MenuButton::MenuButton() = default;

MenuButton::~MenuButton() = default;

BOOL MenuButton::Create(Wnd* menu, SImage* background, int width, UINT ctrlId) {
    bsi = background;
    CRect r(0, top, width, bottom);
    if (kind == kSlider)
        r = CRect(30, top, 240, bottom); // 210: positions 0..200 and the knob
    else if (kind == kFontList)
        r = CRect(25, top, width - 30, bottom);
    // Only a text item flagged disabled is disabled; every other flag and kind stays enabled.
    if (kind == kText && flags == kDisabled) enabled = 0;
    const BOOL ok = VERIFY_CALL_T("BaseButton::Create(p,r0,id)", BaseButton::Create(menu, r, ctrlId));
    if (kind == kFontList) {
        // The scroll bar is created in the menu beside the list, which ends where the bar begins,
        // at width - 30.
        scr = std::make_unique<VScrollCtrl>();
        VERIFY_CALL_T("scr->Create(p,CRect(szx-30,h1,szx-10,h2),IDC_TEXT_FLIST)",
                      scr->Create(menu, CRect(width - 30, top, width - 10, bottom), IDC_TEXT_FLIST));
        const int n = FtLib::GetNumFonts();
        // Each step moves one font of n along the 0..1 position; with no fonts the step is 0
        // instead of a division by zero.
        scr->step = n > 0 ? 1.0f / static_cast<float>(n) : 0;
        scr->SetOwner(this);
        // The tick marks the current font's row in DrawFontList.
        LoadIcon("tick_2.png");
    }
    return ok;
}

int MenuButton::SetText(const std::string& t) {
    text = t;
    RedrawNow();
    return 1;
}

int MenuButton::SetSPos(int32_t pos) {
    // An unchanged position skips the repaint.
    if (pos == spos) return 1;
    spos = pos;
    RedrawNow();
    return 1;
}

void MenuButton::DrawText(SImage& si, int w, int h) {
    // The highlight is drawn only for a plain command under the mouse.
    if (hover && flags == kPlain) {
        si.GradientRect(25, 0, w - 35, h, 0xFFFFFFFF, 0xFF86B4CA, -kPi / 2, -0.5f);
        si.GradientRect(27, 2, w - 39, h - 2, 0xFFFFFFFF, 0x00FFFFFF, kPi / 2, 1);
        si.DrawBevel(CRect(25, 0, w - 10, h), 50, 2, 15);
    }
    // "Open#Ctrl+O" gives the caption "Open" and a right-aligned "Ctrl+O". With no '#', cut is
    // npos and the caption is the whole text.
    const size_t cut = text.find('#');
    const std::string caption = text.substr(0, cut);
    uint32_t colour = 0;
    switch (flags) {
    case kPlain:
        colour = hover ? 0x5093B3 : 0x000000;
        break;
    case kCaption:
        colour = 0x284959;
        break;
    case kToggle:
    case kDisabled:
        colour = hover ? 0x5093B3 : 0x284959;
        break;
    case kInfo:
        colour = 0xC80000;
        break;
    // Any other flag draws in colour 0.
    default:
        break;
    }
    const CRect tr(30, 0, w - 15, h);
    UiText ut(caption, 0);
    ut.SetColor(colour, 1);
    ut.SetShadow(0.4f);
    VERIFY_STATUS_T("ut.Render(si,tr,KXT_LEFT)", ut.Render(si, tr, KXT_LEFT));
    if (cut != std::string::npos) {
        UiText sc(text.substr(cut + 1), -4);
        sc.SetColor(0x5093B3, 1);
        VERIFY_STATUS_T("ut.Render(si,tr,KXT_RIGHT)", sc.Render(si, tr, KXT_RIGHT));
    }
    DrawButtonIcon(*this, si, CPoint(7, 2), "si.Overlay(icon,CPoint(7,2),0)");
    if (flags == kDisabled && bsi && bsi->buf) {
        // The menu's background mixed over the whole item again: faded.
        CRect br;
        // The window rect, taken into the parent's client coordinates, is the item's place in the
        // menu. Drawing the background at minus that corner lines up its matching part with the
        // item: an item at y 45 gets the background drawn at (0, -45).
        GetWindowRect(&br);
        if (Wnd* prnt = GetParent()) prnt->ScreenToClient(&br);
        VERIFY_CALL_T("bsi->CopyA(si,-br.TopLeft(),100)", bsi->CopyA(si, -br.TopLeft(), 100));
    }
}

void MenuButton::DrawSlider(SImage& si, int w, int h) {
    // The knob is 10 px wide at spos, so spos 200 reaches 210, the item's width. The track drawn
    // next is fully opaque only while hovered.
    si.GradientRect(spos, 0, 10, h, 0xFFFFFFFF, 0xFF86B4CA, -kPi / 2, -0.5f);
    si.GradientRect(0, 3, w, 5, 0x00FFFFFF, (hover ? 0xFF000000u : 0x80000000u) | 0x86B4CA, -kPi / 2, 1);
    si.DrawBevel(CRect(0, 3, w, 8), 20, 2, 15);
    si.GradientRect(spos + 2, 2, 6, h - 2, 0xFFFFFFFF, 0x00FFFFFF, kPi / 2, 1);
    si.DrawBevel(CRect(spos, 0, spos + 10, h), hover ? 100 : 30, 2, 15);
}

void MenuButton::DrawFontList(SImage& si, int w, int h) {
    si.GradientRect(0, 0, w, h, 0xFFD1E2EB, 0xFFF7FAFB, kPi / 2, 0.1f);
    si.DrawBevel(CRect(0, 0, w, h), 50, 2, 15);
    std::string current;
    PropValue v = 0;
    // With no scene or no value, current stays empty and no row is marked as current.
    if (StBase::gscene && StBase::gscene->GetProp("text.font", v) && v) current = *PropToPtr<std::string>(v);
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const CRect client(0, 0, w, h);
    // Cleared on each paint, so a click picks a font only if the last paint found the cursor on
    // its row.
    hfont.clear();
    const int n = FtLib::GetNumFonts();
    const float s = scr ? scr->pos : 0;
    for (int i = 0; i < n; ++i) {
        // Rows scroll by the list's overflow times the scroll position s in 0..1. With rowh 20, 30
        // fonts, h 200 and s 0.5, the shift is (600 - 200) x 0.5 = 200, which puts row 10 at y 0.
        const int y = static_cast<int>(static_cast<float>(rowh * i) - static_cast<float>(rowh * n - h) * s);
        CRect row(10, y, w - 10, y + rowh);
        // Rows wholly outside the item are skipped.
        if (y + rowh <= 0 || y >= h) continue;
        const std::string name = FtLib::GetFontName(i);
        uint32_t colour = 0x000000;
        if (client.PtInRect(cursor) && row.PtInRect(cursor)) {
            hfont = name;
            colour = 0x5093B3;
        }
        if (name == current) {
            colour = 0x006400;
            if (icon.buf && showicon) {
                VERIFY_CALL_T("si.Overlay(icon,CPoint(10,y+2),0)", si.Overlay(icon, CPoint(10, y + 2), 0));
                row.left += 25;
            }
        }
        UiText ui(name, 0);
        // Each name is rendered in its own font.
        ui.SetFont(name);
        ui.SetColor(colour, 1);
        VERIFY_STATUS_T("ui.Render(si,r1,KXT_LEFT)", ui.Render(si, row, KXT_LEFT));
    }
}

void MenuButton::Draw(CDC* dc, const CRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    SImage si;
    // Without an image there is nothing to paint on, so this paint is dropped.
    if (!VERIFY_CALL_T("si.Create(dx,dy,0,0)", si.Create(w, h, 0, 1))) return;
    VERIFY_CALL_T("DrawBackground(si)", DrawBackground(si));
    switch (kind) {
    case kText:
        DrawText(si, w, h);
        break;
    case kSeparator:
        si.FadeHLine(w, 0, 0x0086B4CA, 0xFF86B4CA, -0.2f);
        break;
    case kSlider:
        DrawSlider(si, w, h);
        break;
    case kFontList:
        DrawFontList(si, w, h);
        break;
    default:
        break;
    }
    ImageToScreen(si, dc);
}

int MenuButton::OnMouseMove(WPARAM, int x, int) {
    // Only a slider follows a held press: other items report no positions.
    if (kind == kSlider && captured) {
        // x is clamped to the knob's 0..200 range. The parent gets the control id and the
        // position, and SMenu forwards them under the item's own id.
        spos = std::clamp(x, 0, 200);
        Wnd* prnt = GetParent();
        if (VERIFY_CALL_T("prnt!=NULL", prnt != nullptr))
            prnt->PostMessage(WM_MENU_SLIDER, GetDlgCtrlID(), spos);
    }
    return 1;
}

int MenuButton::OnLButtonDown(WPARAM, int, int) {
    // An empty hfont (no row under the cursor at the last paint, or an item that is not a font
    // list) leaves the font unchanged.
    if (!hfont.empty() && StBase::gscene) StBase::gscene->SetProp("text.font", PropFromPtr(&hfont));
    return 1;
}

LRESULT MenuButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SCROLL_CHANGED) {
        // A scroll move repaints the list at its new offset.
        RedrawNow();
        return 0;
    }
    return BaseButton::WindowProc(msg, wParam, lParam);
}
