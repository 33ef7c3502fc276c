#pragma once

#include "controls/ColorBtn.h"
#include "controls/HLPicker.h"
#include "controls/HueSlider.h"
#include "controls/SLSlider.h"
#include "graphics/HlsColor.h"
#include "platform/ui/CDialog.h"

#include <cstdint>

// The "Select Color" dialog: edits one colour in place through a saturation
// and lightness field, a hue strip, a grid of preset colours and the red,
// green and blue numbers. Every change is written into the caller's colour
// at once and announced to the owner with WM_VALUE_CHANGED; "Cancel" puts
// the opening colour back and announces that too.
class ColorBar : public CDialog {
  public:
    static const DialogTemplate kTemplate;
    static constexpr int IDC_SL = 1004, IDC_HUE = 1006, IDC_SWATCH = 1007, IDC_RED = 1008, IDC_GREEN = 1010,
                         IDC_GRID = 1011, IDC_BLUE = 1012, IDC_OK = 1036;
    static constexpr uintptr_t kReadTimer = 1; // re-reads the typed numbers

    ColorBtn cbtn;
    HLPicker hlp;
    SLSlider sls;
    HueSlider hues;
    Wnd* owner = nullptr;
    HlsColor* col = nullptr;
    HlsColor saved;
    int32_t lastR = 0, lastG = 0, lastB = 0; // the numbers the fields show
    int32_t initialised = 0;

    explicit ColorBar(Wnd* parent = nullptr);

    // Runs the dialog on c (kept, not owned) for owner; answers IDOK or
    // IDCANCEL (IDCANCEL at once without a colour).
    intptr_t Edit(HlsColor* c, Wnd* ownerWnd);

    // The control a refresh leaves alone because the change came from it.
    enum Source { kAll, kField, kStrip, kNumbers };
    // Shows the edited colour on every control but the source and tells the
    // owner.
    void Update(Source source);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;

  private:
    void ReadNumbers();
};
