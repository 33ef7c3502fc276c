/*
 * Maps the progress bar onto a QProgressBar with its percentage text hidden.
 */
#include "platform/ui/CProgressCtrl.h"

#include <QProgressBar>

QWidget* CProgressCtrl::CreateWidget(QWidget* parent) {
    auto* p = new QProgressBar(parent);
    p->setRange(0, 100);
    p->setValue(0);
    p->setTextVisible(false);
    return p;
}

void CProgressCtrl::SetRange(int lower, int upper) {
    if (auto* p = qobject_cast<QProgressBar*>(widget())) p->setRange(lower, upper);
}

int CProgressCtrl::SetPos(int pos) {
    auto* p = qobject_cast<QProgressBar*>(widget());
    if (!p) return 0;
    int old = p->value();
    // Clamps into the range: with 0 to 100, SetPos(150) sets 100 and answers the position before.
    p->setValue(pos < p->minimum() ? p->minimum() : pos > p->maximum() ? p->maximum() : pos);
    return old;
}

int CProgressCtrl::GetPos() const {
    auto* p = qobject_cast<QProgressBar*>(widget());
    return p ? p->value() : 0;
}
