/*
 * Backs CComboBox with a QComboBox, mapping its index-based calls onto the Qt items and converting
 * text between ANSI and QString. Calls from the program run under QSignalBlocker. Only a user's
 * pick (activated) or edit therefore reaches the parent as a CBN_ notification. Sorted inserts and
 * searches work on a copy of the item texts taken by Items and passed to SortedPosition and
 * FindItem.
 */
#include "platform/ui/CComboBox.h"

#include "platform/core/CodePage.h"
#include "platform/ui/FocusLoss.h"
#include "platform/ui/ItemSearch.h"
#include "platform/ui/StdControl.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Copies every item text in order, so each sorted insert or search costs one pass over all items.
QStringList Items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

} // namespace

QWidget* CComboBox::CreateWidget(QWidget* parent) {
    auto* c = new QComboBox(parent);
    // The low two bits pick the kind: 1 (CBS_SIMPLE) and 2 (CBS_DROPDOWN) are editable, while 3
    // (CBS_DROPDOWNLIST) and 0 are not.
    c->setEditable((GetStyle() & 0x3) == CBS_DROPDOWN || (GetStyle() & 0x3) == CBS_SIMPLE);
    // With NoInsert, Enter in the edit field never adds the typed text as an item.
    c->setInsertPolicy(QComboBox::NoInsert);
    // The template's height includes the dropped list; the box keeps its own.
    c->setMaximumHeight(c->sizeHint().height());
    c->setFocusPolicy((GetStyle() & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // activated comes only from the user's choice, never from setCurrentIndex, which keeps
    // SetCurSel silent.
    QObject::connect(c, &QComboBox::activated, c, [this] { NotifyParent(this, CBN_SELCHANGE); });
    if (c->lineEdit()) {
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this] { NotifyParent(this, CBN_EDITCHANGE); });
        // Only the editable box has an edit field that can report a loss of focus.
        NotifyFocusLoss(this, c, CBN_KILLFOCUS);
    }
    return c;
}

int CComboBox::AddString(const std::string& s) {
    auto* c = qobject_cast<QComboBox*>(widget());
    if (!c) return CB_ERR;
    QString q = AnsiToQString(s);
    // Unsorted boxes append, so the returned index is the old count; sorted ones insert where
    // SortedPosition puts the text in the copied list.
    int at = (GetStyle() & CBS_SORT) ? SortedPosition(Items(c), q) : c->count();
    QSignalBlocker block(c);
    const int sel = c->currentIndex();
    c->insertItem(at, q);
    // Qt makes the first item of an empty box current; resetting to -1 keeps "nothing selected"
    // when nothing was. When an item was selected, Qt keeps that item current even if its index
    // shifts.
    if (sel < 0) c->setCurrentIndex(-1); // a new item selects nothing
    return at;
}

int CComboBox::InsertString(int index, const std::string& s) {
    auto* c = qobject_cast<QComboBox*>(widget());
    // An index equal to the count appends, and any negative index appends too; with 3 items, 3 is
    // accepted and 4 gives CB_ERR.
    if (!c || index > c->count()) return CB_ERR;
    if (index < 0) index = c->count();
    QSignalBlocker block(c);
    const int sel = c->currentIndex();
    c->insertItem(index, AnsiToQString(s));
    if (sel < 0) c->setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(int index) {
    auto* c = qobject_cast<QComboBox*>(widget());
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    QSignalBlocker block(c);
    c->removeItem(index);
    // Returns how many items remain, e.g. 2 after deleting one of 3.
    return c->count();
}

void CComboBox::ResetContent() {
    if (auto* c = qobject_cast<QComboBox*>(widget())) {
        QSignalBlocker block(c);
        // Clearing removes the items and the selection without any notification.
        c->clear();
    }
}

int CComboBox::GetCount() const {
    auto* c = qobject_cast<QComboBox*>(widget());
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    auto* c = qobject_cast<QComboBox*>(widget());
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    auto* c = qobject_cast<QComboBox*>(widget());
    if (!c) return CB_ERR;
    QSignalBlocker block(c);
    // An index out of range clears the selection and still reports CB_ERR, so SetCurSel(-1)
    // deselects.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, std::string& out) const {
    auto* c = qobject_cast<QComboBox*>(widget());
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    out = QStringToAnsi(c->itemText(index));
    // The length is counted in bytes of the converted ANSI text, not in QString characters.
    return static_cast<int>(out.size());
}

int CComboBox::FindStringExact(int start, const std::string& s) const {
    auto* c = qobject_cast<QComboBox*>(widget());
    return c ? FindItem(Items(c), start, AnsiToQString(s), true) : CB_ERR;
}

int CComboBox::FindString(int start, const std::string& s) const {
    auto* c = qobject_cast<QComboBox*>(widget());
    return c ? FindItem(Items(c), start, AnsiToQString(s), false) : CB_ERR;
}

void CComboBox::SetWindowText(const std::string& text) {
    auto* c = qobject_cast<QComboBox*>(widget());
    // A drop-down list has no edit field, so this does nothing there; it also does not update
    // Wnd's stored text.
    if (c && c->lineEdit()) c->lineEdit()->setText(AnsiToQString(text));
}

std::string CComboBox::GetWindowText() const {
    auto* c = qobject_cast<QComboBox*>(widget());
    if (!c) return std::string();
    // An editable box returns the typed text; a list returns the current item's text, which is
    // empty when nothing is selected.
    return QStringToAnsi(c->lineEdit() ? c->lineEdit()->text() : c->currentText());
}

int CComboBox::SetItemData(int index, uintptr_t data) {
    auto* c = qobject_cast<QComboBox*>(widget());
    if (!c || index < 0 || index >= c->count()) return CB_ERR;
    // The value is stored as qulonglong under Qt's default user role, so it stays attached to the
    // item as the items move.
    c->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

uintptr_t CComboBox::GetItemData(int index) const {
    auto* c = qobject_cast<QComboBox*>(widget());
    // An index out of range returns CB_ERR converted to uintptr_t, that is, a value with all bits
    // set.
    if (!c || index < 0 || index >= c->count()) return static_cast<uintptr_t>(CB_ERR);
    return static_cast<uintptr_t>(c->itemData(index).toULongLong());
}
