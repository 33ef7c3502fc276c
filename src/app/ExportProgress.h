#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/CProgressCtrl.h"

inline constexpr int IDD_EXPORT_PROGRESS = 142;
inline constexpr int IDC_EXPORT_PROGRESS = 1354;

// "Please Wait...": the modeless dialog shown while a large picture is written.
class ExportProgress : public CDialog {
  public:
    static const DialogTemplate kTemplate;

    ExportProgress() : CDialog(&kTemplate) {}
    CProgressCtrl m_progress;

    BOOL OnInitDialog() override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
};
