#pragma once

#include "platform/core/MessageBox.h" // IDOK, IDCANCEL
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDialog;
class QEventLoop;

// Data exchange between a dialog's members and its controls. Before the
// controls exist the dialog runs DoDataExchange once in the binding pass,
// in which only DDX_Control acts.
class CDataExchange {
public:
    CDataExchange(CDialog* dlg, BOOL save, bool binding = false)
        : m_pDlgWnd(dlg), m_bSaveAndValidate(save), binding(binding) {}
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    bool binding;
};

// Makes control the window of template item id (it is created as that
// object, with the item's text, place and style).
void DDX_Control(CDataExchange* dx, int id, Wnd& control);
// The window text of item id.
void DDX_Text(CDataExchange* dx, int id, std::string& value);
// The check state of check box id.
void DDX_Check(CDataExchange* dx, int id, int& value);

// A dialog from a template in dialog units, modal (DoModal) or modeless
// (Create). Escape and the close box end it like "Cancel"; Enter sends the
// focused push button's command, or IDOK; Tab and Shift+Tab move the focus
// along its tab stops, scrolling a scrolling page to show the control they
// reach; the arrow keys move it among neighbouring push buttons. A focused
// push button shows itself as the default one; while no push button has the
// focus, the BS_DEFPUSHBUTTON button does. A modal dialog whose
// OnInitDialog answers TRUE starts with the focus on its first tab stop, an
// edit field's text selected. A child dialog made with DS_CONTROL is part of the
// dialog that holds it: its controls are in that dialog's tab order and
// its keys go on to that dialog.
class CDialog : public Wnd {
public:
    explicit CDialog(const DialogTemplate* tpl, Wnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally over its parent (or over the parent's active
    // popup, which then owns it) and answers the EndDialog result; -1 when
    // the dialog could not be created. A mouse capture held
    // when it starts is released (WM_CAPTURECHANGED).
    virtual intptr_t DoModal();
    // Creates the dialog modeless; shown and painted at once when its template
    // says WS_VISIBLE.
    BOOL Create(const DialogTemplate* tpl, Wnd* parent);
    void EndDialog(int result);
    BOOL UpdateData(BOOL save = TRUE);
    void MapDialogRect(CRect* r) const;
    CSize baseUnits() const { return baseUnits_; }
    bool IsModal() const { return loop_ != nullptr; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Handles a message for the dialog or one of its controls (the dialog's
    // keys first, then the window itself) and answers TRUE; a message for
    // any other window is left alone (FALSE).
    BOOL IsDialogMessage(MSG* msg);
    // The control Tab moves to from ctl (previous: Shift+Tab): the next
    // visible, enabled WS_TABSTOP control in creation order, the controls of
    // WS_EX_CONTROLPARENT children in their place, wrapping around; from a
    // window outside that order, the first (or last). Null when none.
    Wnd* GetNextDlgTabItem(const Wnd* ctl, BOOL previous = FALSE) const;

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    QWidget* CreateWidget(QWidget* parent) override;

private:
    friend void DDX_Control(CDataExchange*, int, Wnd&);
    BOOL CreateFromTemplate(Wnd* parent);
    // Shows the default frame on the push button that has the focus, or
    // else on the dialog's default button.
    void ShowDefault(const QWidget* focus);

    const DialogTemplate* tpl_;
    Wnd* parentWnd_;
    CSize baseUnits_;
    std::map<int, Wnd*> bound_;
    std::vector<std::unique_ptr<Wnd>> owned_;
    int result_ = 0;
    bool focusFirst_ = false; // OnInitDialog left the focus to the dialog
    QEventLoop* loop_ = nullptr;
};

// Hook for tests: called once each modal dialog is up and its loop runs.
// The hook ends the dialog (EndDialog, a scripted click or key). Answers
// the previous hook.
using ModalHook = std::function<void(CDialog&)>;
ModalHook SetModalHook(ModalHook hook);
