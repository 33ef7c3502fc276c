/*
 * Maps the track bar onto a QSlider. Its valueChanged handler sends WM_HSCROLL or WM_VSCROLL to
 * the parent, unless quiet_ marks a change made by SetPos or SetRange. PreTranslateMessage takes
 * the arrow, page and Home and End keys itself, in the platform's direction.
 */
#include "platform/ui/CSliderCtrl.h"

#include <QSlider>

#include <algorithm>

namespace {

// The page is a fifth of the range, at least 1: 0 to 100 gives 20, 0 to 3 gives 1.
void SetPage(QSlider* s) { s->setPageStep(std::max(1, (s->maximum() - s->minimum()) / 5)); }

} // namespace

QWidget* CSliderCtrl::CreateWidget(QWidget* parent) {
    auto* s = new QSlider((GetStyle() & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    s->setRange(0, 100);
    SetPage(s);
    s->setFocusPolicy((GetStyle() & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(s, &QSlider::valueChanged, s, [this, s] {
        // Nothing is sent for changes by code or while the slider has no parent.
        if (quiet_ || !GetParent()) return;
        UINT msg = (GetStyle() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        // TB_THUMBTRACK while the thumb is dragged, TB_ENDTRACK for any other move.
        WPARAM code = s->isSliderDown() ? TB_THUMBTRACK : TB_ENDTRACK;
        GetParent()->SendMessage(msg, code, reinterpret_cast<LPARAM>(this));
    });
    return s;
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
    if (auto* s = qobject_cast<QSlider*>(widget())) {
        // A new range can clamp the value; quiet_ keeps the valueChanged this raises from reaching
        // the parent.
        quiet_ = true;
        s->setRange(minimum, maximum);
        SetPage(s);
        quiet_ = false;
        if (redraw) s->update();
    }
}

int CSliderCtrl::GetRangeMin() const {
    auto* s = qobject_cast<QSlider*>(widget());
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
    auto* s = qobject_cast<QSlider*>(widget());
    return s ? s->maximum() : 0;
}

void CSliderCtrl::SetPos(int pos) {
    if (auto* s = qobject_cast<QSlider*>(widget())) {
        quiet_ = true;
        s->setValue(pos);
        quiet_ = false;
    }
}

int CSliderCtrl::GetPos() const {
    auto* s = qobject_cast<QSlider*>(widget());
    return s ? s->value() : 0;
}

BOOL CSliderCtrl::PreTranslateMessage(MSG* msg) {
    auto* s = qobject_cast<QSlider*>(widget());
    if (!s || msg->message != WM_KEYDOWN) return Wnd::PreTranslateMessage(msg);
    // Qt's own keys raise the value with Up and Page Up: the platform's
    // lower it.
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (msg->wParam) {
    case VK_LEFT:
    case VK_UP: action = QAbstractSlider::SliderSingleStepSub; break;
    case VK_RIGHT:
    case VK_DOWN: action = QAbstractSlider::SliderSingleStepAdd; break;
    case VK_PRIOR: action = QAbstractSlider::SliderPageStepSub; break;
    case VK_NEXT: action = QAbstractSlider::SliderPageStepAdd; break;
    case VK_HOME: action = QAbstractSlider::SliderToMinimum; break;
    case VK_END: action = QAbstractSlider::SliderToMaximum; break;
    default: return Wnd::PreTranslateMessage(msg);
    }
    // Answering TRUE keeps Qt's own key handling from moving the slider again.
    s->triggerAction(action);
    return TRUE;
}
