#pragma once

#include "platform/ui/CDialog.h"

inline constexpr int IDD_FONT_PROGRESS = 1094;
inline constexpr int IDC_FPROGRESS_FONT = 1343;

// "Please Wait...": the modeless dialog that names the installed family being
// tried while the fonts are listed.
class FontProgress : public CDialog {
  public:
    static const DialogTemplate kTemplate;

    FontProgress() : CDialog(&kTemplate) {}
};
