/*
 * Drives a window's single vertical scroll bar. MakeScrollBar builds a Qt scroll bar along the
 * widget's right edge, vsi_ holds the window's SCROLLINFO, and PlaceScrollBar copies vsi_ onto the
 * Qt bar. User actions on the bar come back through ScrollAction as WM_VSCROLL messages.
 * SetScrollInfo and SetScrollPos clamp new values into vsi_, show or hide the bar, and send
 * WM_SIZE when that visibility flips. Only SB_VERT is handled; other bars answer FALSE or 0.
 */
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Wnd.h"

#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {

// The highest position the thumb's top can take.
int TopMost(const SCROLLINFO& si) {
    // The thumb's top can go no higher than nMax less one page plus one: nMin 0, nMax 100, nPage
    // 10 gives 91, and a zero page counts as one line, giving 100.
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

// The bar is needed only when the range holds more than one value and the page does not cover it;
// with nMin 0 and nMax 100 it scrolls at nPage 100 but not at nPage 101.
bool Scrolls(const SCROLLINFO& si) {
    return si.nMax > si.nMin && static_cast<int64_t>(si.nPage) <= static_cast<int64_t>(si.nMax) - si.nMin;
}

} // namespace

int Wnd::ScrollWidth() const { return vbar_ && vbarShown_ ? GetSystemMetrics(SM_CXVSCROLL) : 0; }

void Wnd::MakeScrollBar() {
    vsi_.nMin = 0;
    vsi_.nMax = 100;
    auto* bar = new QScrollBar(Qt::Vertical, widget_);
    bar->setFocusPolicy(Qt::NoFocus);
    vbar_ = bar;
    // Each handler checks this weak pointer and IsWindowAlive before it touches the window,
    // because a WM_VSCROLL handler may destroy the window.
    std::weak_ptr<int> life = lifetime_;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, life](int action) {
        if (!life.expired() && IsWindowAlive()) ScrollAction(action);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, life] {
        if (life.expired() || !IsWindowAlive() || !vbar_) return;
        const int pos = vbar_->sliderPosition();
        // The thumb position rides in the high word, cut to 16 bits. SB_ENDSCROLL follows only if
        // the window survived the first message.
        SendMessage(WM_VSCROLL, SB_THUMBPOSITION | (static_cast<WPARAM>(pos & 0xFFFF) << 16), 0);
        if (!life.expired() && IsWindowAlive()) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
    });
    vbarShown_ = true;
    PlaceScrollBar();
}

void Wnd::PlaceScrollBar() {
    if (!vbar_ || !widget_) return;
    // Blocks the bar's signals so that moving the bar to match vsi_ is not reported back as a user
    // action.
    const QSignalBlocker quiet(vbar_.data());
    // Qt's maximum is the highest thumb top, not nMax, so that together with the page step the bar
    // spans the whole range.
    vbar_->setRange(vsi_.nMin, TopMost(vsi_));
    vbar_->setPageStep(std::max(static_cast<int>(vsi_.nPage), 1));
    vbar_->setValue(vsi_.nPos);
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    vbar_->setGeometry(widget_->width() - w, 0, w, widget_->height());
    vbar_->setVisible(vbarShown_);
    if (vbarShown_) vbar_->raise();
}

void Wnd::ScrollAction(int action) {
    WPARAM code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    std::weak_ptr<int> life = lifetime_;
    const int track = vbar_->sliderPosition();
    // Every code, not only a drag, carries the thumb's current position in the high word.
    SendMessage(WM_VSCROLL, code | (static_cast<WPARAM>(track & 0xFFFF) << 16), 0);
    if (life.expired() || !IsWindowAlive() || !vbar_) return;
    // The thumb shows the window's position, not the one Qt stepped to.
    if (code != SB_THUMBTRACK) {
        // After a step or a jump, the thumb goes back to the position the handler stored in vsi_,
        // and then the scroll is ended. A drag leaves the thumb where the user holds it.
        vbar_->setSliderPosition(vsi_.nPos);
        SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
    }
}

BOOL Wnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) {
    if (bar != SB_VERT || !info || !vbar_ || !IsWindowAlive()) return FALSE;
    if (info->fMask & SIF_RANGE) {
        vsi_.nMin = info->nMin;
        // nMax is never allowed to fall below nMin.
        vsi_.nMax = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) vsi_.nPage = info->nPage;
    const int64_t span = static_cast<int64_t>(vsi_.nMax) - vsi_.nMin + 1;
    // The page is capped at the span nMax - nMin + 1, whichever field changed.
    if (static_cast<int64_t>(vsi_.nPage) > span) vsi_.nPage = static_cast<UINT>(span);
    if (info->fMask & SIF_POS) vsi_.nPos = info->nPos;
    // The position is clamped into nMin..TopMost even when only the range or the page changed.
    vsi_.nPos = std::clamp(vsi_.nPos, vsi_.nMin, TopMost(vsi_));
    const bool shown = Scrolls(vsi_);
    const bool changed = shown != vbarShown_;
    vbarShown_ = shown;
    PlaceScrollBar();
    if (redraw) vbar_->update();
    // When the bar appears or disappears, the window is marked for repaint and erase. It is then
    // sent WM_SIZE with its current client size so its layout can follow.
    if (changed) {
        CRect client;
        GetClientRect(&client);
        invalid_ = eraseNeeded_ = true;
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELONG(client.Width(), client.Height()));
    }
    return TRUE;
}

BOOL Wnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) {
    if (bar != SB_VERT || !info || !vbar_) return FALSE;
    if (mask & SIF_RANGE) {
        info->nMin = vsi_.nMin;
        info->nMax = vsi_.nMax;
    }
    if (mask & SIF_PAGE) info->nPage = vsi_.nPage;
    if (mask & SIF_POS) info->nPos = vsi_.nPos;
    // During a drag the track position is the live thumb; otherwise it is the stored position.
    if (mask & SIF_TRACKPOS) info->nTrackPos = vbar_->isSliderDown() ? vbar_->sliderPosition() : vsi_.nPos;
    info->fMask = mask;
    return TRUE;
}

int Wnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    if (bar != SB_VERT || !vbar_) return 0;
    const int old = vsi_.nPos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    // Answers the position from before the call, even if the new one was clamped.
    SetScrollInfo(bar, &si, redraw);
    return old;
}

int Wnd::GetScrollPos(int bar) const { return bar == SB_VERT && vbar_ ? vsi_.nPos : 0; }

void Wnd::ScrollWindow(int dx, int dy) {
    // Moves each child widget by the offset, then repaints the whole window; no pixels are copied.
    for (Wnd* c : children_)
        if (QWidget* w = c->widget()) w->move(w->pos() + QPoint(dx, dy));
    Invalidate();
}
