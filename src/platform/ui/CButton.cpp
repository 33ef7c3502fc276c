#include "platform/ui/CButton.h"

#include "platform/core/CodePage.h"
#include "platform/ui/StdControl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

QWidget* CButton::CreateWidget(QWidget* parent) {
    const DWORD kind = GetStyle() & BS_TYPEMASK;
    if (kind == BS_GROUPBOX) return new QGroupBox(parent);
    QAbstractButton* b = nullptr;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        auto* c = new QCheckBox(parent);
        if (kind == BS_CHECKBOX) {
            // The box keeps its state through the click; the owner decides.
            QObject::connect(c, &QCheckBox::clicked, c, [c](bool checked) {
                QSignalBlocker block(c);
                c->setChecked(!checked);
            });
        }
        b = c;
    } else {
        auto* p = new QPushButton(parent);
        p->setAutoDefault(false);
        p->setDefault(kind == BS_DEFPUSHBUTTON);
        b = p;
    }
    if (GetStyle() & WS_TABSTOP) b->setFocusPolicy(Qt::StrongFocus);
    else b->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { NotifyParent(this, BN_CLICKED); });
    return b;
}

void CButton::SetWindowText(const std::string& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget())) b->setText(AnsiToQString(text));
    else if (auto* g = qobject_cast<QGroupBox*>(widget())) g->setTitle(AnsiToQString(text));
    Wnd::SetWindowText(text);
}

std::string CButton::GetWindowText() const { return Wnd::GetWindowText(); }

int CButton::GetCheck() const {
    auto* b = qobject_cast<QAbstractButton*>(widget());
    return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget())) {
        if (!b->isCheckable()) return;
        QSignalBlocker block(b);
        b->setChecked(check == BST_CHECKED);
    }
}

void CButton::Click() {
    if (auto* b = qobject_cast<QAbstractButton*>(widget())) b->click();
}
