#pragma once

#include "graphics/SImage.h"
#include "platform/ui/CDialog.h"

// The about box: one picture, the about image with the product's name and
// version written into it. No controls; Escape or the close box end it.
class SplashDlg : public CDialog {
  public:
    static const DialogTemplate kTemplate;
    // The picture's size, which is the client area's.
    static constexpr int kWidth = 800, kHeight = 600;

    SImage ibg; // the picture with the version line

    explicit SplashDlg(Wnd* parent);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
