/*
 * Runs a style page as a scrolling child dialog. Creation measures the margin and row unit in
 * pixels and calls BuildPage, whose NextRow and AddCtrl calls stack the rows and grow the window.
 * A control's change arrives as WM_FORM_CHANGE and goes into the scene, to the main window and to
 * OnChange. Command messages go to the controls in turn, and WM_SIZE sets the scroll range.
 */
#include "app/forms/VuForm.h"

#include "controls/ControlMessages.h"
#include "graphics/KeyHelpers.h"
#include "graphics/ReportError.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <algorithm>

const DialogTemplate VuForm::kTemplate{
    "", 0, 0, 290, 247, WS_CHILD | WS_VSCROLL | DS_CONTROL | DS_SETFONT, WS_EX_STATICEDGE, "Arial", 8, {}};

// Shared by all pages: AddCtrl hands its address to each control's Create, which draws window ids
// from it.
int32_t VuForm::cid = 2000;

VuForm::VuForm() : CDialog(&kTemplate) {
    font1 = std::make_unique<CFont>();
    if (!font1->CreatePointFont(80, "Arial")) font1.reset();
}

VuForm::~VuForm() {
    // The windows go before the controls that hold them.
    if (IsWindowAlive()) DestroyWindow();
    for (int n = 0; n < nctrl; ++n)
        delete ctrl[n];
}

int VuForm::Create(Wnd* parent) {
    if (!CDialog::Create(&kTemplate, parent)) return 0;
    CRect r;
    GetClientRect(&r);
    // Taken once the rows built during creation have grown the window, so it is the page's full
    // height and the scroll range.
    hmax = r.Height();
    return 1;
}

void VuForm::OnChange(const std::string&, PropValue, int) {}

BOOL VuForm::OnInitDialog() {
    CDialog::OnInitDialog();
    // 5 by 5 dialog units in pixels, averaged: 8 across and 9 down give a margin of 8.
    CRect m(0, 0, 5, 5);
    MapDialogRect(&m);
    margin = (m.Width() + m.Height()) / 2;
    CRect u(0, 0, 0, 12);
    MapDialogRect(&u);
    rowunit = u.Height();
    CRect r;
    GetClientRect(&r);
    szx = r.Width();
    BuildPage();
    return 1;
}

void VuForm::NextRow(int n) {
    // The previous row's height plus a margin. With margin 8 and rowunit 20, NextRow(1) gives top
    // 8 and a window 36 high; NextRow(4) next gives top 36, height 80, window 124.
    rowtop += margin + rowh;
    rowh = n * rowunit;
    CRect r;
    GetClientRect(&r);
    MoveWindow(0, 0, r.Width(), rowtop + rowh + margin, TRUE);
}

int VuForm::AddCtrl(FcCtrl* c, int width, const char* key) {
    if (!VERIFY_CALL_T("c!=NULL", c != nullptr)) return 0;
    if (!VERIFY_CALL_T("nctrl<100", nctrl < kMaxCtrls)) {
        delete c;
        return 0;
    }
    CRect r1(margin, rowtop, -1, rowtop + rowh);
    if (width > 0) {
        CRect w(0, 0, width, 0);
        MapDialogRect(&w);
        r1.right = margin + w.Width();
    }
    VERIFY_CALL_T("c->Create(this,font1,r1,szx,cid)", c->Create(this, font1.get(), r1, szx, &cid));
    c->key = key ? key : "";
    ctrl[nctrl++] = c;
    PropValue v = 0;
    StBase::gscene->GetProp(c->key, v);
    // Shown without calling OnChange; dependent rows are set only when LoadValues runs.
    c->SetValue(v);
    return 1;
}

void VuForm::LoadValues() {
    for (int n = 0; n < nctrl; ++n) {
        FcCtrl* c = ctrl[n];
        std::string parts[kMaxKeyParts];
        const int count = SplitKey(c->key, parts);
        if (count < 2) continue;
        PropValue v = 0;
        StBase::gscene->GetProp(c->key, v);
        c->SetValue(v);
        // Each row is heard in row order with user 0, so pages set dependent rows without
        // resetting values.
        OnChange(parts[count - 1], v, 0);
    }
}

FcCtrl* VuForm::FindCtrl(std::string_view name) const {
    for (int n = 0; n < nctrl; ++n)
        if (KeyWordIs(KeyTail(ctrl[n]->key), name)) return ctrl[n];
    return nullptr;
}

PropValue VuForm::GetCtrlValue(std::string_view name) {
    FcCtrl* c = FindCtrl(name);
    if (!VERIFY_CALL_T("c!=NULL", c != nullptr)) return 0;
    return c->GetValue();
}

