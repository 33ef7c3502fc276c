#pragma once

#include "app/forms/FcCtrl.h"
#include "controls/ColorBtn2.h"
#include "controls/GlossBtn.h"
#include "controls/Slider2.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CSpinButtonCtrl.h"

// The kinds of form controls.

// A label and a drop-down list: the position of the selected item, or in
// string mode its text.
class FcComboBox : public FcCtrl {
  public:
    CComboBox combo;
    UINT id = 0;
    const char* const* plist = nullptr; // items, ended by null or an empty string; not owned
    int32_t strmode = 0;
    std::string text; // the selected item's text in string mode

    explicit FcComboBox(const std::string& caption) { label = caption; }
    int Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) override;
    int OnCommand(UINT cmdId, UINT code) override;
    void SetValue(PropValue value) override;
    PropValue GetValue() override;
    void Enable(int flag) override;
};

// A check box with the label as its text: 0 or 1.
class FcCheckBox : public FcCtrl {
  public:
    CButton btn;
    UINT id = 0;

    explicit FcCheckBox(const std::string& caption) { label = caption; }
    int Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) override;
    int OnCommand(UINT cmdId, UINT code) override;
    void SetValue(PropValue value) override;
    PropValue GetValue() override;
    void Enable(int flag) override;
};

// An integer slider with a number field and its spin: minimum..maximum.
class FcSlider : public FcCtrl {
  public:
    Slider2 slider;
    CEdit edit;
    CSpinButtonCtrl spin;
    UINT sid = 0, eid = 0, pid = 0; // slider, edit, spin
    int32_t minv, maxv;
    int32_t applied = 0; // the value last shown from code or reported

    FcSlider(const std::string& format, int32_t minimum, int32_t maximum)
        : minv(minimum), maxv(maximum) {
        label = format;
    }
    int Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) override;
    int OnCommand(UINT cmdId, UINT code) override;
    void SetValue(PropValue value) override;
    PropValue GetValue() override;
    void Enable(int flag) override;
    void Reposition(int width) override;

  private:
    // The field's text (at most 9 characters) read as a decimal number; 0
    // when it starts with none.
    int32_t FieldValue() const;
};

// A label and a one-line edit field: its text, a name kept in the ANSI code
// page unless it holds a text in its font's code page. Characters the code
// page lacks are refused, with a note to the user.
class FcEditLine : public FcCtrl {
  public:
    CEdit edit;
    UINT id = 0;
    std::string text;
    std::string font; // the font of a text held in its code page, for the user's note

    explicit FcEditLine(const std::string& caption) { label = caption; }
    int Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) override;
    int OnCommand(UINT cmdId, UINT code) override;
    void SetValue(PropValue value) override;
    PropValue GetValue() override;
    void Enable(int flag) override;
    // Holds the text as a text in fontName writes it: in its code page, so
    // that the field shows what the text keeps, refuses characters the code
    // page lacks and tells the user which.
    void HoldCodePage(const std::string& fontName);
};

// The gloss shape editor: its four points (twelve floats).
class FcGloss : public FcCtrl {
  public:
    GlossBtn gbtn;
    UINT id = 0;

    int Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) override;
    int OnCommand(UINT cmdId, UINT code) override;
    void SetValue(PropValue value) override;
    PropValue GetValue() override;
    void Enable(int flag) override;
};

// A label and a colour (mode 0) or gradient (mode 1) swatch button.
class FcColorSel : public FcCtrl {
  public:
    ColorBtn2 cbtn;
    UINT id = 0;

    FcColorSel(const std::string& caption, uint32_t mode) {
        label = caption;
        cbtn.gradient = mode;
    }
    int Create(VuForm* page, CFont* font, CRect row, int szx, int32_t* cid) override;
    int OnCommand(UINT cmdId, UINT code) override;
    void SetValue(PropValue value) override;
    PropValue GetValue() override;
    void Enable(int flag) override;
};
