/*
 * Builds the Qt widget for a CButton from the type bits of its style and turns user clicks into
 * BN_CLICKED for the parent. Group boxes, check boxes and push buttons map to Qt widgets. An
 * owner-drawn button gets a plain host widget and is driven by WindowProc, which fills a
 * DRAWITEMSTRUCT on each WM_PAINT. WindowProc also tracks pressed_ across the left press, the
 * release and a loss of capture.
 */
#include "platform/ui/CButton.h"

#include "platform/core/CodePage.h"
#include "platform/ui/ImageDC.h"
#include "platform/ui/StdControl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

// A check box takes a click anywhere in its window, not only on the box and
// its text.
class WholeCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Any point of the widget's rectangle counts as a hit, not only the indicator and label.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

QWidget* CButton::CreateWidget(QWidget* parent) {
    // The type sits in the low four bits, so a style whose low bits are 0xB becomes an owner-drawn
    // host whatever its other flags are.
    const DWORD kind = GetStyle() & BS_TYPEMASK;
    if (kind == BS_GROUPBOX) return new QGroupBox(parent);
    if (kind == BS_OWNERDRAW) {
        QWidget* host = Wnd::CreateWidget(parent);
        host->setFocusPolicy((GetStyle() & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
        return host;
    }
    QAbstractButton* b = nullptr;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        auto* c = new WholeCheckBox(parent);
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
        // With auto-default off, only BS_DEFPUSHBUTTON starts as the default; CDialog::ShowDefault
        // moves it later.
        p->setAutoDefault(false);
        p->setDefault(kind == BS_DEFPUSHBUTTON);
        b = p;
    }
    // Buttons without WS_TABSTOP still take the focus on a click, but Tab skips them.
    if (GetStyle() & WS_TABSTOP) b->setFocusPolicy(Qt::StrongFocus);
    else b->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { NotifyParent(this, BN_CLICKED); });
    return b;
}

void CButton::SetWindowText(const std::string& text) {
    // Wnd keeps its own copy of the text as well, and GetWindowText reads that copy, not the
    // widget.
    if (auto* b = qobject_cast<QAbstractButton*>(widget())) b->setText(AnsiToQString(text));
    else if (auto* g = qobject_cast<QGroupBox*>(widget())) g->setTitle(AnsiToQString(text));
    Wnd::SetWindowText(text);
}

std::string CButton::GetWindowText() const { return Wnd::GetWindowText(); }

int CButton::GetCheck() const {
    auto* b = qobject_cast<QAbstractButton*>(widget());
    // Push buttons and group boxes always report BST_UNCHECKED.
    return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget())) {
        if (!b->isCheckable()) return;
        // Signals are blocked so setting the state emits nothing, so no BN_CLICKED follows.
        QSignalBlocker block(b);
        b->setChecked(check == BST_CHECKED);
    }
}

void CButton::Click() {
    // click() emits clicked only on an enabled button, which sends BN_CLICKED through the
    // connection; the owner-drawn branch checks enablement itself.
    if (auto* b = qobject_cast<QAbstractButton*>(widget())) b->click();
    else if (OwnerDrawn() && IsWindowEnabled()) NotifyParent(this, BN_CLICKED);
}

void CButton::DrawItem(DRAWITEMSTRUCT* dis) {
    if (GetParent()) GetParent()->SendMessage(WM_DRAWITEM, GetDlgCtrlID(), reinterpret_cast<LPARAM>(dis));
}

LRESULT CButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!OwnerDrawn()) return Wnd::WindowProc(msg, wParam, lParam);
    switch (msg) {
    // Returning 1 skips the background erase; DrawItem paints the whole rectangle.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        // Fields in struct order: type, control id, item 0, draw-entire action, empty state, this
        // window, the paint DC, a rectangle filled next, no data. dc lives only for this case, so
        // DrawItem must not keep hDC.
        DRAWITEMSTRUCT dis{ODT_BUTTON, GetDlgCtrlID(), 0, ODA_DRAWENTIRE, 0, this, &dc, CRect(), 0};
        GetClientRect(&dis.rcItem);
        if (pressed_) dis.itemState |= ODS_SELECTED;
        if (!IsWindowEnabled()) dis.itemState |= ODS_DISABLED;
        if (GetFocus() == this) {
            dis.itemState |= ODS_FOCUS;
            // Qt sets WA_KeyboardFocusChange on a window only after the keyboard has moved the
            // focus there, so mouse-only use gets no focus mark.
            if (!widget()->window()->testAttribute(Qt::WA_KeyboardFocusChange)) dis.itemState |= ODS_NOFOCUSRECT;
        }
        DrawItem(&dis);
        return 0;
    }
    case WM_SETFOCUS:
    // Repaints so ODS_FOCUS follows the focus change.
    case WM_KILLFOCUS: Invalidate(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetStyle() & WS_TABSTOP) SetFocus();
        // The capture makes the release arrive here even when the mouse leaves the button.
        SetCapture();
        pressed_ = true;
        RedrawWindow();
        return 0;
    case WM_LBUTTONUP: {
        // A press counts only while this button still holds the capture; if another window took
        // the capture, the click is dropped.
        bool wasPressed = pressed_ && GetCapture() == this;
        pressed_ = false;
        if (GetCapture() == this) ReleaseCapture();
        RedrawWindow();
        CRect r;
        GetClientRect(&r);
        // lParam holds signed client coordinates, so a release at (-3, 5), left of the button,
        // sends no click.
        if (wasPressed && r.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
            NotifyParent(this, BN_CLICKED);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture mid-press only un-presses the button; no click is sent.
        if (pressed_) {
            pressed_ = false;
            Invalidate();
        }
        return 0;
    default: return Wnd::WindowProc(msg, wParam, lParam);
    }
}
