#pragma once

#include "controls/ColorBtn2.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CStatic.h"

#include <cstdint>
#include <string>

// "Image Options": the document's canvas — fixed or free, its size in
// pixels, inches or centimetres, the resolution and the background. The
// dialog works on its own copy of size and resolution and writes into the
// document only at "Ok", once every field has been found valid; then the
// parent gets WM_SCENE_CHANGED (1).
class ImgOptDlg : public CDialog {
  public:
    static const DialogTemplate kTemplate;
    static constexpr int IDC_IMGOP_UNITS = 1320, IDC_IMGOP_RES = 1321, IDC_IMGOP_BACK = 1329,
                         IDC_IMGOP_BTN = 1325, IDC_IMGOP_FIXED = 1342, IDC_IMGOP_WIDTH = 1343,
                         IDC_IMGOP_HEIGHT = 1344, IDC_IMGOP_WLABEL = 1346, IDC_IMGOP_HLABEL = 1347,
                         IDC_IMGOP_CLR = 1348, IDC_IMGOP_CLABEL = 1349;
    // The background list.
    enum { kTransparent, kSolid, kWhite, kBlack };
    // Resolutions taken, in dots per inch; canvas sides, in pixels.
    static constexpr int32_t kMinDpi = 10, kMaxDpi = 10000;
    static constexpr int32_t kMaxSide = 65000;
    // Above this many pixels the user is asked whether to go on.
    static constexpr double kLargeArea = 100000000.0;

    ColorBtn2 cbtn;
    CComboBox m_res;
    CStatic m_clabel, m_wlabel;
    CEdit m_width;
    CComboBox m_units;
    CStatic m_hlabel;
    CEdit m_height;
    CComboBox m_back;
    CButton m_btn;
    float width = 0, height = 0; // working size in pixels
    int32_t resolution = 72;      // working resolution

    explicit ImgOptDlg(Wnd* parent);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // Enables the fields that apply and shows the size in the chosen unit.
    void UpdateUnits();

    // The leading run of "0123456789.," of text read as a decimal number; a
    // ',' ends it.
    static float ReadNumber(const std::string& text);

  protected:
    void DoDataExchange(CDataExchange* dx) override;

  private:
    int Unit() const;
    bool Fixed() const;
    // Pixels from a number in the current unit.
    float ToPixels(float value) const;
    // A typed width or height: taken when above 0.
    void OnSizeChanged(int id);
    // A resolution within the accepted range becomes the working one.
    void SetResolution(long dpi);
    // The resolution field shows the working resolution.
    void ShowResolution();
};
