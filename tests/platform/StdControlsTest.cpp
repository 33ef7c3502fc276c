/*
 * Checks that the Win32-style control wrappers behave like their platform counterparts on top of
 * the Qt widgets that draw them, using one dialog built from kForm and shown fresh for each
 * fixture test. FormDlg's WindowProc logs every WM_COMMAND sent by a control and every scroll
 * message into notes, so a test can compare the notification codes an action produced. Its
 * OnCommand logs commands that carry no control handle into ended. Tests act through QtKeyPress,
 * QtMouseEvent and Click, then read state back both through the wrapper API and from the Qt
 * widget. Two lifetime tests make their own heap dialog to probe its widgets after it is closed
 * and deleted.
 */
#include "TestApp.h"
#include "platform/core/Clock.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CStatic.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QWidget>

namespace {

// Sizes are in dialog units, and each item gives class, ID, text, x, y, width, height and style.
// The up-down 71 has a zero position because UDS_AUTOBUDDY attaches it to edit 70 just before it
// and UDS_ALIGNRIGHT places it. The pairs 20/21 and 30/31 differ in sorting, and 40/41 differ in
// whether a click toggles the check.
const DialogTemplate kForm{
    "Form",
    0,
    0,
    200,
    160,
    WS_POPUP | WS_CAPTION,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Edit", 10, "", 5, 5, 60, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {"Edit", 11, "", 5, 20, 60, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER},
        {"ComboBox", 20, "", 70, 5, 60, 80, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST},
        {"ComboBox", 21, "", 70, 20, 60, 80, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT},
        {"ListBox", 30, "", 5, 40, 60, 50, WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_SORT},
        {"ListBox", 31, "", 70, 40, 60, 50, WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY},
        {"Button", 40, "Box", 5, 95, 60, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"Button", 41, "Manual", 70, 95, 60, 10, WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX},
        {"msctls_trackbar32", 50, "", 5, 110, 100, 15, WS_VISIBLE | WS_TABSTOP},
        {"msctls_progress32", 60, "", 110, 110, 80, 10, WS_VISIBLE},
        {"Edit", 70, "", 5, 130, 50, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER},
        {"msctls_updown32", 71, "", 0, 0, 10, 12,
         WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
        {"Button", IDOK, "OK", 140, 130, 50, 14, WS_VISIBLE | WS_TABSTOP},
        {"Button", 80, "Other", 140, 145, 50, 14, WS_VISIBLE | WS_TABSTOP},
        {"Static", 90, "", 5, 150, 120, 1, WS_VISIBLE | SS_SUNKEN},
    },
};

// Records the notifications its controls send.
class FormDlg : public CDialog {
public:
    // The template goes to the base here, but SetUp still creates the window with Create(&kForm,
    // nullptr).
    FormDlg() : CDialog(&kForm) {}
    // msg is the message, and id is the control ID. code is HIWORD(wp) for WM_COMMAND and the
    // scroll code LOWORD(wp) for WM_HSCROLL or WM_VSCROLL.
    struct Note {
        UINT msg;
        int id;
        int code;
    };
    std::vector<Note> notes;
    // IDs of commands sent with lp zero, such as Enter in the dialog, which no control sends.
    std::vector<int> ended;
    // Filled at the moment the notification arrives, so test 151 can tell whether the new
    // selection was already in place.
    std::vector<int> selAtChange; // the list's GetCurSel when LBN_SELCHANGE came
    // A nonzero lp carries the sending control's Wnd pointer, which is what the casts rely on.
    // Everything is logged before the base class handles the message, so the log follows arrival
    // order.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_COMMAND && lp) notes.push_back({msg, LOWORD(wp), HIWORD(wp)});
        auto* list = msg == WM_COMMAND ? dynamic_cast<CListBox*>(reinterpret_cast<Wnd*>(lp)) : nullptr;
        if (list && HIWORD(wp) == LBN_SELCHANGE) selAtChange.push_back(list->GetCurSel());
        // Scroll messages do not carry the ID in wp, so the ID is read from the sending control
        // itself.
        if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && lp)
            notes.push_back({msg, static_cast<int>(reinterpret_cast<Wnd*>(lp)->GetDlgCtrlID()), LOWORD(wp)});
        return CDialog::WindowProc(msg, wp, lp);
    }
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
        if (!lp) ended.push_back(LOWORD(wp)); // commands not from a control
        return CDialog::OnCommand(wp, lp);
    }
    // Left empty so that Enter's IDOK does not end the dialog, which the Enter test needs for its
    // second key.
    void OnOK() override {} // stays open for the next case
    // Yields null when the control with that ID is not of type T.
    template <class T> T* Item(int id) { return dynamic_cast<T*>(GetDlgItem(id)); }
};

