#include "platform/ui/CSliderCtrl.h"

#include <QSlider>

QWidget* CSliderCtrl::CreateWidget(QWidget* parent) {
    auto* s = new QSlider((GetStyle() & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    s->setRange(0, 100);
    s->setFocusPolicy((GetStyle() & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(s, &QSlider::valueChanged, s, [this, s] {
        if (quiet_ || !GetParent()) return;
        UINT msg = (GetStyle() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        WPARAM code = s->isSliderDown() ? TB_THUMBTRACK : TB_ENDTRACK;
        GetParent()->SendMessage(msg, code, reinterpret_cast<LPARAM>(this));
    });
    return s;
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
    if (auto* s = qobject_cast<QSlider*>(widget())) {
        quiet_ = true;
        s->setRange(minimum, maximum);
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
