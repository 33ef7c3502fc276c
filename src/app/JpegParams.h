#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/CSliderCtrl.h"

inline constexpr int IDD_JPEG_PARAMS = 140;
inline constexpr int IDC_JPEG_BASELINE = 1342;
inline constexpr int IDC_JPEG_QUALITY = 1355;
inline constexpr int IDC_JPEG_LABEL = 1356;

// "Jpeg Parameters": the quality and baseline flag of a JPEG export, kept in
// the profile section "Jpeg" ("def_qual", "def_basel").
class JpegParams : public CDialog {
  public:
    static const DialogTemplate kTemplate;

    explicit JpegParams(Wnd* parent = nullptr) : CDialog(&kTemplate, parent) {}
    CSliderCtrl m_quality;
    // The values shown at the opening, then chosen at OK: the export's own,
    // whether or not the profile could keep them.
    int quality = 95;
    bool baseline = true;

    BOOL OnInitDialog() override;
    void UpdateLabel();
    // Takes and stores the quality and the baseline flag, then ends with IDOK.
    void OnOkClicked();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
};