class StdControlsTest : public testing::Test {
protected:
    void SetUp() override {
        // The QApplication must exist before any widget is made.
        TestApp();
        ASSERT_TRUE(dlg.Create(&kForm, nullptr));
        dlg.ShowWindow(SW_SHOW);
        // Drops whatever the controls sent while the dialog was being created and shown.
        dlg.notes.clear();
    }
    void TearDown() override {
        // The up-down repeat test leaves the mouse captured and the test clock in place, so both
        // are undone here for later tests.
        ReleaseCapture();
        UseRealClock();
    }
    FormDlg dlg;
};

} // namespace

// The cases run in sequence on the same dialog, so each one starts from the state the previous
// ones left. A change made by code notifies nothing, except an edit's text set by code, which
// still sends EN_CHANGE. A change made by the user always notifies.
TEST_F(StdControlsTest, NotificationsComeOnlyWhereThePlatformSendsThem) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<int> codes; // notification codes expected, in order
        // Track bar cases filter on WM_HSCROLL, so only their scroll codes are compared and any
        // WM_COMMAND is ignored.
        UINT msg = WM_COMMAND;
    } cases[] = {
        {"edit text set by code", [&] { dlg.GetDlgItem(10)->SetWindowText("abc"); }, {EN_CHANGE}},
        {"edit typed", [&] { QtKeyPress(dlg.GetDlgItem(10)->widget(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); }, {EN_CHANGE}},
        {"combo selected by code",
         [&] {
             dlg.Item<CComboBox>(20)->AddString("one");
             dlg.Item<CComboBox>(20)->AddString("two");
             dlg.Item<CComboBox>(20)->SetCurSel(0);
         },
         {}},
        {"combo picked by the user", [&] { QtKeyPress(dlg.GetDlgItem(20)->widget(), Qt::Key_Down); }, {CBN_SELCHANGE}},
        {"list selected by code",
         [&] {
             dlg.Item<CListBox>(31)->AddString("a");
             dlg.Item<CListBox>(31)->AddString("b");
             dlg.Item<CListBox>(31)->SetCurSel(0);
             // A case-insensitive prefix search from the top, so "B" selects "b" at index 1
             // without sending LBN_SELCHANGE.
             dlg.Item<CListBox>(31)->SelectString(-1, "B");
         },
         {}},
        {"list moved by the user", [&] { QtKeyPress(dlg.GetDlgItem(31)->widget(), Qt::Key_Up); }, {LBN_SELCHANGE}},
        {"check set by code", [&] { dlg.Item<CButton>(40)->SetCheck(BST_CHECKED); }, {}},
        {"check clicked", [&] { Click(*dlg.GetDlgItem(40)); }, {BN_CLICKED}},
        {"track bar set by code", [&] { dlg.Item<CSliderCtrl>(50)->SetPos(30); }, {}, WM_HSCROLL},
        {"track bar moved by the user", [&] { QtKeyPress(dlg.GetDlgItem(50)->widget(), Qt::Key_Right); }, {TB_ENDTRACK},
         WM_HSCROLL},
    };
    // notes is cleared before each action, so the codes compared belong to that case alone.
    for (const auto& c : cases) {
        dlg.notes.clear();
        c.act();
        std::vector<int> codes;
        for (const auto& n : dlg.notes)
            if (n.msg == c.msg) codes.push_back(n.code);
        EXPECT_EQ(codes, c.codes) << c.what;
    }
    // These results follow from the chain of cases. The combo goes from 0 to 1 with Down. The list
    // goes from 1 to 0 with Up. The check is set by code and then unticked by the click. The
    // slider goes from 30 to 31 with Right.
    EXPECT_EQ(dlg.Item<CComboBox>(20)->GetCurSel(), 1);
    EXPECT_EQ(dlg.Item<CListBox>(31)->GetCurSel(), 0);
    EXPECT_EQ(dlg.Item<CButton>(40)->GetCheck(), BST_UNCHECKED); // the click unticked it
    EXPECT_EQ(dlg.Item<CSliderCtrl>(50)->GetPos(), 31);
}