void VuForm::ApplyCtrl(std::string_view name, PropValue value) {
    FcCtrl* c = FindCtrl(name);
    if (!VERIFY_CALL_T("c!=NULL", c != nullptr)) return;
    c->SetValue(value);
    StBase::gscene->SetProp(c->key, value);
}

void VuForm::EnableCtrls(std::string_view list, int flag) {
    int n = 0;
    size_t start = 0;
    // Splits on commas. "a,b" looks up "a", then "b", and stops when start reaches 4; an empty
    // list or a trailing comma looks up an empty name.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        if (!VERIFY_CALL_T("n<100", n < 100)) break;
        ++n;
        FcCtrl* c = FindCtrl(list.substr(start, end - start));
        if (VERIFY_CALL_T("c!=NULL", c != nullptr)) c->Enable(flag);
        start = end + 1;
    }
}

void VuForm::NotifyMainWnd() {
    Wnd* mw = AfxGetMainWnd();
    if (VERIFY_CALL_T("mw!=NULL", mw != nullptr)) mw->PostMessage(WM_SCENE_CHANGED, 0, 0);
}

int VuForm::DispatchCommand(UINT id, UINT code) {
    for (int n = 0; n < nctrl; ++n) {
        if (!VERIFY_CALL_T("ctrl[n]!=NULL", ctrl[n] != nullptr)) continue;
        // The first control that returns 0 has taken the notification, and the rest are not asked.
        if (ctrl[n]->OnCommand(id, code) == 0) return 0;
    }
    return 1;
}

void VuForm::Scroll(WPARAM code, int track) {
    const int old = GetScrollPos(SB_VERT);
    int pos = old;
    switch (code) {
    case SB_LINEUP: pos -= 5; break;
    case SB_LINEDOWN: pos += 5; break;
    case SB_PAGEUP: pos -= hcur; break;
    case SB_PAGEDOWN: pos += hcur; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = track; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = hmax; break;
    default: return;
    }
    // Held to 0..hmax-hcur. With hmax 400 and hcur 150, a page down from 200 asks 350 and gets
    // 250, so the contents move up 50.
    pos = std::clamp(pos, 0, std::max(hmax - hcur, 0));
    ScrollWindow(0, old - pos);
    SetScrollPos(SB_VERT, pos, TRUE);
}

LRESULT VuForm::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE: {
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        if (cx < 10 || cy < 10) return 1;
        hcur = cy;
        if (hmax > 0) {
            // The contents go back to the top before the range is reset, so the scroll position
            // and the contents stay in step.
            ScrollWindow(0, GetScrollPos(SB_VERT));
            SetScrollPos(SB_VERT, 0, TRUE);
            SCROLLINFO sinf;
            sinf.fMask = SIF_RANGE | SIF_PAGE;
            sinf.nMin = 0;
            sinf.nMax = hmax - 1;
            sinf.nPage = static_cast<UINT>(hcur);
            VERIFY_CALL_T("SetScrollInfo(SB_VERT,&sinf)", SetScrollInfo(SB_VERT, &sinf));
        }
        CRect r;
        GetClientRect(&r);
        const int width = std::min(cx - 3 * margin, r.right - margin);
        for (int n = 0; n < nctrl; ++n)
            ctrl[n]->Reposition(width);
        return 0;
    }
    case WM_VSCROLL:
        if (lParam != 0) return 1;
        if (wParam == SB_ENDSCROLL || LOWORD(wParam) > SB_ENDSCROLL) return 1;
        if (!VERIFY_CALL_T("hcur>0&&hmax>0", hcur > 0 && hmax > 0)) return 1;
        Scroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
        return 0;
    case WM_COMMAND: {
        // The full id comes from the sending control: the command's id word
        // holds only 16 bits of it.
        const auto* from = reinterpret_cast<const Wnd*>(lParam);
        const UINT id = from ? from->GetDlgCtrlID() : LOWORD(wParam);
        return DispatchCommand(id, HIWORD(wParam));
    }
    case WM_BUTTON_CLICK:
    case WM_VALUE_CHANGED:
        if (DispatchCommand(static_cast<UINT>(wParam), msg) == 0) return 0;
        return CDialog::WindowProc(msg, wParam, lParam);
    case WM_FORM_CHANGE: {
        const std::string key = *reinterpret_cast<const std::string*>(wParam);
        std::string parts[kMaxKeyParts];
        const int count = SplitKey(key, parts);
        // Keys of two or more parts go into the scene and the main window is told; OnChange hears
        // every change, with an empty name when the key has no parts.
        if (count >= 2) {
            StBase::gscene->SetProp(key, lParam);
            NotifyMainWnd();
        }
        OnChange(parts[std::max(count - 1, 0)], lParam, 1);
        return 0;
    }
    default: return CDialog::WindowProc(msg, wParam, lParam);
    }
}
