/*
 * Handles the canvas's editing input on StBase::gscene. A left press commits pending changes and
 * records the press point. The first move while captured then decides between moving the selection
 * and a rubber band. On release the view selects inside the band, commits the move, or selects at
 * the point, and then reports WM_SEL_CHANGED to the parent. Keys go to the scene's current text,
 * with each WM_CHAR unit passed through TypeChar. TypeChar pairs surrogates, converts the
 * character into the text's code page and refuses what the code page lacks.
 */
#include "app/MainView.h"

#include "app/forms/StylePages.h"
#include "controls/ControlMessages.h"
#include "controls/Ruler.h"
#include "graphics/ReportError.h"
#include "platform/core/CodePage.h"
#include "platform/ui/CharsRefused.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <algorithm>
#include <string>

WPARAM MainView::StylesPage() {
    KxScene* scene = StBase::gscene;
    if (!scene) return fGeneral;
    const int t = scene->CountSel(KXT_TEXT), s = scene->CountSel(KXT_SHAPE);
    // Exactly one text and no shape opens the text page. Any other non-empty selection opens the
    // gradient page, and nothing selected opens the general page.
    if (t == 1 && s == 0) return fText;
    return t + s > 0 ? fGrad : fGeneral;
}

void MainView::OnLButtonDown(WPARAM, CPoint pt) {
    // A press starts a gesture of its own: a pending transform is kept on
    // the objects it was made on before anything else happens.
    if (StBase::gscene) StBase::gscene->CommitSel();
    CloseMenu();
    // The parent hears of the press, with this view's control ID, before any drag is decided.
    PostToParent(WM_CANVAS_CLICK, GetDlgCtrlID());
    ppress = pt;
    dragmode = 0;
}

int MainView::OnMouseMove(WPARAM flags, CPoint pt) {
    KxScene* scene = StBase::gscene;
    if (!scene) return 0;
    if (captured) {
        if (dragmode == 0) {
            // A press on the selection drags it at once. Elsewhere the object at the press is
            // selected first, with Ctrl passed as 1. If anything is then selected it is dragged;
            // otherwise a rubber band starts.
            if (scene->IsOverSelection(ppress)) {
                dragmode = 1;
            } else {
                scene->SelectAt(ppress, (flags & MK_CONTROL) ? 1 : 0);
                dragmode = scene->IsSel() ? 1 : 2;
            }
        }
        if (dragmode == 1) {
            // The offset is always measured from the press point, not from the previous move.
            scene->MoveSel(pt - ppress);
        } else if (dragmode == 2) {
            pband = pt;
            // Copying the blink phase and clearing rendered force a new render, so the band is
            // redrawn.
            scene->phase = blink;
            scene->rendered = 0;
        }
    }
    MoveMarkers(pt);
    // The view repaints only when the scene's cache is stale.
    return scene->IsCached() ? 0 : 1;
}

void MainView::MoveMarkers(CPoint pt) {
    const struct {
        Ruler* ruler;
        int at;
    } markers[] = {{hrul, pt.x}, {vrul, pt.y}};
    for (const auto& m : markers) {
        // A marker is redrawn only when the pointer moved along that ruler's axis.
        if (!m.ruler || m.ruler->marker == m.at) continue;
        m.ruler->marker = m.at;
        m.ruler->RedrawNow();
    }
}

int MainView::OnLButtonUp(WPARAM flags, CPoint pt) {
    KxScene* scene = StBase::gscene;
    // A release with no recorded press (dragmode -1) does nothing.
    if (dragmode == -1 || !scene) return 0;
    if (dragmode == 2) {
        CRect band(ppress, pband);
        band.NormalizeRect();
        scene->SelectInRect(band);
    } else if (dragmode == 1) {
        scene->CommitSel();
    } else {
        // dragmode 0 means no move followed the press, so this is a plain click at the release
        // point.
        scene->SelectAt(pt, (flags & MK_CONTROL) ? 1 : 0);
    }
    dragmode = -1;
    // The view takes the focus on release so that later keys reach OnKey.
    SetFocus();
    PostToParent(WM_SEL_CHANGED, GetDlgCtrlID());
    return 1;
}

int MainView::OnKey(UINT msg, WPARAM key) {
    KxScene* scene = StBase::gscene;
    KxText* text = scene ? scene->GetCurrent() : nullptr;
    if (!text) return 0;
    if (msg == WM_CHAR) {
        // A refused or half-typed character still counts as handled and is not passed on.
        if (!TypeChar(*text, static_cast<char16_t>(key))) return 1;
    } else if (text->EditKey(static_cast<uint32_t>(key), 0) != 0) {
        if (msg != WM_KEYDOWN) return 0;
        switch (key) {
        case VK_TAB:
        case VK_RETURN:
        case VK_NEXT:
        case VK_DOWN: scene->StepCurrent(1); break;
        case VK_PRIOR:
        case VK_UP: scene->StepCurrent(0); break;
        default: return 0;
        }
    }
    // The caret shows from the next tick on.
    blink = scene->phase = 5;
    scene->rendered = 0;
    return 1;
}

int MainView::TypeChar(KxText& text, char16_t unit) {
    // A high surrogate is held until the next unit arrives.
    if (QChar::isHighSurrogate(unit)) {
        highSurrogate = unit;
        return 0;
    }
    std::u16string typed;
    if (QChar::isLowSurrogate(unit) && highSurrogate) typed.push_back(highSurrogate);
    typed.push_back(unit);
    // The held half is dropped after any other unit, so it pairs only with the unit right after
    // it, and a lone low surrogate goes in by itself.
    highSurrogate = 0;
    const int cp = text.CodePage();
    QString chars = QString::fromStdU16String(typed);
    // A character the code page lacks can only go in by composing with the character before the
    // caret. If composing changes nothing, the user is told and the text is left unchanged.
    if (!CharsNotInCodePage(cp, typed).empty()) {
        // A combining mark joins the character before the caret when the
        // code page has the two only as one.
        const QString before = CodePageToQString(cp, text.CharBeforeCaret());
        const QString joined = ComposeForCodePage(cp, before + chars);
        if (joined == before + chars) {
            // Told under the caret, kept inside the canvas.
            CRect client;
            GetClientRect(&client);
            // The lower of the two caret points is moved by zpos into the view and 4 pixels
            // further down, then clamped to the client area.
            const Vec3& low = text.caretPts[0].y > text.caretPts[1].y ? text.caretPts[0] : text.caretPts[1];
            const CPoint at(std::clamp(static_cast<int>(low.x) + zpos.x, 0, client.right),
                            std::clamp(static_cast<int>(low.y) + zpos.y + 4, 0, client.bottom));
            TellCharsRefused(*this, at, typed, text.font, cp);
            return 0;
        }
        // The previous character is deleted and replaced by the composed string.
        text.EditKey(VK_BACK, 0);
        chars = joined;
    }
    // Each code-page byte goes to EditKey with 1 as its second argument, so a multi-byte character
    // arrives as several calls.
    for (char byte : QStringToCodePage(cp, chars))
        text.EditKey(static_cast<unsigned char>(byte), 1);
    return 1;
}