// The list starts at 0, then a click selects row 2 and Up moves to row 1. Getting {2, 1} in
// selAtChange shows that GetCurSel already returns the new row when LBN_SELCHANGE is sent.
TEST_F(StdControlsTest, AListReportsTheNewSelectionWhenItNotifies) {
    auto* list = dlg.Item<CListBox>(31);
    for (const char* s : {"C059", "Comfortaa", "DejaVu Sans"}) list->AddString(s);
    list->SetCurSel(0);
    auto* view = qobject_cast<QListWidget*>(list->widget());
    ASSERT_NE(view, nullptr);
    // Item rectangles are in viewport coordinates, which is why the mouse events go to the
    // viewport and not to the list widget.
    const QPoint row2 = view->visualItemRect(view->item(2)).center();
    QtMouseEvent(view->viewport(), QEvent::MouseButtonPress, row2);
    QtMouseEvent(view->viewport(), QEvent::MouseButtonRelease, row2);
    QtKeyPress(view, Qt::Key_Up);
    EXPECT_EQ(dlg.selAtChange, (std::vector<int>{2, 1}));
    EXPECT_EQ(list->GetCurSel(), 1);
}

// The disabled pass runs first and must leave everything untouched, so the enabled pass starts
// from blank state. Then the edit reads "x", the box is checked, and Down picks combo row 0 of the
// two added. That gives three notes: EN_CHANGE, BN_CLICKED and CBN_SELCHANGE.
TEST_F(StdControlsTest, DisabledControlsLookDisabledAndTakeNoInput) {
    Wnd* edit = dlg.GetDlgItem(10);
    auto* box = dlg.Item<CButton>(40);
    Wnd* combo = dlg.GetDlgItem(20);
    dlg.Item<CComboBox>(20)->AddString("one");
    dlg.Item<CComboBox>(20)->AddString("two");
    const auto type = [&] { QtKeyPress(edit->widget(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); };
    // Clicks near the right edge at mid-height, well clear of the label.
    const auto click = [&] {
        // Past its text: a check box takes a click anywhere in its window.
        const QPoint at(box->widget()->width() - 3, box->widget()->height() / 2);
        QtMouseEvent(box->widget(), QEvent::MouseButtonPress, at);
        QtMouseEvent(box->widget(), QEvent::MouseButtonRelease, at);
    };
    for (BOOL enabled : {FALSE, TRUE}) {
        for (Wnd* w : {edit, static_cast<Wnd*>(box), combo}) {
            w->EnableWindow(enabled);
            // The Qt widget's enabled flag follows EnableWindow in both directions.
            EXPECT_EQ(w->widget()->isEnabled(), enabled != FALSE) << "drawn by its state";
        }
        dlg.notes.clear();
        type();
        click();
        QtKeyPress(combo->widget(), Qt::Key_Down);
        EXPECT_EQ(edit->GetWindowText(), enabled ? "x" : "") << enabled;
        EXPECT_EQ(box->GetCheck(), enabled ? BST_CHECKED : BST_UNCHECKED) << enabled;
        // Items were added, but none was ever selected, so while disabled the combo still reports
        // CB_ERR.
        EXPECT_EQ(dlg.Item<CComboBox>(20)->GetCurSel(), enabled ? 0 : CB_ERR) << enabled;
        EXPECT_EQ(dlg.notes.size(), enabled ? 3u : 0u) << enabled;
    }
    // Made disabled, a control starts grey.
    CEdit late;
    // WS_DISABLED at creation has to reach the widget as well, not only a later EnableWindow call.
    ASSERT_TRUE(late.Create("Edit", "", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 40, 20), &dlg, 99));
    EXPECT_FALSE(late.widget()->isEnabled());
}

