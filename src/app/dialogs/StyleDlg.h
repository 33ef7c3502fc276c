#pragma once

#include "app/forms/FoPages.h"
#include "platform/core/CPoint.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CStatic.h"

#include <cstdint>

// "Shape & Text Styles": the modeless dialog that shows the style pages
// that apply to the selection, one at a time, chosen in its "Styles:" list.
// Every change goes straight into the document; the dialog takes one undo
// snapshot when it opens, taken back when it closes with nothing changed.
// "Close", Enter, Escape and the loss of activation to a window that is not
// its own keep the edits; "Cancel" takes them back and leaves the history as
// it was. It deletes itself when its window goes.
class StyleDlg : public CDialog {
  public:
    static constexpr int IDD = 132;
    static constexpr int IDC_STYLE_LIST = 1315;
    static constexpr int IDC_STYLE_FRAME = 1318;
    static constexpr int IDC_STYLE_CLOSE = 1340;
    static constexpr int IDC_STYLE_CANCEL = 1350;
    static const DialogTemplate kTemplate;

    CComboBox m_combo;
    CStatic frame;
    FoEmboss emboss;
    FoOutShad outshad;
    FoInShad inshad;
    FoGradient grad;
    FoGeneral general;
    FoStroke stroke;
    FoOutGlow outglow;
    FoInGlow inglow;
    FoText text;
    FoReflect reflect;
    FoGlitter glitter;
    VuForm* cur = nullptr; // the page shown
    int32_t initialised = 0;
    int32_t pushed = 0;    // the opening stored a snapshot
    uint32_t pushrev = 0;  // the document's revision right after it

    // The page the dialog opens at (any page id but 0 replaces it) and where
    // it was when it last closed; both kept for the whole run.
    static int32_t requested;
    static CPoint wpos;

    // Makes the dialog under parent, opening at page.
    StyleDlg(Wnd* parent, int32_t page);

    int AddForm(VuForm* form, int32_t sid, const char* name);
    void OnSelChange();
    void ShowForm(VuForm* form);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;

  private:
    void CentreOverParent();
};
