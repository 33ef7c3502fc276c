/*
 * Maps the single-selection list box onto a QListWidget subclass that draws a focus frame. Each
 * change made by code sets quiet_ around the widget call. As a result the itemSelectionChanged
 * handler sends LBN_SELCHANGE, under LBS_NOTIFY only, just for changes the user makes. Each member
 * but CreateWidget answers LB_ERR, or does nothing, before the widget exists.
 */
#include "platform/ui/CListBox.h"

#include "platform/core/CodePage.h"
#include "platform/ui/ItemSearch.h"
#include "platform/ui/StdControl.h"

#include <QEvent>
#include <QListWidget>
#include <QPainter>

namespace {

// A list that marks its focus as the edit fields do, with a frame in the
// highlight colour, while its window shows the focus.
class FramedList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    bool event(QEvent* e) override {
        const bool done = QListWidget::event(e);
        // The frame is drawn over the list's own painting, two pixels wide inside its edge, only
        // while it has the focus and its window shows keyboard focus.
        if (e->type() == QEvent::Paint && hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            QPainter p(this);
            p.setPen(palette().color(QPalette::Highlight));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            p.drawRect(rect().adjusted(1, 1, -2, -2));
        }
        return done;
    }
    void focusInEvent(QFocusEvent* e) override {
        QListWidget::focusInEvent(e);
        // Repaints so the frame appears with the focus.
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QListWidget::focusOutEvent(e);
        // Repaints so the frame goes with the focus.
        update();
    }
};

QStringList Items(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

} // namespace

QWidget* CListBox::CreateWidget(QWidget* parent) {
    auto* l = new FramedList(parent);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without WS_TABSTOP the list takes the focus only by a click.
    l->setFocusPolicy((GetStyle() & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (!(GetStyle() & WS_BORDER)) l->setFrameShape(QFrame::NoFrame);
    // After the selection has changed, so that GetCurSel answers the new row.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] {
        if (!quiet_ && (GetStyle() & LBS_NOTIFY)) NotifyParent(this, LBN_SELCHANGE);
    });
    return l;
}

int CListBox::AddString(const std::string& s) {
    auto* l = qobject_cast<QListWidget*>(widget());
    if (!l) return LB_ERR;
    QString q = AnsiToQString(s);
    // Answers the index the item went to: its sorted place under LBS_SORT, else the end.
    int at = (GetStyle() & LBS_SORT) ? SortedPosition(Items(l), q) : l->count();
    quiet_ = true;
    l->insertItem(at, q);
    quiet_ = false;
    return at;
}

int CListBox::InsertString(int index, const std::string& s) {
    auto* l = qobject_cast<QListWidget*>(widget());
    if (!l || index > l->count()) return LB_ERR;
    // Any negative index appends; an index past the count is refused.
    if (index < 0) index = l->count();
    quiet_ = true;
    l->insertItem(index, AnsiToQString(s));
    quiet_ = false;
    return index;
}

int CListBox::DeleteString(int index) {
    auto* l = qobject_cast<QListWidget*>(widget());
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    quiet_ = true;
    // takeItem leaves the item to the caller, so it is deleted here; the count left is answered.
    delete l->takeItem(index);
    quiet_ = false;
    return l->count();
}

void CListBox::ResetContent() {
    if (auto* l = qobject_cast<QListWidget*>(widget())) {
        quiet_ = true;
        l->clear();
        quiet_ = false;
    }
}

int CListBox::GetCount() const {
    auto* l = qobject_cast<QListWidget*>(widget());
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const {
    auto* l = qobject_cast<QListWidget*>(widget());
    if (!l || l->selectedItems().isEmpty()) return LB_ERR;
    // The row of the first selected item; single selection allows at most one.
    return l->row(l->selectedItems().first());
}

int CListBox::SetCurSel(int index) {
    auto* l = qobject_cast<QListWidget*>(widget());
    if (!l) return LB_ERR;
    quiet_ = true;
    int result = LB_ERR;
    // An index out of range, such as -1, clears both the selection and the current row and answers
    // LB_ERR.
    if (index >= 0 && index < l->count()) {
        l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        result = index;
    } else {
        l->clearSelection();
        l->setCurrentRow(-1);
    }
    quiet_ = false;
    return result;
}

int CListBox::GetText(int index, std::string& out) const {
    auto* l = qobject_cast<QListWidget*>(widget());
    if (!l || index < 0 || index >= l->count()) return LB_ERR;
    out = QStringToAnsi(l->item(index)->text());
    // Answers the length in bytes of the ANSI text.
    return static_cast<int>(out.size());
}

int CListBox::SelectString(int start, const std::string& s) {
    int i = FindString(start, s);
    return i == LB_ERR ? LB_ERR : SetCurSel(i);
}

int CListBox::FindString(int start, const std::string& s) const {
    auto* l = qobject_cast<QListWidget*>(widget());
    // FindItem gets false here and true in FindStringExact, the only difference between the two.
    return l ? FindItem(Items(l), start, AnsiToQString(s), false) : LB_ERR;
}

int CListBox::FindStringExact(int start, const std::string& s) const {
    auto* l = qobject_cast<QListWidget*>(widget());
    return l ? FindItem(Items(l), start, AnsiToQString(s), true) : LB_ERR;
}