// A BS_CHECKBOX click sends BN_CLICKED but leaves the check as it was. Only SetCheck changes it.
TEST_F(StdControlsTest, AManualCheckBoxKeepsItsStateThroughAClick) {
    CButton* manual = dlg.Item<CButton>(41);
    Click(*manual);
    EXPECT_EQ(manual->GetCheck(), BST_UNCHECKED);
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0].code, static_cast<int>(BN_CLICKED));
    manual->SetCheck(BST_CHECKED);
    EXPECT_EQ(manual->GetCheck(), BST_CHECKED);
}

TEST_F(StdControlsTest, SortedListsAndTheirSearches) {
    CListBox* sorted = dlg.Item<CListBox>(30);
    CListBox* plain = dlg.Item<CListBox>(31);
    // The same four strings go into both lists. The sorted list orders them ignoring case, and the
    // plain list keeps insertion order.
    for (const char* s : {"beta", "Alpha", "gamma", "alphabet"}) {
        sorted->AddString(s);
        plain->AddString(s);
    }
    std::vector<std::string> order;
    for (int i = 0; i < sorted->GetCount(); ++i) {
        std::string t;
        sorted->GetText(i, t);
        order.push_back(t);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alphabet", "beta", "gamma"}));
    std::string first;
    plain->GetText(0, first);
    EXPECT_EQ(first, "beta");

    // prefix is FindString's expected result and exact is FindStringExact's, both
    // case-insensitive. A search begins at the item after start and wraps past the end, and a
    // start of -1 searches from the top. For example, {1, "alpha"} tries beta and gamma, wraps,
    // and finds Alpha at 0. An empty string matches every item as a prefix, so it returns 0, but
    // it matches none exactly.
    struct Case {
        int start;
        const char* text;
        int prefix, exact;
    } cases[] = {
        {-1, "ALPHA", 0, 0}, {0, "alpha", 1, 0}, // from the item after start, wrapping
        {1, "alpha", 0, 0},  {-1, "GA", 3, -1},   {-1, "delta", -1, -1}, {-1, "", 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sorted->FindString(c.start, c.text), c.prefix) << c.start << " " << c.text;
        EXPECT_EQ(sorted->FindStringExact(c.start, c.text), c.exact) << c.start << " " << c.text;
    }
    // SelectString returns the index it selected, here 2 for "beta". A search that finds nothing
    // returns LB_ERR and keeps the selection.
    EXPECT_EQ(sorted->SelectString(-1, "be"), 2);
    EXPECT_EQ(sorted->SelectString(-1, "zeta"), LB_ERR);
    EXPECT_EQ(sorted->GetCurSel(), 2); // unchanged by the failed search
    // An index past the end returns LB_ERR and also clears the selection.
    EXPECT_EQ(sorted->SetCurSel(9), LB_ERR);
    EXPECT_EQ(sorted->GetCurSel(), LB_ERR);

    CComboBox* combo = dlg.Item<CComboBox>(21);
    // AddString returns the index 0, and SetItemData returns 0 on success, not the data.
    EXPECT_EQ(combo->SetItemData(combo->AddString("b"), 0xB0B0), 0);
    // In sorted combo 21, "A" goes in before "b", which moves "b" and its data to index 1.
    combo->AddString("A");
    std::string t;
    combo->GetLBText(0, t);
    EXPECT_EQ(t, "A");
    EXPECT_EQ(combo->GetItemData(1), 0xB0B0u); // the data moved with its item
    EXPECT_EQ(combo->GetItemData(0), 0u);
    // An index past the end or a negative index gives CB_ERR for both setting and getting.
    EXPECT_EQ(combo->SetItemData(2, 1), CB_ERR);
    EXPECT_EQ(combo->GetItemData(-1), static_cast<uintptr_t>(CB_ERR));
    EXPECT_EQ(combo->FindStringExact(-1, "a"), 0);
    // CBS_DROPDOWN has an edit field, so text set by code is read back as set.
    combo->SetWindowText("typed");
    EXPECT_EQ(combo->GetWindowText(), "typed");
}

// ES_NUMBER filters typed keys only, so "a" is dropped between the two digits. SetWindowText
// stores any text as given.
TEST_F(StdControlsTest, NumberEditTakesDigitsFromTheKeyboardOnly) {
    QWidget* e = dlg.GetDlgItem(11)->widget();
    QtKeyPress(e, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QtKeyPress(e, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QtKeyPress(e, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    EXPECT_EQ(dlg.GetDlgItem(11)->GetWindowText(), "57");
    dlg.GetDlgItem(11)->SetWindowText("-12x"); // code may set any text
    EXPECT_EQ(dlg.GetDlgItem(11)->GetWindowText(), "-12x");
}

// GetWindowText returns the text as bytes in the edit's code page, while shown() reads the Unicode
// text the widget displays. codes() returns the codes logged for edit 70 and clears notes. A
// character the code page cannot hold is kept out of the text, the edit sends EN_REFUSED, and the
// character is listed in RefusedChars.
TEST_F(StdControlsTest, AnEditInACodePageRefusesWhatTheCodePageLacksAndSaysWhich) {
    auto* edit = dlg.Item<CEdit>(70);
    QWidget* e = edit->widget();
    const auto shown = [&] { return qobject_cast<QLineEdit*>(e)->text(); };
    const auto codes = [&] {
        std::vector<int> out;
        for (const auto& n : dlg.notes)
            if (n.id == 70) out.push_back(n.code);
        dlg.notes.clear();
        return out;
    };
    edit->SetCodePage(1252);
    edit->SetWindowText("Caf\xE9");
    EXPECT_EQ(shown(), QStringLiteral("Caf\u00E9"));
    // Discards the EN_CHANGE sent by SetWindowText.
    codes();
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        QString typed;
        QString clipboard;
        int codePage;
        QString box;          // the text shown after it
        std::string bytes;    // GetWindowText then
        std::vector<int> codes;
        // The characters RefusedChars should list, each once and in order of first appearance. The
        // refused paste holds two Ł but lists one, and it leaves out ó, which 1252 has.
        std::u16string refused;
    } cases[] = {
        {"a letter of the code page", Qt::Key_S, {}, QStringLiteral("s"), {}, 1252, QStringLiteral("Caf\u00E9s"),
         "Caf\xE9s", {EN_CHANGE}, u""},
        {"a letter it lacks", Qt::Key_L, {}, QStringLiteral("\u0141"), {}, 1252, QStringLiteral("Caf\u00E9s"),
         "Caf\xE9s", {EN_REFUSED}, u"\u0141"},
        // A letter and a combining mark after it are the one character the
        // code page has.
        {"a letter", Qt::Key_E, {}, QStringLiteral("e"), {}, 1252, QStringLiteral("Caf\u00E9se"), "Caf\xE9se",
         {EN_CHANGE}, u""},
        {"a combining acute after it", 0x301, {}, QStringLiteral("\u0301"), {}, 1252,
         QStringLiteral("Caf\u00E9s\u00E9"), "Caf\xE9s\xE9", {EN_CHANGE}, u""},
        {"a second acute, which nothing composes", 0x301, {}, QStringLiteral("\u0301"), {}, 1252,
         QStringLiteral("Caf\u00E9s\u00E9"), "Caf\xE9s\xE9", {EN_REFUSED}, u"\u0301"},
        {"a paste of a letter and a combining acute", Qt::Key_V, Qt::ControlModifier, {},
         QStringLiteral("e\u0301"), 1252, QStringLiteral("Caf\u00E9s\u00E9\u00E9"), "Caf\xE9s\xE9\xE9",
         {EN_CHANGE}, u""},
        {"a paste with letters it lacks, refused whole", Qt::Key_V, Qt::ControlModifier, {},
         QStringLiteral(" \u0141\u00F3d\u017A \U0001F600\u0141"), 1252, QStringLiteral("Caf\u00E9s\u00E9\u00E9"),
         "Caf\xE9s\xE9\xE9", {EN_REFUSED}, u"\u0141\u017A\U0001F600"},
        {"the same paste in the East European code page", Qt::Key_V, Qt::ControlModifier, {},
         QStringLiteral(" \u0141\u00F3d\u017A"), 1250, QStringLiteral("Caf\u00E9s\u00E9\u00E9 \u0141\u00F3d\u017A"),
         "Caf\xE9s\xE9\xE9 \xA3\xF3"
         "d\x9F",
         {EN_CHANGE}, u""},
    };
    // The cases build on one another: each starts from the text the previous case left and may
    // switch the code page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit->SetCodePage(c.codePage);
        // Only paste cases fill the clipboard, so the other cases keep whatever a paste case put
        // there.
        if (!c.clipboard.isEmpty()) QGuiApplication::clipboard()->setText(c.clipboard);
        QtKeyPress(e, c.key, c.mods, c.typed);
        EXPECT_EQ(shown(), c.box);
        EXPECT_EQ(edit->GetWindowText(), c.bytes);
        EXPECT_EQ(codes(), c.codes);
        if (!c.refused.empty()) {
            // Only checked when a refusal is expected, since the list is not asserted after
            // accepted input.
            EXPECT_EQ(edit->RefusedChars(), c.refused);
        }
    }
    // A byte the code page leaves undefined, set by code, does not stop an edit.
    edit->SetCodePage(1252);
    // The test expects this byte to show as U+FFFD, and typing after it still goes through with
    // EN_CHANGE.
    edit->SetWindowText("x\x81");
    codes();
    QtKeyPress(e, Qt::Key_Y, {}, QStringLiteral("y"));
    EXPECT_EQ(shown(), QStringLiteral("x\uFFFDy"));
    EXPECT_EQ(codes(), std::vector<int>{EN_CHANGE});
}

// The widgets of a closed dialog go only when Qt next deletes what is due:
// a key that reaches one of them before then (it may still have the focus)
// is not taken, and nothing is told of it.
TEST(StdControlsLifetimeTest, AClosedDialogsEditTakesNoKeyBeforeItsWidgetGoes) {
    TestApp();
    // Made on the heap so it can be deleted while the QPointers show whether its widgets still
    // exist.
    auto* form = new FormDlg;
    ASSERT_TRUE(form->Create(&kForm, nullptr));
    form->ShowWindow(SW_SHOW);
    form->Item<CEdit>(70)->SetCodePage(1252);
    const QPointer<QLineEdit> line = qobject_cast<QLineEdit*>(form->GetDlgItem(70)->widget());
    const QPointer<QLineEdit> number = qobject_cast<QLineEdit*>(form->GetDlgItem(11)->widget());
    // Edit 70 has a code page and edit 11 has ES_NUMBER, so two kinds of key filtering are
    // covered.
    ASSERT_TRUE(line && number);
    line->setFocus();
    form->DestroyWindow();
    delete form;
    // The widgets must outlive the delete, which the ASSERT checks, and each must ignore a key
    // while it waits for deferred deletion.
    for (QLineEdit* e : {line.data(), number.data()}) {
        ASSERT_NE(e, nullptr) << "gone at once";
        QtKeyPress(e, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        EXPECT_EQ(e->text(), QString());
    }
}

// Code that changes a closed dialog's widgets before Qt deletes them (a
// timer, a model, a completer) makes them tell no one: their handlers hold
// the controls that are gone.
TEST(StdControlsLifetimeTest, AClosedDialogsControlsTellNothingOfAChangeMadeByCode) {
    // The counters are connected straight to the Qt signals before the dialog is closed. told
    // staying 0 shows that these widgets emit nothing a listener receives once the dialog is gone,
    // even though they still exist.
    TestApp();
    auto* form = new FormDlg;
    ASSERT_TRUE(form->Create(&kForm, nullptr));
    form->ShowWindow(SW_SHOW);
    form->Item<CListBox>(31)->AddString("one");
    form->Item<CListBox>(31)->AddString("two");
    const QPointer<QLineEdit> line = qobject_cast<QLineEdit*>(form->GetDlgItem(10)->widget());
    const QPointer<QSlider> slider = qobject_cast<QSlider*>(form->GetDlgItem(50)->widget());
    const QPointer<QListWidget> list = qobject_cast<QListWidget*>(form->GetDlgItem(31)->widget());
    ASSERT_TRUE(line && slider && list);
    int told = 0;
    QObject::connect(line, &QLineEdit::textChanged, [&told] { ++told; });
    QObject::connect(slider, &QSlider::valueChanged, [&told] { ++told; });
    QObject::connect(list, &QListWidget::itemSelectionChanged, [&told] { ++told; });
    form->DestroyWindow();
    delete form;
    // The widgets must still exist here, or the calls below would only test null pointers.
    ASSERT_TRUE(line && slider && list) << "gone at once";
    line->setText(QStringLiteral("changed"));
    slider->setValue(slider->value() + 10);
    list->setCurrentRow(1);
    EXPECT_EQ(told, 0);
}

// The spin's width equals its 10 dialog units mapped to pixels, and it starts one pixel past the
// edit's right edge, because QRect::right is inclusive. The two widths add up to the edit's 50
// units in the template, so the edit gave up the spin's width.
TEST_F(StdControlsTest, UpDownFollowsItsBuddyAndKeepsTypedText) {
    auto* spin = dlg.Item<CSpinButtonCtrl>(71);
    Wnd* edit = dlg.GetDlgItem(70);
    ASSERT_EQ(spin->GetBuddy(), edit);
    // Aligned inside the buddy's right edge, the buddy narrowed by its width.
    QRect e = edit->widget()->geometry(), s = spin->widget()->geometry();
    // Right and bottom are x+width and y+height of edit 70 in kForm.
    CRect spinRect(0, 0, 10, 12), editRect(5, 130, 55, 142); // as in the template
    dlg.MapDialogRect(&spinRect);
    dlg.MapDialogRect(&editRect);
    EXPECT_EQ(s.width(), spinRect.Width());
    EXPECT_EQ(e.right() + 1, s.left());
    EXPECT_EQ(e.width() + s.width(), editRect.Width());

    spin->SetRange32(0, 10);
    // UDS_SETBUDDYINT writes the position into the buddy as text.
    spin->SetPos(9);
    EXPECT_EQ(edit->GetWindowText(), "9");
    dlg.notes.clear();
    spin->Step(1);
    spin->Step(1); // clamped at the upper end
    EXPECT_EQ(edit->GetWindowText(), "10");
    // Both steps log EN_CHANGE and then WM_VSCROLL, including the second step that stayed at 10.
    // notes[1] checks the order within a step.
    ASSERT_EQ(dlg.notes.size(), 4u); // EN_CHANGE and WM_VSCROLL for each step
    EXPECT_EQ(dlg.notes[1].msg, WM_VSCROLL);

    // The position is read back from the buddy's text, so 25 is reported even though it is outside
    // 0 to 10.
    edit->SetWindowText("25"); // typed outside the range: kept as typed
    EXPECT_EQ(edit->GetWindowText(), "25");
    EXPECT_EQ(spin->GetPos(), 25);
    // UDS_ARROWKEYS makes Down step from the text's 25, and the result is clamped into range at
    // 10.
    QtKeyPress(edit->widget(), Qt::Key_Down); // arrow keys in the buddy step from the text
    EXPECT_EQ(edit->GetWindowText(), "10");
}

TEST_F(StdControlsTest, UpDownRepeatsWhileAnArrowIsHeld) {
    // A controllable clock, so the repeat timing below is advanced by hand and not waited for.
    UseTestClock(1000);
    auto* spin = dlg.Item<CSpinButtonCtrl>(71);
    Wnd* edit = dlg.GetDlgItem(70);
    spin->SetRange32(0, 100);
    spin->SetPos(10);
    QWidget* w = spin->widget();
    // Points near the top and the bottom of the spin, on the up and down arrows.
    const QPoint up(5, 2), down(5, w->height() - 3);
    constexpr UINT kDelay = CSpinButtonCtrl::kRepeatDelayMs, kRate = CSpinButtonCtrl::kRepeatRateMs;

    // A press steps once at once and captures the mouse. The next step waits kDelay, and later
    // ones follow every kRate.
    QtMouseEvent(w, QEvent::MouseButtonPress, up);
    EXPECT_EQ(edit->GetWindowText(), "11");
    EXPECT_EQ(GetCapture(), spin);
    AdvanceTestClock(kDelay - 1);
    EXPECT_EQ(edit->GetWindowText(), "11"); // the initial delay
    AdvanceTestClock(1);
    EXPECT_EQ(edit->GetWindowText(), "12");
    AdvanceTestClock(3 * kRate);
    EXPECT_EQ(edit->GetWindowText(), "15"); // then the steady rate
    // While the pointer is off the pressed arrow the repeat pauses, and it resumes when the
    // pointer returns.
    QtMouseEvent(w, QEvent::MouseMove, down);      // held, but off the pressed arrow
    AdvanceTestClock(4 * kRate);
    EXPECT_EQ(edit->GetWindowText(), "15");
    QtMouseEvent(w, QEvent::MouseMove, up);
    AdvanceTestClock(kRate);
    EXPECT_EQ(edit->GetWindowText(), "16");
    QtMouseEvent(w, QEvent::MouseButtonRelease, up);
    EXPECT_EQ(GetCapture(), nullptr);
    AdvanceTestClock(2 * kDelay);
    EXPECT_EQ(edit->GetWindowText(), "16");

    // The lower arrow; a capture taken by another window ends the repeat.
    QtMouseEvent(w, QEvent::MouseButtonPress, down);
    EXPECT_EQ(edit->GetWindowText(), "15");
    // Another window taking the capture stops the repeat as if the button had been released.
    dlg.GetDlgItem(10)->SetCapture();
    AdvanceTestClock(2 * kDelay);
    EXPECT_EQ(edit->GetWindowText(), "15");
}

// Enter in an edit sends IDOK, and Enter on a focused push button sends that button's ID. Both
// commands arrive with lp zero and land in ended. OnOK does nothing, so the dialog stays open for
// the second key.
TEST_F(StdControlsTest, EnterSendsTheFocusedButtonOrIdok) {
    dlg.GetDlgItem(10)->SetFocus();
    QtKeyPress(dlg.GetDlgItem(10)->widget(), Qt::Key_Return);
    dlg.GetDlgItem(80)->SetFocus();
    QtKeyPress(dlg.GetDlgItem(80)->widget(), Qt::Key_Return);
    EXPECT_EQ(dlg.ended, (std::vector<int>{IDOK, 80}));
}

TEST_F(StdControlsTest, ProgressBarClampsToItsRange) {
    auto* p = dlg.Item<CProgressCtrl>(60);
    p->SetRange(0, 4);
    // SetPos returns the previous position. 9 is clamped to the top of the 0 to 4 range.
    EXPECT_EQ(p->SetPos(3), 0);
    EXPECT_EQ(p->SetPos(9), 3);
    EXPECT_EQ(p->GetPos(), 4);
}

// Surrounding spaces are accepted. A minus sign is accepted only when isSigned is set. Trailing
// text, empty text and overflow fail, returning 0 with translated FALSE. In the unsigned cases
// 4294967295 fits but 4294967296 does not. In the signed cases -2147483648 fits and comes back as
// 0x80000000, but 2147483648 overflows.
TEST_F(StdControlsTest, ItemTextReadAsANumber) {
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } cases[] = {
        {"42", FALSE, 42, TRUE},
        {"  300 ", FALSE, 300, TRUE},
        {"-12", TRUE, static_cast<UINT>(-12), TRUE},
        {"-12", FALSE, 0, FALSE},
        {"12x", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE},
        {"-2147483648", TRUE, 0x80000000u, TRUE},
    };
    for (const Case& c : cases) {
        dlg.GetDlgItem(10)->SetWindowText(c.text);
        // Starts at -1, so the check shows GetDlgItemInt wrote the flag in every case.
        BOOL ok = -1;
        EXPECT_EQ(dlg.GetDlgItemInt(10, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.translated) << c.text;
    }
    BOOL ok = TRUE;
    // An ID with no control gives 0 and sets the flag FALSE.
    EXPECT_EQ(dlg.GetDlgItemInt(999, &ok), 0u) << "no such item";
    EXPECT_FALSE(ok);
    dlg.SetDlgItemInt(10, 255, FALSE);
    EXPECT_EQ(dlg.GetDlgItem(10)->GetWindowText(), "255");
    // With signed set, the UINT is written as a negative number.
    dlg.SetDlgItemInt(10, static_cast<UINT>(-3), TRUE);
    EXPECT_EQ(dlg.GetDlgItem(10)->GetWindowText(), "-3");
}

TEST_F(StdControlsTest, SunkenStaticHasASunkenFrame) {
    auto* label = qobject_cast<QLabel*>(dlg.GetDlgItem(90)->widget());
    ASSERT_NE(label, nullptr);
    // SS_SUNKEN has to give the QLabel a sunken shadow and a frame wide enough to be visible.
    EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
    EXPECT_NE(label->frameWidth(), 0);
}
